// The components on their own: failures from handlers, buttons, timers and the list box.
#include "vcl/Application.h"
#include "vcl/Button.h"
#include "vcl/CheckBox.h"
#include "vcl/Exceptions.h"
#include "vcl/ListBox.h"
#include "vcl/Timer.h"
#include "vcl/qt/TextListModel.h"
#include "vcl/qt/Widgets.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QListView>
#include <QPushButton>
#include <QThread>
#include <QTimer>

#include <string>
#include <vector>

class ComponentLayer : public testing::Test {
protected:
    void SetUp() override
    {
        application.SetFailureReporter([this](const std::string& caption, const std::string& text) {
            reported.push_back(caption + ": " + text);
        });
    }
    vcl::TApplication application{"/usr/bin/mivoro-toy"};
    // What the components sit on.
    vcl::TForm form;
    std::vector<std::string> reported;
};

// Click() itself, and the list box's contract: LayerContractTest.cpp.
TEST_F(ComponentLayer, TheUserCannotClickADisabledButtonAndAFailureInAClickIsReported)
{
    vcl::TButton button(form);
    int clicks = 0;
    button.OnClick = [&](vcl::TObject*) { ++clicks; };
    button.SetEnabled(false);
    vcl::qt::ButtonOf(button)->click();
    EXPECT_EQ(clicks, 0);
    button.SetEnabled(true);
    button.OnClick = [](vcl::TObject*) { throw vcl::EConvertError::NotAnInteger("x"); };
    vcl::qt::ButtonOf(button)->click();
    EXPECT_EQ(reported, std::vector<std::string>{"mivoro-toy: 'x' is not a valid integer value."});
}

TEST_F(ComponentLayer, AccessKeyTypedAloneOnAButtonOrACheckBoxClicksTheButtonItMarks)
{
    struct Row {
        const char* caption;
        bool enabled;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool onList;
        bool clicks;
    };
    const Row rows[] = {
        {"&Go", true, Qt::Key_G, Qt::NoModifier, false, true},
        {"&Go", true, Qt::Key_G, Qt::ShiftModifier, false, true},
        {"&Go", true, Qt::Key_O, Qt::NoModifier, false, false},
        {"&Go", true, Qt::Key_G, Qt::ControlModifier, false, false},
        {"&Go", true, Qt::Key_G, Qt::NoModifier, true, false},  // the list takes typed characters
        {"&Go", false, Qt::Key_G, Qt::NoModifier, false, false},
        {"Stop && &go", true, Qt::Key_G, Qt::NoModifier, false, true},
        {"Stop && go", true, Qt::Key_S, Qt::NoModifier, false, false},
        {"Go", true, Qt::Key_G, Qt::NoModifier, false, false},
    };
    for (const Row& row : rows) {
        vcl::TButton target(form);
        vcl::TCheckBox box(form);
        vcl::TListBox list(form);
        target.SetCaption(row.caption);
        target.SetEnabled(row.enabled);
        int clicks = 0;
        target.OnClick = [&](vcl::TObject*) { ++clicks; };
        form.Show();
        const std::string name = std::string(row.caption) + " " + QKeySequence(row.key | row.modifiers).toString().toStdString();
        // The key where the focus is: on the check box, or on the list.
        QKeyEvent press(QEvent::KeyPress, row.key, row.modifiers, QKeySequence(row.key).toString().toLower());
        QApplication::sendEvent(vcl::qt::WidgetOf(row.onList ? static_cast<vcl::TControl&>(list) : box), &press);
        EXPECT_EQ(clicks, row.clicks ? 1 : 0) << name;
        form.Hide();
    }
}

TEST_F(ComponentLayer, TimerIsRaisedToTheFloorAndSameValueEnabledDoesNothing)
{
    vcl::TTimer timer(form);
    QTimer* system = vcl::qt::TimerOf(timer);
    timer.SetInterval(1);
    timer.SetEnabled(true);
    EXPECT_EQ(system->interval(), vcl::TTimer::MinimumInterval);
    EXPECT_EQ(system->timerType(), Qt::PreciseTimer);
    int running = system->timerId();
    timer.SetEnabled(true);
    EXPECT_EQ(system->timerId(), running) << "enabling an enabled timer must not restart it";
    timer.SetEnabled(false);
    EXPECT_FALSE(system->isActive());
    timer.SetEnabled(false);
    EXPECT_FALSE(timer.Enabled());
}

TEST_F(ComponentLayer, TimerTicksCallOnTimer)
{
    vcl::TTimer timer(form);
    timer.SetInterval(1);
    int ticks = 0;
    timer.OnTimer = [&](vcl::TObject*) {
        if (++ticks == 3)
            timer.SetEnabled(false);
    };
    timer.SetEnabled(true);
    QElapsedTimer clock;
    clock.start();
    while (timer.Enabled() && clock.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    EXPECT_EQ(ticks, 3);
    EXPECT_GE(clock.elapsed(), 2 * vcl::TTimer::MinimumInterval);
}

// A loop of one's own (the tick bench's) sleeps in HandleMessage until an event comes: a loop
// that spun instead would call it thousands of times between two ticks.
TEST_F(ComponentLayer, HandleMessageSleepsUntilATickComesAndHandlesIt)
{
    vcl::TTimer timer(form);
    timer.SetInterval(1);
    int ticks = 0;
    timer.OnTimer = [&](vcl::TObject*) { ++ticks; };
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

TEST_F(ComponentLayer, TimerThatCannotStartFailsAndStaysDisabled)
{
    // A timer whose thread has no event loop cannot be started from here.
    QThread elsewhere;
    vcl::TTimer timer(form);
    vcl::qt::TimerOf(timer)->moveToThread(&elsewhere);
    try {
        timer.SetEnabled(true);
        FAIL() << "no failure";
    } catch (const vcl::EOutOfResources& failure) {
        EXPECT_STREQ(failure.what(), "Not enough timers available");
    }
    EXPECT_FALSE(timer.Enabled());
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

TEST_F(ComponentLayer, TimerGivenASourceTakesItsTicksFromItAloneAsFromTheSystemsTimer)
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
    EXPECT_FALSE(vcl::qt::TimerOf(*timer)->isActive()) << "no second timer beside the source";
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
    EXPECT_TRUE(vcl::qt::TimerOf(*timer)->isActive());
    // Back at the source's period, the source takes over from the system's timer.
    timer->SetInterval(10);
    EXPECT_EQ(starts, 2);
    EXPECT_FALSE(vcl::qt::TimerOf(*timer)->isActive());
    // Ending an enabled timer stops its source.
    timer.reset();
    EXPECT_EQ(stops, 2);
    EXPECT_EQ(ticks, 3);
}

TEST_F(ComponentLayer, TheListBoxsViewShowsTheLinesAsStored)
{
    vcl::TListBox list(form);
    auto& items = list.Items();
    items.Add("1,2");
    items.Add("3,4lklik");
    // (The list is not shown: its view hears of the lines a moment later.)
    QElapsedTimer waited;
    waited.start();
    // At least the catch-up time, and on a busy machine, where its timer comes late, until the view
    // has both lines.
    while (waited.elapsed() < vcl::qt::TextListModel::CatchUpMs + 50 ||
           (vcl::qt::ViewOf(list)->model()->rowCount() < 2 && waited.elapsed() < 5000))
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(vcl::qt::ViewOf(list)->model()->index(1, 0).data().toString(), "3,4lklik") << "shown as stored";
    items.Clear();
    EXPECT_EQ(vcl::qt::ViewOf(list)->model()->rowCount(), 0);
}
