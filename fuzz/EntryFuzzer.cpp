// Feeds any bytes to the entry reader: the first byte is the kind ('x', 'y' or anything else),
// the rest the entry text. The reader must never crash nor read outside the text, and its answer
// is compared with one worked out here by other means: which part of the entry is the coordinate,
// whether that part is a 32-bit integer, its value, and the exact message of the failure.
#include "replay/CursorEntry.h"
#include "vcl/Exceptions.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

namespace {

// Bytes outside printable ASCII as \xHH, so that the report shows the entry as it was.
std::string Visible(const std::string& text)
{
    std::string shown;
    for (unsigned char c : text) {
        char hex[5];
        std::snprintf(hex, sizeof hex, "\\x%02x", c);
        shown += c >= 0x20 && c < 0x7f && c != '\\' ? std::string(1, static_cast<char>(c)) : std::string(hex);
    }
    return shown;
}

[[noreturn]] void Mismatch(const char* what, const std::string& entry, const std::string& detail)
{
    std::fprintf(stderr, "entry reader: %s\n  entry: \"%s\"\n  %s\n", what, Visible(entry).c_str(),
                 Visible(detail).c_str());
    std::abort();
}

// The index of the first "klik", found byte by byte, or -1.
long FirstClickMark(const std::string& entry)
{
    static const char mark[] = "klik";
    for (size_t at = 0; at + 4 <= entry.size(); ++at) {
        size_t same = 0;
        while (same < 4 && entry[at + same] == mark[same])
            ++same;
        if (same == 4)
            return static_cast<long>(at);
    }
    return -1;
}

// The text the reader must convert for kind 'x' or 'y'.
std::string CoordinateText(char kind, const std::string& entry)
{
    // The position ends before the suffix letter that comes before "klik".
    long mark = FirstClickMark(entry);
    std::string position = mark < 0 ? entry : entry.substr(0, mark == 0 ? 0 : static_cast<size_t>(mark - 1));
    std::string before;
    std::string after;
    bool comma = false;
    for (char c : position) {
        if (!comma && c == ',')
            comma = true;
        else
            (comma ? after : before) += c;
    }
    if (kind == 'x')
        return comma ? before : std::string();
    return comma ? after : position;
}

// The value of an optional "-" followed by one or more decimal digits, if it fits 32 bits.
std::optional<int32_t> IntegerValue(const std::string& text)
{
    size_t at = text.size() > 0 && text[0] == '-' ? 1 : 0;
    if (at == text.size())
        return std::nullopt;
    long long magnitude = 0;
    for (; at < text.size(); ++at) {
        if (text[at] < '0' || text[at] > '9')
            return std::nullopt;
        magnitude = magnitude * 10 + (text[at] - '0');
        if (magnitude > 2147483648LL)
            return std::nullopt;
    }
    long long value = text[0] == '-' ? -magnitude : magnitude;
    if (value > 2147483647LL)
        return std::nullopt;
    return static_cast<int32_t>(value);
}

// What the writer produces: "0", or an optional "-" and digits without a leading zero.
bool IsCanonical(const std::string& text)
{
    size_t first = text.size() > 0 && text[0] == '-' ? 1 : 0;
    if (text == "0")
        return true;
    return first < text.size() && text[first] != '0' && IntegerValue(text).has_value();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const char kind = static_cast<char>(data[0]);
    const std::string entry(reinterpret_cast<const char*>(data) + 1, size - 1);

    const bool isClick = FirstClickMark(entry) >= 0;
    const replay::EntryButton button = replay::ClickButton(entry);
    if ((button != replay::EntryButton::None) != isClick)
        Mismatch("a click entry is one with \"klik\"", entry, "");

    const bool coordinate = kind == 'x' || kind == 'y';
    const std::string text = coordinate ? CoordinateText(kind, entry) : std::string();
    const std::optional<int32_t> expected = coordinate ? IntegerValue(text) : std::optional<int32_t>(0);

    int32_t value = 0;
    try {
        value = replay::EntryCoordinate(kind, entry);
    } catch (const vcl::EConvertError& error) {
        if (expected)
            Mismatch("refused a valid coordinate", entry, "coordinate text: \"" + text + "\"");
        const std::string message = "'" + text + "' is not a valid integer value";
        // what() is a C string: a NUL byte in the entry ends the message there, whoever reads it.
        if (std::strcmp(error.what(), message.c_str()) != 0)
            Mismatch("wrong failure message", entry, std::string("got: ") + error.what() + "  want: " + message);
        return 0;
    } catch (const std::exception& error) {
        Mismatch("threw something other than EConvertError", entry, error.what());
    }
    if (!expected)
        Mismatch("accepted an invalid coordinate", entry, "coordinate text: \"" + text + "\"");
    if (value != *expected)
        Mismatch("wrong value", entry, "got " + std::to_string(value) + ", want " + std::to_string(*expected));
    if (coordinate && IsCanonical(text) && replay::FormatCoordinate(value) != text)
        Mismatch("does not write back what it read", entry, "wrote \"" + replay::FormatCoordinate(value) + "\"");
    return 0;
}
