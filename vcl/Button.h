// Push buttons. Click() runs OnClick whatever the enabled state, as the program's own code
// may click a button that the user cannot. The button with the focus answers Space and Enter.
//
// A "&" in a caption marks the next letter as the button's access key, shown underlined: Alt and
// the letter click the button anywhere in its window, and so does the letter alone while the
// focus is on a control that takes no typed characters (a button or a check box).
#pragma once

#include "vcl/Control.h"
#include "vcl/Graphics.h"

#include <string>

namespace vcl {

class TButton : public TControl {
public:
    explicit TButton(TForm& owner);
    ~TButton() override;

    TNotifyEvent OnClick;
    // Gives the form the button's modal result, when it has one, then runs OnClick.
    void Click();

    // A non-zero result ends the form's ShowModal with that result when the button is clicked.
    int ModalResult() const { return modalResult_; }
    void SetModalResult(int result) { modalResult_ = result; }

    std::string Caption() const;
    void SetCaption(const std::string& caption);

private:
    int modalResult_ = 0;
};

enum class TBitBtnKind { bkHelp };

// A push button with a glyph left of its caption, 4 pixels between them, both centred together
// on the button. The kind gives the caption.
class TBitBtn final : public TButton {
public:
    TBitBtn(TForm& owner, TBitBtnKind kind);

    // The glyph, and the one shown while the button is disabled.
    void SetGlyph(const TPicture& glyph, const TPicture& disabled);
};

}  // namespace vcl
