#pragma once
// The generator of the Data folder: every sprite, sound and story picture the game reads is drawn
// or synthesised here at build time. Output must be byte-identical on every run.

#include <QImage>
#include <string>

namespace datagen {

// Each writer creates its files in dir (which exists) and returns false after printing a
// one-line reason on stderr.
bool WriteSprites(const std::string& dir);       // all 16 x 16 sprites and the BigShip
bool WriteTitlePicture(const std::string& dir);  // kotomiOP.bmp
bool WriteSounds(const std::string& dir);        // snd7.wav .. snd11.wav
bool WriteScenes(const std::string& dir);        // VC1.kbe .. VC6.kbe (disguised bitmaps)

inline bool WriteAll(const std::string& dir) {
    return WriteSprites(dir) && WriteTitlePicture(dir) && WriteSounds(dir) && WriteScenes(dir);
}

// The program icon in the sizes of the hicolor icon theme, written as
// DIR/NxN/apps/<kIconName>.png (the layout of share/icons/hicolor).
inline constexpr int kIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};
inline constexpr const char* kIconName = "org.orvalis.orvalis";
QImage DrawIcon(int size);
bool WriteIcons(const std::string& dir);

// A PNG showing every sprite enlarged 4x on black and on a star field, with file names.
bool WriteContactSheet(const std::string& spriteDir, const std::string& pngPath);

// The game's screenshot enlarged by a whole factor with sharp pixels, as a PNG (the pictures
// for software centres and the README).
bool EnlargePicture(const std::string& inPath, const std::string& outPath, int factor);

}  // namespace datagen
