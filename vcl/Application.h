// The application object: creates the platform's application, creates the forms, runs the event
// loop until the main form closes, and reports every failure that a handler raises in a message
// box.
#pragma once

#include "vcl/Form.h"
#include "vcl/Graphics.h"

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vcl {

// The platform's default title for a program: the executable's file name without folder, cut at
// its first dot, every letter after the first in lower case. Paths and titles are UTF-8.
std::string ApplicationTitle(const std::string& executablePath);

// A failure's message as shown: with a full stop when its last character sorts after ".".
std::string FailureText(const std::string& message);

class TApplication {
public:
    struct Impl;
    using FailureReporter = std::function<void(const std::string& caption, const std::string& text)>;

    // Creates the platform's application object from the program's command line; the title
    // follows from the running executable's file.
    TApplication(int& argc, char** argv);
    // Over the platform's application object that runs already (tests, benchmarks), titled as
    // the executable at executablePath would be.
    explicit TApplication(const std::string& executablePath);
    ~TApplication();
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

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
    // Dispatches the events that wait, and returns.
    void ProcessMessages();
    // Waits until an event comes (a timer's tick is one), dispatches it with those waiting, and
    // returns: a loop of one's own that sleeps between events.
    void HandleMessage();

    std::string Title() const { return title_; }
    TForm* MainForm() const { return forms_.empty() ? nullptr : forms_.front().get(); }
    // The program's icon: on the taskbar button and the caption bar of every window.
    void SetIcon(const TPicture& icon);

    // Shows the failure in a message box with the stop icon, captioned with the title.
    void ShowException(const std::exception& failure);
    // Tests see failures here instead of in a message box.
    void SetFailureReporter(FailureReporter reporter) { reporter_ = std::move(reporter); }

    // The platform's part, for that platform's own code.
    Impl& Platform() const { return *impl_; }

private:
    void Adopt(std::unique_ptr<TForm> form);
    // The message box itself, with the stop icon and one OK button.
    void ShowFailureBox(const std::string& text);

    std::unique_ptr<Impl> impl_;
    std::string title_;
    std::vector<std::unique_ptr<TForm>> forms_;
    FailureReporter reporter_;
};

extern TApplication* Application;

// Runs a handler on behalf of the event loop: a failure ends the handler and is reported by the
// application object; it never reaches the platform's event loop.
void RunGuarded(const std::function<void()>& handler);

// What every handler runs inside: it calls run once, around whatever the program needs to hold
// for the length of a handler. Set once at start-up; by default a handler just runs.
using HandlerWrapper = std::function<void(const std::function<void()>& run)>;
void SetHandlerWrapper(HandlerWrapper wrapper);

}  // namespace vcl
