/*
 * Checks that secrets survive a restart, stay unreadable on disk and in the log, and read as empty
 * once their value or the key file is damaged. The tests write through ProtectedStore::Default(),
 * close the default stores, sometimes alter the files in the profile folder, and then ask for
 * Default() again, which opens the store anew from what is on disk.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <ostream>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/Log.h"
#include "engine/ProtectedStore.h"
#include "engine/Secret.h"
#include "engine/SqliteKeyValue.h"
#include "engine/TextFormat.h"
#include "support/CapturedLog.h"
#include "support/ProfileFixture.h"

using flasko::test::CapturedLog;

using namespace flasko;
using flasko::testing::CloseDefaultStores;

namespace {

// Tells at compile time whether a T can be written to an ostream. The specialisation is chosen
// only if the << expression is well formed; otherwise substitution fails quietly and this false
// case remains.
template <class T, class = void>
struct Streamable : std::false_type {};
template <class T>
struct Streamable<T, std::void_t<decltype(std::declval<std::ostream&>() << std::declval<const T&>())>>
    : std::true_type {};

// A secret can reach neither a stream nor a log format argument, nor turn into text silently.
static_assert(!Streamable<Secret>::value);
// Constructible is the stricter question: it rules out explicit construction too, while the
// convertible checks below cover implicit conversion only. Secret(token) and Reveal() therefore
// remain possible, but have to be spelled out.
static_assert(!std::is_constructible_v<FormatArg, Secret>);
static_assert(!std::is_convertible_v<Secret, std::string>);
static_assert(!std::is_convertible_v<Secret, std::string_view>);
static_assert(!std::is_convertible_v<std::string, Secret>);

class ProtectedStoreTest : public flasko::testing::ProfileFixture {
protected:
    const std::string token = "tok-5f1c9a7e-secret-value-ZZQ";
};

}  // namespace

TEST_F(ProtectedStoreTest, SecretsRoundTripAcrossARestartAndStayEncrypted) {
    const std::string longSecret(5000, 'k');
    auto& store = ProtectedStore::Default();
    EXPECT_TRUE(store.Get("AccountToken").Empty());
    store.Set("AccountToken", Secret(token));
    store.Set("Long", Secret(longSecret));
    store.Set("Empty", Secret());
    // Without the flush, a search that finds nothing could just mean that nothing had been written
    // yet.
    store.Flush();
    EXPECT_FALSE(FolderContains(token));
    EXPECT_FALSE(FolderContains(std::string(64, 'k')));
    CloseDefaultStores();

    auto& again = ProtectedStore::Default();
    EXPECT_EQ(again.Get("AccountToken").Reveal(), token);
    EXPECT_EQ(again.Get("Long").Reveal(), longSecret);
    // An empty secret and an absent key both read as empty, so only HasKey can tell that the entry
    // was stored.
    EXPECT_TRUE(again.HasKey("Empty"));
    EXPECT_TRUE(again.Get("Empty").Empty());
    again.DeleteKey("AccountToken");
    EXPECT_FALSE(again.HasKey("AccountToken"));
    again.DeleteAll();
    EXPECT_FALSE(again.HasKey("Long"));
}

TEST_F(ProtectedStoreTest, TheKeyFileIsOwnerOnly) {
    ProtectedStore::Default().Set("AccountToken", Secret(token));
    struct stat st {};
    ASSERT_EQ(::stat((folder / ProtectedStore::KeyFileName).c_str(), &st), 0);
    // st_mode also holds the file type; the mask leaves the permission bits, here read and write
    // for the owner alone.
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // Loosened by hand: tightened again on the next open.
    ::chmod((folder / ProtectedStore::KeyFileName).c_str(), 0644);
    CloseDefaultStores();
    // The old value must still decrypt: tightening the mode may not replace the key.
    EXPECT_EQ(ProtectedStore::Default().Get("AccountToken").Reveal(), token);
    ASSERT_EQ(::stat((folder / ProtectedStore::KeyFileName).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(ProtectedStoreTest, TamperedValuesReadEmptyWithoutLeakingAnything) {
    auto& store = ProtectedStore::Default();
    store.Set("AccountToken", Secret(token));
    store.Set("AppleIdToken", Secret("apple-" + token));
    CloseDefaultStores();
    {
        // Flip one byte of one value, and copy another value under a different key.
        SqliteKeyValue raw(folder / ProtectedStore::FileName);
        auto blob = std::get<std::string>(raw.Get("AccountToken")->value);
        // Flipping one bit is enough, since AES-GCM authenticates the whole value and decryption
        // then fails instead of giving altered text.
        blob[blob.size() / 2] ^= 0x01;
        raw.SetBlob("AccountToken", "aes-256-gcm", blob);
        raw.SetBlob("AppleAuthorizationCode", "aes-256-gcm",
                    std::get<std::string>(raw.Get("AppleIdToken")->value));
    }
    CapturedLog log;
    auto& again = ProtectedStore::Default();
    EXPECT_TRUE(again.Get("AccountToken").Empty());
    EXPECT_TRUE(again.Get("AppleAuthorizationCode").Empty()) << "a value is bound to its key";
    EXPECT_EQ(again.Get("AppleIdToken").Reveal(), "apple-" + token);
    // One line for each of the two failed reads and none for the good one. The exact count also
    // keeps the loop below from passing on an empty log.
    ASSERT_EQ(log.lines.size(), 2u);
    for (const auto& line : log.lines)
        EXPECT_EQ(line.find(token), std::string::npos) << line;
}

TEST_F(ProtectedStoreTest, ADamagedKeyIsReplacedAndOldSecretsReadEmpty) {
    ProtectedStore::Default().Set("AccountToken", Secret(token));
    CloseDefaultStores();
    {
        std::ofstream out(folder / ProtectedStore::KeyFileName, std::ios::binary | std::ios::trunc);
        out << "short";
    }
    CapturedLog log;
    auto& store = ProtectedStore::Default();
    EXPECT_TRUE(store.Get("AccountToken").Empty());
    store.Set("AccountToken", Secret("new-" + token));
    CloseDefaultStores();
    // Reading the value after another restart shows that the replacement key was itself saved.
    EXPECT_EQ(ProtectedStore::Default().Get("AccountToken").Reveal(), "new-" + token);
    EXPECT_TRUE(std::filesystem::exists(folder / "Protected.key.unreadable"));
    for (const auto& line : log.lines)
        EXPECT_EQ(line.find(token), std::string::npos) << line;
}
