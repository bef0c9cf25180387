#pragma once
// Scratch folders for tests: made under $TMPDIR (/tmp when unset), and removed with everything in
// them when their owner goes, whether the test passed or failed. A package build runs the suite
// many times on one builder, so nothing may pile up there.

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

namespace orvtest {

// Removes a tree the test may have made read-only on purpose: each folder is opened up before
// its entries go.
inline void RemoveTree(const std::filesystem::path& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (fs::is_directory(fs::symlink_status(path, ec))) {
        ::chmod(path.c_str(), 0700);
        for (const fs::directory_entry& entry : fs::directory_iterator(path, ec)) {
            RemoveTree(entry.path());
        }
    }
    fs::remove(path, ec);
}

class TempFolder {
  public:
    // $TMPDIR/orvalis-NAME-XXXXXX, private to the user; Path() is empty when it cannot be made.
    explicit TempFolder(const std::string& name = "test") {
        std::error_code ec;
        std::filesystem::path root = std::filesystem::temp_directory_path(ec);
        if (ec) {
            root = "/tmp";
        }
        std::string pattern = (root / ("orvalis-" + name + "-XXXXXX")).string();
        if (::mkdtemp(pattern.data()) != nullptr) {
            path_ = pattern + "/";
        }
    }
    ~TempFolder() {
        // A child forked from the test (and exiting through its destructors) must not take the
        // parent's folder away.
        if (!path_.empty() && !keep_ && ::getpid() == owner_) {
            RemoveTree(path_);
        }
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& Path() const { return path_; }  // with a trailing slash
    std::string File(const std::string& name) const { return path_ + name; }
    // Leaves the folder in place as the evidence of a failure (the test says where).
    void Keep() { keep_ = true; }

  private:
    std::string path_;
    pid_t owner_ = ::getpid();
    bool keep_ = false;
};

// A fresh folder that stays until the test program exits, for helpers that hand out paths.
inline std::string ProcessTempFolder(const std::string& name = "test") {
    static std::vector<std::unique_ptr<TempFolder>> folders;
    folders.push_back(std::make_unique<TempFolder>(name));
    return folders.back()->Path();
}

// Without XDG_RUNTIME_DIR, Qt makes $TMPDIR/runtime-$USER and leaves it there: a test program
// (and the programs it starts) gets a private one instead, removed when it exits.
inline void UsePrivateRuntimeDir() {
    if (std::getenv("XDG_RUNTIME_DIR") == nullptr) {
        static const std::string dir = ProcessTempFolder("runtime");
        ::setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
    }
}

}  // namespace orvtest
