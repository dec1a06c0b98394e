// The application object: creates the forms, runs the event loop until the main form closes,
// and reports every failure that a handler raises in a message box.
#pragma once

#include "vcl/Form.h"

#include <QString>

#include <exception>
#include <functional>
#include <memory>
#include <vector>

namespace vcl {

// The platform's default title for a program: the executable's file name without folder, cut at
// its first dot, every letter after the first in lower case.
QString ApplicationTitle(const QString& executablePath);

// A failure's message as shown: with a full stop when its last character sorts after ".".
QString FailureText(const QString& message);

class TApplication {
public:
    using FailureReporter = std::function<void(const QString& caption, const QString& text)>;

    explicit TApplication(const QString& executablePath);
    ~TApplication();

    void Initialize() {}

    // Creates a form owned by the application; the first one is the main form.
    template <class Form>
    void CreateForm(Form*& reference)
    {
        auto form = std::make_unique<Form>();
        reference = form.get();
        Adopt(std::move(form));
        reference->DoCreate();
    }

    // Shows the main form and dispatches events until it is closed.
    void Run();

    QString Title() const { return title_; }
    TForm* MainForm() const { return forms_.empty() ? nullptr : forms_.front().get(); }

    // Shows the failure in a message box with the stop icon, captioned with the title.
    void ShowException(const std::exception& failure);
    // Tests see failures here instead of in a message box.
    void SetFailureReporter(FailureReporter reporter) { reporter_ = std::move(reporter); }

private:
    void Adopt(std::unique_ptr<TForm> form);

    QString title_;
    std::vector<std::unique_ptr<TForm>> forms_;
    FailureReporter reporter_;
};

extern TApplication* Application;

// Runs a handler on behalf of the event loop: a failure ends the handler and is reported by the
// application object; it never reaches Qt.
void RunGuarded(const std::function<void()>& handler);

// What every handler runs inside: it calls run once, around whatever the program needs to hold
// for the length of a handler. Set once at start-up; by default a handler just runs.
using HandlerWrapper = std::function<void(const std::function<void()>& run)>;
void SetHandlerWrapper(HandlerWrapper wrapper);

}  // namespace vcl
