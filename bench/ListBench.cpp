// The list of a recording: the packed line store alone, and the list box with its view, appended
// to and read at several lengths. Each length is filled once and shared by the runs that need it.
#include "replay/CursorEntry.h"
#include "vcl/Form.h"
#include "vcl/ListBox.h"
#include "vcl/TextStore.h"
#include "vcl/qt/Widgets.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QWidget>

#include <map>
#include <memory>

namespace {

// Entries as a recording over a 1024x768 screen writes them.
std::string EntryAt(long i)
{
    return replay::FormatPosition(int32_t(i % 1024), int32_t((i / 1024) % 768));
}

// Filled lists live until the process ends (never destroyed: widgets must not outlive the
// application object, which main destroys first).
vcl::TextStore& StoreOf(long lines)
{
    static auto& stores = *new std::map<long, std::unique_ptr<vcl::TextStore>>;
    auto& store = stores[lines];
    if (!store) {
        store = std::make_unique<vcl::TextStore>();
        for (long i = 0; i < lines; ++i) {
            std::string line = EntryAt(i);
            store->Reserve(line.size());
            store->Append(line);
        }
    }
    return *store;
}

// A list box on a shown window of the offscreen platform, with its view laid out.
struct ShownList {
    vcl::TForm form;
    std::unique_ptr<vcl::TListBox> list = std::make_unique<vcl::TListBox>(form);
};

ShownList& ListOf(long lines)
{
    static auto& lists = *new std::map<long, std::unique_ptr<ShownList>>;
    auto& shown = lists[lines];
    if (!shown) {
        shown = std::make_unique<ShownList>();
        shown->list->SetBounds(0, 8, 121, 97);
        for (long i = 0; i < lines; ++i)
            shown->list->Items().Add(EntryAt(i));
        vcl::qt::WindowOf(shown->form)->show();
        QCoreApplication::processEvents();
    }
    return *shown;
}

void BM_TextStoreAppend(benchmark::State& state)
{
    vcl::TextStore& store = StoreOf(state.range(0));
    const std::string line = EntryAt(state.range(0));
    for (auto _ : state) {
        store.Reserve(line.size());
        store.Append(line);
    }
}

void BM_TextStoreRead(benchmark::State& state)
{
    const vcl::TextStore& store = StoreOf(state.range(0));
    size_t index = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(store.Line(index));
        // A stride across blocks, so that reads do not all hit one cache line.
        index = (index + 4099) % store.Count();
    }
}

// One entry appended to the list box, as one recording tick does, without the view's paint.
void BM_ListBoxAdd(benchmark::State& state)
{
    vcl::TListBoxItems& items = ListOf(state.range(0)).list->Items();
    const std::string line = EntryAt(state.range(0));
    for (auto _ : state)
        items.Add(line);
}

// One entry appended and the events it causes handled, as between two recording ticks.
void BM_ListBoxAddAndUpdate(benchmark::State& state)
{
    vcl::TListBoxItems& items = ListOf(state.range(0)).list->Items();
    const std::string line = EntryAt(state.range(0));
    for (auto _ : state) {
        items.Add(line);
        QCoreApplication::processEvents();
    }
}

void BM_ListBoxRead(benchmark::State& state)
{
    const vcl::TListBoxItems& items = ListOf(state.range(0)).list->Items();
    int index = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(items.Strings(index));
        index = (index + 4099) % items.Count();
    }
}

// Lengths of the list: empty, a recording of almost three hours, and of more than a day. The
// appending runs are held to a fixed number of appends, so that the list keeps its length.
void Lengths(benchmark::internal::Benchmark* b)
{
    b->Arg(0)->Arg(1'000'000)->Arg(10'000'000);
}

BENCHMARK(BM_TextStoreAppend)->Apply(Lengths)->Iterations(100'000);
BENCHMARK(BM_TextStoreRead)->Arg(1'000'000)->Arg(10'000'000);
BENCHMARK(BM_ListBoxAdd)->Apply(Lengths)->Iterations(10'000);
BENCHMARK(BM_ListBoxAddAndUpdate)->Apply(Lengths)->Iterations(2'000);
BENCHMARK(BM_ListBoxRead)->Arg(1'000'000)->Arg(10'000'000);

}  // namespace
