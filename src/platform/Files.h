#pragma once

#include "platform/TextTypes.h"

#include <string_view>

namespace vocafen::platform {

// Paths are ANSI texts inside the program; they reach the system as UTF-8.

// The folder that holds the running executable, without a trailing "/";
// empty text when the system cannot tell.
AnsiText runDirectory();

// Creates one directory level; false when it could not be made (it may exist).
bool createDirectory(const AnsiText& path);
bool isDirectory(const AnsiText& path);
// True when anything (file, directory, link) bears the name.
bool pathExists(const AnsiText& path);

// Permissions of a file that does not exist yet: 0666 less the process umask,
// as for any newly created file.
inline constexpr unsigned kDefaultFilePermissions = 0666;

// Replaces the file at `path` with `bytes` as a whole: the bytes go to a
// temporary file in the same folder, are flushed to disk and then renamed onto
// the name. An existing file keeps its permissions; a new one gets
// `permissions`. A file without any write permission is refused. On failure
// the old file (if any) is untouched and no temporary file is left behind.
bool writeFileAtomically(const AnsiText& path, std::string_view bytes,
                         unsigned permissions = kDefaultFilePermissions);
bool writeFileAtomically(const AnsiText& path, const ByteBuffer& bytes,
                         unsigned permissions = kDefaultFilePermissions);

// The whole content of a regular file; false (and `bytes` empty) when it
// cannot be read.
bool readWholeFile(const AnsiText& path, ByteBuffer& bytes);
bool readWholeFile(const AnsiText& path, std::string& bytes);

} // namespace vocafen::platform
