// The about window through the component layer alone, so the same cases run on every platform's
// layer (Qt Widgets here, Win32 under Wine): its text, how each way of closing ends the modal
// showing, the refusals of ShowModal, where the focus is at each opening, and the main window
// waiting disabled behind it. What only Qt's widgets show is in AboutWindowTest.cpp.
#include "MainWindowFixture.h"

#include "app/AboutForm.h"
#include "vcl/Exceptions.h"
#include "vcl/Timer.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

class AboutForm : public MainWindowFixture {
protected:
    using Step = std::function<bool()>;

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

    app::TForm2* about = nullptr;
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

TEST_F(AboutForm, TabGoesFromTheTextToOkAndBackAndTheFocusStaysWhereItWasLeft)
{
    std::vector<std::string> focus;
    const auto select = [this](bool forward) {
        return [this, forward] { return about->SelectNext(forward), true; };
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

}  // namespace
