/*
 * Encrypts each value with AES-256-GCM before handing it to a SqliteKeyValue, and decrypts it on
 * the way out. The constructor loads or creates the 32-byte key, which Get and Set then share
 * until the destructor wipes it. A stored blob is one version byte, a 12-byte nonce, the
 * ciphertext and a 16-byte tag; Set writes this layout and Get takes it apart, so both must change
 * together. Get logs a value it cannot decrypt and returns an empty Secret, while Set throws
 * StoreError.
 */
#include "engine/ProtectedStore.h"

#include <fcntl.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <string>
#include <system_error>

#include "engine/Log.h"
#include "engine/ProfileFolder.h"
#include "engine/StoreSlot.h"

namespace flasko {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view CipherType = "aes-256-gcm";
constexpr unsigned char FormatVersion = 1;
constexpr size_t NonceSize = 12;
constexpr size_t TagSize = 16;

StoreSlot<ProtectedStore>& ProtectedSlot() {
    static StoreSlot<ProtectedStore> slot;
    return slot;
}

struct CipherCtxFree {
    void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, CipherCtxFree>;

std::string SystemMessage(int err) {
    return std::error_code(err, std::generic_category()).message();
}

bool WriteAll(int fd, const unsigned char* data, size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        // A signal can interrupt write before anything is written; that is retried, while a short
        // write just advances the pointer and goes round again.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// A new name in a folder is durable only once the folder itself is synced. This is best effort:
// failures to open or sync are ignored.
void SyncFolder(const fs::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

}  // namespace

ProtectedStore& ProtectedStore::Default() {
    return ProtectedSlot().Get(ProfileFolder::Path(), {});
}

void ProtectedStore::CloseDefault() {
    ProtectedSlot().Close();
}

ProtectedStore::ProtectedStore(const fs::path& folder) : _kv(folder / FileName) {
    LoadOrCreateKey(folder / KeyFileName);
}

ProtectedStore::~ProtectedStore() {
    // OPENSSL_cleanse is used since a plain memset on memory about to die may be optimised away.
    OPENSSL_cleanse(_key.data(), _key.size());
}

void ProtectedStore::LoadOrCreateKey(const fs::path& keyFile) {
    // O_NOFOLLOW makes a symbolic link at this path fail with an errno other than ENOENT, so it
    // ends in the throw below instead of creating a key.
    const int fd = ::open(keyFile.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0) {
        struct stat st {};
        bool ok =
            ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size == static_cast<off_t>(_key.size());
        // The mask 077 picks the group and other bits: mode 0644 gives 044, so the file is set to
        // 0600.
        if (ok && (st.st_mode & 077) != 0) ::fchmod(fd, S_IRUSR | S_IWUSR);  // owner only, whatever made it
        if (ok) {
            size_t got = 0;
            while (got < _key.size()) {
                const ssize_t n = ::read(fd, _key.data() + got, _key.size() - got);
                if (n < 0 && errno == EINTR) continue;
                if (n <= 0) break;
                got += static_cast<size_t>(n);
            }
            ok = got == _key.size();
        }
        ::close(fd);
        if (ok) return;
        // A damaged key cannot decrypt anything; keep it aside and start with a new one.
        fs::path aside = keyFile;
        aside += ".unreadable";
        std::error_code ec;
        // rename replaces an earlier file of that name, so only the latest unreadable key is kept.
        fs::rename(keyFile, aside, ec);
        if (ec) throw StoreError(keyFile.filename().string() + ": unreadable key cannot be moved aside");
        Log::Error("ProtectedStore: key file was unreadable; stored secrets are lost, kept it as " +
                   aside.filename().string());
    } else if (errno != ENOENT) {
        throw StoreError(keyFile.filename().string() + ": cannot open: " + SystemMessage(errno));
    }

    // Reached when there was no key file or the damaged one has been moved aside; bytes that a
    // partial read left in _key are overwritten here.
    if (RAND_bytes(_key.data(), static_cast<int>(_key.size())) != 1) {
        throw StoreError("ProtectedStore: no random source for the key");
    }
    // Written under a private name, synced, then linked into place: a crash never leaves a
    // half-written key, and if another process made a key first, its key wins.
    fs::path temp = keyFile;
    temp += ".tmp" + std::to_string(::getpid());
    const int out =
        ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (out < 0) throw StoreError(keyFile.filename().string() + ": cannot create: " + SystemMessage(errno));
    const bool written = WriteAll(out, _key.data(), _key.size()) && ::fsync(out) == 0;
    ::close(out);
    if (!written) {
        ::unlink(temp.c_str());
        throw StoreError(keyFile.filename().string() + ": cannot write the key");
    }
    // link fails with EEXIST if the name is taken, where rename would silently replace another
    // process's key.
    int linked = ::link(temp.c_str(), keyFile.c_str());
    // Saved at once, because the access and unlink calls below may change errno.
    int linkErr = errno;
    if (linked != 0 &&
        (linkErr == EMLINK || linkErr == EPERM || linkErr == ENOSYS || linkErr == EOPNOTSUPP)) {
        // A file system without hard links (the page's): the key is renamed into place, unless a
        // key appeared meanwhile.
        if (::access(keyFile.c_str(), F_OK) == 0) {
            linkErr = EEXIST;
        } else {
            linked = ::rename(temp.c_str(), keyFile.c_str());
            linkErr = errno;
        }
    }
    ::unlink(temp.c_str());
    if (linked != 0) {
        // Another process's key is in place, so the one generated here is dropped and that file is
        // read into _key instead.
        if (linkErr == EEXIST) return LoadOrCreateKey(keyFile);
        throw StoreError(keyFile.filename().string() + ": cannot store the key: " + SystemMessage(linkErr));
    }
    SyncFolder(keyFile.parent_path());
}

Secret ProtectedStore::Get(std::string_view key) const {
    const auto e = _kv.Get(key);
    if (!e) return {};
    const std::string* blob = std::get_if<std::string>(&e->value);
    auto unreadable = [&] {
        Log::Error("ProtectedStore: value of " + std::string(key) +
                   " cannot be decrypted; reading it as empty");
        return Secret();
    };
    // The shortest valid blob is 1 + 12 + 16 = 29 bytes, an encrypted empty value. Checking this
    // first keeps the subtraction for cipherSize from wrapping below zero.
    if (e->type != CipherType || !blob || blob->size() < 1 + NonceSize + TagSize ||
        static_cast<unsigned char>((*blob)[0]) != FormatVersion) {
        return unreadable();
    }
    const auto* bytes = reinterpret_cast<const unsigned char*>(blob->data());
    const unsigned char* nonce = bytes + 1;
    const unsigned char* cipher = nonce + NonceSize;
    // A 34-byte blob leaves 34 - 1 - 12 - 16 = 5 bytes of ciphertext, with the tag starting at
    // offset 18.
    const size_t cipherSize = blob->size() - 1 - NonceSize - TagSize;
    unsigned char tag[TagSize];
    std::memcpy(tag, cipher + cipherSize, TagSize);

    CipherCtx ctx(EVP_CIPHER_CTX_new());
    std::string plain(cipherSize, '\0');
    int len = 0;
    int total = 0;
    // The key name is authenticated too, so a value cannot be moved to another key.
    bool ok = ctx && EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, _key.data(), nonce) == 1 &&
              EVP_DecryptUpdate(ctx.get(), nullptr, &len, reinterpret_cast<const unsigned char*>(key.data()),
                                static_cast<int>(key.size())) == 1 &&
              EVP_DecryptUpdate(ctx.get(), reinterpret_cast<unsigned char*>(plain.data()), &len, cipher,
                                static_cast<int>(cipherSize)) == 1;
    // The update for the key name also set len, but the second update overwrote it, so this counts
    // plaintext only.
    total = len;
    // GCM checks the tag in the final call, so it has to be set before that; until then the bytes
    // in plain are unverified.
    ok = ok && EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, static_cast<int>(TagSize), tag) == 1 &&
         EVP_DecryptFinal_ex(ctx.get(), reinterpret_cast<unsigned char*>(plain.data()) + total, &len) == 1;
    if (!ok) {
        OPENSSL_cleanse(plain.data(), plain.size());
        return unreadable();
    }
    plain.resize(static_cast<size_t>(total + len));
    return Secret(std::move(plain));
}

void ProtectedStore::Set(std::string_view key, const Secret& value) {
    const std::string& plain = value.Reveal();
    std::string blob(1 + NonceSize + plain.size() + TagSize, '\0');
    auto* bytes = reinterpret_cast<unsigned char*>(blob.data());
    bytes[0] = FormatVersion;
    unsigned char* nonce = bytes + 1;
    unsigned char* cipher = nonce + NonceSize;
    // Each Set draws a new nonce, as GCM loses its protection when a nonce repeats under the same
    // key.
    if (RAND_bytes(nonce, static_cast<int>(NonceSize)) != 1)
        throw StoreError("ProtectedStore: no random source");

    CipherCtx ctx(EVP_CIPHER_CTX_new());
    int len = 0;
    int total = 0;
    bool ok = ctx && EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, _key.data(), nonce) == 1 &&
              EVP_EncryptUpdate(ctx.get(), nullptr, &len, reinterpret_cast<const unsigned char*>(key.data()),
                                static_cast<int>(key.size())) == 1 &&
              EVP_EncryptUpdate(ctx.get(), cipher, &len, reinterpret_cast<const unsigned char*>(plain.data()),
                                static_cast<int>(plain.size())) == 1;
    total = len;
    // The tag exists only after the final call, and is written right behind the ciphertext,
    // filling the blob's last 16 bytes.
    ok = ok && EVP_EncryptFinal_ex(ctx.get(), cipher + total, &len) == 1 &&
         EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, static_cast<int>(TagSize),
                             cipher + total + len) == 1;
    if (!ok) throw StoreError("ProtectedStore: cannot encrypt the value of " + std::string(key));
    _kv.SetBlob(key, CipherType, blob);
}

bool ProtectedStore::HasKey(std::string_view key) const {
    return _kv.HasKey(key);
}
void ProtectedStore::DeleteKey(std::string_view key) {
    _kv.DeleteKey(key);
}
void ProtectedStore::DeleteAll() {
    _kv.DeleteAll();
}
void ProtectedStore::Flush() {
    _kv.Flush();
}

}  // namespace flasko
