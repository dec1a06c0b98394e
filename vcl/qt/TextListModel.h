// The lines of a list box as a Qt model, read straight from the list's packed store.
#pragma once

#include "vcl/TextStore.h"

#include <QAbstractListModel>
#include <QElapsedTimer>
#include <QTimer>

#include <functional>
#include <string_view>

namespace vcl::qt {

// Telling the views of a new row (the model's signals, the view's and the selection's
// bookkeeping, the scroll range) costs more than all the rest of a recording tick, so rows that
// no view can show yet are told in batches: a row that lands where the view shows rows is told at
// once, with those before it; one below the view's last row is told with the rows after it, at
// most CatchUpMs after it came, so that the scroll bar and screen readers follow within that.
// The store itself, which the program reads, has every line at once.
class TextListModel final : public QAbstractListModel {
public:
    static constexpr int CatchUpMs = 100;

    TextListModel(const TextStore& store, QObject* parent);

    // The rows the views know of.
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    // Whether a view shows the row where it would be; none is asked for without this.
    void SetShows(std::function<bool(int row)> shows) { shows_ = std::move(shows); }

    // Changes the store, telling the views before and after, or later.
    void Append(TextStore& store, std::string_view line);
    void Clear(TextStore& store);
    // Tells the views of every line the store has.
    void CatchUp();

protected:
    // A view that starts to show catches up first.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const TextStore& store_;
    int told_ = 0;
    std::function<bool(int row)> shows_;
    QElapsedTimer sinceTold_;
    // Tells what is left when no later line comes to take it along.
    QTimer catchUp_;
};

}  // namespace vcl::qt
