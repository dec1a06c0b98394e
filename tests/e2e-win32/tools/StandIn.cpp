// A program of the windows subsystem that fails at its start, for the harness's own test of what
// it shows of an ending that is not clean: started with --fail-with=TEXT it writes TEXT on standard
// error and ends with exit code 3. Such a program has no console: what it writes reaches the test
// only through the standard handles the harness gives it.
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <iterator>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR arguments, int)
{
    constexpr wchar_t FailWith[] = L"--fail-with=";
    if (std::wcsncmp(arguments, FailWith, std::size(FailWith) - 1) != 0) {
        std::fprintf(stderr, "usage: mivoro-standin --fail-with=TEXT\n");
        return 2;
    }
    std::fprintf(stderr, "%ls\n", arguments + std::size(FailWith) - 1);
    return 3;
}
