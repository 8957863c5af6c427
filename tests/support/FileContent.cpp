/*
 * Reads, writes and inspects files for tests using only the standard library and stat; the reading
 * helpers report failure as an empty or zero result instead of an error.
 */
#include "support/FileContent.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sys/stat.h>

namespace vocafen::test {

std::string readFileBytes(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

void writeFileBytes(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::string> directoryEntries(const std::filesystem::path& directory) {
    std::vector<std::string> names;
    std::error_code error;
    // The error_code overload makes a missing or unreadable directory give an empty list instead
    // of throwing.
    for (const auto& entry : std::filesystem::directory_iterator(directory, error))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

unsigned filePermissions(const std::filesystem::path& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0)
        return 0;
    // Keeps the setuid, setgid and sticky bits as well: a regular file whose st_mode is 0100644
    // gives 0644.
    return status.st_mode & 07777;
}

} // namespace vocafen::test
