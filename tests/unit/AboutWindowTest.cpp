// The about window: how it opens and closes, what it shows, and what goes on behind it.
#include "LayerPrinters.h"
#include "MainWindowFixture.h"

#include "app/AboutForm.h"
#include "app/WindowFont.h"
#include "vcl/Exceptions.h"
#include "vcl/qt/Widgets.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>
#include <QWindow>

#include <functional>

using vcl::mrCancel;
using vcl::mrNone;
using vcl::mrOk;
using vcl::qt::ButtonOf;
using vcl::qt::EditOf;
using vcl::qt::WidgetOf;
using vcl::qt::WindowOf;

class AboutWindow : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        application->CreateForm(app::Form2);
        about = app::Form2;
        form->Show();
    }

    void TearDown() override
    {
        MainWindowFixture::TearDown();
        app::Form2 = nullptr;
    }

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

    // Inside the window's loop: runs `action` once `condition` holds; until then the loop runs.
    static void When(std::function<bool()> condition, std::function<void()> action)
    {
        QTimer::singleShot(5, [condition, action] {
            if (condition())
                action();
            else
                When(condition, action);
        });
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

    QString FocusedName() const
    {
        vcl::TControl* focused = about->ActiveControl();
        return focused ? QString::fromStdString(focused->Name()) : QString();
    }

    app::TForm2* about = nullptr;
};

