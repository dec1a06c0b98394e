#include "vcl/qt/TextListModel.h"

namespace vcl::qt {

int TextListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(store_.Count());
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
    const int row = rowCount();
    beginInsertRows(QModelIndex(), row, row);
    store.Append(line);
    endInsertRows();
}

void TextListModel::Clear(TextStore& store)
{
    beginResetModel();
    store.Clear();
    endResetModel();
}

}  // namespace vcl::qt
