// Start-up: connect to the desktop, create the main and the about window, run until the main
// window is closed.
#include "app/AboutForm.h"
#include "app/HandlerScopes.h"
#include "app/IconArt.h"
#include "app/MainForm.h"
#include "app/SessionBus.h"
#include "input/PlatformDesktop.h"
#include "vcl/Application.h"
#include "vcl/TerminationSignals.h"

#include <cstdio>

int main(int argc, char** argv)
{
    // Connecting to a display can wait as long as the display does.
    vcl::CatchTerminationSignals();
    std::string error;
    auto desktop = input::OpenPlatformDesktop(error);
    if (!desktop) {
        std::fprintf(stderr, "mivoro-toy: %s\n", error.c_str());
        return 1;
    }
    input::InstallDesktop(std::move(desktop));
    app::OpenHandlerScopes();

    app::PreventSessionBusLaunch();
    {
        vcl::TApplication application(argc, argv);
        vcl::Application->SetIcon(app::ApplicationIconArt());
        vcl::Application->Initialize();
        vcl::Application->CreateForm(app::Form1);
        vcl::Application->CreateForm(app::Form2);
        vcl::Application->Run();
    }
    // With the windows and both connections to the display closed, nothing is left that a display
    // could hold up: the rest of ending (the runtime's own work at exit, a leak check in a
    // sanitizer build) is not the deadline's to cut short.
    input::InstallDesktop(nullptr);
    vcl::ReleaseTerminationDeadline();
    return 0;
}
