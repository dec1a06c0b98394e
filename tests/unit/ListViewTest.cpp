// The list box's view places rows by their number rather than by a layout pass: where rows show,
// which row a click or a key reaches, how far the list scrolls, what it repaints, and that screen
// readers still see a list of the entries.
#include "vcl/Button.h"
#include "vcl/Form.h"
#include "vcl/LineCatchUp.h"
#include "vcl/ListBox.h"
#include "vcl/qt/Widgets.h"

#include <gtest/gtest.h>

#include <QAbstractListModel>
#include <QAccessible>
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QListView>
#include <QMouseEvent>
#include <QScrollBar>

#include <climits>
#include <string>

namespace {

class ListView : public testing::Test {
protected:
    void SetUp() override
    {
        list.SetBounds(0, 8, 121, 97);
        window->resize(200, 120);
    }

    void Fill(int count)
    {
        for (int i = 0; i < count; ++i)
            list.Items().Add(std::to_string(i) + ",7");
    }
    void Show()
    {
        window->show();
        QApplication::processEvents();
    }
    // Runs the event loop until rows below the view have been told to it, and a little longer: at
    // least the catch-up time and 50 ms, and on a busy machine, where the catch-up's timer comes
    // late, until the view has every row (5 s at most).
    void AwaitCatchUp()
    {
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < vcl::LineCatchUp::CatchUpMs + 50 ||
               (ToldRows() != list.Items().Count() && waited.elapsed() < 5000))
            QApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    int ToldRows() { return View()->model()->rowCount(); }

    QListView* View() { return vcl::qt::ViewOf(list); }
    QScrollBar* Scroll() { return View()->verticalScrollBar(); }
    int RowHeight() { return View()->visualRect(View()->model()->index(0, 0)).height(); }
    int RowsPerPage() { return View()->viewport()->height() / RowHeight(); }
    int CurrentRow() { return View()->currentIndex().row(); }
    QModelIndex Index(int row) { return View()->model()->index(row, 0); }

    void Key(int key)
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(View(), &press);
    }
    void Click(QPoint at)
    {
        QPointF local(at);
        QPointF global(View()->viewport()->mapToGlobal(at));
        QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(View()->viewport(), &press);
        QApplication::sendEvent(View()->viewport(), &release);
    }

    vcl::TForm form;
    QWidget* window = vcl::qt::WindowOf(form);
    vcl::TListBox list{form};
};

// Counts paints of one widget.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

TEST_F(ListView, PlacesRowsByTheirNumberAtAnyScrollPosition)
{
    Fill(100000);
    Show();
    const int height = RowHeight();
    ASSERT_GT(height, 0);
    EXPECT_EQ(Scroll()->maximum(), 100000 - RowsPerPage()) << "one scroll step a row, the last page ends the list";
    for (int top : {0, 1, 5000, Scroll()->maximum()}) {
        Scroll()->setValue(top);
        for (int row : {top, top + 1, top + RowsPerPage() - 1}) {
            QRect rect = View()->visualRect(Index(row));
            EXPECT_EQ(rect.top(), (row - top) * height) << "top " << top << ", row " << row;
            EXPECT_GE(rect.width(), View()->viewport()->width()) << "rows span the list";
            EXPECT_EQ(View()->indexAt(rect.center()).row(), row) << "top " << top << ", row " << row;
        }
    }
    Scroll()->setValue(0);
    EXPECT_FALSE(View()->indexAt({2, -1}).isValid()) << "above the first row is no row";
    Scroll()->setValue(Scroll()->maximum());
    const QPoint belowLast(2, View()->visualRect(Index(99999)).bottom() + 1);
    if (View()->viewport()->rect().contains(belowLast))
        EXPECT_FALSE(View()->indexAt(belowLast).isValid()) << "below the last row is no row";
}

TEST_F(ListView, ScrollRangeFollowsAppendsWhetherShownOrNot)
{
    Fill(3);
    Show();
    EXPECT_EQ(Scroll()->maximum(), 0) << "three rows fit";
    Fill(RowsPerPage() + 7);
    AwaitCatchUp();
    EXPECT_EQ(Scroll()->maximum(), 3 + RowsPerPage() + 7 - RowsPerPage());
    EXPECT_EQ(Scroll()->value(), 0) << "appending does not scroll";

    window->hide();
    Fill(1000);
    window->show();
    QApplication::processEvents();
    EXPECT_EQ(Scroll()->maximum(), View()->model()->rowCount() - RowsPerPage()) << "rows added while hidden count on showing";

    list.Items().Clear();
    QApplication::processEvents();
    EXPECT_EQ(Scroll()->maximum(), 0);
    EXPECT_FALSE(View()->indexAt({2, 2}).isValid());
}

