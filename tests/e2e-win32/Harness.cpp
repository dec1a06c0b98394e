#include "Harness.h"

#include "app/MainWindowControls.h"

#include <commctrl.h>
#include <mmsystem.h>

#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <utility>

namespace e2e {
namespace {

std::wstring& ProgramPathStorage()
{
    static std::wstring path;
    return path;
}

void Send(INPUT input)
{
    ::SendInput(1, &input, sizeof input);
}

// Polls until the condition holds or the time is up; says whether it held.
bool PollUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout)
{
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= end)
            return false;
        ::Sleep(10);
    }
    return true;
}

DWORD ButtonFlag(int button, bool down)
{
    if (button == 3)
        return down ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_RIGHTUP;
    return down ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP;
}

// The class of a main window's control, from the kind its component name gives (the names are
// the form designer's, kind and number: "Button1", "CheckBox2").
const wchar_t* ClassOfComponent(const std::string& name)
{
    if (name.rfind("ListBox", 0) == 0)
        return WC_LISTVIEWW;
    if (name.rfind("Label", 0) == 0)
        return L"Static";
    return L"Button";
}

std::wstring WideFromUtf8(const char* utf8)
{
    const int size = ::MultiByteToWideChar(CP_UTF8, 0, utf8, -1, nullptr, 0);
    std::wstring wide(static_cast<size_t>(size > 0 ? size - 1 : 0), L'\0');
    if (size > 1)
        ::MultiByteToWideChar(CP_UTF8, 0, utf8, -1, wide.data(), size);
    return wide;
}

}  // namespace

const std::wstring& ProgramPath()
{
    return ProgramPathStorage();
}

void SetProgramPath(std::wstring path)
{
    ProgramPathStorage() = std::move(path);
}

testing::AssertionResult WaitFor(const std::function<bool()>& condition, const std::string& what,
                                 const std::function<std::string()>& seen, std::chrono::milliseconds timeout)
{
    if (PollUntil(condition, timeout))
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "timed out after " << timeout.count() << " ms waiting until " << what
                                       << (seen ? "; last seen:\n" + seen() : std::string());
}

Process::Process(const std::wstring& path, const std::wstring& arguments, int showCommand)
{
    // The program's output goes to a file of its own that only it writes, inherited as its standard
    // output and error (a program of the windows subsystem has none otherwise).
    wchar_t folder[MAX_PATH + 1] = L"";
    wchar_t file[MAX_PATH + 1] = L"";
    if (!::GetTempPathW(MAX_PATH + 1, folder) || !::GetTempFileNameW(folder, L"out", 0, file))
        throw std::runtime_error("cannot make a file for the program's output (error " +
                                 std::to_string(::GetLastError()) + ")");
    outputPath_ = file;
    output_.reset(::CreateFileW(file, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                CREATE_ALWAYS, FILE_ATTRIBUTE_TEMPORARY, nullptr));
    if (output_.get() == INVALID_HANDLE_VALUE) {
        const DWORD error = ::GetLastError();
        output_.release();
        ::DeleteFileW(file);
        throw std::runtime_error("cannot open the file for the program's output (error " + std::to_string(error) + ")");
    }
    // Inheritable only for the moment of the start, so that no other child gets it.
    HANDLE inheritable = nullptr;
    if (!::DuplicateHandle(::GetCurrentProcess(), output_.get(), ::GetCurrentProcess(), &inheritable, 0, TRUE,
                           DUPLICATE_SAME_ACCESS)) {
        const DWORD error = ::GetLastError();
        output_.reset();
        ::DeleteFileW(file);
        throw std::runtime_error("cannot hand the program its output file (error " + std::to_string(error) + ")");
    }
    const UniqueHandle inheritableOutput(inheritable);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW | STARTF_USESTDHANDLES;
    startup.wShowWindow = static_cast<WORD>(showCommand);
    startup.hStdInput = nullptr;
    startup.hStdOutput = inheritable;
    startup.hStdError = inheritable;
    PROCESS_INFORMATION info{};
    std::wstring commandLine = L"\"" + path + L"\"" + (arguments.empty() ? L"" : L" " + arguments);
    // Wine's CreateProcess waits until the new process's loader has reported in, and fails with
    // ERROR_INTERNAL_ERROR when the loader died before that (seen once in forty runs on a loaded
    // machine), before any of the program's own code ran. Such a start is tried again; every other
    // failure is the test's.
    for (int attempt = 1;; ++attempt) {
        if (::CreateProcessW(path.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                             &startup, &info))
            break;
        const DWORD error = ::GetLastError();
        if (error != ERROR_INTERNAL_ERROR || attempt == 3) {
            output_.reset();
            ::DeleteFileW(outputPath_.c_str());
            throw std::runtime_error("cannot start the program (error " + std::to_string(error) + ")");
        }
        std::fprintf(stderr, "the program's start failed in Wine's loader (error %lu); starting it again\n",
                     static_cast<unsigned long>(error));
    }
    ::CloseHandle(info.hThread);
    process_.reset(info.hProcess);
    id_ = info.dwProcessId;
}

