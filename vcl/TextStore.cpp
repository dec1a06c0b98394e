#include "vcl/TextStore.h"

#include <algorithm>
#include <cassert>

namespace vcl {

std::string_view TextStore::Line(size_t index) const
{
    // Read past the end, a line would be another line's characters or memory the store does not
    // hold: debug builds stop at the caller's mistake instead.
    assert(index < count_ && "a line the store holds");
    const Block& block = *blocks_[index / LinesPerBlock];
    size_t slot = index % LinesPerBlock;
    uint32_t begin = slot == 0 ? 0 : block.ends[slot - 1];
    return std::string_view(block.chars.data() + begin, block.ends[slot] - begin);
}

void TextStore::Reserve(size_t length)
{
    if (count_ % LinesPerBlock == 0 && count_ / LinesPerBlock == blocks_.size()) {
        if (blocks_.size() == blocks_.capacity())
            blocks_.reserve(blocks_.size() * 2 + 16);
        auto block = std::make_unique<Block>();
        block->ends.reserve(LinesPerBlock);
        // Room for typical lines; a block grows past it only for unusually long ones.
        block->chars.reserve(LinesPerBlock * 16);
        blocks_.push_back(std::move(block));
    }
    Block& block = *blocks_.back();
    if (block.chars.size() + length > block.chars.capacity())
        block.chars.reserve(std::max(block.chars.capacity() * 2, block.chars.size() + length));
}

void TextStore::Append(std::string_view line)
{
    Block& block = *blocks_[count_ / LinesPerBlock];
    block.chars.insert(block.chars.end(), line.begin(), line.end());
    block.ends.push_back(static_cast<uint32_t>(block.chars.size()));
    ++count_;
}

void TextStore::Clear()
{
    blocks_.clear();
    blocks_.shrink_to_fit();
    count_ = 0;
}

size_t TextStore::BytesUsed() const
{
    size_t bytes = blocks_.capacity() * sizeof(blocks_[0]);
    for (const auto& block : blocks_)
        bytes += sizeof(Block) + block->chars.capacity() + block->ends.capacity() * sizeof(uint32_t);
    return bytes;
}

}  // namespace vcl
