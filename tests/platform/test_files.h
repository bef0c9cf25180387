/*
 * Gives tests a folder to work in, plus helpers that write and read back files byte for byte.
 */
#pragma once
// A scratch folder per test, removed afterwards.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "support/temp_folder.h"

namespace plat::testing {

class ScratchDir {
  public:
    // parent_path() strips a trailing slash: "/tmp/x/" becomes "/tmp/x".
    ScratchDir() : path_(std::filesystem::path(folder_.Path()).parent_path()) {
        if (folder_.Path().empty()) {
            ADD_FAILURE() << "no folder under $TMPDIR";
        }
    }

    std::string File(const std::string& name) const { return (path_ / name).string(); }
    const std::filesystem::path& Path() const { return path_; }

  private:
    // Must stay declared before path_, whose initializer reads it.
    orvtest::TempFolder folder_{"plat"};
    std::filesystem::path path_;
};

inline void WriteBytes(const std::string& path, const std::string& bytes) {
    // Opening truncates, so a second write replaces the old contents.
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

inline std::string ReadBytes(const std::string& path) {
    // A file that cannot be opened reads as an empty string.
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace plat::testing
