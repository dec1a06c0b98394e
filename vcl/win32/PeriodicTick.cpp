#include "vcl/win32/PeriodicTick.h"

#include <mmsystem.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace vcl::win32 {
namespace {

constexpr UINT TickMessage = WM_APP;
// Runs a tick that is due, once no input or painting waits any more.
constexpr UINT RunDueMessage = WM_APP + 1;
constexpr wchar_t ClassName[] = L"Mivoro.PeriodicTick";

ATOM RegisterTickClass(WNDPROC procedure)
{
    static const ATOM atom = [procedure] {
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = procedure;
        windowClass.hInstance = ::GetModuleHandleW(nullptr);
        windowClass.lpszClassName = ClassName;
        return ::RegisterClassExW(&windowClass);
    }();
    return atom;
}

// From Windows 11 on, the system ignores the timer resolution a process asked for while none of its
// windows shows, unless the process says it needs it: the player hides the main window while it
// plays ("Schovat po pusť to"), and its ticks must stay 10 ms apart. Looked up by name, as older
// systems (and Wine) may not have the function; where it is missing, there is nothing to ask.
void KeepTimerResolutionWhileHidden()
{
    static const bool asked = [] {
        using SetProcessInformationFunction = BOOL(WINAPI*)(HANDLE, PROCESS_INFORMATION_CLASS, LPVOID, DWORD);
        const FARPROC found = ::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), "SetProcessInformation");
        if (!found)
            return false;
        PROCESS_POWER_THROTTLING_STATE state{};
        state.Version = PROCESS_POWER_THROTTLING_CURRENT_VERSION;
        state.ControlMask = PROCESS_POWER_THROTTLING_IGNORE_TIMER_RESOLUTION;
        state.StateMask = 0;  // resolution requests are honoured
        auto setInformation = reinterpret_cast<SetProcessInformationFunction>(reinterpret_cast<void*>(found));
        return setInformation(::GetCurrentProcess(), ProcessPowerThrottling, &state, sizeof state) != FALSE;
    }();
    (void)asked;
}

// Every tick of the thread, for RunDue. Ticks live on the thread of the program's windows only.
std::vector<PeriodicTick*>& AllTicks()
{
    static std::vector<PeriodicTick*> ticks;
    return ticks;
}

// What the system hands out before a timer's tick: keys, mouse, and windows to paint.
bool InputOrPaintWaiting()
{
    return HIWORD(::GetQueueStatus(QS_INPUT | QS_PAINT)) != 0;
}

// The hook on the thread's message retrieval, while the thread has ticks.
HHOOK& RetrievalHook()
{
    static HHOOK hook = nullptr;
    return hook;
}

}  // namespace

