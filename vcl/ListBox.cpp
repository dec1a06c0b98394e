#include "vcl/ListBox.h"

#include "vcl/Exceptions.h"

#include <new>

namespace vcl {

void TListBoxItems::Add(const std::string& line)
{
    if (Count() >= capacity_)
        throw EOutOfResources::CannotInsertLine();
    try {
        list_.AppendShown(store_, line);
    } catch (const std::bad_alloc&) {
        throw EOutOfResources::CannotInsertLine();
    }
}

std::string TListBoxItems::Strings(int index) const
{
    if (index < 0 || index >= Count())
        throw EListError::IndexOutOfBounds(index);
    return std::string(store_.Line(static_cast<size_t>(index)));
}

void TListBoxItems::Clear()
{
    list_.ClearShown(store_);
}

}  // namespace vcl
