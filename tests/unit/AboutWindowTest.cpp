// What only Qt's widgets show of the about window: the active window and the focus widget, its
// text's layout, selection and wrapping, its owner for the window manager, and where it opens.
// Its contract on every platform's layer (closing, keys, focus order, what goes on behind it):
// AboutFormTest.cpp.
#include "AboutWindowFixture.h"
#include "LayerPrinters.h"

#include "vcl/Exceptions.h"
#include "vcl/qt/Widgets.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QScreen>
#include <QPushButton>
#include <QScrollBar>
#include <QStyleOption>
#include <QTextBlock>
#include <QTextLayout>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <functional>

using vcl::mrCancel;
using vcl::mrNone;
using vcl::qt::ButtonOf;
using vcl::qt::EditOf;
using vcl::qt::WidgetOf;
using vcl::qt::WindowOf;

class AboutWindow : public AboutWindowFixture {
protected:
    // Runs ShowModal with `inside` called from within its loop; returns the modal result. A
    // window that nothing closes is closed after a long while, and the test fails.
    int ShowModalDoing(const std::function<void()>& inside, const std::function<int()>& show = {})
    {
        QTimer::singleShot(0, WindowOf(*about), inside);
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, [this] {
            ADD_FAILURE() << "the about window is still open";
            about->SetModalResult(mrCancel);
        });
        guard.start(10000);
        return show ? show() : about->ShowModal();
    }

    // A key pressed and released where the focus is, as typing does.
    static void Type(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = {})
    {
        QWidget* target = QApplication::focusWidget();
        ASSERT_NE(target, nullptr) << "no control has the focus";
        QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
        QApplication::sendEvent(target, &release);
    }

    // Lets the window settle: activation and focus arrive as events.
    static void Settle()
    {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }
};

// Qt's button leaves Shift+Enter alone, unlike the dialog manager of Windows.
TEST_F(AboutWindow, ShiftEnterOnOKLeavesItOpen)
{
    bool stayedOpen = false;
    int result = ShowModalDoing([&] {
        Settle();
        about->Button1->SetFocus();
        Type(Qt::Key_Return, Qt::ShiftModifier);
        Settle();
        stayedOpen = about->ModalResult() == mrNone && about->Visible();
        if (stayedOpen)
            about->Close();
    });
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(result, mrCancel);
}

TEST_F(AboutWindow, MainWindowWaitsDisabledAndGetsItsFocusBack)
{
    QWidget alreadyDisabled;
    alreadyDisabled.setObjectName(QStringLiteral("another window"));
    alreadyDisabled.setEnabled(false);
    alreadyDisabled.show();
    WindowOf(*form)->activateWindow();
    form->BitBtn1->SetFocus();
    Settle();

    bool openedByHelp = false;
    bool mainDisabledInside = false;
    ShowModalDoing(
        [&] {
            Settle();
            openedByHelp = about->Visible() && about->Modal();
            mainDisabledInside = !form->Enabled();
            EXPECT_EQ(QApplication::activeWindow(), WindowOf(*about));
            ButtonOf(*about->Button1)->click();
        },
        [this] {
            ButtonOf(*form->BitBtn1)->click();
            return about->ModalResult();
        });
    Settle();
    EXPECT_TRUE(openedByHelp) << "the help button opens the about window";
    EXPECT_TRUE(mainDisabledInside);
    EXPECT_TRUE(form->Enabled());
    EXPECT_FALSE(alreadyDisabled.isEnabled()) << "a window that was disabled before stays so";
    EXPECT_EQ(QApplication::activeWindow(), WindowOf(*form));
    EXPECT_TRUE(form->BitBtn1->Focused());
    EXPECT_EQ(QApplication::focusWidget(), WidgetOf(*form->BitBtn1));
}

TEST_F(AboutWindow, ShowsItsNineLinesAsNineBlocksOfText)
{
    // The lines themselves: AboutFormTest.cpp.
    EXPECT_EQ(EditOf(*about->Memo1)->document()->blockCount(), 9);
}

