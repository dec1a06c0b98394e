// What the program relies on the component layer for, through the layer alone, so that the same
// cases run on every platform's layer (Qt Widgets here, Win32 under Wine): a failure in a handler
// reported under the application title, Click whatever the enabled state and the user's click
// only on an enabled button of an enabled form, the timers' floor, start and failure, ticks
// inside a modal showing, and the list box's reading, appending and refusals. The platform's side
// of a click or a timer is looked at through LayerProbes.h. What only Qt shows is in
// ComponentLayerTest.cpp.
#include "LayerFixture.h"
#include "LayerProbes.h"

#include "vcl/Button.h"
#include "vcl/Exceptions.h"
#include "vcl/ListBox.h"
#include "vcl/Timer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

class LayerContract : public LayerFixture {};

TEST_F(LayerContract, AFailureInAHandlerIsReportedWithTheTitleAndGoesNoFurther)
{
    vcl::RunGuarded([] { throw vcl::EListError::IndexOutOfBounds(3); });
    vcl::RunGuarded([] { throw vcl::EOutOfResources::CannotInsertLine(); });
    EXPECT_EQ(reported, (std::vector<std::string>{"mivoro-toy: List index out of bounds (3)", "mivoro-toy: Unable to insert a line."}));
}

TEST_F(LayerContract, ClickRunsTheHandlerWhateverTheEnabledState)
{
    vcl::TButton button(form);
    int clicks = 0;
    vcl::TObject* sender = nullptr;
    button.OnClick = [&](vcl::TObject* from) { ++clicks; sender = from; };
    button.SetEnabled(false);
    button.Click();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(sender, &button);
    EXPECT_FALSE(button.Enabled());
}

TEST_F(LayerContract, TheUserCannotClickADisabledButtonAndAFailureInAClickIsReported)
{
    vcl::TButton button(form);
    int clicks = 0;
    button.OnClick = [&](vcl::TObject*) { ++clicks; };
    button.SetBounds(8, 8, 75, 25);
    form.Show();
    button.SetEnabled(false);
    probe::UserClick(button);
    EXPECT_EQ(clicks, 0) << "a disabled button was clicked";
    button.SetEnabled(true);
    // As behind a modal window: the form disabled, its buttons not.
    form.SetEnabled(false);
    probe::UserClick(button);
    EXPECT_EQ(clicks, 0) << "a button of a disabled form was clicked";
    form.SetEnabled(true);
    probe::UserClick(button);
    EXPECT_EQ(clicks, 1) << "an enabled button was not clicked";
    button.OnClick = [](vcl::TObject*) { throw vcl::EConvertError::NotAnInteger("x"); };
    probe::UserClick(button);
    EXPECT_EQ(reported, std::vector<std::string>{"mivoro-toy: 'x' is not a valid integer value."});
}

TEST_F(LayerContract, TimerIsRaisedToTheFloorAndSameValueEnabledDoesNothing)
{
    vcl::TTimer timer(form);
    timer.SetInterval(1);
    timer.SetEnabled(true);
    EXPECT_EQ(probe::SystemTimerPeriod(timer), vcl::TTimer::MinimumInterval);
    const std::uintptr_t running = probe::SystemTimerStart(timer);
    timer.SetEnabled(true);
    EXPECT_EQ(probe::SystemTimerStart(timer), running) << "enabling an enabled timer must not restart it";
    timer.SetEnabled(false);
    EXPECT_FALSE(probe::SystemTimerRunning(timer));
    timer.SetEnabled(false);
    EXPECT_FALSE(timer.Enabled());
    EXPECT_FALSE(probe::SystemTimerRunning(timer));
}

TEST_F(LayerContract, TimerTicksCallOnTimer)
{
    vcl::TTimer timer(form);
    timer.SetInterval(1);
    int ticks = 0;
    vcl::TObject* sender = nullptr;
    timer.OnTimer = [&](vcl::TObject* from) {
        sender = from;
        if (++ticks == 3)
            timer.SetEnabled(false);
    };
    const auto start = std::chrono::steady_clock::now();
    timer.SetEnabled(true);
    while (timer.Enabled() && std::chrono::steady_clock::now() - start < std::chrono::seconds(5))
        application.HandleMessage();
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(sender, &timer);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(2 * vcl::TTimer::MinimumInterval));
}

// A loop of one's own (the tick bench's) sleeps in HandleMessage until an event comes: a loop
// that spun instead would call it thousands of times between two ticks. One call may handle more
// than one tick (one that fell due while the last ran, on a busy machine); none comes after the
// timer was disabled.
TEST_F(LayerContract, HandleMessageSleepsUntilATickComesAndHandlesIt)
{
    vcl::TTimer timer(form);
    timer.SetInterval(1);
    int ticks = 0;
    timer.OnTimer = [&](vcl::TObject*) {
        if (++ticks == 3)
            timer.SetEnabled(false);
    };
    timer.SetEnabled(true);
    int calls = 0;
    while (ticks < 3 && calls < 100000) {
        application.HandleMessage();
        ++calls;
    }
    timer.SetEnabled(false);
    EXPECT_EQ(ticks, 3);
    EXPECT_LT(calls, 100);
}

