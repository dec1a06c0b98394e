// An unsorted list box whose lines the user can select but not edit. The lines live in a packed
// store that the platform's list shows without copying, so the list stays fast and accessible
// at millions of lines.
#pragma once

#include "vcl/Control.h"
#include "vcl/TextStore.h"

#include <climits>
#include <string>
#include <string_view>

namespace vcl {

class TListBox;

// The lines of a list box, as the program reads and writes them.
class TListBoxItems {
public:
    // Fails with "Unable to insert a line" when the list cannot take another line.
    void Add(const std::string& line);
    // Fails with "List index out of bounds (index)" outside the list.
    std::string Strings(int index) const;
    int Count() const { return static_cast<int>(store_.Count()); }
    void Clear();

    // The most lines the list takes: the platforms' lists count their rows in an int.
    int Capacity() const { return capacity_; }
    void SetCapacity(int capacity) { capacity_ = capacity; }

    const TextStore& Store() const { return store_; }

private:
    friend class TListBox;
    explicit TListBoxItems(TListBox& list) : list_(list) {}

    TListBox& list_;
    TextStore store_;
    int capacity_ = INT_MAX;
};

class TListBox final : public TControl {
public:
    explicit TListBox(TForm& owner);
    ~TListBox() override;

    TListBoxItems& Items() { return items_; }
    const TListBoxItems& Items() const { return items_; }

private:
    friend class TListBoxItems;
    // The platform's list learns of each change as it happens: it appends the line to the store
    // itself, between telling its view what is coming and that it came.
    void AppendShown(TextStore& store, std::string_view line);
    void ClearShown(TextStore& store);

    TListBoxItems items_;
};

}  // namespace vcl
