#include "vcl/qt/TextListModel.h"

#include <QEvent>

#include <algorithm>
#include <vector>

namespace vcl::qt {
namespace {

// Every list of the program; it has one.
std::vector<TextListModel*>& Lists()
{
    static std::vector<TextListModel*> lists;
    return lists;
}

}  // namespace

TextListModel::TextListModel(const TextStore& store, QObject* parent)
    : QAbstractListModel(parent)
    , store_(store)
    , told_(static_cast<int>(store.Count()))
{
    catchUp_.setSingleShot(true);
    connect(&catchUp_, &QTimer::timeout, this, &TextListModel::CatchUp);
    Lists().push_back(this);
}

TextListModel::~TextListModel()
{
    Lists().erase(std::remove(Lists().begin(), Lists().end(), this), Lists().end());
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
    const int wait = schedule_.WaitAfterLine(shows_ && shows_(row));
    if (wait == 0)
        CatchUp();
    else if (!catchUp_.isActive())
        catchUp_.start(wait);
}

void TextListModel::Clear(TextStore& store)
{
    catchUp_.stop();
    beginResetModel();
    store.Clear();
    told_ = 0;
    endResetModel();
    schedule_.Told();
}

void TextListModel::CatchUp()
{
    catchUp_.stop();
    schedule_.Told();
    const int count = static_cast<int>(store_.Count());
    if (count <= told_)
        return;
    beginInsertRows(QModelIndex(), told_, count - 1);
    told_ = count;
    endInsertRows();
}

void TextListModel::CatchUpAll()
{
    for (TextListModel* list : Lists())
        list->CatchUp();
}

bool TextListModel::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show)
        CatchUp();
    return QAbstractListModel::eventFilter(watched, event);
}

}  // namespace vcl::qt
