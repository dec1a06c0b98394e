// The base of every component: TObject is what handlers get as their sender; TControl is a
// component that shows on a form, at a place in the form's client area.
//
// Each platform keeps what a control is made of (Qt widgets, Win32 windows) in TControl::Impl,
// which only that platform's folder defines; the headers name no toolkit. A control sits on the
// form it is made with, from its construction to its destruction, and goes before its form.
#pragma once

#include "vcl/Types.h"

#include <functional>
#include <memory>
#include <string>

namespace vcl {

class TForm;

class TObject {
public:
    virtual ~TObject() = default;
};

using TNotifyEvent = std::function<void(TObject* sender)>;

class TControl : public TObject {
public:
    struct Impl;

    ~TControl() override;
    TControl(const TControl&) = delete;
    TControl& operator=(const TControl&) = delete;

    // The name the program knows the control by ("Button1"); tests and screen tools find it by it.
    std::string Name() const;
    void SetName(const std::string& name);

    // What a screen reader calls a control that shows no caption of its own (the list).
    void SetAccessibleName(const std::string& name);

    // Relative to the form's client area.
    TRect BoundsRect() const;
    void SetBounds(int left, int top, int width, int height);

    bool Enabled() const;
    void SetEnabled(bool enabled);
    bool Visible() const;

    // Whether the control has the focus of its form: the one that keys go to while the form is
    // active, and that gets them again when the form is next activated.
    bool Focused() const;
    void SetFocus();

    TForm& Owner() const { return owner_; }
    // The platform's part, for that platform's own code.
    Impl& Platform() const { return *impl_; }

protected:
    TControl(TForm& owner, std::unique_ptr<Impl> impl);

    // Only the platform's folder knows what its part is made of, and so how it goes.
    struct ImplDeleter {
        void operator()(Impl* impl) const;
    };
    std::unique_ptr<Impl, ImplDeleter> impl_;

private:
    TForm& owner_;
};

}  // namespace vcl
