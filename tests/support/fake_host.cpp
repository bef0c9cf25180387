#include "support/fake_host.h"

#include <filesystem>

namespace orvtest {

namespace fs = std::filesystem;

DataFolderCopy::DataFolderCopy() {
    fs::copy(fs::path(ORVALIS_BINARY_DIR) / "Data", fs::path(root_.Path()) / "Data",
             fs::copy_options::recursive);
}

}  // namespace orvtest