PeriodicTick::PeriodicTick(std::function<void()> onTick)
    : onTick_(std::move(onTick))
{
    if (!RegisterTickClass(&PeriodicTick::WindowProc))
        throw std::runtime_error("cannot register the tick's window class");
    window_.reset(::CreateWindowExW(0, ClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                    ::GetModuleHandleW(nullptr), nullptr));
    if (!window_)
        throw std::runtime_error("cannot create the tick's window");
    ::SetWindowLongPtrW(window_.get(), GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    // Every loop's retrieval goes through the hook, a system loop's (a scroll bar's thumb being
    // dragged, a window being moved) too, which may never have an empty queue or say it is idle.
    if (!RetrievalHook()) {
        RetrievalHook() = ::SetWindowsHookExW(WH_GETMESSAGE, &PeriodicTick::MessageTaken, nullptr,
                                              ::GetCurrentThreadId());
        if (!RetrievalHook())
            throw std::runtime_error("cannot watch the thread's messages for the tick");
    }
    AllTicks().push_back(this);
}

PeriodicTick::~PeriodicTick()
{
    Stop();
    ::SetWindowLongPtrW(window_.get(), GWLP_USERDATA, 0);
    auto& ticks = AllTicks();
    ticks.erase(std::remove(ticks.begin(), ticks.end(), this), ticks.end());
    if (ticks.empty() && RetrievalHook()) {
        ::UnhookWindowsHookEx(RetrievalHook());
        RetrievalHook() = nullptr;
    }
}

bool PeriodicTick::Start(unsigned milliseconds)
{
    Stop();
    if (milliseconds == 0)
        milliseconds = 1;
    run_.fetch_add(1);
    waiting_ = false;
    // Timers of the system fire at its timer's resolution: 15.6 ms unless raised.
    KeepTimerResolutionWhileHidden();
    ::timeBeginPeriod(1);
    // The callback only posts a message: short enough for the timer thread itself.
    if (!::CreateTimerQueueTimer(&timer_, nullptr, &PeriodicTick::Elapsed, this, milliseconds, milliseconds,
                                 WT_EXECUTEINTIMERTHREAD)) {
        timer_ = nullptr;
        ::timeEndPeriod(1);
        return false;
    }
    period_ = milliseconds;
    return true;
}

void PeriodicTick::Stop()
{
    if (!timer_)
        return;
    // Waits for a callback that is running: none comes after this.
    ::DeleteTimerQueueTimer(nullptr, timer_, INVALID_HANDLE_VALUE);
    timer_ = nullptr;
    period_ = 0;
    ::timeEndPeriod(1);
    run_.fetch_add(1);
    waiting_ = false;
    due_ = false;
}

void PeriodicTick::PostNow()
{
    if (timer_)
        Elapsed(this, FALSE);
}

void CALLBACK PeriodicTick::Elapsed(void* context, BOOLEAN)
{
    auto* self = static_cast<PeriodicTick*>(context);
    if (self->waiting_.exchange(true))
        return;
    if (!::PostMessageW(self->window_.get(), TickMessage, self->run_.load(), 0))
        self->waiting_ = false;
}

LRESULT CALLBACK PeriodicTick::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != TickMessage && message != RunDueMessage)
        return ::DefWindowProcW(window, message, wParam, lParam);
    auto* self = reinterpret_cast<PeriodicTick*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!self)
        return 0;
    if (message == RunDueMessage) {
        self->duePosted_ = false;
        // Taken after the message it followed was handled: a painting then done no longer waits.
        if (self->due_ && !InputOrPaintWaiting()) {
            self->due_ = false;
            self->onTick_();
        }
        return 0;
    }
    if (!self->timer_ || wParam != self->run_.load())
        return 0;
    // Cleared before the handler runs: a tick that comes while it runs waits, the ones after drop.
    self->waiting_ = false;
    // Input and painting first, as for a WM_TIMER; a tick that already waited once runs now, so
    // that a queue that is never empty (a window being dragged) still has its ticks.
    if (!self->due_ && InputOrPaintWaiting()) {
        self->due_ = true;
        return 0;
    }
    self->due_ = false;
    self->onTick_();
    return 0;
}

LRESULT CALLBACK PeriodicTick::MessageTaken(int code, WPARAM wParam, LPARAM lParam)
{
    const auto* message = reinterpret_cast<const MSG*>(lParam);
    // A message of a tick's own asks for nothing more, or a tick that finds input waiting would
    // post again and again ahead of that input.
    if (code == HC_ACTION && wParam == PM_REMOVE && message->message != TickMessage &&
        message->message != RunDueMessage) {
        const auto& ticks = AllTicks();
        const auto unasked = [](const PeriodicTick* tick) { return tick->due_ && !tick->duePosted_; };
        // The last input taken, or a window about to be painted (it still counts as waiting until
        // its painting is done, so the tick looks again after it). The queue is looked at only
        // while a tick waits: the look marks what waits as seen, for WaitMessage.
        if (std::any_of(ticks.begin(), ticks.end(), unasked) &&
            (message->message == WM_PAINT || HIWORD(::GetQueueStatus(QS_INPUT)) == 0)) {
            for (PeriodicTick* tick : ticks) {
                if (unasked(tick))
                    tick->duePosted_ = ::PostMessageW(tick->window_.get(), RunDueMessage, 0, 0) != FALSE;
            }
        }
    }
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

bool PeriodicTick::RunDue()
{
    // A tick's handler may stop or end another tick: each is looked up again before it runs.
    const std::vector<PeriodicTick*> ticks = AllTicks();
    bool ran = false;
    for (PeriodicTick* tick : ticks) {
        const auto& all = AllTicks();
        if (std::find(all.begin(), all.end(), tick) == all.end() || !tick->due_)
            continue;
        tick->due_ = false;
        ran = true;
        tick->onTick_();
    }
    return ran;
}

BOOL PeriodicTick::NextMessage(MSG& message)
{
    while (!::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (!RunDue())
            return ::GetMessageW(&message, nullptr, 0, 0);
    }
    return message.message == WM_QUIT ? FALSE : TRUE;
}

}  // namespace vcl::win32
