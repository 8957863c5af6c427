#pragma once

#include <filesystem>

namespace vocafen::test {

class TempDirectory;

// Certificates made fresh for one test run, written as PEM files into a temp
// directory:
// - a test CA (trust it through the HTTP client's extra CA file),
// - a server certificate for 127.0.0.1 and localhost signed by that CA,
// - a server certificate for the same names signed by a second CA that nobody
//   trusts (for "untrusted issuer" failures),
// - a server certificate signed by the test CA but naming only another host
//   (for "wrong name" failures).
// Construction throws std::runtime_error when OpenSSL cannot make them.
class TestCertificates {
public:
    explicit TestCertificates(const TempDirectory& directory);

    const std::filesystem::path& caFile() const { return caFile_; }
    const std::filesystem::path& serverCertFile() const { return serverCertFile_; }
    const std::filesystem::path& serverKeyFile() const { return serverKeyFile_; }
    const std::filesystem::path& untrustedCertFile() const { return untrustedCertFile_; }
    const std::filesystem::path& untrustedKeyFile() const { return untrustedKeyFile_; }
    const std::filesystem::path& wrongNameCertFile() const { return wrongNameCertFile_; }
    const std::filesystem::path& wrongNameKeyFile() const { return wrongNameKeyFile_; }

private:
    std::filesystem::path caFile_;
    std::filesystem::path serverCertFile_;
    std::filesystem::path serverKeyFile_;
    std::filesystem::path untrustedCertFile_;
    std::filesystem::path untrustedKeyFile_;
    std::filesystem::path wrongNameCertFile_;
    std::filesystem::path wrongNameKeyFile_;
};

} // namespace vocafen::test
