/*
 * POSIX file helpers for ANSI-encoded paths, which are converted to UTF-8 before each system call.
 * writeFileAtomically writes into a hidden temporary file beside the target, keeps an existing
 * file's mode, and syncs and closes the file. It then renames it over the target and syncs the
 * folder, so readers see either the old content or the complete new content. FileDescriptor closes
 * descriptors on every return path.
 */
#include "platform/Files.h"

#include "platform/CodePage.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace vocafen::platform {
namespace {

std::string systemPath(const AnsiText& path) {
    return ansiToUtf8(path);
}

// A file descriptor closed when it goes out of scope.
class FileDescriptor {
public:
    explicit FileDescriptor(int descriptor) : descriptor_(descriptor) {}
    ~FileDescriptor() { close(); }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    bool valid() const { return descriptor_ >= 0; }
    int get() const { return descriptor_; }
    // Closes now; false when the close reported an error (a lost write).
    bool close() {
        if (descriptor_ < 0)
            return true;
        const int result = ::close(descriptor_);
        // Resetting to -1 before returning makes the destructor's later close a no-op.
        descriptor_ = -1;
        return result == 0;
    }

private:
    int descriptor_;
};

bool writeAll(int descriptor, const char* data, std::size_t size) {
    // write may store fewer bytes than asked, so the loop advances by what it took and retries
    // after a signal interruption.
    while (size > 0) {
        const ssize_t written = ::write(descriptor, data, size);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

// Splits "/dir/name" into "/dir" and "name"; a bare name lies in ".".
void splitPath(const std::string& path, std::string& directory, std::string& name) {
    // "/a/b" gives "/a" and "b", "/x" gives "/" and "x", and "dir/" gives an empty name.
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        directory = ".";
        name = path;
    } else {
        directory = slash == 0 ? "/" : path.substr(0, slash);
        name = path.substr(slash + 1);
    }
}

// Creates a new, hidden temporary file next to the target; -1 on failure.
int createTemporaryFile(const std::string& directory, const std::string& name, unsigned mode,
                        std::string& temporaryPath) {
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device seed;
    std::minstd_rand random(seed());
    // The range ends at sizeof - 2, so the terminating NUL is never picked.
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kLetters - 2);
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string suffix(8, 'x');
        for (char& letter : suffix)
            letter = kLetters[pick(random)];
        temporaryPath = directory + "/." + name + "." + suffix + ".tmp";
        const int descriptor =
            ::open(temporaryPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                   static_cast<mode_t>(mode));
        // O_EXCL makes creation fail on a name clash. Only that case retries, up to 100 names; any
        // other error returns -1 at once.
        if (descriptor >= 0 || errno != EEXIST)
            return descriptor;
    }
    return -1;
}

void syncDirectory(const std::string& directory) {
    // Syncing the folder makes the rename itself durable.
    FileDescriptor folder(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.valid())
        ::fsync(folder.get());
}

} // namespace

AnsiText runDirectory() {
    std::string executable(PATH_MAX, '\0');
    const ssize_t length = ::readlink("/proc/self/exe", executable.data(), executable.size());
    // readlink does not terminate the text, and a result that fills the whole buffer may be cut
    // short, so both are refused.
    if (length <= 0 || static_cast<std::size_t>(length) >= executable.size())
        return {};
    executable.resize(static_cast<std::size_t>(length));
    // For "/opt/app/prog" the result is "/opt/app".
    const std::size_t slash = executable.rfind('/');
    if (slash == std::string::npos)
        return {};
    // The root folder gives empty text, so that joined paths start with "/".
    return utf8ToAnsi(std::string_view(executable).substr(0, slash));
}

bool createDirectory(const AnsiText& path) {
    // The mode is reduced by the process umask.
    return ::mkdir(systemPath(path).c_str(), 0777) == 0;
}

bool isDirectory(const AnsiText& path) {
    struct stat status {};
    return ::stat(systemPath(path).c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

bool pathExists(const AnsiText& path) {
    struct stat status {};
    // lstat does not follow a final symlink, so a dangling link still counts as present.
    return ::lstat(systemPath(path).c_str(), &status) == 0;
}

bool writeFileAtomically(const AnsiText& path, std::string_view bytes, unsigned permissions) {
    const std::string target = systemPath(path);
    std::string directory;
    std::string name;
    splitPath(target, directory, name);
    if (name.empty())
        return false;

    struct stat existing {};
    const bool targetExists = ::stat(target.c_str(), &existing) == 0;
    // An existing directory, device or other non-regular file is never replaced.
    if (targetExists && !S_ISREG(existing.st_mode))
        return false;
    // A read-only file stays as it is, even though its folder would let us
    // rename another file over it.
    if (targetExists && ((existing.st_mode & 0222) == 0 || ::access(target.c_str(), W_OK) != 0))
        return false;

    std::string temporaryPath;
    // The temporary file is created with permissions less the umask; for an existing target, its
    // mode is copied afterwards.
    FileDescriptor file(createTemporaryFile(directory, name, permissions, temporaryPath));
    if (!file.valid())
        return false;

    bool written = writeAll(file.get(), bytes.data(), bytes.size());
    if (written && targetExists)
        written = ::fchmod(file.get(), existing.st_mode & 07777) == 0;
    if (written)
        written = ::fsync(file.get()) == 0;
    // close runs first, so the file is closed even after a failed write, and a close error still
    // fails the whole write.
    written = file.close() && written;
    if (written)
        written = ::rename(temporaryPath.c_str(), target.c_str()) == 0;
    // On any failure the temporary file is removed and the target keeps its old content.
    if (!written) {
        ::unlink(temporaryPath.c_str());
        return false;
    }
    syncDirectory(directory);
    return true;
}

bool writeFileAtomically(const AnsiText& path, const ByteBuffer& bytes, unsigned permissions) {
    return writeFileAtomically(
        path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
        permissions);
}

bool readWholeFile(const AnsiText& path, std::string& bytes) {
    bytes.clear();
    FileDescriptor file(::open(systemPath(path).c_str(), O_RDONLY | O_CLOEXEC));
    if (!file.valid())
        return false;
    struct stat status {};
    // Directories and other non-regular files are rejected.
    if (::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode))
        return false;
    char buffer[16384];
    for (;;) {
        const ssize_t got = ::read(file.get(), buffer, sizeof buffer);
        if (got == 0)
            return true;
        if (got < 0) {
            if (errno == EINTR)
                continue;
            // A read error leaves bytes empty rather than partly filled.
            bytes.clear();
            return false;
        }
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
}

bool readWholeFile(const AnsiText& path, ByteBuffer& bytes) {
    std::string content;
    const bool read = readWholeFile(path, content);
    // bytes is assigned in every case, so a failed read leaves it empty.
    bytes.assign(content.begin(), content.end());
    return read;
}

} // namespace vocafen::platform
