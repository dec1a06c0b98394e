#include "vcl/Application.h"

#include "vcl/win32/FormImpl.h"
#include "vcl/win32/Utf16.h"

#include <commctrl.h>

namespace vcl {

struct TApplication::Impl {
    win32::UniqueIcon icon;
};

namespace {

std::string ExecutablePath()
{
    std::wstring path(MAX_PATH, L'\0');
    while (true) {
        const DWORD length = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length < path.size()) {
            path.resize(length);
            return win32::Narrow(path);
        }
        path.resize(path.size() * 2);
    }
}

void InitialiseControls()
{
    INITCOMMONCONTROLSEX classes{sizeof classes, ICC_STANDARD_CLASSES | ICC_LISTVIEW_CLASSES};
    ::InitCommonControlsEx(&classes);
}

// Hands a message to the dialog manager of the form it is for, for Tab, Enter, Space and the
// access keys; says whether it took it.
bool IsFormDialogMessage(MSG& message)
{
    HWND root = message.hwnd ? ::GetAncestor(message.hwnd, GA_ROOT) : nullptr;
    wchar_t className[32] = L"";
    if (!root || !::GetClassNameW(root, className, 32) || std::wstring(className) != L"Mivoro.Form")
        return false;
    return ::IsDialogMessageW(root, &message) != FALSE;
}

}  // namespace

TApplication::TApplication(int&, char**)
    : impl_(std::make_unique<Impl>())
    , title_(ApplicationTitle(ExecutablePath()))
{
    InitialiseControls();
    Application = this;
}

TApplication::TApplication(const std::string& executablePath)
    : impl_(std::make_unique<Impl>())
    , title_(ApplicationTitle(executablePath))
{
    InitialiseControls();
    Application = this;
}

TApplication::~TApplication()
{
    forms_.clear();
    if (Application == this)
        Application = nullptr;
}

void TApplication::Adopt(std::unique_ptr<TForm> form)
{
    if (forms_.empty())
        form->OnClosed = [] { ::PostQuitMessage(0); };
    if (impl_->icon) {
        HWND window = win32::WindowOf(*form);
        ::SendMessageW(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(impl_->icon.get()));
        ::SendMessageW(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(impl_->icon.get()));
    }
    forms_.push_back(std::move(form));
}

void TApplication::Run()
{
    if (TForm* main = MainForm())
        main->Show();
    MSG message;
    while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (IsFormDialogMessage(message))
            continue;
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
}

void TApplication::ProcessMessages()
{
    MSG message;
    while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            // For the loop that runs the program.
            ::PostQuitMessage(static_cast<int>(message.wParam));
            return;
        }
        if (IsFormDialogMessage(message))
            continue;
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
}

void TApplication::HandleMessage()
{
    // Sleeps until a message comes that was not in the queue at the last look; ProcessMessages
    // empties the queue, so none is left waiting unseen.
    ::WaitMessage();
    ProcessMessages();
}

void TApplication::SetIcon(const TPicture& icon)
{
    impl_->icon.reset(win32::IconOf(icon));
    for (const auto& form : forms_) {
        HWND window = win32::WindowOf(*form);
        ::SendMessageW(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(impl_->icon.get()));
        ::SendMessageW(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(impl_->icon.get()));
    }
}

void TApplication::ShowFailureBox(const std::string& text)
{
    // Over the window the user was in; its loop dispatches the timers' ticks meanwhile.
    ::MessageBoxW(::GetActiveWindow(), win32::Widen(text).c_str(), win32::Widen(title_).c_str(),
                  MB_OK | MB_ICONSTOP);
}

namespace win32 {

HICON IconOf(const TPicture& picture)
{
    BITMAPV5HEADER header{};
    header.bV5Size = sizeof header;
    header.bV5Width = picture.width;
    header.bV5Height = -picture.height;
    header.bV5Planes = 1;
    header.bV5BitCount = 32;
    header.bV5Compression = BI_BITFIELDS;
    header.bV5RedMask = 0x00FF0000;
    header.bV5GreenMask = 0x0000FF00;
    header.bV5BlueMask = 0x000000FF;
    header.bV5AlphaMask = 0xFF000000;
    void* bits = nullptr;
    HDC screen = ::GetDC(nullptr);
    UniqueBitmap colour(::CreateDIBSection(screen, reinterpret_cast<BITMAPINFO*>(&header), DIB_RGB_COLORS, &bits,
                                           nullptr, 0));
    ::ReleaseDC(nullptr, screen);
    if (!colour)
        return nullptr;
    std::copy(picture.argb.begin(), picture.argb.end(), static_cast<std::uint32_t*>(bits));
    // The alpha channel carries the transparency; the mask is for displays without it.
    UniqueBitmap mask(::CreateBitmap(picture.width, picture.height, 1, 1, nullptr));
    ICONINFO info{TRUE, 0, 0, mask.get(), colour.get()};
    return ::CreateIconIndirect(&info);
}

}  // namespace win32
}  // namespace vcl
