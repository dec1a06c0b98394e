#include "vcl/Button.h"

#include "vcl/Form.h"

namespace vcl {

void TButton::Click()
{
    if (modalResult_ != mrNone)
        Owner().SetModalResult(modalResult_);
    if (OnClick)
        OnClick(this);
}

TBitBtn::TBitBtn(TForm& owner, TBitBtnKind kind)
    : TButton(owner)
{
    switch (kind) {
    case TBitBtnKind::bkHelp:
        SetCaption("&Help");
        break;
    }
}

}  // namespace vcl