Process::~Process()
{
    if (::WaitForSingleObject(process_.get(), 0) == WAIT_TIMEOUT) {
        ::TerminateProcess(process_.get(), 1);
        ::WaitForSingleObject(process_.get(), 5000);
    }
    output_.reset();
    ::DeleteFileW(outputPath_.c_str());
}

std::optional<DWORD> Process::WaitForExit(std::chrono::milliseconds timeout)
{
    if (::WaitForSingleObject(process_.get(), static_cast<DWORD>(timeout.count())) != WAIT_OBJECT_0)
        return std::nullopt;
    DWORD code = 0;
    ::GetExitCodeProcess(process_.get(), &code);
    return code;
}

std::string Process::Output() const
{
    UniqueHandle file(::CreateFileW(outputPath_.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, 0, nullptr));
    if (file.get() == INVALID_HANDLE_VALUE) {
        file.release();
        return "(the program's output cannot be read: error " + std::to_string(::GetLastError()) + ")";
    }
    std::string text;
    char buffer[4096];
    DWORD got = 0;
    while (::ReadFile(file.get(), buffer, sizeof buffer, &got, nullptr) && got > 0)
        text.append(buffer, got);
    return text;
}

std::wstring ApplicationTitle(const std::wstring& programPath)
{
    std::wstring name = programPath.substr(programPath.find_last_of(L"\\/") + 1);
    name = name.substr(0, name.find(L'.'));
    if (name.size() > 1)
        ::CharLowerBuffW(name.data() + 1, static_cast<DWORD>(name.size() - 1));
    return name;
}

std::wstring NextToTheTests(const std::wstring& fileName)
{
    wchar_t own[MAX_PATH] = L"";
    const DWORD length = ::GetModuleFileNameW(nullptr, own, MAX_PATH);
    std::wstring path(own, length);
    return path.substr(0, path.find_last_of(L"\\/") + 1) + fileName;
}

bool LoadLibraryInto(const Process& process, const std::wstring& libraryPath)
{
    const SIZE_T bytes = (libraryPath.size() + 1) * sizeof(wchar_t);
    void* remote = ::VirtualAllocEx(process.Handle(), nullptr, bytes, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    if (!remote)
        return false;
    DWORD loaded = 0;
    SIZE_T written = 0;
    if (::WriteProcessMemory(process.Handle(), remote, libraryPath.c_str(), bytes, &written)) {
        // kernel32 lies at the same address in every process of the session.
        const auto load = reinterpret_cast<LPTHREAD_START_ROUTINE>(
            reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), "LoadLibraryW")));
        UniqueHandle thread(::CreateRemoteThread(process.Handle(), nullptr, 0, load, remote, 0, nullptr));
        if (thread && ::WaitForSingleObject(thread.get(), 10000) == WAIT_OBJECT_0)
            ::GetExitCodeThread(thread.get(), &loaded);
    }
    ::VirtualFreeEx(process.Handle(), remote, 0, MEM_RELEASE);
    // The module's handle, cut to 32 bits: zero when it did not load.
    return loaded != 0;
}

