/*
 * Makes a uniquely named directory under the system temp folder on construction and deletes it,
 * with everything inside, on destruction.
 */
#include "support/TempDirectory.h"

#include <cstdlib>
#include <stdexcept>
#include <system_error>

namespace vocafen::test {

TempDirectory::TempDirectory() {
    // mkdtemp replaces the six X's in this writable buffer with a unique suffix and creates the
    // directory, so afterwards the buffer holds the real path.
    std::string pattern = (std::filesystem::temp_directory_path() / "vocafen-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot create a temporary directory");
    path_ = pattern;
}

TempDirectory::~TempDirectory() {
    // Errors land here instead of throwing, because a destructor must not throw; a failed removal
    // simply leaves the folder behind.
    std::error_code ignored;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path_, ignored);
}

} // namespace vocafen::test