TEST_F(AboutWindow, TextCanBeSelectedAndCopiedButNotChanged)
{
    about->Show();
    about->Memo1->SetFocus();
    Settle();
    QPlainTextEdit* edit = EditOf(*about->Memo1);
    const QString before = edit->toPlainText();
    Type(Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    Type(Qt::Key_Delete);
    EXPECT_EQ(edit->toPlainText(), before);
    EXPECT_TRUE(about->Memo1->ReadOnly());
    Type(Qt::Key_End, Qt::ShiftModifier);
    EXPECT_EQ(edit->textCursor().selectedText(), "Mivoro") << "selected from the keyboard";
}

TEST_F(AboutWindow, TextFollowsTheWidthWrappingBetweenWordsWhileOKKeepsItsPlace)
{
    about->Show();
    QPlainTextEdit* edit = EditOf(*about->Memo1);
    struct Row {
        QSize client;
        bool everyLineFits;
    };
    for (const Row& row : {Row{{216, 191}, true}, Row{{400, 191}, true}, Row{{300, 260}, true}, Row{{150, 191}, false}}) {
        WindowOf(*about)->resize(row.client);
        Settle();
        const std::string size = std::to_string(row.client.width()) + "x" + std::to_string(row.client.height());
        EXPECT_EQ(about->Memo1->BoundsRect(), (vcl::TRect{0, 0, row.client.width(), 129})) << size;
        EXPECT_EQ(about->Button1->BoundsRect(), (vcl::TRect{64, 160, 81, 25})) << size;
        EXPECT_FALSE(edit->verticalScrollBar()->isVisible()) << size;
        EXPECT_FALSE(edit->horizontalScrollBar()->isVisible()) << size;
        int shownLines = 0;
        for (QTextBlock block = edit->document()->begin(); block.isValid(); block = block.next()) {
            QTextLayout* layout = block.layout();
            shownLines += layout->lineCount();
            for (int i = 1; i < layout->lineCount(); ++i) {
                int start = layout->lineAt(i).textStart();
                EXPECT_EQ(block.text().at(start - 1), QChar(' ')) << size << ": wrapped inside a word: " << block.text().toStdString();
            }
        }
        EXPECT_EQ(shownLines == 9, row.everyLineFits) << size << ": " << shownLines << " lines";
    }
}

TEST_F(AboutWindow, IsOwnedByTheMainWindowAtEveryOpeningWithTheMainWindowsBoxes)
{
    // The window manager learns the owner from the native window, which Qt makes anew after a
    // close from the window manager: the second opening must name it again.
    struct Seen {
        QWindow* owner;
        Qt::WindowType type;
        Qt::WindowFlags flags;
    };
    std::vector<Seen> seen;
    for (int opening = 0; opening < 2; ++opening) {
        ShowModalDoing([&] {
            Settle();
            QWidget* window = WindowOf(*about);
            QWindow* native = window->windowHandle();
            seen.push_back({native ? native->transientParent() : nullptr, window->windowType(), window->windowFlags()});
            about->Close();
        });
    }
    ASSERT_EQ(seen.size(), 2u);
    for (const Seen& opening : seen) {
        EXPECT_EQ(opening.owner, WindowOf(*form)->windowHandle());
        EXPECT_EQ(opening.type, Qt::Dialog) << "Qt names the owner of a dialog only";
        for (Qt::WindowType box : {Qt::WindowSystemMenuHint, Qt::WindowMinimizeButtonHint, Qt::WindowMaximizeButtonHint, Qt::WindowCloseButtonHint})
            EXPECT_TRUE(opening.flags.testFlag(box)) << box;
    }
    ASSERT_NE(WindowOf(*form)->windowHandle(), nullptr);
    EXPECT_EQ(WindowOf(*form)->windowHandle()->transientParent(), nullptr) << "the main window is nobody's";
    EXPECT_EQ(WindowOf(*form)->windowType(), Qt::Window);
}

// Before its first showing Qt knows no frame: the window is centred with the frame it was
// designed with (8 × 27 around the client area). Where it opens later, its size, caption and
// font: AboutFormTest.cpp.
TEST_F(AboutWindow, OpensInTheMiddleOfTheScreenAsDesignedResizableInTheMainWindowsFont)
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const vcl::TPoint middle{(screen.width() - 224) / 2, (screen.height() - 218) / 2};
    vcl::TPoint place;
    ShowModalDoing([&] {
        place = about->BoundsRect().TopLeft();
        about->Close();
    });
    EXPECT_EQ(place, middle) << "counted from the primary monitor's corner";
    EXPECT_LT(WindowOf(*about)->minimumWidth(), WindowOf(*about)->maximumWidth()) << "resizable";
    EXPECT_EQ(WindowOf(*about)->font(), WindowOf(*form)->font());
}

class ModalButtons : public MainWindowFixture {};

TEST_F(ModalButtons, ClickGivesTheFormItsModalResultBeforeOnClick)
{
    vcl::TForm window;
    vcl::TButton withResult(window);
    vcl::TButton without(window);
    withResult.SetModalResult(mrCancel);
    int seenInOnClick = -1;
    withResult.OnClick = [&](vcl::TObject*) { seenInOnClick = window.ModalResult(); };
    without.OnClick = [&](vcl::TObject*) { seenInOnClick = window.ModalResult(); };
    without.Click();
    EXPECT_EQ(seenInOnClick, mrNone);
    withResult.Click();
    EXPECT_EQ(seenInOnClick, mrCancel);
    without.Click();
    EXPECT_EQ(window.ModalResult(), mrCancel) << "a button without a result leaves the form's";
}

TEST_F(ModalButtons, EnterClicksTheFocusedButtonOfTheMainWindowToo)
{
    form->Show();
    form->Button1->SetFocus();
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(WidgetOf(*form->ListBox1), &enter);
    EXPECT_FALSE(form->cas->Enabled()) << "Enter in the list clicks nothing";
    QApplication::sendEvent(WidgetOf(*form->Button1), &enter);
    EXPECT_TRUE(form->cas->Enabled()) << "Enter on Jdi starts recording";
}

// OK clicked with the mouse takes the focus as a mouse click does, which Qt draws without its ring;
// at the next opening it has the focus again, and Enter presses it: its ring shows it.
TEST_F(AboutWindow, AtEveryOpeningTheFocusedControlShowsItsFocusRing)
{
    const auto focusRingShown = [](QWidget* widget) {
        QStyleOptionButton option;
        option.initFrom(widget);
        return (option.state & QStyle::State_HasFocus) && (option.state & QStyle::State_KeyboardFocusChange);
    };
    QPushButton* ok = ButtonOf(*about->Button1);
    bool memoRing = false;
    ShowModalDoing([&] {
        Settle();
        memoRing = focusRingShown(EditOf(*about->Memo1));
        QTest::mouseClick(ok, Qt::LeftButton);
    });
    EXPECT_TRUE(memoRing) << "the text at the first opening";
    bool okFocused = false, okRing = false;
    ShowModalDoing([&] {
        Settle();
        okFocused = ok->hasFocus();
        okRing = focusRingShown(ok);
        ok->click();
    });
    EXPECT_TRUE(okFocused) << "OK has the focus at the second opening";
    EXPECT_TRUE(okRing) << "OK has the focus but shows no ring";
}
