#include "support/fake_host.h"

#include <cstdlib>
#include <filesystem>

namespace orvtest {

namespace fs = std::filesystem;

DataFolderCopy::DataFolderCopy() {
    char tmpl[] = "/tmp/orvalis-test-XXXXXX";
    const char* dir = mkdtemp(tmpl);
    root_ = std::string(dir ? dir : "/tmp") + "/";
    fs::copy(fs::path(ORVALIS_BINARY_DIR) / "Data", fs::path(root_) / "Data",
             fs::copy_options::recursive);
}

DataFolderCopy::~DataFolderCopy() {
    std::error_code ec;
    fs::remove_all(root_, ec);
}

}  // namespace orvtest
