// The list box's view: rows placed by their number, with a scroll bar that repaints only when it
// looks different.
#pragma once

#include <QListView>
#include <QScrollBar>

namespace vcl::qt {

// A list view whose rows all have the height of the first: where a row shows follows from its
// number, so appending a row costs the same at any length of the list and repaints nothing
// unless the new row shows. (QListView lays out every row again on each insert.) It stays a
// QListView to the rest of Qt, so screen readers see it as a list. Single column, no wrapping,
// no spacing, no hidden rows: what a list box uses.
class UniformListView final : public QListView {
public:
    explicit UniformListView(QWidget* parent);

    QRect visualRect(const QModelIndex& index) const override;
    QModelIndex indexAt(const QPoint& point) const override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    void doItemsLayout() override;
    // Typing does not search the list, as on every platform: Qt's search reads every row's text
    // from the current one on (seconds at millions of entries, with the ticks stalled), and
    // entries are numbers to look through with the arrow keys, not words to type. K typed into
    // the list stays a key.
    void keyboardSearch(const QString& search) override;

    // Whether the view shows a row at that number now, or would if the row were there: the view
    // is visible and the row's top is above the bottom of the viewport, or the row brings the
    // scroll bar (every row the view has fits).
    bool ShowsRow(qint64 row) const;

protected:
    void rowsInserted(const QModelIndex& parent, int start, int end) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    int horizontalOffset() const override;
    int verticalOffset() const override;
    void setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) override;
    void updateGeometries() override;
    void scrollContentsBy(int dx, int dy) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    int Rows() const;
    QModelIndex Row(qint64 row) const;
    // The size of every row: that of the first, as the delegate gives it.
    QSize ItemSize() const;
    int RowHeight() const { return qMax(1, ItemSize().height()); }
    // Rows that show whole in the viewport, at least one.
    int RowsPerPage() const;
    // Pixels from the top of the first row to the top of the viewport.
    qint64 Scrolled() const;
    void UpdateScrollRanges();

    mutable QSize itemSize_;
    int hoverRow_ = -1;
};

// A scroll bar that repaints only when it looks different: a list that grows by a row at every
// tick changes the range of its scroll bar every time, and the handle only now and then.
class QuietScrollBar final : public QScrollBar {
public:
    using QScrollBar::QScrollBar;

protected:
    void sliderChange(SliderChange change) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // What decides how the scroll bar looks, as last painted.
    struct Look {
        QRect handle;
        bool atMinimum = false;
        bool atMaximum = false;
        bool operator==(const Look& other) const
        {
            return handle == other.handle && atMinimum == other.atMinimum && atMaximum == other.atMaximum;
        }
    };
    Look Current() const;
    // The bar rests at its start with its smallest handle, as last painted, and its range has
    // only grown since: it looks the same, and the style need not be asked.
    bool RestsWithSmallestHandle() const;

    Look shown_;
    int shownMinimum_ = 0;
    int shownMaximum_ = 0;
    int shownPageStep_ = 0;
    int smallestHandle_ = 0;
};

}  // namespace vcl::qt
