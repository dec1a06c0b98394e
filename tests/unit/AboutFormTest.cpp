// The about window through the component layer alone, so the same cases run on every platform's
// layer (Qt Widgets here, Win32 under Wine): its text, how each way of closing (and each key that
// must not close it) ends the modal showing, the refusals of ShowModal, where the focus is at each
// opening and where Tab takes it, and the main window waiting disabled behind it while recording
// and playback go on. The user's clicks and keys come through LayerProbes.h. What only Qt's
// widgets show is in AboutWindowTest.cpp.
#include "AboutWindowFixture.h"
#include "LayerPrinters.h"
#include "LayerProbes.h"

#include "app/WindowFont.h"
#include "vcl/Exceptions.h"
#include "vcl/Timer.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

class AboutForm : public AboutWindowFixture {
protected:
    using Step = std::function<bool()>;

    // Shows the window modally (or as `show` does) and takes the steps from within its loop, one
    // at a time on the ticks of a timer: a step that returns false is taken again at the next
    // tick. A window still open after 10 s is closed, and the test fails.
    int ShowModalDoing(std::vector<Step> steps, const std::function<int()>& show = {})
    {
        vcl::TTimer driver(*form);
        driver.SetInterval(1);
        size_t step = 0;
        int ticks = 0;
        driver.OnTimer = [&](vcl::TObject*) {
            if (++ticks > 1000) {
                ADD_FAILURE() << "the about window is still open at step " << step;
                driver.SetEnabled(false);
                about->SetModalResult(vcl::mrCancel);
                return;
            }
            if (step < steps.size() && steps[step]())
                ++step;
            if (step == steps.size())
                driver.SetEnabled(false);
        };
        driver.SetEnabled(true);
        const int result = show ? show() : about->ShowModal();
        driver.SetEnabled(false);
        return result;
    }

    // A step that waits until the window has the focus on a control, and notes its name.
    Step NoteFocus(std::vector<std::string>& names)
    {
        return [this, &names] {
            vcl::TControl* focused = about->ActiveControl();
            if (!focused)
                return false;
            names.push_back(focused->Name());
            return true;
        };
    }

    // A step that waits until the control named has the keyboard focus.
    Step WaitForFocus(const char* name)
    {
        return [this, name] { return about->FindControl(name)->Focused(); };
    }
};

