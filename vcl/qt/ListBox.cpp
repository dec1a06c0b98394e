#include "vcl/ListBox.h"

#include "vcl/Exceptions.h"

#include <new>

namespace vcl {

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

void TextListModel::Append(std::string_view line)
{
    store_.Reserve(line.size());
    int row = rowCount();
    beginInsertRows(QModelIndex(), row, row);
    store_.Append(line);
    endInsertRows();
}

void TextListModel::Clear()
{
    beginResetModel();
    store_.Clear();
    endResetModel();
}

void TListBoxItems::Add(const std::string& line)
{
    if (Count() >= capacity_)
        throw EOutOfResources::CannotInsertLine();
    try {
        model_.Append(line);
    } catch (const std::bad_alloc&) {
        throw EOutOfResources::CannotInsertLine();
    }
}

std::string TListBoxItems::Strings(int index) const
{
    if (index < 0 || index >= Count())
        throw EListError::IndexOutOfBounds(index);
    return std::string(model_.Store().Line(static_cast<size_t>(index)));
}

TListBox::TListBox(QWidget* parent)
    : TControl(new UniformListView(parent))
    , view_(static_cast<UniformListView*>(Widget()))
    , model_(new TextListModel(view_))
    , items_(*model_)
{
    view_->setModel(model_);
    view_->setSelectionMode(QAbstractItemView::SingleSelection);
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view_->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
}

}  // namespace vcl
