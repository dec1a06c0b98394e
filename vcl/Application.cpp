#include "vcl/Application.h"

#include "vcl/LowerCase.h"

#include <utility>

namespace vcl {

TApplication* Application = nullptr;

namespace {

// The bytes of the first character of a UTF-8 text: a lead byte and its continuation bytes.
size_t FirstCharacterLength(const std::string& text)
{
    size_t length = text.empty() ? 0 : 1;
    while (length < text.size() && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80)
        ++length;
    return length;
}

}  // namespace

std::string ApplicationTitle(const std::string& executablePath)
{
    const size_t folder = executablePath.find_last_of("/\\");
    std::string name = executablePath.substr(folder == std::string::npos ? 0 : folder + 1);
    name = name.substr(0, name.find('.'));
    const size_t first = FirstCharacterLength(name);
    return name.substr(0, first) + LowerCase(name.substr(first));
}

std::string FailureText(const std::string& message)
{
    // A character outside ASCII ends in a byte above any ASCII one, and sorts after "." too.
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.')
        return message + '.';
    return message;
}

void TApplication::ShowException(const std::exception& failure)
{
    const std::string text = FailureText(failure.what());
    if (reporter_) {
        reporter_(title_, text);
        return;
    }
    ShowFailureBox(text);
}

namespace {

HandlerWrapper& Wrapper()
{
    static HandlerWrapper wrapper;
    return wrapper;
}

void RunReporting(const std::function<void()>& handler)
{
    try {
        handler();
    } catch (const std::exception& failure) {
        if (Application)
            Application->ShowException(failure);
    }
}

}  // namespace

void SetHandlerWrapper(HandlerWrapper wrapper)
{
    Wrapper() = std::move(wrapper);
}

void RunGuarded(const std::function<void()>& handler)
{
    if (!Wrapper()) {
        RunReporting(handler);
        return;
    }
    // Inside the wrapper, as the handler: a failure's message box is part of the handler.
    Wrapper()([&handler] { RunReporting(handler); });
}

}  // namespace vcl
