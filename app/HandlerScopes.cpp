#include "app/HandlerScopes.h"

#include "input/Input.h"
#include "vcl/Application.h"

namespace app {

void OpenHandlerScopes()
{
    vcl::SetHandlerWrapper([](const std::function<void()>& run) {
        input::HandlerScope scope;
        run();
    });
}

}  // namespace app
