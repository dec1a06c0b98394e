// The text of one recorded entry, "x,y" or "x,y" followed by "lklik"/"rklik" for a press of the
// left or right button, and the two routines through which it is written and read.
#pragma once

#include <cstdint>
#include <string>

namespace replay {

constexpr const char* LeftClickSuffix = "lklik";
constexpr const char* RightClickSuffix = "rklik";

// The pointer's position now, as a position entry.
std::string PositionText();

// The x or y (kind 'x' or 'y') of an entry; for a click entry that of the position it was
// recorded at. Any other kind gives 0. Sends no event. Throws vcl::EConvertError when the
// coordinate text is not a 32-bit integer.
// It keeps the name of the reader it stands in for, which on a click entry pressed and released
// the entry's button itself, once for each coordinate asked, wherever the pointer was, and gave
// 0 for both. This one only reads, a click entry as a position entry, so that its caller can
// move to where the press was recorded and press once there (ClickButton).
int32_t EntryCoordinate(char kind, std::string entry);

// Which button a click entry stands for; None for a position entry.
enum class EntryButton { None, Left, Right };
EntryButton ClickButton(const std::string& entry);

// The writer and the reader of one coordinate, without the pointer.
std::string FormatCoordinate(int32_t value);
std::string FormatPosition(int32_t x, int32_t y);
int32_t ParseCoordinate(const std::string& text);

}  // namespace replay
