#include "vcl/Form.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>

namespace vcl {

void FormWindow::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    if (event->isAccepted() && form_.OnClosed)
        form_.OnClosed();
}

TForm::TForm()
    : window_(new FormWindow(*this))
    , scroll_(new QScrollArea(window_))
    , client_(new QWidget)
{
    auto* layout = new QVBoxLayout(window_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll_);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    scroll_->setWidget(client_);
}

TForm::~TForm()
{
    delete window_;
}

void TForm::SetBounds(QPoint place, QSize clientSize)
{
    window_->resize(clientSize);
    // Screen positions count from the primary monitor's corner, as the pointer's do.
    QScreen* primary = QGuiApplication::primaryScreen();
    window_->move(place + (primary ? primary->geometry().topLeft() : QPoint()));
}

void TForm::Show()
{
    // The controls are in place by now: below their extent the window scrolls.
    QRect extent = client_->childrenRect();
    client_->setMinimumSize(extent.x() + extent.width(), extent.y() + extent.height());
    window_->show();
    window_->raise();
    window_->activateWindow();
}

void TForm::Hide()
{
    window_->hide();
}

void TForm::DoCreate()
{
    if (OnCreate)
        OnCreate(this);
}

}  // namespace vcl
