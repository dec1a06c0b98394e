#include "app/MainForm.h"

#include "app/AboutForm.h"
#include "app/IconArt.h"
#include "app/MainWindowControls.h"
#include "app/RecorderClock.h"
#include "app/WindowFont.h"
#include "vcl/Application.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace app {

TForm1* Form1 = nullptr;
bool leftHeld = false;
bool rightHeld = false;
int32_t playIndex = 0;

namespace {

const Placement& PlacementOf(const char* name)
{
    return *std::find_if(std::begin(MainWindowControls), std::end(MainWindowControls),
                         [name](const Placement& row) { return std::strcmp(row.name, name) == 0; });
}

void ApplyText(vcl::TButton& button, const char* text) { button.SetCaption(text); }
void ApplyText(vcl::TLabel& label, const char* text) { label.SetCaption(text); }
void ApplyText(vcl::TCheckBox& box, const char* text) { box.SetCaption(text); }
// The list shows no text of its own: its text is the name a screen reader announces it by.
void ApplyText(vcl::TListBox& list, const char* text) { list.SetAccessibleName(text); }

}  // namespace

template <class Component>
Component* TForm1::Own(std::unique_ptr<Component> component)
{
    Component* raw = component.get();
    components_.push_back(std::move(component));
    return raw;
}

template <class Component>
Component* TForm1::Place(std::unique_ptr<Component> component, const char* name)
{
    const Placement& row = PlacementOf(name);
    component->SetName(name);
    component->SetBounds(row.left, row.top, row.width, row.height);
    component->SetEnabled(row.enabled);
    ApplyText(*component, row.text);
    return Own(std::move(component));
}

TForm1::TForm1()
{
    SetName("Form1");
    SetFont(WindowFont());
    SetCaption("Mivoro toy");
    SetBounds({192, 107}, {432, 166});

    ListBox1 = Place(std::make_unique<vcl::TListBox>(*this), "ListBox1");
    cas = Own(std::make_unique<vcl::TTimer>(*this));
    Button1 = Place(std::make_unique<vcl::TButton>(*this), "Button1");
    Button2 = Place(std::make_unique<vcl::TButton>(*this), "Button2");
    Label1 = Place(std::make_unique<vcl::TLabel>(*this), "Label1");
    promitac = Own(std::make_unique<vcl::TTimer>(*this));
    Button3 = Place(std::make_unique<vcl::TButton>(*this), "Button3");
    Button4 = Place(std::make_unique<vcl::TButton>(*this), "Button4");
    BitBtn1 = Place(std::make_unique<vcl::TBitBtn>(*this, vcl::TBitBtnKind::bkHelp), "BitBtn1");
    BitBtn1->SetGlyph(HelpGlyphArt(), HelpGlyphDisabledArt());
    Label2 = Place(std::make_unique<vcl::TLabel>(*this), "Label2");
    CheckBox1 = Place(std::make_unique<vcl::TCheckBox>(*this), "CheckBox1");
    CheckBox2 = Place(std::make_unique<vcl::TCheckBox>(*this), "CheckBox2");
    Button5 = Place(std::make_unique<vcl::TButton>(*this), "Button5");

    // Tab order, and the focus on the list when the window first opens.
    std::vector<const Placement*> tabbed;
    for (const Placement& row : MainWindowControls) {
        if (row.tabOrder >= 0)
            tabbed.push_back(&row);
    }
    std::sort(tabbed.begin(), tabbed.end(), [](auto* a, auto* b) { return a->tabOrder < b->tabOrder; });
    std::vector<vcl::TControl*> order;
    for (const Placement* row : tabbed)
        order.push_back(FindControl(row->name));
    SetTabOrder(order);
    ListBox1->SetFocus();

    cas->SetName("cas");
    cas->SetInterval(1);
    cas->SetTickSource(DesktopClockTicks());
    promitac->SetName("promitac");
    promitac->SetInterval(1);

    cas->OnTimer = [this](TObject* sender) { casTimer(sender); };
    OnCreate = [this](TObject* sender) { FormCreate(sender); };
    Button1->OnClick = [this](TObject* sender) { Button1Click(sender); };
    Button2->OnClick = [this](TObject* sender) { Button2Click(sender); };
    Button3->OnClick = [this](TObject* sender) { Button3Click(sender); };
    Button4->OnClick = [this](TObject* sender) { Button4Click(sender); };
    promitac->OnTimer = [this](TObject* sender) { promitacTimer(sender); };
    BitBtn1->OnClick = [this](TObject* sender) { BitBtn1Click(sender); };
    Button5->OnClick = [this](TObject* sender) { Button5Click(sender); };
}

void TForm1::FormCreate(TObject*)
{
    leftHeld = false;
    rightHeld = false;
    playIndex = 0;
}

void TForm1::Button5Click(TObject*)
{
    ListBox1->Items().Clear();
    Button3->SetEnabled(false);
}

void TForm1::BitBtn1Click(TObject*)
{
    Form2->ShowModal();
}

}  // namespace app
