// What the Windows program does when an exception escapes everything (none should: every handler's
// failure is caught and shown in a message box): it says so on its standard error and ends with
// abort's exit code, as the runtime's own handler does. This one takes the runtime's name, so that
// the static runtime's verbose handler, which brings its whole C++ demangler into the program
// (45 KiB, an eighth of it) to name the exception's type, is not linked in.
#include <cstdio>
#include <cstdlib>
#include <exception>

namespace __gnu_cxx {

void __verbose_terminate_handler()
{
    const char* what = "an exception of an unknown type";
    if (const std::exception_ptr current = std::current_exception()) {
        try {
            std::rethrow_exception(current);
        } catch (const std::exception& failure) {
            std::fprintf(stderr, "mivoro-toy: ended by an unhandled failure: %s\n", failure.what());
            std::abort();
        } catch (...) {
        }
    } else {
        what = "std::terminate";
    }
    std::fprintf(stderr, "mivoro-toy: ended by %s\n", what);
    std::abort();
}

}  // namespace __gnu_cxx
