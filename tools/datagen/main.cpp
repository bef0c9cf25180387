// orvalis_datagen DIR [--contact-sheet PNG]: writes the game's Data folder into DIR.
// orvalis_datagen --icons DIR: writes the program icon in every hicolor size under DIR.
// orvalis_datagen --enlarge IN OUT: writes the PNG picture IN enlarged 2x to OUT.
#include <QGuiApplication>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "datagen/datagen.h"

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);  // fonts for the drawn texts
    if (argc < 2) {
        std::fprintf(stderr,
                     "usage: orvalis_datagen DIR [--contact-sheet PNG]\n"
                     "       orvalis_datagen --icons DIR\n"
                     "       orvalis_datagen --enlarge IN OUT\n");
        return 2;
    }
    if (std::strcmp(argv[1], "--enlarge") == 0) {
        if (argc != 4) {
            std::fprintf(stderr, "usage: orvalis_datagen --enlarge IN OUT\n");
            return 2;
        }
        return datagen::EnlargePicture(argv[2], argv[3], 2) ? 0 : 1;
    }
    if (std::strcmp(argv[1], "--icons") == 0) {
        if (argc != 3) {
            std::fprintf(stderr, "usage: orvalis_datagen --icons DIR\n");
            return 2;
        }
        return datagen::WriteIcons(argv[2]) ? 0 : 1;
    }
    const std::string dir = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        std::fprintf(stderr, "orvalis_datagen: cannot create %s: %s\n", dir.c_str(),
                     ec.message().c_str());
        return 1;
    }
    if (!datagen::WriteAll(dir)) {
        return 1;
    }
    for (int i = 2; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--contact-sheet") == 0) {
            if (!datagen::WriteContactSheet(dir, argv[i + 1])) {
                return 1;
            }
        }
    }
    return 0;
}