TEST_F(AboutWindow, EachWayOfClosingGivesItsModalResultAndKeepsTheWindow)
{
    struct Way {
        const char* name;
        std::function<void(app::TForm2&)> close;
        int result;
    };
    const Way ways[] = {
        {"click on OK", [](app::TForm2& about) { ButtonOf(*about.Button1)->click(); }, mrOk},
        {"Enter on OK",
         [](app::TForm2& about) {
             about.Button1->SetFocus();
             Type(Qt::Key_Return);
         },
         mrOk},
        {"keypad Enter on OK",
         [](app::TForm2& about) {
             about.Button1->SetFocus();
             Type(Qt::Key_Enter, Qt::KeypadModifier);
         },
         mrOk},
        {"Space on OK",
         [](app::TForm2& about) {
             about.Button1->SetFocus();
             Type(Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
         },
         mrOk},
        {"close box", [](app::TForm2& about) { about.Close(); }, mrCancel},
    };
    QPointer<QWidget> window = WindowOf(*about);
    for (const Way& way : ways) {
        int result = ShowModalDoing([&] {
            Settle();
            way.close(*about);
        });
        EXPECT_EQ(result, way.result) << way.name;
        EXPECT_EQ(about->ModalResult(), way.result) << way.name;
        EXPECT_FALSE(about->Visible()) << way.name;
        ASSERT_FALSE(window.isNull()) << way.name << ": the window is kept for the next opening";
    }
    EXPECT_EQ(failures, std::vector<std::string>{});
}

TEST_F(AboutWindow, KeysCloseItOnlyAsOKsOwnClick)
{
    struct Row {
        const char* focus;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool closes;
    };
    const Row rows[] = {
        {"Memo1", Qt::Key_Escape, Qt::NoModifier, false},  {"Button1", Qt::Key_Escape, Qt::NoModifier, false},
        {"Memo1", Qt::Key_Return, Qt::NoModifier, false},  {"Memo1", Qt::Key_Enter, Qt::KeypadModifier, false},
        {"Memo1", Qt::Key_Space, Qt::NoModifier, false},   {"Button1", Qt::Key_Return, Qt::ShiftModifier, false},
        {"Button1", Qt::Key_Return, Qt::NoModifier, true}, {"Button1", Qt::Key_Space, Qt::NoModifier, true},
    };
    for (const Row& row : rows) {
        const std::string name = std::string(row.focus) + " " + QKeySequence(row.key | row.modifiers).toString().toStdString();
        bool stayedOpen = false;
        int result = ShowModalDoing([&] {
            Settle();
            about->FindControl(row.focus)->SetFocus();
            Type(row.key, row.modifiers, row.key == Qt::Key_Space ? QStringLiteral(" ") : QString());
            Settle();
            stayedOpen = about->ModalResult() == mrNone && about->Visible();
            if (stayedOpen)
                about->Close();
        });
        EXPECT_EQ(stayedOpen, !row.closes) << name;
        EXPECT_EQ(result, row.closes ? mrOk : mrCancel) << name;
    }
}

TEST_F(AboutWindow, FocusStartsInTheTextThenReturnsToTheControlThatHadIt)
{
    QStringList focusAtOpening;
    auto openAndClose = [&](const std::function<void()>& beforeClosing, bool closeBox) {
        ShowModalDoing([&] {
            Settle();
            focusAtOpening << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString());
            beforeClosing();
            if (closeBox)
                about->Close();
            else
                Type(Qt::Key_Return);
        });
    };
    openAndClose([] { Type(Qt::Key_Tab); }, false);             // left on OK, closed with Enter
    openAndClose([] { Type(Qt::Key_Backtab, Qt::ShiftModifier); }, true);  // back to the text
    openAndClose([] {}, true);
    EXPECT_EQ(focusAtOpening, (QStringList{"Memo1", "Button1", "Memo1"}));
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

TEST_F(AboutWindow, RecordingGoesOnBehindItAndKStopsIt)
{
    form->Button1->Click();
    size_t atOpening = 0;
    size_t atK = 0;
    bool stoppedInside = false;
    int result = ShowModalDoing([&] {
        atOpening = Entries().size();
        When([&] { return Entries().size() >= atOpening + 3; },
             [&] {
                 atK = Entries().size();
                 desktop->Tap(input::VK_K);
                 When([&] { return !form->cas->Enabled(); },
                      [&] {
                          stoppedInside = about->Visible();
                          ButtonOf(*about->Button1)->click();
                      });
             });
    });
    EXPECT_EQ(result, mrOk);
    EXPECT_GE(atK, atOpening + 3) << "the recording grew while the window was open";
    EXPECT_TRUE(stoppedInside);
    // The main window comes back with its controls as the recorder left them.
    EXPECT_TRUE(form->Button1->Enabled());
    EXPECT_FALSE(form->Button2->Enabled());
    EXPECT_TRUE(form->Button3->Enabled());
}

TEST_F(AboutWindow, PlaybackGoesOnBehindIt)
{
    SetEntries({"1,1", "2,2"});
    form->CheckBox2->SetChecked(true);
    form->Button3->Click();
    size_t atOpening = 0;
    int result = ShowModalDoing([&] {
        atOpening = desktop->Log().size();
        When([&] { return desktop->Log().size() >= atOpening + 4; }, [&] { about->Close(); });
    });
    EXPECT_EQ(result, mrCancel);
    EXPECT_GE(desktop->Log().size(), atOpening + 4);
    EXPECT_TRUE(form->promitac->Enabled());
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

TEST_F(AboutWindow, OpensInTheMiddleOfTheScreenThenWhereItWasLeft)
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const vcl::TPoint middle{(screen.width() - 224) / 2, (screen.height() - 218) / 2};
    std::vector<vcl::TPoint> places;
    ShowModalDoing([&] {
        places.push_back(about->BoundsRect().TopLeft());
        WindowOf(*about)->move(screen.topLeft() + QPoint(10, 20));
        about->Close();
    });
    ShowModalDoing([&] {
        places.push_back(about->BoundsRect().TopLeft());
        about->Close();
    });
    EXPECT_EQ(places, (std::vector<vcl::TPoint>{middle, {10, 20}})) << "counted from the primary monitor's corner";
    EXPECT_EQ(about->ClientSize(), (vcl::TSize{216, 191}));
    EXPECT_EQ(about->Caption(), "O programu");
    EXPECT_EQ(about->Name(), "Form2");
    EXPECT_LT(WindowOf(*about)->minimumWidth(), WindowOf(*about)->maximumWidth()) << "resizable";
    EXPECT_EQ(about->Font(), app::WindowFont());
    EXPECT_EQ(WindowOf(*about)->font(), WindowOf(*form)->font());
    EXPECT_EQ(about->Button1->Caption(), "OK");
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
