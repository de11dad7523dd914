// The server's CA and certificate: made once, kept, remade when the host name changes, and
// naming what clients connect to.
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "Tls.h"
#include "support/TestFolders.h"

namespace flasko::server {
namespace {

std::string Read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

X509* Load(const std::filesystem::path& file) {
    const std::string pem = Read(file);
    BIO* bio = BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size()));
    X509* cert = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr);
    BIO_free(bio);
    return cert;
}

// The server certificate chains to the CA and names `host`.
bool Verifies(const TlsFiles& files, const char* host) {
    X509* ca = Load(files.caCertificate);
    X509* cert = Load(files.serverCertificate);
    X509_STORE* store = X509_STORE_new();
    X509_STORE_add_cert(store, ca);
    X509_STORE_CTX* ctx = X509_STORE_CTX_new();
    X509_STORE_CTX_init(ctx, store, cert, nullptr);
    X509_VERIFY_PARAM* param = X509_STORE_CTX_get0_param(ctx);
    if (std::string(host).find_first_not_of("0123456789.") == std::string::npos) {
        X509_VERIFY_PARAM_set1_ip_asc(param, host);
    } else {
        X509_VERIFY_PARAM_set1_host(param, host, 0);
    }
    const bool ok = X509_verify_cert(ctx) == 1;
    X509_STORE_CTX_free(ctx);
    X509_STORE_free(store);
    X509_free(cert);
    X509_free(ca);
    return ok;
}

TEST(Tls, MakesACaOnceAndACertificateForTheLoopbackNames) {
    test::TempFolder folder;
    const TlsFiles files = EnsureTlsFiles(folder.Path(), "");
    EXPECT_TRUE(Verifies(files, "127.0.0.1"));
    EXPECT_TRUE(Verifies(files, "localhost"));
    EXPECT_FALSE(Verifies(files, "127.0.0.2"));
    EXPECT_FALSE(Verifies(files, "flasko.example"));
    struct stat info {};
    ASSERT_EQ(stat(files.serverKey.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    ASSERT_EQ(stat((folder.Path() / "ca.key").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    const std::string ca = Read(files.caCertificate), cert = Read(files.serverCertificate);
    EnsureTlsFiles(folder.Path(), "");
    EXPECT_EQ(Read(files.caCertificate), ca);
    EXPECT_EQ(Read(files.serverCertificate), cert);
}

TEST(Tls, ANewHostNameGetsANewCertificateFromTheSameCa) {
    test::TempFolder folder;
    const TlsFiles first = EnsureTlsFiles(folder.Path(), "");
    const std::string ca = Read(first.caCertificate);
    const TlsFiles named = EnsureTlsFiles(folder.Path(), "game.studio.example");
    EXPECT_EQ(Read(named.caCertificate), ca);
    EXPECT_TRUE(Verifies(named, "game.studio.example"));
    EXPECT_TRUE(Verifies(named, "127.0.0.1"));
    EXPECT_THROW(EnsureTlsFiles(folder.Path(), "bad name;rm"), std::runtime_error);
}

TEST(Tls, ADamagedCaIsMadeAgain) {
    test::TempFolder folder;
    const TlsFiles first = EnsureTlsFiles(folder.Path(), "");
    folder.Write("ca.key", "not a key");
    const TlsFiles again = EnsureTlsFiles(folder.Path(), "");
    EXPECT_TRUE(Verifies(again, "127.0.0.1"));
}

}  // namespace
}  // namespace flasko::server
