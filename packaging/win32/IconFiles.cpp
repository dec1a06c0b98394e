#include "packaging/win32/IconFiles.h"

#include <algorithm>
#include <stdexcept>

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

vcl::TPicture Scaled(const vcl::TPicture& image, int size)
{
    vcl::TPicture scaled{size, size, std::vector<std::uint32_t>(static_cast<std::size_t>(size * size))};
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const int fromX = x * image.width / size;
            const int fromY = y * image.height / size;
            scaled.argb[static_cast<std::size_t>(y * size + x)] =
                image.argb[static_cast<std::size_t>(fromY * image.width + fromX)];
        }
    }
    return scaled;
}

std::vector<std::uint8_t> IcoFile(const vcl::TPicture& image, const std::vector<int>& sizes)
{
    std::vector<std::vector<std::uint8_t>> images;
    std::vector<int> colourCounts;
    for (int size : sizes) {
        const bool drawn = size == image.width && size == image.height;
        images.push_back(drawn ? SixteenColourImage(image) : TrueColourImage(Scaled(image, size)));
        colourCounts.push_back(drawn ? 16 : 0);
    }
    Bytes out;
    out.U16(0);
    out.U16(1);  // an icon, not a cursor
    out.U16(static_cast<std::uint32_t>(sizes.size()));
    std::uint32_t offset = 6 + 16 * static_cast<std::uint32_t>(sizes.size());
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        // 256 is written as 0.
        out.U8(static_cast<std::uint32_t>(sizes[i] & 0xFF));
        out.U8(static_cast<std::uint32_t>(sizes[i] & 0xFF));
        out.U8(static_cast<std::uint32_t>(colourCounts[i]));
        out.U8(0);
        out.U16(1);
        out.U16(colourCounts[i] ? 4 : 32);
        out.U32(static_cast<std::uint32_t>(images[i].size()));
        out.U32(offset);
        offset += static_cast<std::uint32_t>(images[i].size());
    }
    for (const auto& bytes : images)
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
