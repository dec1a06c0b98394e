#include "vcl/Application.h"

#include "vcl/TerminationSignals.h"

#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>

#include <utility>

namespace vcl {

TApplication* Application = nullptr;

QString ApplicationTitle(const QString& executablePath)
{
    QString name = executablePath.mid(std::max(executablePath.lastIndexOf('/'), executablePath.lastIndexOf('\\')) + 1);
    name.truncate(name.indexOf('.') < 0 ? name.size() : name.indexOf('.'));
    return name.left(1) + name.mid(1).toLower();
}

QString FailureText(const QString& message)
{
    if (!message.isEmpty() && message.back() > QChar('.'))
        return message + '.';
    return message;
}

TApplication::TApplication(const QString& executablePath)
    : title_(ApplicationTitle(executablePath))
{
    Application = this;
    // The program ends when its main form closes, not when it happens to have no visible window
    // (during a hidden playback, or when a failure box closes then).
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
        form->Window()->setWindowIconText(title_);
    }
    forms_.push_back(std::move(form));
}

void TApplication::Run()
{
    QuitOnTerminationSignals();
    if (TForm* main = MainForm())
        main->Show();
    QApplication::exec();
}

void TApplication::ShowException(const std::exception& failure)
{
    QString text = FailureText(QString::fromLocal8Bit(failure.what()));
    if (reporter_) {
        reporter_(title_, text);
        return;
    }
    QMessageBox box(QMessageBox::Critical, title_, text, QMessageBox::Ok);
    box.exec();
}

namespace {

HandlerWrapper& Wrapper()
{
    static HandlerWrapper wrapper;
    return wrapper;
}

void RunReporting(const std::function<void()>& handler)
{
    try {
        handler();
    } catch (const std::exception& failure) {
        if (Application)
            Application->ShowException(failure);
    }
}

}  // namespace

void SetHandlerWrapper(HandlerWrapper wrapper)
{
    Wrapper() = std::move(wrapper);
}

void RunGuarded(const std::function<void()>& handler)
{
    if (!Wrapper()) {
        RunReporting(handler);
        return;
    }
    // Inside the wrapper, as the handler: a failure's message box is part of the handler.
    Wrapper()([&handler] { RunReporting(handler); });
}

}  // namespace vcl
