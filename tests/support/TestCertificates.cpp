/*
 * Builds a small certificate set with OpenSSL for TLS tests and writes it as PEM files: a
 * self-signed CA, a second self-signed CA, and three server certificates signed by one of them.
 * makeKey and makeCertificate return objects owned by unique_ptr with custom deleters, so any
 * throw from require mid-way frees what was already made. addExtension attaches X.509v3 extensions
 * using the signer as issuer context, and writeCertificate and writeKey each open one file and
 * write one PEM block. The constructor must make each issuer before the certificates it signs.
 */
#include "support/TestCertificates.h"

#include "support/TempDirectory.h"

#include <cstdio>
#include <memory>
#include <openssl/bn.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <stdexcept>
#include <string>

namespace vocafen::test {

namespace {

// Deleters that let unique_ptr free OpenSSL objects and close files on every exit path, including
// a throw from require.
struct KeyFree {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct CertFree {
    void operator()(X509* cert) const { X509_free(cert); }
};
struct ExtensionFree {
    void operator()(X509_EXTENSION* extension) const { X509_EXTENSION_free(extension); }
};
struct FileClose {
    void operator()(FILE* file) const { std::fclose(file); }
};

using Key = std::unique_ptr<EVP_PKEY, KeyFree>;
using Cert = std::unique_ptr<X509, CertFree>;

// Turns any failed OpenSSL step into std::runtime_error, so a test fails at construction instead
// of later reading half-written files.
void require(bool ok, const char* what) {
    if (!ok)
        throw std::runtime_error(std::string("test certificates: ") + what);
}

Key makeKey() {
    // P-256 keys are made in microseconds; RSA would slow every TLS test.
    Key key(EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256"));
    require(key != nullptr, "key generation failed");
    return key;
}

// The context names the issuer and the subject. "keyid:always" in the authority key identifier
// copies the issuer's subject key identifier, which a CA gets from the "hash" value, so the issuer
// must carry that extension first.
void addExtension(X509* cert, X509* issuer, int nid, const char* value) {
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, issuer, cert, nullptr, nullptr, 0);
    std::unique_ptr<X509_EXTENSION, ExtensionFree> extension(
        X509V3_EXT_conf_nid(nullptr, &context, nid, value));
    require(extension != nullptr, "bad extension");
    // -1 appends the extension after those already present; the local extension object is freed by
    // the unique_ptr when the function returns.
    require(X509_add_ext(cert, extension.get(), -1) == 1, "cannot add extension");
}

// A certificate for `key` named `commonName`, signed by `issuerKey` in the name
// of `issuer` (itself when issuer is null). `altNames` null makes a CA.
Cert makeCertificate(EVP_PKEY* key, const char* commonName, X509* issuer, EVP_PKEY* issuerKey,
                     const char* altNames) {
    Cert cert(X509_new());
    require(cert != nullptr, "X509_new failed");
    require(X509_set_version(cert.get(), X509_VERSION_3) == 1, "cannot set version");

    // 16 random bytes give each certificate its own serial, so two runs never issue clashing
    // serials under the same CA name.
    unsigned char serial[16];
    require(RAND_bytes(serial, sizeof serial) == 1, "no random serial");
    serial[0] &= 0x7f; // serial numbers are positive
    // BN_bin2bn reads the bytes big-endian, so clearing the top bit of the first byte keeps the
    // value below 2^127.
    std::unique_ptr<BIGNUM, decltype(&BN_free)> serialNumber(
        BN_bin2bn(serial, sizeof serial, nullptr), &BN_free);
    require(serialNumber && BN_to_ASN1_INTEGER(serialNumber.get(),
                                               X509_get_serialNumber(cert.get())) != nullptr,
            "cannot set serial");

    // Valid from an hour ago so that clock skew cannot make it "not yet valid".
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
    // Valid for seven days from now: 7 * 24 * 3600 = 604800 seconds.
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 7L * 24 * 3600);

    X509_NAME* name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "O", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>("Vocafen tests"), -1, -1, 0);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>(commonName), -1, -1, 0);
    // With no issuer the certificate signs itself: its issuer name is its own subject and the
    // extension context points at itself.
    X509* signer = issuer != nullptr ? issuer : cert.get();
    require(X509_set_issuer_name(cert.get(), X509_get_subject_name(signer)) == 1,
            "cannot set issuer");
    require(X509_set_pubkey(cert.get(), key) == 1, "cannot set public key");

