// The program's pictures in the files a Windows resource script takes: the icon as a .ico, the
// help glyph as a .bmp. Plain bytes, so that the tool that writes them runs on the build machine,
// whatever system it is.
#pragma once

#include "app/IconArt.h"

#include <cstdint>
#include <vector>

namespace packaging {

// One icon file of several sizes, each scaled from image by nearest neighbour. The size of the
// image itself is stored in 16 colours (4 bits a pixel with a palette, transparency in the mask),
// as the icon was drawn; the others in 32-bit colour with alpha. Throws std::invalid_argument
// when the image has more than 16 colours.
std::vector<std::uint8_t> IcoFile(const vcl::TPicture& image, const std::vector<int>& sizes);

// A 32-bit bitmap with alpha of the images side by side, in the order given: a bitmap button's
// glyph, its normal look first, then the disabled one. All images have the same size.
std::vector<std::uint8_t> BmpFile(const std::vector<vcl::TPicture>& images);

// The image scaled to size × size by nearest neighbour.
vcl::TPicture Scaled(const vcl::TPicture& image, int size);

}  // namespace packaging
