#pragma once

#include <filesystem>
#include <string>

namespace vocafen::test {

// A fresh directory under the system's temp folder, removed with everything in
// it when the object goes out of scope. Serves as a run directory in tests.
class TempDirectory {
public:
    TempDirectory();
    ~TempDirectory();
    TempDirectory(const TempDirectory&) = delete;
    TempDirectory& operator=(const TempDirectory&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // The path as UTF-8 bytes, the way the program's texts name it on Linux.
    std::string pathText() const { return path_.string(); }

private:
    std::filesystem::path path_;
};

} // namespace vocafen::test
