// The game code reaches Qt and SDL only through the platform layer.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>

namespace {

TEST(Layering, GameCodeIncludesNoQtOrSdlHeader) {
    namespace fs = std::filesystem;
    const std::regex forbidden(R"(^\s*#\s*include\s*[<"](Q[A-Za-z]|Qt|SDL))");
    int files = 0;
    for (const auto& dir : {"src/game", "src/platform"}) {
        for (const auto& entry : fs::directory_iterator(fs::path(ORVALIS_SOURCE_DIR) / dir)) {
            const std::string ext = entry.path().extension().string();
            const bool header = ext == ".h";
            // Platform implementation files may use Qt and SDL; its headers may not.
            if (std::string(dir) == "src/platform" && !header) {
                continue;
            }
            if (!header && ext != ".cpp") {
                continue;
            }
            ++files;
            std::ifstream in(entry.path());
            std::string line;
            int lineNo = 0;
            while (std::getline(in, line)) {
                ++lineNo;
                EXPECT_FALSE(std::regex_search(line, forbidden))
                    << entry.path() << ":" << lineNo << ": " << line;
            }
        }
    }
    EXPECT_GT(files, 10);
}

}  // namespace
