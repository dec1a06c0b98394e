// The lines of a list box as a Qt model, read straight from the list's packed store.
#pragma once

#include "vcl/TextStore.h"

#include <QAbstractListModel>

#include <string_view>

namespace vcl::qt {

class TextListModel final : public QAbstractListModel {
public:
    TextListModel(const TextStore& store, QObject* parent) : QAbstractListModel(parent), store_(store) {}

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    // Changes the store, telling the views before and after.
    void Append(TextStore& store, std::string_view line);
    void Clear(TextStore& store);

private:
    const TextStore& store_;
};

}  // namespace vcl::qt
