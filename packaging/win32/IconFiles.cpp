#include "packaging/win32/IconFiles.h"

#include <algorithm>
#include <stdexcept>

#include <zlib.h>

namespace packaging {
namespace {

class Bytes {
public:
    void U8(std::uint32_t value) { bytes_.push_back(static_cast<std::uint8_t>(value)); }
    void U16(std::uint32_t value)
    {
        U8(value & 0xFF);
        U8(value >> 8);
    }
    void U32(std::uint32_t value)
    {
        U16(value & 0xFFFF);
        U16(value >> 16);
    }
    void Append(const std::vector<std::uint8_t>& more) { bytes_.insert(bytes_.end(), more.begin(), more.end()); }
    void PatchU32(std::size_t at, std::uint32_t value)
    {
        for (int i = 0; i < 4; ++i)
            bytes_[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
    std::size_t Size() const { return bytes_.size(); }
    std::vector<std::uint8_t> Take() { return std::move(bytes_); }

private:
    std::vector<std::uint8_t> bytes_;
};

constexpr std::uint32_t InfoHeaderSize = 40;

// Rows of a bitmap are padded to whole 32-bit words.
int RowBytes(int width, int bitsPerPixel)
{
    return (width * bitsPerPixel + 31) / 32 * 4;
}

void InfoHeader(Bytes& out, int width, int height, int bitsPerPixel, std::uint32_t imageSize, std::uint32_t colours)
{
    out.U32(InfoHeaderSize);
    out.U32(static_cast<std::uint32_t>(width));
    out.U32(static_cast<std::uint32_t>(height));
    out.U16(1);
    out.U16(static_cast<std::uint32_t>(bitsPerPixel));
    out.U32(0);  // BI_RGB
    out.U32(imageSize);
    out.U32(0);
    out.U32(0);
    out.U32(colours);
    out.U32(0);
}

bool Transparent(std::uint32_t argb)
{
    return (argb >> 24) == 0;
}

// The AND mask of an icon image: 1 where the pixel is transparent, rows bottom-up.
void Mask(Bytes& out, const vcl::TPicture& image)
{
    const int rowBytes = RowBytes(image.width, 1);
    for (int y = image.height - 1; y >= 0; --y) {
        std::vector<std::uint8_t> row(static_cast<std::size_t>(rowBytes), 0);
        for (int x = 0; x < image.width; ++x) {
            if (Transparent(image.argb[static_cast<std::size_t>(y * image.width + x)]))
                row[static_cast<std::size_t>(x / 8)] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
        }
        out.Append(row);
    }
}

std::size_t ColourCount(const vcl::TPicture& image)
{
    std::vector<std::uint32_t> colours;
    for (std::uint32_t argb : image.argb) {
        const std::uint32_t rgb = Transparent(argb) ? 0 : (argb & 0xFFFFFF);
        if (std::find(colours.begin(), colours.end(), rgb) == colours.end()) {
            colours.push_back(rgb);
            if (colours.size() > 16)
                break;
        }
    }
    return colours.size();
}

std::vector<std::uint8_t> SixteenColourImage(const vcl::TPicture& image)
{
    std::vector<std::uint32_t> palette;
    for (std::uint32_t argb : image.argb) {
        const std::uint32_t rgb = Transparent(argb) ? 0 : (argb & 0xFFFFFF);
        if (std::find(palette.begin(), palette.end(), rgb) == palette.end())
            palette.push_back(rgb);
    }
    if (palette.size() > 16)
        throw std::invalid_argument("the icon has more than 16 colours");
    palette.resize(16, 0);

    const int rowBytes = RowBytes(image.width, 4);
    const int maskBytes = RowBytes(image.width, 1) * image.height;
    Bytes out;
    // An icon's header counts the colour bitmap and the mask: twice the height.
    InfoHeader(out, image.width, image.height * 2, 4, static_cast<std::uint32_t>(rowBytes * image.height + maskBytes),
               16);
    for (std::uint32_t rgb : palette) {
        out.U8(rgb & 0xFF);
        out.U8((rgb >> 8) & 0xFF);
        out.U8((rgb >> 16) & 0xFF);
        out.U8(0);
    }
    for (int y = image.height - 1; y >= 0; --y) {
        std::vector<std::uint8_t> row(static_cast<std::size_t>(rowBytes), 0);
        for (int x = 0; x < image.width; ++x) {
            const std::uint32_t argb = image.argb[static_cast<std::size_t>(y * image.width + x)];
            const std::uint32_t rgb = Transparent(argb) ? 0 : (argb & 0xFFFFFF);
            const auto index = static_cast<std::uint8_t>(std::find(palette.begin(), palette.end(), rgb) - palette.begin());
            row[static_cast<std::size_t>(x / 2)] |= static_cast<std::uint8_t>(x % 2 == 0 ? index << 4 : index);
        }
        out.Append(row);
    }
    Mask(out, image);
    return out.Take();
}

void TrueColourPixels(Bytes& out, const vcl::TPicture& image)
{
    for (int y = image.height - 1; y >= 0; --y) {
        for (int x = 0; x < image.width; ++x)
            out.U32(image.argb[static_cast<std::size_t>(y * image.width + x)]);
    }
}

std::vector<std::uint8_t> TrueColourImage(const vcl::TPicture& image)
{
    Bytes out;
    const int maskBytes = RowBytes(image.width, 1) * image.height;
    InfoHeader(out, image.width, image.height * 2, 32,
               static_cast<std::uint32_t>(image.width * image.height * 4 + maskBytes), 0);
    TrueColourPixels(out, image);
    Mask(out, image);
    return out.Take();
}

}  // namespace

std::vector<std::uint8_t> PngFile(const vcl::TPicture& image)
{
    // Each row after its filter byte, "up" (the difference from the row above), which leaves
    // runs of zeros where a picture's rows repeat.
    std::vector<std::uint8_t> rows;
    rows.reserve(static_cast<std::size_t>(image.width * 4 + 1) * image.height);
    for (int y = 0; y < image.height; ++y) {
        rows.push_back(2);
        for (int x = 0; x < image.width; ++x) {
            const std::uint32_t argb = image.argb[static_cast<std::size_t>(y * image.width + x)];
            const std::uint32_t above = y ? image.argb[static_cast<std::size_t>((y - 1) * image.width + x)] : 0;
            for (const int shift : {16, 8, 0, 24})
                rows.push_back(static_cast<std::uint8_t>((argb >> shift) - (above >> shift)));
        }
    }
    uLongf packedSize = compressBound(static_cast<uLong>(rows.size()));
    std::vector<std::uint8_t> packed(packedSize);
    if (compress2(packed.data(), &packedSize, rows.data(), static_cast<uLong>(rows.size()), Z_BEST_COMPRESSION) != Z_OK)
        throw std::runtime_error("cannot compress the PNG's pixels");
    packed.resize(packedSize);

    Bytes out;
    for (const int byte : {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A})  // \x89 "PNG" CR LF ^Z LF
        out.U8(byte);
    const auto chunk = [&out](const char* type, const std::vector<std::uint8_t>& data) {
        std::vector<std::uint8_t> typed(type, type + 4);
        typed.insert(typed.end(), data.begin(), data.end());
        // PNG's numbers are big-endian.
        const auto bigEndian = [&out](std::uint32_t value) {
            for (int shift = 24; shift >= 0; shift -= 8)
                out.U8((value >> shift) & 0xFF);
        };
        bigEndian(static_cast<std::uint32_t>(data.size()));
        out.Append(typed);
        bigEndian(static_cast<std::uint32_t>(crc32(0, typed.data(), static_cast<uInt>(typed.size()))));
    };
    std::vector<std::uint8_t> header;
    for (const std::uint32_t value : {static_cast<std::uint32_t>(image.width), static_cast<std::uint32_t>(image.height)})
        for (int shift = 24; shift >= 0; shift -= 8)
            header.push_back(static_cast<std::uint8_t>(value >> shift));
    // 8 bits a channel, RGBA, deflate, the filters of each row, not interlaced.
    header.insert(header.end(), {8, 6, 0, 0, 0});
    chunk("IHDR", header);
    chunk("IDAT", packed);
    chunk("IEND", {});
    return out.Take();
}

std::vector<std::uint8_t> IcoFile(const std::vector<vcl::TPicture>& images)
{
    std::vector<std::vector<std::uint8_t>> stored;
    std::vector<int> colourCounts;
    for (const vcl::TPicture& image : images) {
        const bool png = image.width >= 256;
        const bool sixteen = !png && ColourCount(image) <= 16;
        stored.push_back(png ? PngFile(image) : sixteen ? SixteenColourImage(image) : TrueColourImage(image));
        colourCounts.push_back(sixteen ? 16 : 0);
    }
    Bytes out;
    out.U16(0);
    out.U16(1);  // an icon, not a cursor
    out.U16(static_cast<std::uint32_t>(images.size()));
    std::uint32_t offset = 6 + 16 * static_cast<std::uint32_t>(images.size());
    for (std::size_t i = 0; i < images.size(); ++i) {
        // 256 is written as 0.
        out.U8(static_cast<std::uint32_t>(images[i].width & 0xFF));
        out.U8(static_cast<std::uint32_t>(images[i].height & 0xFF));
        out.U8(static_cast<std::uint32_t>(colourCounts[i]));
        out.U8(0);
        out.U16(1);
        out.U16(colourCounts[i] ? 4 : 32);
        out.U32(static_cast<std::uint32_t>(stored[i].size()));
        out.U32(offset);
        offset += static_cast<std::uint32_t>(stored[i].size());
    }
    for (const auto& bytes : stored)
        out.Append(bytes);
    return out.Take();
}

std::vector<std::uint8_t> BmpFile(const std::vector<vcl::TPicture>& images)
{
    const int width = images.front().width;
    const int height = images.front().height;
    for (const auto& image : images) {
        if (image.width != width || image.height != height)
            throw std::invalid_argument("the glyph's images differ in size");
    }
    vcl::TPicture strip{width * static_cast<int>(images.size()), height, {}};
    strip.argb.resize(static_cast<std::size_t>(strip.width * height));
    for (std::size_t i = 0; i < images.size(); ++i) {
        for (int y = 0; y < height; ++y) {
            std::copy_n(images[i].argb.begin() + y * width, width,
                        strip.argb.begin() + y * strip.width + static_cast<int>(i) * width);
        }
    }
    const std::uint32_t pixelBytes = static_cast<std::uint32_t>(strip.width * height * 4);
    Bytes out;
    out.U16('B' | ('M' << 8));
    out.U32(14 + InfoHeaderSize + pixelBytes);
    out.U32(0);
    out.U32(14 + InfoHeaderSize);
    InfoHeader(out, strip.width, height, 32, pixelBytes, 0);
    TrueColourPixels(out, strip);
    return out.Take();
}

}  // namespace packaging
