// A top-level window whose controls sit at fixed places in its client area. Resizing moves and
// stretches nothing but the controls aligned to the top, which span the client's width; a
// window smaller than its controls scrolls.
#pragma once

#include "vcl/Control.h"
#include "vcl/Graphics.h"
#include "vcl/Types.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vcl {

// Modal results: what ended a ShowModal.
constexpr int mrNone = 0;
constexpr int mrOk = 1;
constexpr int mrCancel = 2;

// Where a window opens: at its designed place, or, the first time it shows, in the middle of the
// monitor that shows the main window.
enum class TPosition { poDesigned, poScreenCenter };

// How a control follows the client area: alTop controls sit at the top, one below the other,
// and span the client's whole width at their own height.
enum class TAlign { alNone, alTop };

// The frame and caption the windows were designed with: outer size minus client size. Until
// the window manager tells the real frame, the outer size is the client's plus this.
constexpr TSize DesignedFrame{8, 27};

// The outer top-left corner that centres a window of that outer size on the monitor; halves are
// rounded toward zero, and a window larger than the monitor starts at its left or top edge.
TPoint CentredPlace(TSize outer, const TRect& monitor);
// Where a window whose outer frame lies on monitor `from` goes on monitor `to`: at the same
// place relative to the monitor's corner, pulled back inside past its right and bottom edges.
TPoint PlaceOnMonitor(const TRect& frame, const TRect& from, const TRect& to);

class TForm : public TObject {
public:
    struct Impl;

    TForm();
    ~TForm() override;
    TForm(const TForm&) = delete;
    TForm& operator=(const TForm&) = delete;

    // Runs once, after the form and its controls exist.
    TNotifyEvent OnCreate;
    // The window was closed by the user (close box, Alt+F4, the window manager).
    std::function<void()> OnClosed;

    std::string Name() const;
    void SetName(const std::string& name);
    std::string Caption() const;
    void SetCaption(const std::string& caption);
    // The font of the window and of every control on it.
    TFont Font() const;
    void SetFont(const TFont& font);

    // The size of the client area and the place of the window's outer top-left corner.
    void SetBounds(TPoint place, TSize clientSize);
    // The window's outer frame on the screen.
    TRect BoundsRect() const;
    TSize ClientSize() const;
    void SetPosition(TPosition position) { position_ = position; }
    void SetAlign(TControl& control, TAlign align);

    // The controls that Tab reaches, in the order it reaches them; Shift+Tab goes back. Tab
    // passes over a control while it is disabled.
    void SetTabOrder(const std::vector<TControl*>& order);
    // Moves the focus as Tab (forward) or Shift+Tab does.
    void SelectNext(bool forward = true);
    // The control with the focus of the window; null when none has it.
    TControl* ActiveControl() const;
    // The control of that name on the form; null when there is none.
    TControl* FindControl(const std::string& name) const;

    // Makes the window visible and raises it to the top. A window other than the main one is owned
    // by the main window and opens on its monitor.
    void Show();
    void Hide();
    bool Visible() const;
    // A disabled window takes no input; ShowModal disables the program's other windows.
    bool Enabled() const;
    void SetEnabled(bool enabled);
    // As the close box does.
    void Close();

    // Shows the window and keeps every other window of the program disabled until the modal
    // result is set; returns it. Closing the window gives mrCancel. Fails with "Cannot make a
    // visible window modal" when the window is visible, disabled or already modal.
    int ShowModal();
    bool Modal() const { return modal_; }
    int ModalResult() const { return modalResult_; }
    // A non-zero result ends a running ShowModal.
    void SetModalResult(int result);

    // Runs OnCreate; called once by the application object after construction.
    void DoCreate();

    // The platform's part, for that platform's own code.
    Impl& Platform() const { return *impl_; }

private:
    friend class TControl;
    // Every control registers with its form while it exists.
    void Register(TControl& control);
    void Unregister(TControl& control);
    // Ends the platform's nested loop of ShowModal.
    void EndModalLoop();

    std::unique_ptr<Impl> impl_;
    std::vector<TControl*> controls_;
    TPosition position_ = TPosition::poDesigned;
    int modalResult_ = mrNone;
    bool modal_ = false;
};

}  // namespace vcl
