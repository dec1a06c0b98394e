// The forms' tests on the Win32 layer: the main window on the scripted desktop, with its handlers
// run as in the program, on the system's real windows (under Wine, on an X server).
#include "app/HandlerScopes.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    app::OpenHandlerScopes();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
