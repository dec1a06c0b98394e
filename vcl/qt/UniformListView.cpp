#include "vcl/qt/UniformListView.h"

#include <QEvent>
#include <QHoverEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QSignalBlocker>
#include <QStyleOptionSlider>

#include <algorithm>
#include <climits>

namespace vcl::qt {
namespace {

int ClampToInt(qint64 value)
{
    return static_cast<int>(std::clamp<qint64>(value, INT_MIN, INT_MAX));
}

// Pixels far beyond any viewport, where sums of a few (a rectangle's bottom, a union with another,
// a distance's absolute value) still fit in an int.
int ClampFar(qint64 value)
{
    constexpr qint64 Far = INT_MAX / 4;
    return static_cast<int>(std::clamp(value, -Far, Far));
}

}  // namespace

UniformListView::UniformListView(QWidget* parent)
    : QListView(parent)
{
    // Replacing a scroll bar drops the view's own connections to it; these are the ones that
    // matter here (hover follows the scrolled rows, models that fetch more are asked).
    setVerticalScrollBar(new QuietScrollBar(Qt::Vertical, this));
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &UniformListView::verticalScrollbarValueChanged);
    connect(verticalScrollBar(), &QScrollBar::actionTriggered, this, &UniformListView::verticalScrollbarAction);
    // The scroll bar counts rows, not pixels: every offset below is a row number times the height.
    setVerticalScrollMode(ScrollPerItem);
    setUniformItemSizes(true);
}

int UniformListView::Rows() const
{
    return model() ? model()->rowCount(rootIndex()) : 0;
}

QModelIndex UniformListView::Row(qint64 row) const
{
    if (row < 0 || row >= Rows())
        return {};
    return model()->index(static_cast<int>(row), modelColumn(), rootIndex());
}

QSize UniformListView::ItemSize() const
{
    if (itemSize_.isValid())
        return itemSize_;
    QModelIndex first = Row(0);
    if (!first.isValid())
        return {0, fontMetrics().height()};
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    itemSize_ = itemDelegateForIndex(first)->sizeHint(option, first);
    return itemSize_;
}

bool UniformListView::ShowsRow(qint64 row) const
{
    return isVisible() && (row * RowHeight() < Scrolled() + viewport()->height() || verticalScrollBar()->maximum() == 0);
}

int UniformListView::RowsPerPage() const
{
    return qMax(1, viewport()->height() / RowHeight());
}

qint64 UniformListView::Scrolled() const
{
    return qint64(verticalScrollBar()->value()) * RowHeight();
}

int UniformListView::horizontalOffset() const
{
    return horizontalScrollBar()->value();
}

int UniformListView::verticalOffset() const
{
    return ClampToInt(Scrolled());
}

QRect UniformListView::visualRect(const QModelIndex& index) const
{
    if (!index.isValid() || index.parent() != rootIndex() || index.column() != modelColumn())
        return {};
    const QSize item = ItemSize();
    // Rows are as wide as the viewport, or as the first row when that is wider.
    qint64 top = qint64(index.row()) * RowHeight() - Scrolled();
    return {-horizontalOffset(), ClampFar(top), qMax(item.width(), viewport()->width()), RowHeight()};
}

QModelIndex UniformListView::indexAt(const QPoint& point) const
{
    QModelIndex index = Row((point.y() + Scrolled()) / RowHeight());
    if (point.y() + Scrolled() < 0 || !visualRect(index).contains(point))
        return {};
    return index;
}

void UniformListView::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    if (!index.isValid() || index.parent() != rootIndex())
        return;
    const int rows = RowsPerPage();
    const int row = index.row();
    QScrollBar* bar = verticalScrollBar();
    const int top = bar->value();
    if (hint == PositionAtTop || (hint == EnsureVisible && row < top))
        bar->setValue(row);
    else if (hint == PositionAtBottom || (hint == EnsureVisible && row >= qint64(top) + rows))
        bar->setValue(row - rows + 1);
    else if (hint == PositionAtCenter)
        bar->setValue(row - rows / 2);
}

