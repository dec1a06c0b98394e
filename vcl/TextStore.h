// The lines of a list, packed: the characters of many lines share one buffer and each line costs
// its characters plus a 4-byte end offset. Appending is constant time (no buffer ever moves more
// than one block) and reading a line is constant time, at any length of the list.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vcl {

class TextStore {
public:
    static constexpr size_t LinesPerBlock = 4096;

    size_t Count() const { return count_; }
    // index < Count(); checked in debug builds only, as the list reads a line at every paint.
    std::string_view Line(size_t index) const;
    // Makes room for one more line; the one place where appending can fail (std::bad_alloc).
    void Reserve(size_t length);
    // Appends after Reserve(line.size()) without failing.
    void Append(std::string_view line);
    void Clear();
    // Bytes held, for the measurements in bench/.
    size_t BytesUsed() const;

private:
    struct Block {
        std::vector<char> chars;
        std::vector<uint32_t> ends;
    };
    std::vector<std::unique_ptr<Block>> blocks_;
    size_t count_ = 0;
};

}  // namespace vcl
