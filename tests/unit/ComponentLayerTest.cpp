// What only Qt's widgets show of the components: access keys, the kind of timer, the list box's view.
#include "LayerFixture.h"

#include "vcl/Button.h"
#include "vcl/CheckBox.h"
#include "vcl/LineCatchUp.h"
#include "vcl/ListBox.h"
#include "vcl/Timer.h"
#include "vcl/qt/Widgets.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QListView>
#include <QTimer>

#include <string>

class ComponentLayer : public LayerFixture {};

// Click() itself, the user's click on a disabled button, the timers and the list box's contract:
// LayerContractTest.cpp.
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

// The pace of playback is the pace of the ticks: Qt's coarse timers may drift by 5 %.
TEST_F(ComponentLayer, TheSystemsTimerIsPrecise)
{
    vcl::TTimer timer(form);
    EXPECT_EQ(vcl::qt::TimerOf(timer)->timerType(), Qt::PreciseTimer);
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
    while (waited.elapsed() < vcl::LineCatchUp::CatchUpMs + 50 ||
           (vcl::qt::ViewOf(list)->model()->rowCount() < 2 && waited.elapsed() < 5000))
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(vcl::qt::ViewOf(list)->model()->index(1, 0).data().toString(), "3,4lklik") << "shown as stored";
    items.Clear();
    EXPECT_EQ(vcl::qt::ViewOf(list)->model()->rowCount(), 0);
}
