// The program's pictures in the files a Windows resource script takes: the icon as a .ico, the
// help glyph as a .bmp. Plain bytes, so that the tool that writes them runs on the build machine,
// whatever system it is.
#pragma once

#include "app/IconArt.h"

#include <cstdint>
#include <vector>

namespace packaging {

// One icon file of the images, each square and drawn for its size. An image of at most 16 colours
// is stored so (4 bits a pixel with a palette, transparency in the mask), as the icon was drawn;
// the others in 32-bit colour with alpha; one of 256 pixels as PNG, as Windows takes its largest
// icons.
std::vector<std::uint8_t> IcoFile(const std::vector<vcl::TPicture>& images);

// The image as a PNG file: 8-bit RGBA, compressed with zlib.
std::vector<std::uint8_t> PngFile(const vcl::TPicture& image);

// A 32-bit bitmap with alpha of the images side by side, in the order given: a bitmap button's
// glyph, its normal look first, then the disabled one. All images have the same size.
std::vector<std::uint8_t> BmpFile(const std::vector<vcl::TPicture>& images);

}  // namespace packaging
