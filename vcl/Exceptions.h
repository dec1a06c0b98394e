// The failures the component layer and the entry reader raise, with the messages the user sees.
#pragma once

#include <stdexcept>
#include <string>

namespace vcl {

class Exception : public std::runtime_error {
public:
    explicit Exception(const std::string& message) : std::runtime_error(message) {}
};

// A text that is not an integer.
class EConvertError : public Exception {
public:
    using Exception::Exception;
    static EConvertError NotAnInteger(const std::string& text)
    {
        return EConvertError("'" + text + "' is not a valid integer value");
    }
};

// The system refused a resource: a list line or a timer.
class EOutOfResources : public Exception {
public:
    using Exception::Exception;
    static EOutOfResources CannotInsertLine() { return EOutOfResources("Unable to insert a line"); }
    static EOutOfResources NoTimers() { return EOutOfResources("Not enough timers available"); }
};

// An index outside a list.
class EListError : public Exception {
public:
    using Exception::Exception;
    static EListError IndexOutOfBounds(long long index)
    {
        return EListError("List index out of bounds (" + std::to_string(index) + ")");
    }
};

// An operation that the window's state does not allow.
class EInvalidOperation : public Exception {
public:
    using Exception::Exception;
    static EInvalidOperation VisibleWindowModal() { return EInvalidOperation("Cannot make a visible window modal"); }
};

}  // namespace vcl
