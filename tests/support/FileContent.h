#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace vocafen::test {

// Small file helpers for checking what the program left on disk.

// The file's bytes; empty when it cannot be read.
std::string readFileBytes(const std::filesystem::path& path);
void writeFileBytes(const std::filesystem::path& path, std::string_view bytes);
// Names of the entries in `directory`, sorted.
std::vector<std::string> directoryEntries(const std::filesystem::path& directory);
// Permission bits (07777) of the file.
unsigned filePermissions(const std::filesystem::path& path);

} // namespace vocafen::test