void UniformListView::keyboardSearch(const QString&) {}

QModelIndex UniformListView::moveCursor(CursorAction action, Qt::KeyboardModifiers)
{
    const int rows = Rows();
    if (rows == 0)
        return {};
    QModelIndex current = currentIndex();
    if (!current.isValid())
        return Row(0);
    // In 64 bits: a page past the last of two thousand million rows is past what an int holds.
    qint64 row = current.row();
    switch (action) {
    case MoveUp:
    case MovePrevious: row -= 1; break;
    case MoveDown:
    case MoveNext: row += 1; break;
    case MovePageUp: row -= RowsPerPage(); break;
    case MovePageDown: row += RowsPerPage(); break;
    case MoveHome: row = 0; break;
    case MoveEnd: row = rows - 1; break;
    case MoveLeft:
    case MoveRight: break;
    }
    if (action == MovePageUp || action == MovePageDown)
        row = std::clamp<qint64>(row, 0, rows - 1);
    return row >= 0 && row < rows ? Row(row) : current;
}

void UniformListView::setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command)
{
    if (!selectionModel())
        return;
    QItemSelection selection;
    const QRect area = rect.normalized();
    const qint64 last = std::min<qint64>(Rows() - 1, (area.bottom() + Scrolled()) / RowHeight());
    const qint64 first = std::max<qint64>(0, (area.top() + Scrolled()) / RowHeight());
    if (first <= last)
        selection.select(Row(first), Row(last));
    selectionModel()->select(selection, command);
}

void UniformListView::doItemsLayout()
{
    // Nothing to lay out: forget the row size, which the first row or the style may have changed.
    itemSize_ = QSize();
    QAbstractItemView::doItemsLayout();
}

void UniformListView::rowsInserted(const QModelIndex& parent, int start, int end)
{
    // Not QListView's: it would lay out every row again.
    QAbstractItemView::rowsInserted(parent, start, end);
    // A hidden view catches up when it shows.
    if (parent != rootIndex() || !isVisible())
        return;
    if (start == 0) {
        itemSize_ = QSize();
        UpdateScrollRanges();
        viewport()->update();
        return;
    }
    // Only the length changed: the vertical range, and the new rows where they show. A scroll bar
    // that already scrolls stays shown, so the scroll area need not hear of the longer range
    // (it would handle that in another pass of the event loop, at every tick).
    QScrollBar* vertical = verticalScrollBar();
    const int rows = Rows();
    QSignalBlocker quiet(vertical->maximum() > 0 ? vertical : nullptr);
    vertical->setMaximum(qMax(0, rows - vertical->pageStep()));
    const QRect added = visualRect(Row(start)).united(visualRect(Row(end))).intersected(viewport()->rect());
    if (!added.isEmpty())
        viewport()->update(added);
}

void UniformListView::UpdateScrollRanges()
{
    QScrollBar* vertical = verticalScrollBar();
    QScrollBar* horizontal = horizontalScrollBar();
    const int rows = Rows();
    if (rows == 0 || geometry().isEmpty()) {
        vertical->setRange(0, 0);
        horizontal->setRange(0, 0);
        return;
    }
    const QSize item = ItemSize();
    const int page = RowsPerPage();
    vertical->setSingleStep(1);
    vertical->setPageStep(page);
    vertical->setRange(0, qMax(0, rows - page));
    horizontal->setSingleStep(qMax(1, fontMetrics().averageCharWidth()));
    horizontal->setPageStep(viewport()->width());
    horizontal->setRange(0, qMax(0, item.width() - viewport()->width()));
}

void UniformListView::updateGeometries()
{
    UpdateScrollRanges();
    QAbstractItemView::updateGeometries();
}

void UniformListView::showEvent(QShowEvent* event)
{
    UpdateScrollRanges();
    QListView::showEvent(event);
}

