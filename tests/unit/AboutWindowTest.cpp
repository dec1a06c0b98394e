// The about window: how it opens and closes, what it shows, and what goes on behind it.
#include "MainWindowFixture.h"

#include "app/AboutForm.h"
#include "app/WindowFont.h"
#include "vcl/Exceptions.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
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
        QTimer::singleShot(0, about->Window(), inside);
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
        QWidget* focused = about->Window()->focusWidget();
        return focused ? focused->objectName() : QString();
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
        {"click on OK", [](app::TForm2& about) { about.Button1->Button()->click(); }, mrOk},
        {"Enter on OK",
         [](app::TForm2& about) {
             about.Button1->Widget()->setFocus();
             Type(Qt::Key_Return);
         },
         mrOk},
        {"keypad Enter on OK",
         [](app::TForm2& about) {
             about.Button1->Widget()->setFocus();
             Type(Qt::Key_Enter, Qt::KeypadModifier);
         },
         mrOk},
        {"Space on OK",
         [](app::TForm2& about) {
             about.Button1->Widget()->setFocus();
             Type(Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
         },
         mrOk},
        {"close box", [](app::TForm2& about) { about.Window()->close(); }, mrCancel},
    };
    QPointer<QWidget> window = about->Window();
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
    EXPECT_TRUE(failures.isEmpty()) << failures.join('\n').toStdString();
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
            about->Client()->findChild<QWidget*>(row.focus)->setFocus();
            Type(row.key, row.modifiers, row.key == Qt::Key_Space ? QStringLiteral(" ") : QString());
            Settle();
            stayedOpen = about->ModalResult() == mrNone && about->Visible();
            if (stayedOpen)
                about->Window()->close();
        });
        EXPECT_EQ(stayedOpen, !row.closes) << name;
        EXPECT_EQ(result, row.closes ? mrOk : mrCancel) << name;
    }
}

TEST_F(AboutWindow, RefusesToShowModalUnlessHiddenEnabledAndNotModal)
{
    auto expectRefused = [](const std::function<void()>& showModal, const char* state) {
        try {
            showModal();
            ADD_FAILURE() << state << ": no failure";
        } catch (const vcl::EInvalidOperation& failure) {
            EXPECT_STREQ(failure.what(), "Cannot make a visible window modal") << state;
        }
    };

    about->Show();
    expectRefused([this] { about->ShowModal(); }, "visible");
    about->Hide();

    about->Window()->setEnabled(false);
    expectRefused([this] { about->ShowModal(); }, "disabled");
    about->Window()->setEnabled(true);
    EXPECT_TRUE(form->Window()->isEnabled()) << "a refusal leaves the other windows alone";

    int result = ShowModalDoing([&] {
        expectRefused([this] { about->ShowModal(); }, "already modal");
        EXPECT_TRUE(about->Visible());
        about->Button1->Button()->click();
    });
    EXPECT_EQ(result, mrOk);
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
                about->Window()->close();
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
    form->Window()->activateWindow();
    form->BitBtn1->Widget()->setFocus();
    Settle();

    bool openedByHelp = false;
    bool mainDisabledInside = false;
    ShowModalDoing(
        [&] {
            Settle();
            openedByHelp = about->Visible() && about->Modal();
            mainDisabledInside = !form->Window()->isEnabled();
            EXPECT_EQ(QApplication::activeWindow(), about->Window());
            about->Button1->Button()->click();
        },
        [this] {
            form->BitBtn1->Button()->click();
            return about->ModalResult();
        });
    Settle();
    EXPECT_TRUE(openedByHelp) << "the help button opens the about window";
    EXPECT_TRUE(mainDisabledInside);
    EXPECT_TRUE(form->Window()->isEnabled());
    EXPECT_FALSE(alreadyDisabled.isEnabled()) << "a window that was disabled before stays so";
    EXPECT_EQ(QApplication::activeWindow(), form->Window());
    EXPECT_EQ(QApplication::focusWidget(), form->BitBtn1->Widget());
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
                          about->Button1->Button()->click();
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
        When([&] { return desktop->Log().size() >= atOpening + 4; }, [&] { about->Window()->close(); });
    });
    EXPECT_EQ(result, mrCancel);
    EXPECT_GE(desktop->Log().size(), atOpening + 4);
    EXPECT_TRUE(form->promitac->Enabled());
}

TEST_F(AboutWindow, ShowsItsNineLines)
{
    const QStringList lines{
        "Mivoro",
        "Takže je to aplikace,kterou jsem ",
        "vytvořil,protože jsem se nudil. Předešlá ",
        "verze této aplikace se jmenovala ",
        "Zvindal,ale teď už mi ten název přijde ",
        "dost debilní a tak jsem to přejmenoval.",
        "",
        "www.mivoro.example.com",
        "tobrelo.example.org",
    };
    EXPECT_EQ(about->Memo1->Lines(), lines);
    EXPECT_EQ(about->Memo1->Edit()->document()->blockCount(), 9);
}

