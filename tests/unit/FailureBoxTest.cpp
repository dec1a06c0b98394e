// The failure box is the dialog of the window it reports over: transient for it (Qt's parent of
// a top-level dialog), so that the window manager keeps it above that window and taskbars give it
// no button of its own.
#include "vcl/Application.h"
#include "vcl/Form.h"
#include "vcl/qt/Widgets.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <stdexcept>

TEST(FailureBox, IsADialogOfTheMainWindow)
{
    vcl::TApplication application{"/usr/bin/mivoro-toy"};
    vcl::TForm* main = nullptr;
    application.CreateForm(main);
    main->Show();
    QApplication::processEvents();
    QWidget* parent = nullptr;
    QString caption;
    bool shown = false;
    QTimer::singleShot(0, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            shown = true;
            parent = box->parentWidget();
            caption = box->windowTitle();
            box->accept();
        }
    });
    application.ShowException(std::runtime_error("Not enough timers available"));
    ASSERT_TRUE(shown) << "no failure box";
    EXPECT_EQ(parent, vcl::qt::WindowOf(*main));
    EXPECT_EQ(caption.toStdString(), application.Title());
}