TEST_F(ListView, KeysMoveTheCurrentRowAndKeepItInView)
{
    Fill(1000);
    Show();
    View()->setFocus();
    View()->setCurrentIndex(Index(0));
    const int page = RowsPerPage();
    struct Step {
        int key;
        int row;
    };
    const Step steps[] = {
        {Qt::Key_Up, 0},           {Qt::Key_Down, 1},          {Qt::Key_PageDown, 1 + page},
        {Qt::Key_PageUp, 1},       {Qt::Key_PageUp, 0},        {Qt::Key_End, 999},
        {Qt::Key_Down, 999},       {Qt::Key_PageDown, 999},    {Qt::Key_Up, 998},
        {Qt::Key_Home, 0},
    };
    for (const Step& step : steps) {
        Key(step.key);
        EXPECT_EQ(CurrentRow(), step.row) << "key " << step.key;
        QRect rect = View()->visualRect(Index(step.row));
        EXPECT_TRUE(View()->viewport()->rect().contains(rect)) << "row " << step.row << " shows whole";
    }
}

// As many rows as a list box can hold, none of them stored: what the view does at the far end.
class LongestList : public QAbstractListModel {
public:
    int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : INT_MAX; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        return role == Qt::DisplayRole ? QVariant(QString::number(index.row()) + ",7") : QVariant();
    }
};

TEST_F(ListView, KeysAndScrollingReachTheLastOfTheLongestList)
{
    Show();
    LongestList rows;
    View()->setModel(&rows);
    QApplication::processEvents();
    View()->setFocus();
    View()->setCurrentIndex(Index(INT_MAX - 3));
    Key(Qt::Key_PageDown);
    QApplication::processEvents();
    EXPECT_EQ(CurrentRow(), INT_MAX - 1) << "a page down near the end goes to the last row";
    EXPECT_TRUE(View()->viewport()->rect().contains(View()->visualRect(Index(INT_MAX - 1)))) << "and shows it";
    Key(Qt::Key_Home);
    EXPECT_EQ(CurrentRow(), 0);
    Key(Qt::Key_End);
    EXPECT_EQ(CurrentRow(), INT_MAX - 1);
    Scroll()->setValue(Scroll()->maximum());
    QApplication::processEvents();
    EXPECT_EQ(View()->indexAt(View()->visualRect(Index(INT_MAX - 1)).center()).row(), INT_MAX - 1);
    EXPECT_LT(View()->visualRect(Index(0)).bottom(), 0) << "the first row is far above, not wrapped around";
}

TEST_F(ListView, TypedCharactersSearchNothing)
{
    // Qt's own search would read rows from the current one on until one starts with the text.
    Fill(1000);
    Show();
    View()->setFocus();
    View()->setCurrentIndex(Index(0));
    for (const char* text : {"5", "k", "99"}) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString::fromLatin1(text));
        QApplication::sendEvent(View(), &press);
        EXPECT_EQ(CurrentRow(), 0) << "typed " << text;
    }
}

TEST_F(ListView, ClickSelectsTheRowUnderThePointer)
{
    Fill(500);
    Show();
    for (int top : {0, 250}) {
        Scroll()->setValue(top);
        for (int shown : {0, 2}) {
            QRect rect = View()->visualRect(Index(top + shown));
            Click(rect.center());
            EXPECT_EQ(CurrentRow(), top + shown);
            ASSERT_EQ(View()->selectionModel()->selectedRows().size(), 1);
            EXPECT_EQ(View()->selectionModel()->selectedRows().front().row(), top + shown);
        }
    }
}

TEST_F(ListView, AppendingRepaintsOnlyWhatChangesOnScreen)
{
    Fill(100000);
    Show();
    PaintCounter rows(View()->viewport());
    PaintCounter scrollBar(Scroll());
    list.Items().Add("1,1");
    QApplication::processEvents();
    EXPECT_EQ(rows.paints, 0) << "the new row is far below the rows that show";
    EXPECT_EQ(scrollBar.paints, 0) << "one more row of 100,000 does not move the handle";

    list.Items().Clear();
    Fill(2);
    QApplication::processEvents();
    rows.paints = 0;
    list.Items().Add("2,2");
    QApplication::processEvents();
    EXPECT_EQ(rows.paints, 1) << "the new row shows";
}

// Whether one more row repaints the scroll bar: only when its handle moves or shrinks, or the bar
// no longer stands at its end.
struct GrowingCase {
    const char* name;
    int rowsBeyondPage;
    bool atEnd;
    bool repaints;
};

class ListViewGrowing : public ListView, public testing::WithParamInterface<GrowingCase> {};