void UniformListView::scrollContentsBy(int dx, int dy)
{
    // Scrolled by dy rows.
    dy = ClampFar(qint64(dy) * RowHeight());
    if (qAbs(dy) >= viewport()->height() || qAbs(dx) >= viewport()->width())
        viewport()->update();
    else
        viewport()->scroll(dx, dy);
}

void UniformListView::paintEvent(QPaintEvent* event)
{
    const int rows = Rows();
    if (rows == 0)
        return;
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const QStyle::State state = option.state;
    const bool enabled = state & QStyle::State_Enabled;
    const QModelIndex current = currentIndex();
    const bool focus = (hasFocus() || viewport()->hasFocus()) && current.isValid();
    QPainter painter(viewport());

    const QRect area = event->rect();
    const qint64 first = std::max<qint64>(0, (area.top() + Scrolled()) / RowHeight());
    const qint64 last = std::min<qint64>(rows - 1, (area.bottom() + Scrolled()) / RowHeight());
    for (qint64 row = first; row <= last; ++row) {
        const QModelIndex index = Row(row);
        option.rect = visualRect(index);
        option.state = state;
        if (selectionModel() && selectionModel()->isSelected(index))
            option.state |= QStyle::State_Selected;
        if (enabled) {
            const bool itemEnabled = model()->flags(index) & Qt::ItemIsEnabled;
            option.state.setFlag(QStyle::State_Enabled, itemEnabled);
            option.palette.setCurrentColorGroup(itemEnabled ? QPalette::Normal : QPalette::Disabled);
        }
        if (focus && index == current)
            option.state |= QStyle::State_HasFocus;
        option.state.setFlag(QStyle::State_MouseOver, row == hoverRow_);
        if (alternatingRowColors()) {
            option.features.setFlag(QStyleOptionViewItem::Alternate, row & 1);
            QStyleOptionViewItem background = option;
            background.state &= ~QStyle::State_Selected;
            style()->drawPrimitive(QStyle::PE_PanelItemViewRow, &background, &painter, this);
        }
        itemDelegateForIndex(index)->paint(&painter, option, index);
    }
}

bool UniformListView::viewportEvent(QEvent* event)
{
    // The hovered row, which QAbstractItemView keeps to itself, for painting it.
    switch (event->type()) {
    case QEvent::HoverEnter:
    case QEvent::HoverMove:
        hoverRow_ = indexAt(static_cast<QHoverEvent*>(event)->position().toPoint()).row();
        break;
    case QEvent::HoverLeave:
    case QEvent::Leave:
        hoverRow_ = -1;
        break;
    default:
        break;
    }
    return QListView::viewportEvent(event);
}

void UniformListView::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        itemSize_ = QSize();
    QListView::changeEvent(event);
}

QuietScrollBar::Look QuietScrollBar::Current() const
{
    QStyleOptionSlider option;
    initStyleOption(&option);
    return {style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this),
            value() == minimum(), value() == maximum()};
}

bool QuietScrollBar::RestsWithSmallestHandle() const
{
    const int length = orientation() == Qt::Vertical ? shown_.handle.height() : shown_.handle.width();
    return shown_.atMinimum && !shown_.atMaximum && value() == minimum() && minimum() == shownMinimum_ &&
           maximum() >= shownMaximum_ && pageStep() == shownPageStep_ && length <= smallestHandle_;
}

void QuietScrollBar::sliderChange(SliderChange change)
{
    // A list that grows at every tick asks here every time; mostly the first answer holds.
    if (change == SliderRangeChange && isVisible() && (RestsWithSmallestHandle() || Current() == shown_))
        return;
    QScrollBar::sliderChange(change);
}

void QuietScrollBar::paintEvent(QPaintEvent* event)
{
    shown_ = Current();
    shownMinimum_ = minimum();
    shownMaximum_ = maximum();
    shownPageStep_ = pageStep();
    QStyleOptionSlider option;
    initStyleOption(&option);
    smallestHandle_ = style()->pixelMetric(QStyle::PM_ScrollBarSliderMin, &option, this);
    QScrollBar::paintEvent(event);
}

}  // namespace vcl::qt