TEST_F(AboutWindow, TextCanBeSelectedAndCopiedButNotChanged)
{
    about->Show();
    about->Memo1->Widget()->setFocus();
    Settle();
    const QString before = about->Memo1->Edit()->toPlainText();
    Type(Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    Type(Qt::Key_Delete);
    EXPECT_EQ(about->Memo1->Edit()->toPlainText(), before);
    Type(Qt::Key_End, Qt::ShiftModifier);
    EXPECT_EQ(about->Memo1->Edit()->textCursor().selectedText(), "Mivoro") << "selected from the keyboard";
}

TEST_F(AboutWindow, TextFollowsTheWidthWrappingBetweenWordsWhileOKKeepsItsPlace)
{
    about->Show();
    QPlainTextEdit* edit = about->Memo1->Edit();
    struct Row {
        QSize client;
        bool everyLineFits;
    };
    for (const Row& row : {Row{{216, 191}, true}, Row{{400, 191}, true}, Row{{300, 260}, true}, Row{{150, 191}, false}}) {
        about->Window()->resize(row.client);
        Settle();
        const std::string size = std::to_string(row.client.width()) + "x" + std::to_string(row.client.height());
        EXPECT_EQ(about->Memo1->Widget()->geometry(), QRect(0, 0, row.client.width(), 129)) << size;
        EXPECT_EQ(about->Button1->Widget()->geometry(), QRect(64, 160, 81, 25)) << size;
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
            QWindow* native = about->Window()->windowHandle();
            seen.push_back({native ? native->transientParent() : nullptr, about->Window()->windowType(), about->Window()->windowFlags()});
            about->Window()->close();
        });
    }
    ASSERT_EQ(seen.size(), 2u);
    for (const Seen& opening : seen) {
        EXPECT_EQ(opening.owner, form->Window()->windowHandle());
        EXPECT_EQ(opening.type, Qt::Dialog) << "Qt names the owner of a dialog only";
        for (Qt::WindowType box : {Qt::WindowSystemMenuHint, Qt::WindowMinimizeButtonHint, Qt::WindowMaximizeButtonHint, Qt::WindowCloseButtonHint})
            EXPECT_TRUE(opening.flags.testFlag(box)) << box;
    }
    ASSERT_NE(form->Window()->windowHandle(), nullptr);
    EXPECT_EQ(form->Window()->windowHandle()->transientParent(), nullptr) << "the main window is nobody's";
    EXPECT_EQ(form->Window()->windowType(), Qt::Window);
}

TEST_F(AboutWindow, OpensInTheMiddleOfTheScreenThenWhereItWasLeft)
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const QPoint middle = screen.topLeft() + QPoint((screen.width() - 224) / 2, (screen.height() - 218) / 2);
    QList<QPoint> places;
    ShowModalDoing([&] {
        places << about->Window()->frameGeometry().topLeft();
        about->Window()->move(screen.topLeft() + QPoint(10, 20));
        about->Window()->close();
    });
    ShowModalDoing([&] {
        places << about->Window()->frameGeometry().topLeft();
        about->Window()->close();
    });
    EXPECT_EQ(places, (QList<QPoint>{middle, screen.topLeft() + QPoint(10, 20)}));
    EXPECT_EQ(about->Window()->size(), QSize(216, 191));
    EXPECT_EQ(about->Window()->windowTitle(), "O programu");
    EXPECT_EQ(about->Window()->objectName(), "Form2");
    EXPECT_LT(about->Window()->minimumWidth(), about->Window()->maximumWidth()) << "resizable";
    EXPECT_EQ(about->Window()->font(), app::WindowFont());
    EXPECT_EQ(about->Window()->font(), form->Window()->font());
    EXPECT_EQ(about->Button1->Caption(), "OK");
}

TEST(WindowPlacement, CentresOnTheMonitorRoundingTowardZeroAndNeverBeforeItsCorner)
{
    struct Row {
        QSize outer;
        QRect monitor;
        QPoint place;
    };
    const Row rows[] = {
        {{224, 218}, {0, 0, 1024, 768}, {400, 275}},
        {{224, 218}, {0, 0, 1025, 769}, {400, 275}},
        {{224, 218}, {1024, 0, 1024, 768}, {1424, 275}},
        {{224, 218}, {-1280, -200, 1280, 1024}, {-752, 203}},
        {{1100, 218}, {0, 0, 1024, 768}, {0, 275}},
        {{224, 900}, {1024, 0, 1024, 768}, {1424, 0}},
    };
    for (const Row& row : rows)
        EXPECT_EQ(vcl::CentredPlace(row.outer, row.monitor), row.place) << row.monitor.x() << "," << row.monitor.y();
}

TEST(WindowPlacement, MovesOntoAnotherMonitorAtTheSameRelativePlace)
{
    const QRect left(0, 0, 1024, 768), right(1024, 0, 1024, 768), small(1024, 0, 800, 600), above(0, -600, 800, 600);
    struct Row {
        QRect frame;
        QRect from, to;
        QPoint place;
    };
    const Row rows[] = {
        {{100, 50, 216, 191}, left, right, {1124, 50}},
        {{1124, 50, 216, 191}, right, left, {100, 50}},
        {{900, 700, 216, 191}, left, small, {1024 + 800 - 216, 600 - 191}},
        {{100, 50, 216, 191}, left, above, {100, -550}},
        {{-150, -20, 216, 191}, left, right, {1024, 0}},
    };
    for (const Row& row : rows)
        EXPECT_EQ(vcl::PlaceOnMonitor(row.frame, row.from, row.to), row.place) << row.frame.x() << "," << row.frame.y();
}

class ModalButtons : public MainWindowFixture {};

TEST_F(ModalButtons, ClickGivesTheFormItsModalResultBeforeOnClick)
{
    vcl::TForm window;
    vcl::TButton withResult(window.Client());
    vcl::TButton without(window.Client());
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
    form->Button1->Widget()->setFocus();
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(form->ListBox1->View(), &enter);
    EXPECT_FALSE(form->cas->Enabled()) << "Enter in the list clicks nothing";
    QApplication::sendEvent(form->Button1->Widget(), &enter);
    EXPECT_TRUE(form->cas->Enabled()) << "Enter on Jdi starts recording";
}