TEST_P(ListViewGrowing, ScrollBarRepaintsOnlyWhenItsHandleChanges)
{
    Fill(1);
    Show();
    const int page = RowsPerPage();
    window->hide();
    Fill(page - 1 + GetParam().rowsBeyondPage);
    Show();
    if (GetParam().atEnd)
        Scroll()->setValue(Scroll()->maximum());
    AwaitCatchUp();
    PaintCounter scrollBar(Scroll());
    list.Items().Add("1,1");
    AwaitCatchUp();
    EXPECT_EQ(scrollBar.paints > 0, GetParam().repaints);
}

INSTANTIATE_TEST_SUITE_P(
    Appending, ListViewGrowing,
    testing::Values(GrowingCase{"SmallestHandleAtTheTopStays", 100000, false, false},
                    GrowingCase{"HandleNotYetSmallestShrinks", 2, false, true},
                    GrowingCase{"BarAtTheEndNoLongerIs", 100000, true, true},
                    GrowingCase{"HandleAtTheEndOfAShortListMovesAndShrinks", 2, true, true}),
    [](const testing::TestParamInfo<GrowingCase>& info) { return std::string(info.param.name); });

// Rows below the last one that shows are told to the view in batches; the program's own reading of
// the list has every line at once.
TEST_F(ListView, RowsBelowTheViewAreToldTogetherWithinTheCatchUpTime)
{
    Fill(100);
    Show();
    ASSERT_EQ(ToldRows(), 100) << "a hidden list catches up as it shows";
    Fill(3);
    EXPECT_EQ(list.Items().Count(), 103);
    EXPECT_EQ(list.Items().Strings(102), "2,7");
    EXPECT_EQ(ToldRows(), 100) << "no view shows them yet";
    AwaitCatchUp();
    EXPECT_EQ(ToldRows(), 103);
    EXPECT_EQ(View()->model()->index(102, 0).data().toString(), "2,7");
}

TEST_F(ListView, ARowThatShowsIsToldAtOnceWithThoseBeforeIt)
{
    Fill(2);
    Show();
    window->hide();
    list.Items().Add("5,5");
    EXPECT_EQ(ToldRows(), 2) << "a hidden view shows nothing";
    window->show();
    EXPECT_EQ(ToldRows(), 3) << "told as the view shows";
    list.Items().Add("6,6");
    EXPECT_EQ(ToldRows(), 4) << "the new row lands where the view shows rows";
}

TEST_F(ListView, ARowBelowAFullViewIsToldAtOnceForItBringsTheScrollBar)
{
    Fill(1);
    Show();
    // A view six rows high, so that a seventh row is wholly below it.
    const int frame = View()->height() - View()->viewport()->height();
    list.SetBounds(0, 8, 121, frame + 6 * RowHeight());
    QApplication::processEvents();
    ASSERT_EQ(View()->viewport()->height(), 6 * RowHeight());
    // Rows in view, each told as it comes: the seventh comes right after a telling.
    Fill(5);
    ASSERT_EQ(ToldRows(), 6);
    ASSERT_EQ(Scroll()->maximum(), 0) << "six rows fit";
    list.Items().Add("5,5");
    EXPECT_EQ(ToldRows(), 7) << "the row below the view is told at once";
    EXPECT_GT(Scroll()->maximum(), 0) << "the scroll bar comes with it";
}

TEST_F(ListView, AButtonChangingStateBringsTheListUpToDateFirst)
{
    vcl::TButton stop(form);
    Fill(100);
    Show();
    Fill(3);
    ASSERT_EQ(ToldRows(), 100);
    // As when K stops a recording: the window never shows the stop before the last lines.
    stop.SetEnabled(false);
    EXPECT_EQ(ToldRows(), 103);
}

TEST_F(ListView, EmptyingTheListDropsRowsNotYetTold)
{
    Fill(100);
    Show();
    Fill(5);
    list.Items().Clear();
    EXPECT_EQ(ToldRows(), 0);
    AwaitCatchUp();
    EXPECT_EQ(ToldRows(), 0) << "no rows of before the clearing come later";
    Fill(2);
    EXPECT_EQ(ToldRows(), 2);
}

TEST_F(ListView, ScreenReadersSeeAListOfTheEntries)
{
    Fill(3);
    Show();
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(View());
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->role(), QAccessible::List);
    ASSERT_EQ(accessible->childCount(), 3);
    for (int i = 0; i < 3; ++i) {
        QAccessibleInterface* entry = accessible->child(i);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->text(QAccessible::Name), QString::number(i) + ",7");
        EXPECT_EQ(entry->rect(), QRect(View()->viewport()->mapToGlobal(View()->visualRect(Index(i)).topLeft()),
                                       View()->visualRect(Index(i)).size()));
    }
}

}  // namespace
