#pragma once

#include "platform/TextTypes.h"

#include <optional>
#include <string>
#include <string_view>

namespace vocafen::platform {

// Windows private-profile (INI) files, byte for byte as Windows reads and
// writes them: ANSI (GB18030) content, "[section]" lines, "key=value" lines,
// CR LF line ends.
//
// Reading: section and key names match ignoring the case of ASCII letters;
// blanks around names and values are dropped; the first of two equal keys
// wins; LF line ends and a missing last line end read the same; lines
// starting with ";" are comments.
//
// Writing: a value is replaced in place, a new key goes after the last key of
// its section, a new section goes at the end of the file; every other line
// keeps its bytes. A value is stored up to its first line break, which is all
// that reading it back would give.

// The value of `key` in `section` of the profile text; empty when missing.
AnsiText profileValue(std::string_view content, std::string_view section, std::string_view key);

// The profile text with `key` in `section` set to `value`; nothing when the
// names cannot be stored (an empty key, a line break, "=" in a key, "]" in a
// section, a key that would read as a section or a comment).
std::optional<std::string> withProfileValue(std::string_view content, std::string_view section,
                                            std::string_view key, std::string_view value);

// Permissions of a profile file created new: the owner's alone, as it may
// hold secrets.
inline constexpr unsigned kProfileFilePermissions = 0600;

// The value from the file at `path`; empty text when the file cannot be read.
AnsiText readProfileString(const AnsiText& path, const AnsiText& section, const AnsiText& key);

// Stores the value in the file at `path`, creating the file and the section
// as needed. The file is replaced whole; false when it could not be written,
// in which case nothing on disk has changed.
bool writeProfileString(const AnsiText& path, const AnsiText& section, const AnsiText& key,
                        const AnsiText& value);

} // namespace vocafen::platform
