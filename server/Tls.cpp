/*
 * Keeps a small private certificate authority in the data folder and uses it to issue the server's
 * TLS certificate. EnsureTlsFiles is the entry point: under a file lock it loads what is stored,
 * tests it, and remakes only the part that fails, first the CA pair and then the server pair. The
 * server certificate is tested against the CA now in memory, so a new CA leads to a new server
 * certificate. OpenSSL objects live in owning pointers, and failures surface as
 * std::runtime_error.
 */
#include "Tls.h"

#include <fcntl.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>

#include "Crypto.h"

namespace flasko::server {

namespace fs = std::filesystem;

namespace {

// One functor with an overload per OpenSSL type, so every owning pointer here can share it and
// still call the matching free function.
struct Deleter {
    void operator()(EVP_PKEY* p) const { EVP_PKEY_free(p); }
    void operator()(X509* p) const { X509_free(p); }
    void operator()(X509_EXTENSION* p) const { X509_EXTENSION_free(p); }
    void operator()(BIO* p) const { BIO_free(p); }
};
using Key = std::unique_ptr<EVP_PKEY, Deleter>;
using Certificate = std::unique_ptr<X509, Deleter>;

// Takes the earliest entry from OpenSSL's error queue for the message, so call it before any other
// OpenSSL call that could disturb the queue.
[[noreturn]] void TlsFail(const std::string& what) {
    char reason[256] = "";
    ERR_error_string_n(ERR_get_error(), reason, sizeof reason);
    throw std::runtime_error(what + ": " + reason);
}

Key NewKey() {
    Key key(EVP_EC_gen("P-256"));
    if (!key) TlsFail("cannot make a key");
    return key;
}

// Builds the extension from OpenSSL's text syntax. The context gives it both certificates: "hash"
// reads the subject's public key and "keyid:always" reads the issuer's key identifier, so both
// must already be set when this is called.
void AddExtension(X509* cert, X509* issuer, int nid, const char* value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    std::unique_ptr<X509_EXTENSION, Deleter> ext(X509V3_EXT_conf_nid(nullptr, &ctx, nid, value));
    // X509_add_ext stores a copy, so `ext` still owns and frees its own object; -1 appends at the
    // end.
    if (!ext || X509_add_ext(cert, ext.get(), -1) != 1) TlsFail("cannot add a certificate extension");
}

// Returns an unsigned certificate with no issuer. The caller sets the issuer, adds extensions and
// signs last, because the signature covers all of these.
Certificate NewCertificate(EVP_PKEY* key, const std::string& commonName, long days) {
    Certificate cert(X509_new());
    if (!cert) TlsFail("cannot make a certificate");
    // The field counts from zero, so 2 means X.509 version 3, the version that allows extensions.
    X509_set_version(cert.get(), 2);
    // Random serials: a remade certificate never repeats an old one.
    ASN1_INTEGER_set_uint64(X509_get_serialNumber(cert.get()), RandomNumber() >> 1);
    // Starting an hour in the past lets a client whose clock runs slightly behind accept a
    // certificate made just now.
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), days * 24 * 3600);
    X509_set_pubkey(cert.get(), key);
    X509_NAME* name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "O", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>("Flasko studio"), -1, -1, 0);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>(commonName.c_str()), -1, -1, 0);
    return cert;
}

// Writes a sibling ".tmp" file, syncs it and renames it over the target, so a reader sees either
// the old content or the new one, not a half-written file. A short write counts as a failure, and
// the target is then left untouched.
void WriteFile(const fs::path& path, const std::string& bytes, bool secret) {
    const fs::path temp = path.string() + ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, secret ? 0600 : 0644);
    if (fd < 0) throw std::runtime_error("cannot write " + temp.string());
    const bool ok =
        ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()) && ::fsync(fd) == 0;
    ::close(fd);
    if (!ok) throw std::runtime_error("cannot write " + temp.string());
    fs::rename(temp, path);
}

