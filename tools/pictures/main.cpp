// Draws the README's pictures from the game's own screens and writes them into a directory
// (docs/ by default): kazootron_pictures [DIRECTORY]. Run it after changing a screen; the
// unit tests fail until the pictures match the game again.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "tools/pictures/readme_pictures.h"
#include "tools/pictures/svg_picture.h"

int main(int argc, char** argv) {
    const std::filesystem::path directory = argc > 1 ? argv[1] : "docs";
    std::filesystem::create_directories(directory);
    for (const pictures::Picture& picture : pictures::readmePictures()) {
        const std::filesystem::path path = directory / picture.fileName;
        std::ofstream file(path, std::ios::binary);
        file << pictures::svgPicture(picture.screen);
        if (!file.flush()) {
            std::fprintf(stderr, "kazootron_pictures: cannot write %s\n", path.c_str());
            return 1;
        }
        std::printf("%s\n", path.c_str());
    }
    return 0;
}
