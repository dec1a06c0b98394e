// The lines of a list box as a Qt model, read straight from the list's packed store.
#pragma once

#include "vcl/LineCatchUp.h"
#include "vcl/TextStore.h"

#include <QAbstractListModel>
#include <QTimer>

#include <functional>
#include <string_view>

namespace vcl::qt {

// The views hear of new rows as vcl/LineCatchUp.h says. Screen readers and tests read the model
// itself, through Qt's accessibility, with nothing the list hears first (a Win32 list view catches
// up on every message that asks it): so every list here also catches up before any control
// changes state, and as its view shows.
class TextListModel final : public QAbstractListModel {
public:
    TextListModel(const TextStore& store, QObject* parent);
    ~TextListModel() override;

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
    // The same for every list: before a window shows another change (a button enabled or
    // disabled), so that it never shows a later state of itself than its lists do.
    static void CatchUpAll();

protected:
    // A view that starts to show catches up first.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const TextStore& store_;
    int told_ = 0;
    std::function<bool(int row)> shows_;
    LineCatchUp schedule_;
    // Tells what is left when no later line comes to take it along.
    QTimer catchUp_;
};

}  // namespace vcl::qt
