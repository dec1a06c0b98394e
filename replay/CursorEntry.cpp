#include "replay/CursorEntry.h"

#include "input/Input.h"
#include "vcl/Exceptions.h"

#include <charconv>

namespace replay {
namespace {

constexpr const char* ClickMark = "klik";

}  // namespace

std::string FormatCoordinate(int32_t value)
{
    char digits[12];
    auto result = std::to_chars(digits, digits + sizeof digits, value);
    return std::string(digits, result.ptr);
}

std::string FormatPosition(int32_t x, int32_t y)
{
    return FormatCoordinate(x) + "," + FormatCoordinate(y);
}

int32_t ParseCoordinate(const std::string& text)
{
    // Exactly what the writer produces: an optional "-", then digits, nothing else.
    int32_t value = 0;
    const char* end = text.data() + text.size();
    auto result = std::from_chars(text.data(), end, value);
    if (text.empty() || result.ec != std::errc() || result.ptr != end)
        throw vcl::EConvertError::NotAnInteger(text);
    return value;
}

std::string PositionText()
{
    input::POINT point;
    input::GetCursorPos(&point);
    return FormatPosition(point.x, point.y);
}

int32_t EntryCoordinate(char kind, std::string entry)
{
    auto mark = entry.find(ClickMark);
    if (mark != std::string::npos) {
        // The position part ends before the suffix letter that precedes "klik".
        entry.resize(mark == 0 ? 0 : mark - 1);
    }
    if (kind != 'x' && kind != 'y')
        return 0;
    auto comma = entry.find(',');
    if (kind == 'x')
        return ParseCoordinate(entry.substr(0, comma == std::string::npos ? 0 : comma));
    return ParseCoordinate(comma == std::string::npos ? entry : entry.substr(comma + 1));
}

EntryButton ClickButton(const std::string& entry)
{
    if (entry.find(ClickMark) == std::string::npos)
        return EntryButton::None;
    return entry.find('r') != std::string::npos ? EntryButton::Right : EntryButton::Left;
}

}  // namespace replay
