#include "vcl/Application.h"

#include "vcl/qt/Convert.h"
#include "vcl/qt/RuntimeFolder.h"
#include "vcl/qt/TerminationSignals.h"
#include "vcl/qt/Widgets.h"

#include <QApplication>
#include <QEventLoop>
#include <QIcon>
#include <QMessageBox>
#include <QPixmap>

#include <optional>

namespace vcl {

struct TApplication::Impl {
    // Made here when the program starts; tests and benchmarks bring their own.
    std::optional<QApplication> qt;
};

TApplication::TApplication(int& argc, char** argv)
    : impl_(std::make_unique<Impl>())
{
    qt::ProvideRuntimeFolder();
    impl_->qt.emplace(argc, argv);
    title_ = ApplicationTitle(qt::FromQt(QCoreApplication::applicationFilePath()));
    Application = this;
    // The program ends when its main form closes, not when it happens to have no visible window
    // (during a hidden playback, or when a failure box closes then).
    QApplication::setQuitOnLastWindowClosed(false);
}

TApplication::TApplication(const std::string& executablePath)
    : impl_(std::make_unique<Impl>())
    , title_(ApplicationTitle(executablePath))
{
    Application = this;
    QApplication::setQuitOnLastWindowClosed(false);
}

TApplication::~TApplication()
{
    forms_.clear();
    if (Application == this)
        Application = nullptr;
}

void TApplication::Adopt(std::unique_ptr<TForm> form)
{
    if (forms_.empty()) {
        form->OnClosed = [] { QCoreApplication::quit(); };
        // What taskbars show for the program.
        qt::WindowOf(*form)->setWindowIconText(qt::ToQt(title_));
    }
    forms_.push_back(std::move(form));
}

void TApplication::Run()
{
    qt::QuitOnTerminationSignals();
    if (TForm* main = MainForm())
        main->Show();
    QApplication::exec();
}

void TApplication::ProcessMessages()
{
    QCoreApplication::processEvents();
}

void TApplication::HandleMessage()
{
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void TApplication::SetIcon(const TPicture& icon)
{
    QApplication::setWindowIcon(QIcon(QPixmap::fromImage(qt::ImageOf(icon))));
}

void TApplication::ShowFailureBox(const std::string& text)
{
    // Over the window the user is in, as its dialog: transient for it, so that the window
    // manager keeps the box above it and taskbars show no button of its own. With no window of
    // the program active (a hidden playback), over the main window while it shows.
    QWidget* owner = QApplication::activeWindow();
    if (!owner && MainForm() && qt::WindowOf(*MainForm())->isVisible())
        owner = qt::WindowOf(*MainForm());
    QMessageBox box(QMessageBox::Critical, qt::ToQt(title_), qt::ToQt(text), QMessageBox::Ok, owner);
    box.exec();
}

}  // namespace vcl