TEST_F(LayerContract, TimerThatCannotStartFailsAndStaysDisabled)
{
    vcl::TTimer timer(form);
    {
        probe::SystemTimerRefused refused(timer);
        try {
            timer.SetEnabled(true);
            ADD_FAILURE() << "no failure";
        } catch (const vcl::EOutOfResources& failure) {
            EXPECT_STREQ(failure.what(), "Not enough timers available");
        }
    }
    EXPECT_FALSE(timer.Enabled());
    EXPECT_FALSE(probe::SystemTimerRunning(timer));
}

// The program's windows are modal inside its own loop: a timer goes on ticking there.
TEST_F(LayerContract, TimerTicksWhileAFormIsShownModally)
{
    vcl::TForm dialog;
    vcl::TTimer timer(form);
    timer.SetInterval(1);
    int ticks = 0;
    bool modalAtEveryTick = true;
    timer.OnTimer = [&](vcl::TObject*) {
        modalAtEveryTick = modalAtEveryTick && dialog.Modal();
        // Closed from a tick: ShowModal returns only if ticks come inside it. A window still open
        // after 10 s is closed with another result, and the test fails.
        if (++ticks == 3)
            dialog.SetModalResult(vcl::mrOk);
        if (ticks == 1000)
            dialog.SetModalResult(vcl::mrCancel);
    };
    timer.SetEnabled(true);
    EXPECT_EQ(dialog.ShowModal(), vcl::mrOk) << ticks << " ticks";
    timer.SetEnabled(false);
    EXPECT_EQ(ticks, 3);
    EXPECT_TRUE(modalAtEveryTick);
    EXPECT_FALSE(dialog.Visible());
}

// A clock that ticks when the test says so.
class ScriptedTickSource final : public vcl::TTickSource {
public:
    explicit ScriptedTickSource(int& starts, int& stops) : starts_(starts), stops_(stops) {}
    int Period() const override { return vcl::TTimer::MinimumInterval; }
    void Start(std::function<void()> tick) override
    {
        ++starts_;
        tick_ = std::move(tick);
    }
    void Stop() override
    {
        ++stops_;
        tick_ = nullptr;
    }
    // Whether a tick ran: none while stopped.
    bool Fire()
    {
        if (!tick_)
            return false;
        tick_();
        return true;
    }

private:
    int& starts_;
    int& stops_;
    std::function<void()> tick_;
};

TEST_F(LayerContract, TimerGivenASourceTakesItsTicksFromItAloneAsFromTheSystemsTimer)
{
    int starts = 0, stops = 0, ticks = 0;
    auto timer = std::make_unique<vcl::TTimer>(form);
    auto owned = std::make_unique<ScriptedTickSource>(starts, stops);
    ScriptedTickSource& source = *owned;
    timer->SetInterval(1);
    timer->SetTickSource(std::move(owned));
    vcl::TObject* sender = nullptr;
    timer->OnTimer = [&](vcl::TObject* from) {
        sender = from;
        if (++ticks == 2)
            throw vcl::EOutOfResources::CannotInsertLine();
    };

    EXPECT_FALSE(source.Fire()) << "no tick before the timer is enabled";
    timer->SetEnabled(true);
    timer->SetEnabled(true);
    EXPECT_EQ(starts, 1) << "enabling an enabled timer must not start it again";
    EXPECT_FALSE(probe::SystemTimerRunning(*timer)) << "no second timer beside the source";
    EXPECT_TRUE(source.Fire());
    EXPECT_EQ(sender, timer.get());
    EXPECT_TRUE(source.Fire());
    EXPECT_EQ(reported, std::vector<std::string>{"mivoro-toy: Unable to insert a line."}) << "a tick's failure is reported";
    EXPECT_TRUE(timer->Enabled());
    EXPECT_TRUE(source.Fire()) << "and the ticks go on";
    EXPECT_EQ(ticks, 3);

    timer->SetEnabled(false);
    timer->SetEnabled(false);
    EXPECT_EQ(stops, 1);
    EXPECT_FALSE(source.Fire());

    // At an interval other than the source's period the system's timer ticks.
    timer->SetInterval(100);
    timer->SetEnabled(true);
    EXPECT_EQ(starts, 1);
    EXPECT_TRUE(probe::SystemTimerRunning(*timer));
    EXPECT_EQ(probe::SystemTimerPeriod(*timer), 100);
    // Back at the source's period, the source takes over from the system's timer.
    timer->SetInterval(10);
    EXPECT_EQ(starts, 2);
    EXPECT_FALSE(probe::SystemTimerRunning(*timer));
    // Ending an enabled timer stops its source.
    timer.reset();
    EXPECT_EQ(stops, 2);
    EXPECT_EQ(ticks, 3);
}

TEST_F(LayerContract, TheListBoxReadsAppendsAndRefuses)
{
    vcl::TListBox list(form);
    auto& items = list.Items();
    items.Add("1,2");
    items.Add("3,4lklik");
    EXPECT_EQ(items.Count(), 2);
    EXPECT_EQ(items.Strings(0), "1,2");
    EXPECT_EQ(items.Strings(1), "3,4lklik");
    for (int outside : {-1, 2}) {
        try {
            items.Strings(outside);
            FAIL() << outside;
        } catch (const vcl::EListError& failure) {
            EXPECT_EQ(std::string(failure.what()), "List index out of bounds (" + std::to_string(outside) + ")");
        }
    }
    items.SetCapacity(2);
    EXPECT_THROW(items.Add("5,6"), vcl::EOutOfResources);
    EXPECT_EQ(items.Count(), 2);
    items.Clear();
    EXPECT_EQ(items.Count(), 0);
}

}  // namespace
