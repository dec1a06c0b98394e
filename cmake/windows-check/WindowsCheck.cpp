// Links the toolkit-free sources with the Windows backend, so that a missing symbol fails the
// build, and when run (on Windows or under Wine) checks that entries read and write the same way
// as on Linux and that the backend answers.
#include "input/PlatformDesktop.h"
#include "input/scripted/ScriptedDesktop.h"
#include "replay/CursorEntry.h"
#include "vcl/Exceptions.h"

#include <cstdio>
#include <string>

namespace {

int failures = 0;

void Expect(bool holds, const char* what)
{
    if (!holds) {
        std::fprintf(stderr, "windows-check: %s\n", what);
        ++failures;
    }
}

}  // namespace

int main()
{
    auto scripted = std::make_unique<input::ScriptedDesktop>();
    scripted->PlaceCursor(-1920, 2147483647);
    input::InstallDesktop(std::move(scripted));
    Expect(replay::PositionText() == "-1920,2147483647", "position text of the scripted pointer");
    Expect(replay::EntryCoordinate('x', "-1920,-12rklik") == -1920, "x of a click entry");
    Expect(replay::EntryCoordinate('y', "-1920,-12rklik") == -12, "y of a click entry");
    Expect(replay::ClickButton("3,4lklik") == replay::EntryButton::Left, "button of a left click entry");
    try {
        replay::EntryCoordinate('x', "2147483648,0");
        Expect(false, "an x beyond 32 bits is refused");
    } catch (const vcl::EConvertError& error) {
        Expect(std::string(error.what()) == "'2147483648' is not a valid integer value", "message of a refused x");
    }

    std::string error;
    auto desktop = input::OpenPlatformDesktop(error);
    Expect(desktop != nullptr, "the Windows desktop opens");
    if (desktop) {
        input::InstallDesktop(std::move(desktop));
        input::POINT point;
        bool read = input::GetCursorPos(&point);
        // Without an interactive desktop (a service, a headless Wine) the read may fail.
        std::printf("pointer: %s (%s)\n", replay::PositionText().c_str(), read ? "read" : "not read");
    }
    if (failures == 0)
        std::printf("windows-check: passed\n");
    return failures == 0 ? 0 : 1;
}
