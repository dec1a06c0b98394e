#include "vcl/Form.h"

#include <algorithm>

namespace vcl {

TPoint CentredPlace(TSize outer, const TRect& monitor)
{
    return {monitor.left + std::max(0, (monitor.width - outer.width) / 2),
            monitor.top + std::max(0, (monitor.height - outer.height) / 2)};
}

TPoint PlaceOnMonitor(const TRect& frame, const TRect& from, const TRect& to)
{
    const int x = to.left + (frame.left - from.left);
    const int y = to.top + (frame.top - from.top);
    return {std::max(to.left, std::min(x, to.left + to.width - frame.width)),
            std::max(to.top, std::min(y, to.top + to.height - frame.height))};
}

void TForm::Register(TControl& control)
{
    controls_.push_back(&control);
}

void TForm::Unregister(TControl& control)
{
    controls_.erase(std::remove(controls_.begin(), controls_.end(), &control), controls_.end());
}

TControl* TForm::FindControl(const std::string& name) const
{
    auto found = std::find_if(controls_.begin(), controls_.end(), [&name](TControl* control) { return control->Name() == name; });
    return found == controls_.end() ? nullptr : *found;
}

TControl* TForm::ActiveControl() const
{
    auto found = std::find_if(controls_.begin(), controls_.end(), [](TControl* control) { return control->Focused(); });
    return found == controls_.end() ? nullptr : *found;
}

void TForm::SetModalResult(int result)
{
    modalResult_ = result;
    if (modal_ && result != mrNone)
        EndModalLoop();
}

void TForm::DoCreate()
{
    if (OnCreate)
        OnCreate(this);
}

}  // namespace vcl
