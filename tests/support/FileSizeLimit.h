#pragma once

#include <csignal>
#include <cstddef>
#include <sys/resource.h>

namespace vocafen::test {

// Makes every write past `bytes` in any file fail (EFBIG) while it exists: a
// full disk that also stops the superuser, whom file permissions do not stop.
class FileSizeLimit {
public:
    explicit FileSizeLimit(std::size_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit previousLimit_{};
    void (*previousHandler_)(int) = SIG_DFL;
};

} // namespace vocafen::test
