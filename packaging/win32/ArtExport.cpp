// Writes the program's pictures for its Windows resources:  win32-art-export FOLDER
//   FOLDER/mivoro-toy.ico   the application icon at the sizes Windows asks for at 100 to 200 %:
//                           16 to 64 pixels, and 256 (as PNG) for Explorer's largest view
//   FOLDER/help-glyph.bmp   the help button's glyph and its disabled look, side by side
#include "packaging/win32/IconFiles.h"

#include <cstdio>
#include <exception>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

void Write(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!file)
        throw std::runtime_error("cannot write " + path);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    try {
        const std::string folder = argv[1];
        std::vector<vcl::TPicture> icons;
        for (const int size : {16, 20, 24, 32, 40, 48, 64, 256})
            icons.push_back(app::ApplicationIconArt(size));
        Write(folder + "/mivoro-toy.ico", packaging::IcoFile(icons));
        Write(folder + "/help-glyph.bmp", packaging::BmpFile({app::HelpGlyphArt(), app::HelpGlyphDisabledArt()}));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s: %s\n", argv[0], error.what());
        return 1;
    }
    return 0;
}
