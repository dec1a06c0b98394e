#include "vcl/ListBox.h"

#include "vcl/qt/ControlImpl.h"
#include "vcl/qt/TextListModel.h"
#include "vcl/qt/UniformListView.h"

namespace vcl {
namespace {

qt::TextListModel& ModelOf(const TListBox& list)
{
    return *static_cast<qt::TextListModel*>(qt::ViewOf(list)->model());
}

}  // namespace

TListBox::TListBox(TForm& owner)
    : TControl(owner, qt::MakeControl<qt::UniformListView>(owner))
    , items_(*this)
{
    auto* view = static_cast<qt::UniformListView*>(qt::ViewOf(*this));
    auto* model = new qt::TextListModel(items_.Store(), view);
    model->SetShows([view](int row) { return view->ShowsRow(row); });
    view->installEventFilter(model);
    view->setModel(model);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
}

TListBox::~TListBox()
{
    // The view and its model go before the lines they show.
    delete impl_->widget.data();
}

void TListBox::AppendShown(TextStore& store, std::string_view line)
{
    ModelOf(*this).Append(store, line);
}

void TListBox::ClearShown(TextStore& store)
{
    ModelOf(*this).Clear(store);
}

}  // namespace vcl

namespace vcl::qt {

QListView* ViewOf(const TListBox& list)
{
    return As<QListView>(list);
}

}  // namespace vcl::qt
