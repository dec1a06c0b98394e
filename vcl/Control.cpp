#include "vcl/Control.h"

#include "vcl/Form.h"

namespace vcl {

TControl::TControl(TForm& owner, std::unique_ptr<Impl> impl)
    : impl_(impl.release())
    , owner_(owner)
{
    owner_.Register(*this);
}

// The form lets go of the control first; its platform's part, the window, goes after.
TControl::~TControl()
{
    owner_.Unregister(*this);
}

}  // namespace vcl
