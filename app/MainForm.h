// The main window: the list of the recording, the buttons that start and stop recording and
// playback, the two check boxes of playback, and the help button.
#pragma once

#include "vcl/Button.h"
#include "vcl/CheckBox.h"
#include "vcl/Form.h"
#include "vcl/Label.h"
#include "vcl/ListBox.h"
#include "vcl/Timer.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace app {

using vcl::TObject;

class TForm1 final : public vcl::TForm {
public:
    TForm1();

    vcl::TListBox* ListBox1;
    vcl::TTimer* cas;
    vcl::TButton* Button1;
    vcl::TButton* Button2;
    vcl::TLabel* Label1;
    vcl::TTimer* promitac;
    vcl::TButton* Button3;
    vcl::TButton* Button4;
    vcl::TBitBtn* BitBtn1;
    vcl::TLabel* Label2;
    vcl::TCheckBox* CheckBox1;
    vcl::TCheckBox* CheckBox2;
    vcl::TButton* Button5;

    // Recorder (replay/Recorder.cpp).
    void casTimer(TObject* Sender);
    // Window (app/MainForm.cpp).
    void FormCreate(TObject* Sender);
    // Recorder.
    void Button1Click(TObject* Sender);
    void Button2Click(TObject* Sender);
    // Player (replay/Player.cpp).
    void Button3Click(TObject* Sender);
    void Button4Click(TObject* Sender);
    void promitacTimer(TObject* Sender);
    // Window.
    void BitBtn1Click(TObject* Sender);
    void Button5Click(TObject* Sender);

private:
    template <class Component>
    Component* Place(std::unique_ptr<Component> component, const char* name);
    template <class Component>
    Component* Own(std::unique_ptr<Component> component);

    std::vector<std::unique_ptr<TObject>> components_;
};

extern TForm1* Form1;

// The recorder's held flags and the player's index, shared by the handlers of the main window.
extern bool leftHeld;
extern bool rightHeld;
extern int32_t playIndex;

}  // namespace app
