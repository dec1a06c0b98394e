// The Windows end-to-end tests:  e2e_win32_tests --program=PATH [--dpi=N] [GoogleTest flags]
//   --program  the program to start (a Windows path)
//   --dpi      the system DPI the desktop was set up with; the tests check that it took effect
#include "Harness.h"
#include "TestDesktop.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <cstdio>

int wmain(int argc, wchar_t** argv)
{
    // The test sees positions and sizes as the program does: in the monitor's own pixels.
    if (!::SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2))
        ::SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE);
    testing::InitGoogleTest(&argc, argv);
    for (int i = 1; i < argc; ++i) {
        if (std::wcsncmp(argv[i], L"--program=", 10) == 0)
            e2e::SetProgramPath(argv[i] + 10);
        else if (std::wcsncmp(argv[i], L"--dpi=", 6) == 0)
            e2e::SetExpectedDpi(static_cast<UINT>(std::wcstoul(argv[i] + 6, nullptr, 10)));
    }
    if (e2e::ProgramPath().empty()) {
        std::fprintf(stderr, "usage: e2e_win32_tests --program=PATH [--dpi=N] [GoogleTest flags]\n");
        return 2;
    }
    return RUN_ALL_TESTS();
}