TEST_F(AboutForm, ShowsItsNineLinesReadOnlyUnderItsCaption)
{
    const std::vector<std::string> lines{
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
    EXPECT_EQ(about->Caption(), "O programu");
    EXPECT_EQ(about->Memo1->Lines(), lines);
    EXPECT_TRUE(about->Memo1->ReadOnly());
    EXPECT_EQ(about->Button1->Caption(), "OK");
}

TEST_F(AboutForm, OkGivesItsResultAndTheCloseBoxCancelsBothKeepingTheWindow)
{
    const auto onOk = [this] { return about->Button1->Click(), true; };
    const auto onCloseBox = [this] { return about->Close(), true; };
    EXPECT_EQ(ShowModalDoing({onOk}), vcl::mrOk);
    EXPECT_FALSE(about->Visible());
    EXPECT_EQ(ShowModalDoing({onCloseBox}), vcl::mrCancel);
    EXPECT_FALSE(about->Visible());
    EXPECT_EQ(ShowModalDoing({onOk}), vcl::mrOk);
    EXPECT_EQ(failures, std::vector<std::string>{});
}

TEST_F(AboutForm, RefusesToShowModalUnlessHiddenEnabledAndNotModal)
{
    const auto expectRefused = [](const std::function<void()>& showModal, const char* state) {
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
    about->SetEnabled(false);
    expectRefused([this] { about->ShowModal(); }, "disabled");
    about->SetEnabled(true);
    EXPECT_TRUE(form->Enabled()) << "a refusal leaves the other windows alone";

    const int result = ShowModalDoing({[&] {
        expectRefused([this] { about->ShowModal(); }, "already modal");
        EXPECT_TRUE(about->Visible());
        about->Button1->Click();
        return true;
    }});
    EXPECT_EQ(result, vcl::mrOk);
}

// How each way of closing ends the modal showing, and which keys leave the window open: only OK's
// own click (of the mouse, Enter or Space while it has the focus) and the close box close it.
TEST_F(AboutForm, EachWayOfClosingGivesItsResultAndNoOtherKeyClosesIt)
{
    using probe::Key;
    struct Way {
        const char* name;
        const char* focus;
        std::function<void(app::TForm2&)> act;
        int result;  // mrNone: stays open
    };
    const auto type = [](Key key) { return [key](app::TForm2&) { probe::Type(key); }; };
    const Way ways[] = {
        {"click on OK", "Button1", [](app::TForm2& about) { probe::UserClick(*about.Button1); }, vcl::mrOk},
        {"Enter on OK", "Button1", type(Key::Enter), vcl::mrOk},
        {"keypad Enter on OK", "Button1", type(Key::KeypadEnter), vcl::mrOk},
        {"Space on OK", "Button1", type(Key::Space), vcl::mrOk},
        {"close box", "Memo1", [](app::TForm2& about) { about.Close(); }, vcl::mrCancel},
        {"Escape in the text", "Memo1", type(Key::Escape), vcl::mrNone},
        {"Escape on OK", "Button1", type(Key::Escape), vcl::mrNone},
        {"Enter in the text", "Memo1", type(Key::Enter), vcl::mrNone},
        {"keypad Enter in the text", "Memo1", type(Key::KeypadEnter), vcl::mrNone},
        {"Space in the text", "Memo1", type(Key::Space), vcl::mrNone},
    };
    for (const Way& way : ways) {
        bool stayedOpen = false;
        const int result = ShowModalDoing({[&] { return about->ActiveControl() && (about->FindControl(way.focus)->SetFocus(), true); },
                                           WaitForFocus(way.focus), [&] {
                                               way.act(*about);
                                               stayedOpen = about->ModalResult() == vcl::mrNone && about->Visible();
                                               if (stayedOpen)
                                                   about->Close();
                                               return true;
                                           }});
        EXPECT_EQ(stayedOpen, way.result == vcl::mrNone) << way.name;
        EXPECT_EQ(result, way.result == vcl::mrNone ? vcl::mrCancel : way.result) << way.name;
        EXPECT_FALSE(about->Visible()) << way.name;
    }
    EXPECT_EQ(failures, std::vector<std::string>{});
}

// The focus goes from the text to OK and back, by the layer's SelectNext and by the user's Tab and
// Shift+Tab, and is where it was left at the next opening.
struct FocusMove {
    const char* name;
    std::function<void(app::TForm2&, bool forward)> move;
    friend void PrintTo(const FocusMove& move, std::ostream* out) { *out << move.name; }
};

class AboutFormFocus : public AboutForm, public testing::WithParamInterface<FocusMove> {};

TEST_P(AboutFormFocus, GoesFromTheTextToOkAndBackAndStaysWhereItWasLeft)
{
    std::vector<std::string> focus;
    const auto select = [this](bool forward) {
        return [this, forward] { return GetParam().move(*about, forward), true; };
    };
    // The text at first; Tab to OK; closed there with OK.
    ShowModalDoing({NoteFocus(focus), select(true), NoteFocus(focus), [this] { return about->Button1->Click(), true; }});
    // OK again; Tab wraps to the text, Shift+Tab back to OK, then back to the text; closed there.
    ShowModalDoing({NoteFocus(focus), select(true), NoteFocus(focus), select(false), NoteFocus(focus), select(false),
                    NoteFocus(focus), [this] { return about->Close(), true; }});
    // The text, where it was left.
    ShowModalDoing({NoteFocus(focus), [this] { return about->Close(), true; }});
    EXPECT_EQ(focus, (std::vector<std::string>{"Memo1", "Button1", "Button1", "Memo1", "Button1", "Memo1", "Memo1"}));
}

INSTANTIATE_TEST_SUITE_P(
    Moves, AboutFormFocus,
    testing::Values(FocusMove{"selectNext", [](app::TForm2& about, bool forward) { about.SelectNext(forward); }},
                    FocusMove{"tabKey", [](app::TForm2&, bool forward) { probe::Type(probe::Key::Tab, !forward); }}),
    [](const testing::TestParamInfo<FocusMove>& info) { return std::string(info.param.name); });

TEST_F(AboutForm, TheMainWindowWaitsDisabledBehindItAndIsEnabledAgain)
{
    bool openedByHelp = false;
    bool mainDisabledInside = false;
    ShowModalDoing({[&] {
                        openedByHelp = about->Visible() && about->Modal();
                        mainDisabledInside = !form->Enabled();
                        about->Button1->Click();
                        return true;
                    }},
                   [this] {
                       form->BitBtn1->Click();
                       return about->ModalResult();
                   });
    EXPECT_TRUE(openedByHelp) << "the help button opens the about window";
    EXPECT_TRUE(mainDisabledInside);
    EXPECT_TRUE(form->Enabled());
    EXPECT_FALSE(about->Visible());
}

// Every other window of the program that takes input waits while it is open, not only the main
// one; a window that was disabled before stays so after.
TEST_F(AboutForm, EveryOtherWindowOfTheProgramWaitsDisabledBehindIt)
{
    vcl::TForm another;
    another.SetBounds({50, 50}, {120, 60});
    another.Show();
    vcl::TForm disabledBefore;
    disabledBefore.SetBounds({60, 60}, {120, 60});
    disabledBefore.Show();
    disabledBefore.SetEnabled(false);
    bool anotherDisabledInside = false;
    ShowModalDoing({[&] {
        anotherDisabledInside = !another.Enabled();
        about->Button1->Click();
        return true;
    }});
    EXPECT_TRUE(anotherDisabledInside);
    EXPECT_TRUE(another.Enabled());
    EXPECT_FALSE(disabledBefore.Enabled());
}

// Where it first opens exactly depends on the frame the system gives it (AboutWindowTest.cpp for
// Qt's): here, on the main window's monitor, and at the next opening where the user left it.
TEST_F(AboutForm, OpensOnTheMainWindowsMonitorThenWhereItWasLeft)
{
    vcl::TRect monitor;
    vcl::TRect first;
    std::vector<vcl::TPoint> places;
    ShowModalDoing({[&] {
                        monitor = probe::MonitorOf(*form);
                        first = about->BoundsRect();
                        probe::UserMoves(*about, {monitor.left + 10, monitor.top + 20});
                        return true;
                    },
                    [&] {
                        places.push_back(about->BoundsRect().TopLeft());
                        return about->Close(), true;
                    }});
    ShowModalDoing({[&] {
        places.push_back(about->BoundsRect().TopLeft());
        return about->Close(), true;
    }});
    EXPECT_TRUE(first.left >= monitor.left && first.top >= monitor.top &&
                first.left + first.width <= monitor.left + monitor.width &&
                first.top + first.height <= monitor.top + monitor.height)
        << testing::PrintToString(first) << " on the monitor " << testing::PrintToString(monitor);
    const vcl::TPoint left{monitor.left + 10, monitor.top + 20};
    EXPECT_EQ(places, (std::vector<vcl::TPoint>{left, left})) << "counted from the primary monitor's corner";
    EXPECT_EQ(about->ClientSize(), (vcl::TSize{216, 191}));
    EXPECT_EQ(about->Caption(), "O programu");
    EXPECT_EQ(about->Name(), "Form2");
    EXPECT_EQ(about->Font(), app::WindowFont());
    EXPECT_EQ(about->Button1->Caption(), "OK");
}

TEST_F(AboutForm, RecordingGoesOnBehindItAndKStopsIt)
{
    form->Button1->Click();
    size_t atOpening = 0;
    size_t atK = 0;
    bool stoppedInside = false;
    const int result = ShowModalDoing({[&] { return atOpening = Entries().size(), true; },
                                       [&] {
                                           if (Entries().size() < atOpening + 3)
                                               return false;
                                           atK = Entries().size();
                                           desktop->Tap(input::VK_K);
                                           return true;
                                       },
                                       [&] {
                                           if (form->cas->Enabled())
                                               return false;
                                           stoppedInside = about->Visible();
                                           probe::UserClick(*about->Button1);
                                           return true;
                                       }});
    EXPECT_EQ(result, vcl::mrOk);
    EXPECT_GE(atK, atOpening + 3) << "the recording grew while the window was open";
    EXPECT_TRUE(stoppedInside);
    // The main window comes back with its controls as the recorder left them.
    EXPECT_TRUE(form->Button1->Enabled());
    EXPECT_FALSE(form->Button2->Enabled());
    EXPECT_TRUE(form->Button3->Enabled());
}

TEST_F(AboutForm, PlaybackGoesOnBehindIt)
{
    SetEntries({"1,1", "2,2"});
    form->CheckBox2->SetChecked(true);
    form->Button3->Click();
    size_t atOpening = 0;
    const int result = ShowModalDoing({[&] { return atOpening = desktop->Log().size(), true; },
                                       [&] {
                                           if (desktop->Log().size() < atOpening + 4)
                                               return false;
                                           about->Close();
                                           return true;
                                       }});
    EXPECT_EQ(result, vcl::mrCancel);
    EXPECT_GE(desktop->Log().size(), atOpening + 4);
    EXPECT_TRUE(form->promitac->Enabled());
}

}  // namespace