    // A null altNames chooses the CA profile (may sign certificates); otherwise a server profile
    // whose names come only from altNames.
    if (altNames == nullptr) {
        addExtension(cert.get(), signer, NID_basic_constraints, "critical,CA:TRUE");
        addExtension(cert.get(), signer, NID_key_usage, "critical,keyCertSign,cRLSign");
        addExtension(cert.get(), signer, NID_subject_key_identifier, "hash");
    } else {
        addExtension(cert.get(), signer, NID_basic_constraints, "critical,CA:FALSE");
        addExtension(cert.get(), signer, NID_key_usage, "critical,digitalSignature");
        // serverAuth marks the certificate as usable by a TLS server, which clients check for the
        // server's certificate.
        addExtension(cert.get(), signer, NID_ext_key_usage, "serverAuth");
        addExtension(cert.get(), signer, NID_subject_alt_name, altNames);
        addExtension(cert.get(), signer, NID_authority_key_identifier, "keyid:always");
    }

    // Signed with issuerKey; for a self-signed CA the caller passes the certificate's own key
    // here.
    require(X509_sign(cert.get(), issuerKey, EVP_sha256()) > 0, "signing failed");
    return cert;
}

std::unique_ptr<FILE, FileClose> openForWriting(const std::filesystem::path& path) {
    // "wb" keeps the bytes exactly as written; the file is closed, and its contents flushed, when
    // the returned pointer is destroyed.
    std::unique_ptr<FILE, FileClose> file(std::fopen(path.c_str(), "wb"));
    require(file != nullptr, "cannot create a PEM file");
    return file;
}

void writeCertificate(const std::filesystem::path& path, X509* cert) {
    auto file = openForWriting(path);
    require(PEM_write_X509(file.get(), cert) == 1, "cannot write a certificate");
}

void writeKey(const std::filesystem::path& path, EVP_PKEY* key) {
    auto file = openForWriting(path);
    // No cipher and no passphrase, so the key is written unencrypted and a test server can load it
    // without a password.
    require(PEM_write_PrivateKey(file.get(), key, nullptr, nullptr, 0, nullptr, nullptr) == 1,
            "cannot write a key");
}

} // namespace

// Fixed file names inside the given directory; a second object built on the same directory
// overwrites the first one's files.
TestCertificates::TestCertificates(const TempDirectory& directory)
    : caFile_(directory.path() / "test-ca.pem"),
      serverCertFile_(directory.path() / "server-cert.pem"),
      serverKeyFile_(directory.path() / "server-key.pem"),
      untrustedCertFile_(directory.path() / "untrusted-cert.pem"),
      untrustedKeyFile_(directory.path() / "untrusted-key.pem"),
      wrongNameCertFile_(directory.path() / "wrong-name-cert.pem"),
      wrongNameKeyFile_(directory.path() / "wrong-name-key.pem") {
    const char* loopbackNames = "DNS:localhost,IP:127.0.0.1";

    Key caKey = makeKey();
    // The CA passes its own key as issuerKey and a null issuer, which makes it self-signed.
    Cert ca = makeCertificate(caKey.get(), "Vocafen Test CA", nullptr, caKey.get(), nullptr);
    writeCertificate(caFile_, ca.get());

    Key serverKey = makeKey();
    Cert server =
        makeCertificate(serverKey.get(), "localhost", ca.get(), caKey.get(), loopbackNames);
    writeCertificate(serverCertFile_, server.get());
    writeKey(serverKeyFile_, serverKey.get());

    // The stranger CA is never written to a file, so no test can add it to a trust list; only the
    // server certificate it signed is saved.
    Key strangerKey = makeKey();
    Cert stranger =
        makeCertificate(strangerKey.get(), "Unknown CA", nullptr, strangerKey.get(), nullptr);
    Key untrustedKey = makeKey();
    Cert untrusted = makeCertificate(untrustedKey.get(), "localhost", stranger.get(),
                                     strangerKey.get(), loopbackNames);
    writeCertificate(untrustedCertFile_, untrusted.get());
    writeKey(untrustedKeyFile_, untrustedKey.get());

    Key wrongNameKey = makeKey();
    // Chains to the trusted test CA but names only other.example, so a client connecting to
    // localhost fails the name check alone.
    Cert wrongName = makeCertificate(wrongNameKey.get(), "other.example", ca.get(), caKey.get(),
                                     "DNS:other.example");
    writeCertificate(wrongNameCertFile_, wrongName.get());
    writeKey(wrongNameKeyFile_, wrongNameKey.get());
}

} // namespace vocafen::test