std::string Pem(X509* cert) {
    std::unique_ptr<BIO, Deleter> bio(BIO_new(BIO_s_mem()));
    if (!bio || PEM_write_bio_X509(bio.get(), cert) != 1) TlsFail("cannot write a certificate");
    char* data = nullptr;
    const long n = BIO_get_mem_data(bio.get(), &data);
    // `data` points into the BIO's own memory, so the bytes are copied out before `bio` is freed
    // on return.
    return std::string(data, static_cast<size_t>(n));
}

std::string Pem(EVP_PKEY* key) {
    std::unique_ptr<BIO, Deleter> bio(BIO_new(BIO_s_mem()));
    // The null cipher and passphrase arguments write the key unencrypted; what restricts reading
    // is the 0600 mode that WriteFile uses for secrets.
    if (!bio || PEM_write_bio_PrivateKey(bio.get(), key, nullptr, nullptr, 0, nullptr, nullptr) != 1)
        TlsFail("cannot write a key");
    char* data = nullptr;
    const long n = BIO_get_mem_data(bio.get(), &data);
    return std::string(data, static_cast<size_t>(n));
}

// A file that cannot be opened gives an empty string, not an exception; the PEM readers then find
// nothing in it and return null.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Returns null for unreadable or malformed content, which EnsureTlsFiles treats like a missing
// file and replaces.
Certificate LoadCertificate(const fs::path& path) {
    const std::string pem = ReadFile(path);
    // The BIO reads `pem` in place without a copy, so `pem` is declared first and outlives it.
    std::unique_ptr<BIO, Deleter> bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())));
    return Certificate(bio ? PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr) : nullptr);
}

Key LoadKey(const fs::path& path) {
    const std::string pem = ReadFile(path);
    std::unique_ptr<BIO, Deleter> bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())));
    return Key(bio ? PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr) : nullptr);
}

// The certificate is still valid for a week, names `hostName` and was issued by `ca`.
bool ServerCertificateFits(X509* cert, X509* ca, EVP_PKEY* caKey, const std::string& hostName) {
    // Checks the signature against the CA key, so a certificate signed by an earlier CA is turned
    // down even if the CA names are equal.
    if (!cert || X509_verify(cert, caKey) != 1) return false;
    if (X509_check_issued(ca, cert) != X509_V_OK) return false;
    if (X509_cmp_current_time(X509_get0_notAfter(cert)) <= 0) return false;
    time_t inAWeek = time(nullptr) + 7 * 24 * 3600;
    // The comparison gives 0 on an unreadable date, so `<= 0` rejects that as well as an expiry
    // within the week. A certificate with six days left is remade, one with eight is kept.
    if (X509_cmp_time(X509_get0_notAfter(cert), &inAWeek) <= 0) return false;
    if (X509_check_ip_asc(cert, "127.0.0.1", 0) != 1) return false;
    if (X509_check_host(cert, "localhost", 0, 0, nullptr) != 1) return false;
    // An empty hostName asks for nothing beyond the local names, so a certificate that also
    // carries some other name still fits.
    return hostName.empty() || X509_check_host(cert, hostName.c_str(), hostName.size(), 0, nullptr) == 1;
}

// Allows letters, digits, '-' and '.' up to 253 characters, the longest DNS name in text form.
// This matters because the name is pasted into a comma-separated extension string, where a ',' or
// ':' would be parsed as syntax.
bool ValidHostName(const std::string& name) {
    if (name.empty() || name.size() > 253) return false;
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.')) return false;
    return true;
}

// Holds an exclusive flock for the object's lifetime; the constructor blocks until another holder
// lets go. Copying is deleted because two objects would unlock and close the same descriptor.
class FolderLock {
public:
    explicit FolderLock(const fs::path& file) : _fd(::open(file.c_str(), O_RDWR | O_CREAT, 0600)) {
        if (_fd < 0 || ::flock(_fd, LOCK_EX) != 0) throw std::runtime_error("cannot lock " + file.string());
    }
    ~FolderLock() {
        ::flock(_fd, LOCK_UN);
        ::close(_fd);
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
    int _fd;
};

}  // namespace

