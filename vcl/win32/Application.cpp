#include "vcl/Application.h"

#include "vcl/win32/FormImpl.h"
#include "vcl/win32/PeriodicTick.h"
#include "vcl/win32/Utf16.h"

#include <commctrl.h>

#include <vector>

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

// The picture's icon on a form that has no MAINICON of the program's (a test's module has none).
void SetPictureIcon(TForm& form, HICON icon)
{
    if (!icon || form.Platform().bigIcon)
        return;
    HWND window = win32::WindowOf(form);
    ::SendMessageW(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
    ::SendMessageW(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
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
    // Owned windows before their owner: the system destroys an owner's owned windows with it.
    while (!forms_.empty())
        forms_.pop_back();
    if (Application == this)
        Application = nullptr;
}

void TApplication::Adopt(std::unique_ptr<TForm> form)
{
    if (forms_.empty()) {
        form->OnClosed = [] { ::PostQuitMessage(0); };
    } else {
        // Owned by the main window from the start: above it, and no taskbar button of its own.
        ::SetWindowLongPtrW(win32::WindowOf(*form), GWLP_HWNDPARENT,
                            reinterpret_cast<LONG_PTR>(win32::WindowOf(*forms_.front())));
    }
    SetPictureIcon(*form, impl_->icon.get());
    forms_.push_back(std::move(form));
}

void TApplication::Run()
{
    if (TForm* main = MainForm())
        main->Show();
    MSG message;
    while (win32::PeriodicTick::NextMessage(message) > 0)
        win32::DispatchToForms(message);
}

void TApplication::ProcessMessages()
{
    MSG message;
    while (true) {
        if (!::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            // The queue is empty: the ticks that waited for input and painting, then what they left.
            if (!win32::PeriodicTick::RunDue())
                return;
            continue;
        }
        if (message.message == WM_QUIT) {
            // For the loop that runs the program.
            ::PostQuitMessage(static_cast<int>(message.wParam));
            return;
        }
        win32::DispatchToForms(message);
    }
}

void TApplication::HandleMessage()
{
    // A tick that waited for input and painting runs now rather than after the sleep, which may
    // last until its next one.
    if (win32::PeriodicTick::RunDue()) {
        ProcessMessages();
        return;
    }
    // Sleeps until a message comes that was not in the queue at the last look; ProcessMessages
    // empties the queue, so none is left waiting unseen.
    ::WaitMessage();
    ProcessMessages();
}

void TApplication::SetIcon(const TPicture& icon)
{
    impl_->icon.reset(win32::IconOf(icon));
    for (const auto& form : forms_)
        SetPictureIcon(*form, impl_->icon.get());
}

void TApplication::ShowFailureBox(const std::string& text)
{
    // Owned by the program's window, also while the program is in the background (recording):
    // the modal window that is open, else the main window. The box's loop dispatches the timers'
    // ticks meanwhile.
    HWND owner = nullptr;
    for (const auto& form : forms_) {
        if (form->Modal() && form->Visible())
            owner = win32::WindowOf(*form);
    }
    if (!owner && MainForm())
        owner = win32::WindowOf(*MainForm());
    ::MessageBoxW(owner, win32::Widen(text).c_str(), win32::Widen(title_).c_str(), MB_OK | MB_ICONSTOP);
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
    // The alpha channel carries the transparency; the mask, all opaque, is for displays without it.
    const std::vector<WORD> opaque(static_cast<size_t>((picture.width + 15) / 16) * picture.height, 0);
    UniqueBitmap mask(::CreateBitmap(picture.width, picture.height, 1, 1, opaque.data()));
    ICONINFO info{TRUE, 0, 0, mask.get(), colour.get()};
    return ::CreateIconIndirect(&info);
}

}  // namespace win32
}  // namespace vcl
