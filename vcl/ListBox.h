// An unsorted list box whose lines the user can select but not edit. The lines live in a packed
// store behind a Qt item view, so the list stays fast and accessible at millions of lines.
#pragma once

#include "vcl/Control.h"
#include "vcl/TextStore.h"
#include "vcl/UniformListView.h"

#include <QAbstractListModel>
#include <QListView>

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