TlsFiles EnsureTlsFiles(const fs::path& dataFolder, const std::string& hostName) {
    if (!hostName.empty() && !ValidHostName(hostName))
        throw std::runtime_error("the host name '" + hostName + "' is not a DNS name");
    fs::create_directories(dataFolder);
    // Held until return, so a second process starting at the same time waits here, then loads the
    // files the first one wrote instead of making its own.
    FolderLock lock(dataFolder / "tls.lock");
    TlsFiles files{dataFolder / "ca.crt", dataFolder / "server.crt", dataFolder / "server.key"};
    const fs::path caKeyPath = dataFolder / "ca.key";

    Certificate ca = fs::exists(files.caCertificate) ? LoadCertificate(files.caCertificate) : nullptr;
    Key caKey = fs::exists(caKeyPath) ? LoadKey(caKeyPath) : nullptr;
    // A missing file, an unreadable one, or a certificate and key that don't belong together all
    // lead to a new CA, which clients then have to trust afresh.
    if (!ca || !caKey || X509_check_private_key(ca.get(), caKey.get()) != 1) {
        caKey = NewKey();
        ca = NewCertificate(caKey.get(), "Flasko server CA", 3650);
        // Issuer equals subject: the CA certificate is self-signed.
        X509_set_issuer_name(ca.get(), X509_get_subject_name(ca.get()));
        // pathlen:0 lets this CA issue end certificates but no further CAs below it.
        AddExtension(ca.get(), ca.get(), NID_basic_constraints, "critical,CA:TRUE,pathlen:0");
        AddExtension(ca.get(), ca.get(), NID_key_usage, "critical,keyCertSign,cRLSign");
        AddExtension(ca.get(), ca.get(), NID_subject_key_identifier, "hash");
        if (X509_sign(ca.get(), caKey.get(), EVP_sha256()) == 0) TlsFail("cannot sign the CA certificate");
        // The key goes first. If the process stops between the two writes, the new key does not
        // match the old certificate, and the next start makes the pair again.
        WriteFile(caKeyPath, Pem(caKey.get()), true);
        WriteFile(files.caCertificate, Pem(ca.get()), false);
        fs::remove(files.serverCertificate);
    }

    Certificate server =
        fs::exists(files.serverCertificate) ? LoadCertificate(files.serverCertificate) : nullptr;
    Key serverKey = fs::exists(files.serverKey) ? LoadKey(files.serverKey) : nullptr;
    const bool keyFits = server && serverKey && X509_check_private_key(server.get(), serverKey.get()) == 1;
    if (!keyFits || !ServerCertificateFits(server.get(), ca.get(), caKey.get(), hostName)) {
        serverKey = NewKey();
        server = NewCertificate(serverKey.get(), hostName.empty() ? "localhost" : hostName, 825);
        X509_set_issuer_name(server.get(), X509_get_subject_name(ca.get()));
        std::string names = "IP:127.0.0.1,IP:::1,DNS:localhost";
        if (!hostName.empty() && hostName != "localhost") names += ",DNS:" + hostName;
        AddExtension(server.get(), ca.get(), NID_subject_alt_name, names.c_str());
        AddExtension(server.get(), ca.get(), NID_basic_constraints, "critical,CA:FALSE");
        AddExtension(server.get(), ca.get(), NID_key_usage, "critical,digitalSignature");
        AddExtension(server.get(), ca.get(), NID_ext_key_usage, "serverAuth");
        AddExtension(server.get(), ca.get(), NID_authority_key_identifier, "keyid:always");
        if (X509_sign(server.get(), caKey.get(), EVP_sha256()) == 0)
            TlsFail("cannot sign the server certificate");
        // Same order as for the CA: a stop after this write leaves a key that fails the keyFits
        // test, so the next start repairs it.
        WriteFile(files.serverKey, Pem(serverKey.get()), true);
        WriteFile(files.serverCertificate, Pem(server.get()), false);
    }
    return files;
}

}  // namespace flasko::server