HWND FindTopLevelWindow(DWORD processId, const std::wstring& caption, std::chrono::milliseconds timeout)
{
    struct Search {
        DWORD processId;
        const std::wstring* caption;
        HWND found;
    } search{processId, &caption, nullptr};
    PollUntil(
        [&] {
            ::EnumWindows(
                [](HWND window, LPARAM context) -> BOOL {
                    auto& search = *reinterpret_cast<Search*>(context);
                    DWORD owner = 0;
                    ::GetWindowThreadProcessId(window, &owner);
                    if (owner != search.processId || WindowText(window) != *search.caption)
                        return TRUE;
                    search.found = window;
                    return FALSE;
                },
                reinterpret_cast<LPARAM>(&search));
            return search.found != nullptr;
        },
        timeout);
    return search.found;
}

std::vector<HWND> FindControls(HWND window, const std::wstring& className)
{
    struct Search {
        const std::wstring* className;
        std::vector<HWND> found;
    } search{&className, {}};
    ::EnumChildWindows(
        window,
        [](HWND child, LPARAM context) -> BOOL {
            auto& search = *reinterpret_cast<Search*>(context);
            if (::CompareStringOrdinal(ClassName(child).c_str(), -1, search.className->c_str(), -1, TRUE) == CSTR_EQUAL)
                search.found.push_back(child);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND FindControlByText(HWND window, const std::wstring& className, const std::wstring& text)
{
    for (HWND control : FindControls(window, className)) {
        if (WindowText(control) == text)
            return control;
    }
    return nullptr;
}

HWND FindControl(HWND mainWindow, const char* name)
{
    for (const app::Placement& row : app::MainWindowControls) {
        if (std::strcmp(row.name, name) == 0)
            return FindControlByText(mainWindow, ClassOfComponent(row.name), WideFromUtf8(row.text));
    }
    return nullptr;
}

std::wstring WindowText(HWND window)
{
    // WM_GETTEXT itself, so that a control of another process answers with what it shows.
    wchar_t buffer[1024] = L"";
    DWORD_PTR length = 0;
    if (!::SendMessageTimeoutW(window, WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(buffer), SMTO_ABORTIFHUNG, 5000,
                               &length))
        return L"";
    return std::wstring(buffer, length);
}

std::wstring ClassName(HWND window)
{
    wchar_t buffer[256] = L"";
    const int length = ::GetClassNameW(window, buffer, 256);
    return std::wstring(buffer, static_cast<size_t>(length > 0 ? length : 0));
}

RECT WindowRect(HWND window)
{
    RECT rect{};
    ::GetWindowRect(window, &rect);
    return rect;
}

RECT RectInParent(HWND control)
{
    RECT rect = WindowRect(control);
    ::MapWindowPoints(HWND_DESKTOP, ::GetParent(control), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

RECT ClientRect(HWND window)
{
    RECT rect{};
    ::GetClientRect(window, &rect);
    return rect;
}

std::vector<HWND> VisibleTopLevelWindows(DWORD processId)
{
    struct Search {
        DWORD processId;
        std::vector<HWND> found;
    } search{processId, {}};
    ::EnumWindows(
        [](HWND window, LPARAM context) -> BOOL {
            auto& search = *reinterpret_cast<Search*>(context);
            DWORD owner = 0;
            ::GetWindowThreadProcessId(window, &owner);
            if (owner == search.processId && ::IsWindowVisible(window))
                search.found.push_back(window);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

std::wstring Position(POINT at)
{
    return std::to_wstring(at.x) + L"," + std::to_wstring(at.y);
}

std::string Narrow(const std::wstring& text)
{
    if (text.empty())
        return {};
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<size_t>(size), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), narrow.data(), size, nullptr, nullptr);
    return narrow;
}

std::string DescribeWindow(HWND window)
{
    if (!::IsWindow(window))
        return "  the window is gone\n";
    std::string text = "  window \"" + Narrow(WindowText(window)) + "\"" + (::IsWindowVisible(window) ? " visible" : " hidden") +
                       (::IsWindowEnabled(window) ? "" : " disabled") + ":";
    for (HWND button : FindControls(window, L"Button")) {
        text += " \"" + Narrow(WindowText(button)) + "\"" + (::IsWindowEnabled(button) ? "" : "(disabled)") +
                (::SendMessageW(button, BM_GETCHECK, 0, 0) == BST_CHECKED ? "(checked)" : "");
    }
    text += "\n";
    for (HWND list : FindControls(window, WC_LISTVIEWW)) {
        try {
            const RemoteListView lines(list);
            const int count = lines.Count();
            text += "  list: " + std::to_string(count) + " entries";
            for (int i = count > 12 ? count - 12 : 0; i < count; ++i)
                text += (i == 0 || i == count - 12 ? ": " : " ") + ("#" + std::to_string(i)) + " " + Narrow(lines.Text(i));
            text += "\n";
        } catch (const std::exception& failure) {
            text += std::string("  list: ") + failure.what() + "\n";
        }
    }
    return text;
}

namespace {

// The buffer in the list's process: an LVITEMW, then the text.
constexpr size_t TextChars = 512;
constexpr size_t RemoteBytes = sizeof(LVITEMW) + TextChars * sizeof(wchar_t);

}  // namespace

RemoteListView::RemoteListView(HWND list)
    : list_(list)
{
    DWORD processId = 0;
    ::GetWindowThreadProcessId(list, &processId);
    process_.reset(::OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE | PROCESS_QUERY_INFORMATION,
                                 FALSE, processId));
    if (!process_)
        throw std::runtime_error("cannot open the list's process");
    remote_ = ::VirtualAllocEx(process_.get(), nullptr, RemoteBytes, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    if (!remote_)
        throw std::runtime_error("cannot allocate memory in the list's process");
}

RemoteListView::~RemoteListView()
{
    ::VirtualFreeEx(process_.get(), remote_, 0, MEM_RELEASE);
}

int RemoteListView::Count() const
{
    DWORD_PTR count = 0;
    ::SendMessageTimeoutW(list_, LVM_GETITEMCOUNT, 0, 0, SMTO_ABORTIFHUNG, 5000, &count);
    return static_cast<int>(count);
}

std::wstring RemoteListView::Text(int index) const
{
    auto* remoteText = reinterpret_cast<wchar_t*>(static_cast<char*>(remote_) + sizeof(LVITEMW));
    LVITEMW item{};
    item.iSubItem = 0;
    item.pszText = remoteText;
    item.cchTextMax = static_cast<int>(TextChars);
    SIZE_T moved = 0;
    if (!::WriteProcessMemory(process_.get(), remote_, &item, sizeof item, &moved))
        throw std::runtime_error("cannot write to the list's process");
    DWORD_PTR length = 0;
    if (!::SendMessageTimeoutW(list_, LVM_GETITEMTEXTW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(remote_),
                               SMTO_ABORTIFHUNG, 5000, &length))
        throw std::runtime_error("the list does not answer");
    std::wstring text(length, L'\0');
    if (length > 0 && !::ReadProcessMemory(process_.get(), remoteText, text.data(), length * sizeof(wchar_t), &moved))
        throw std::runtime_error("cannot read from the list's process");
    return text;
}

std::vector<std::wstring> RemoteListView::Texts() const
{
    std::vector<std::wstring> texts;
    const int count = Count();
    for (int i = 0; i < count; ++i)
        texts.push_back(Text(i));
    return texts;
}

void MovePointer(POINT to)
{
    ::SetCursorPos(to.x, to.y);
}

POINT Pointer()
{
    POINT at{};
    ::GetCursorPos(&at);
    return at;
}

POINT ControlCentre(HWND control)
{
    const RECT rect = WindowRect(control);
    return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

void SetButton(int button, bool down)
{
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = ButtonFlag(button, down);
    Send(input);
}

void TapButton(int button)
{
    INPUT inputs[2]{};
    for (INPUT& input : inputs)
        input.type = INPUT_MOUSE;
    inputs[0].mi.dwFlags = ButtonFlag(button, true);
    inputs[1].mi.dwFlags = ButtonFlag(button, false);
    ::SendInput(2, inputs, sizeof(INPUT));
}

void QuickClick(POINT at, int button)
{
    // Normalized coordinates of the primary monitor, rounded up so that the system's scaling back
    // (rounded down) gives the pixel itself.
    const LONG width = ::GetSystemMetrics(SM_CXSCREEN);
    const LONG height = ::GetSystemMetrics(SM_CYSCREEN);
    INPUT inputs[2]{};
    for (INPUT& input : inputs) {
        input.type = INPUT_MOUSE;
        input.mi.dx = static_cast<LONG>((static_cast<long long>(at.x) * 65536 + width - 1) / width);
        input.mi.dy = static_cast<LONG>((static_cast<long long>(at.y) * 65536 + height - 1) / height);
        input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    }
    inputs[0].mi.dwFlags |= ButtonFlag(button, true);
    inputs[1].mi.dwFlags |= ButtonFlag(button, false);
    ::SendInput(2, inputs, sizeof(INPUT));
}

void ClickControl(HWND control, int button)
{
    QuickClick(ControlCentre(control), button);
}

void TapKey(WORD virtualKey)
{
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = virtualKey;
    input.ki.wScan = static_cast<WORD>(::MapVirtualKeyW(virtualKey, MAPVK_VK_TO_VSC));
    Send(input);
    input.ki.dwFlags = KEYEVENTF_KEYUP;
    Send(input);
}

void QuickTap(WORD virtualKey)
{
    INPUT inputs[2]{};
    for (INPUT& input : inputs) {
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = virtualKey;
        input.ki.wScan = static_cast<WORD>(::MapVirtualKeyW(virtualKey, MAPVK_VK_TO_VSC));
    }
    inputs[1].ki.dwFlags = KEYEVENTF_KEYUP;
    ::SendInput(2, inputs, sizeof inputs[0]);
}

PointerSampler::PointerSampler()
    : thread_([this] { Run(); })
{
}

PointerSampler::~PointerSampler()
{
    Stop();
}

std::vector<PointerSampler::Sample> PointerSampler::Samples() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return samples_;
}

std::vector<PointerSampler::Sample> PointerSampler::Stop()
{
    stop_ = true;
    if (thread_.joinable())
        thread_.join();
    std::lock_guard<std::mutex> lock(mutex_);
    return std::move(samples_);
}

void PointerSampler::Run()
{
    // An observer that must not miss a place the pointer holds for a few ticks, also beside busy
    // processes that would otherwise take its turns.
    ::SetThreadPriority(::GetCurrentThread(), THREAD_PRIORITY_HIGHEST);
    ::timeBeginPeriod(1);
    LARGE_INTEGER frequency, start, now;
    ::QueryPerformanceFrequency(&frequency);
    ::QueryPerformanceCounter(&start);
    while (!stop_) {
        POINT at{};
        ::GetCursorPos(&at);
        ::QueryPerformanceCounter(&now);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            samples_.push_back({double(now.QuadPart - start.QuadPart) * 1000.0 / double(frequency.QuadPart), at});
        }
        ::Sleep(1);
    }
    ::timeEndPeriod(1);
}

ClickWitness::ClickWitness(const RECT& screenRect)
{
    static const ATOM registered = [] {
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = &ClickWitness::Procedure;
        windowClass.hInstance = ::GetModuleHandleW(nullptr);
        windowClass.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
        windowClass.hbrBackground = static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH));
        windowClass.lpszClassName = L"Mivoro.ClickWitness";
        return ::RegisterClassExW(&windowClass);
    }();
    (void)registered;
    window_ = ::CreateWindowExW(WS_EX_TOPMOST, L"Mivoro.ClickWitness", L"Click witness", WS_POPUP | WS_VISIBLE,
                                screenRect.left, screenRect.top, screenRect.right - screenRect.left,
                                screenRect.bottom - screenRect.top, nullptr, nullptr, ::GetModuleHandleW(nullptr),
                                this);
    if (!window_)
        throw std::runtime_error("cannot create the click witness");
    Pump(std::chrono::milliseconds(50));
}

ClickWitness::~ClickWitness()
{
    ::DestroyWindow(window_);
}

void ClickWitness::Pump(std::chrono::milliseconds duration)
{
    const auto end = std::chrono::steady_clock::now() + duration;
    do {
        MSG message;
        while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&message);
            ::DispatchMessageW(&message);
        }
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    } while (std::chrono::steady_clock::now() < end);
}

LRESULT CALLBACK ClickWitness::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
        ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* self = reinterpret_cast<ClickWitness*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self && (message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN)) {
        POINT at{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        ::ClientToScreen(window, &at);
        self->presses_.push_back({message == WM_LBUTTONDOWN, at});
        return 0;
    }
    return ::DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace e2e
