// An unsorted list box whose lines the user can select but not edit. The lines live in a packed
// store behind a Qt item view, so the list stays fast and accessible at millions of lines.
#pragma once

#include "vcl/Control.h"
#include "vcl/TextStore.h"

#include <QAbstractListModel>
#include <QListView>
#include <QScrollBar>

#include <climits>
#include <string>

namespace vcl {

class TextListModel final : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    TextStore& Store() { return store_; }
    const TextStore& Store() const { return store_; }
    void Append(std::string_view line);
    void Clear();

private:
    TextStore store_;
};

// The lines of a list box, as the program reads and writes them.
class TListBoxItems {
public:
    explicit TListBoxItems(TextListModel& model) : model_(model) {}

    // Fails with "Unable to insert a line" when the list cannot take another line.
    void Add(const std::string& line);
    // Fails with "List index out of bounds (index)" outside the list.
    std::string Strings(int index) const;
    int Count() const { return static_cast<int>(model_.Store().Count()); }
    void Clear() { model_.Clear(); }

    // The most lines the list takes: an item view counts its rows in an int.
    int Capacity() const { return capacity_; }
    void SetCapacity(int capacity) { capacity_ = capacity; }

private:
    TextListModel& model_;
    int capacity_ = INT_MAX;
};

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

class TListBox final : public TControl {
public:
    explicit TListBox(QWidget* parent);

    TListBoxItems& Items() { return items_; }
    QListView* View() const { return view_; }

private:
    UniformListView* view_;
    TextListModel* model_;
    TListBoxItems items_;
};

}  // namespace vcl
