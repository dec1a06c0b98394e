#include "vcl/qt/TextListModel.h"

#include <QEvent>

#include <algorithm>

namespace vcl::qt {

TextListModel::TextListModel(const TextStore& store, QObject* parent)
    : QAbstractListModel(parent)
    , store_(store)
    , told_(static_cast<int>(store.Count()))
{
    sinceTold_.start();
    catchUp_.setSingleShot(true);
    catchUp_.setInterval(CatchUpMs);
    connect(&catchUp_, &QTimer::timeout, this, &TextListModel::CatchUp);
}

int TextListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : told_;
}

QVariant TextListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || (role != Qt::DisplayRole && role != Qt::AccessibleTextRole))
        return {};
    std::string_view line = store_.Line(static_cast<size_t>(index.row()));
    return QString::fromLatin1(line.data(), static_cast<qsizetype>(line.size()));
}

void TextListModel::Append(TextStore& store, std::string_view line)
{
    store.Reserve(line.size());
    const int row = static_cast<int>(store.Count());
    store.Append(line);
    // A later line takes the untold ones along shortly before the timer would: one wake less.
    constexpr int TakeAlongMs = CatchUpMs * 9 / 10;
    if ((shows_ && shows_(row)) || sinceTold_.elapsed() >= TakeAlongMs)
        CatchUp();
    else if (!catchUp_.isActive())
        catchUp_.start(std::max<qint64>(0, CatchUpMs - sinceTold_.elapsed()));
}

void TextListModel::Clear(TextStore& store)
{
    catchUp_.stop();
    beginResetModel();
    store.Clear();
    told_ = 0;
    endResetModel();
    sinceTold_.start();
}

void TextListModel::CatchUp()
{
    catchUp_.stop();
    sinceTold_.start();
    const int count = static_cast<int>(store_.Count());
    if (count <= told_)
        return;
    beginInsertRows(QModelIndex(), told_, count - 1);
    told_ = count;
    endInsertRows();
}

bool TextListModel::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show)
        CatchUp();
    return QAbstractListModel::eventFilter(watched, event);
}

}  // namespace vcl::qt
