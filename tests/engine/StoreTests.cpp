/*
 * Checks what the preference store and the typed save file promise their callers: values come back
 * exactly after a restart, and a missing, mistyped or malformed value reads as the caller's
 * default. Tests mostly go through Default(), which opens the store in the current profile folder,
 * and call CloseDefaultStores() to force the next Default() to read from disk. Where damage is
 * needed, it is written behind the store's back before the store opens. A log capture has to be in
 * place before the call whose messages it should catch.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "engine/SaveFile.h"
#include "engine/SqliteKeyValue.h"
#include "support/CapturedLog.h"
#include "support/ProfileFixture.h"

using flasko::test::CapturedLog;

using namespace flasko;
using flasko::testing::CloseDefaultStores;

namespace {

class PreferenceStoreTest : public flasko::testing::ProfileFixture {};
class SaveFileTest : public flasko::testing::ProfileFixture {};

}  // namespace

TEST_F(PreferenceStoreTest, ValuesSurviveARestart) {
    auto& prefs = PreferenceStore::Default();
    prefs.SetInt("Coin", 1234);
    // The smallest int has no positive counterpart, so code that stored sign and magnitude
    // separately could overflow on it.
    prefs.SetInt("Negative", std::numeric_limits<int>::min());
    prefs.SetFloat("Ratio", 0.1f);
    // The text mixes a multi-byte UTF-8 character, quotes and a line break, which careless quoting
    // or line-based storage would spoil.
    prefs.SetString("Name", "Flasko \xE2\x9C\x93 with \"quotes\" and a\nnewline");
    prefs.SetString("Empty", "");
    CloseDefaultStores();  // as if the process had ended

    auto& again = PreferenceStore::Default();
    EXPECT_EQ(again.GetInt("Coin"), 1234);
    EXPECT_EQ(again.GetInt("Negative"), std::numeric_limits<int>::min());
    // 0.1 has no exact binary form, so exact equality here demands that the float is stored with
    // enough digits to return the same bits.
    EXPECT_EQ(again.GetFloat("Ratio"), 0.1f);
    EXPECT_EQ(again.GetString("Name"), "Flasko \xE2\x9C\x93 with \"quotes\" and a\nnewline");
    EXPECT_TRUE(again.HasKey("Empty"));
    EXPECT_EQ(again.GetString("Empty", "default"), "");
    EXPECT_EQ(again.File(), folder / PreferenceStore::FileName);
}

TEST_F(PreferenceStoreTest, MissingOrOtherKindReadsTheDefault) {
    auto& prefs = PreferenceStore::Default();
    EXPECT_EQ(prefs.GetInt("Missing", 7), 7);
    EXPECT_FALSE(prefs.HasKey("Missing")) << "a get must not write the default back";
    // The text "12" would parse as a number, yet GetInt must give the default: the kind counts,
    // and nothing is converted, not even from int to float.
    prefs.SetString("Text", "12");
    prefs.SetInt("Number", 12);
    EXPECT_EQ(prefs.GetInt("Text", -1), -1);
    EXPECT_EQ(prefs.GetFloat("Number", -1.0f), -1.0f);
    EXPECT_EQ(prefs.GetString("Number", "none"), "none");
    // Overwriting changes the kind.
    prefs.SetInt("Text", 3);
    EXPECT_EQ(prefs.GetInt("Text", -1), 3);
    EXPECT_EQ(prefs.GetString("Text", "none"), "none");
    // Keys are case-sensitive.
    EXPECT_EQ(prefs.GetInt("number", -1), -1);
}

TEST_F(PreferenceStoreTest, DeleteKeyAndDeleteAll) {
    auto& prefs = PreferenceStore::Default();
    prefs.SetInt("A", 1);
    prefs.SetInt("B", 2);
    prefs.DeleteKey("A");
    // Deleting a key that does not exist must pass quietly and leave the others alone.
    prefs.DeleteKey("NeverThere");
    EXPECT_FALSE(prefs.HasKey("A"));
    EXPECT_EQ(prefs.GetInt("B"), 2);
    prefs.DeleteAll();
    prefs.Flush();
    // Reopening shows that the deletion reached the file and not just the open store.
    CloseDefaultStores();
    EXPECT_FALSE(PreferenceStore::Default().HasKey("B"));
}

TEST_F(PreferenceStoreTest, FollowsTheProfileFolder) {
    PreferenceStore::Default().SetInt("Coin", 5);
    const auto other = folder / "other";
    ProfileFolder::SetOverride(other);
    // Default() has to notice the new folder by itself, without CloseDefaultStores(). A 5 here
    // would mean that one profile sees another's values.
    EXPECT_EQ(PreferenceStore::Default().GetInt("Coin", -1), -1);
    EXPECT_EQ(PreferenceStore::Default().File(), other / PreferenceStore::FileName);
    ProfileFolder::SetOverride(folder);
    // Switching back finds the value again, so changing folders neither loses nor moves what was
    // written.
    EXPECT_EQ(PreferenceStore::Default().GetInt("Coin", -1), 5);
}

TEST_F(PreferenceStoreTest, AnUnreadableFileIsKeptAsideAndTheStoreStartsEmpty) {
    const auto file = folder / PreferenceStore::FileName;
    const std::string garbage(9000, 'x');
    {
        std::ofstream out(file, std::ios::binary);
        out << garbage;
    }
    // Capturing starts before Default(), because the message about the damaged file is logged when
    // the store opens.
    CapturedLog log;
    auto& prefs = PreferenceStore::Default();
    EXPECT_EQ(prefs.GetInt("Coin", 3), 3);
    // After the empty start the store must also accept writes, not just answer with defaults.
    prefs.SetInt("Coin", 4);
    EXPECT_EQ(prefs.GetInt("Coin"), 4);

    auto aside = file;
    aside += ".unreadable";
    std::ifstream in(aside, std::ios::binary);
    const std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(kept, garbage) << "the damaged bytes must not be lost";
    ASSERT_FALSE(log.lines.empty());
    EXPECT_NE(log.lines[0].find("unreadable"), std::string::npos);
}

TEST_F(PreferenceStoreTest, AFolderThatCannotHoldTheFileIsAClearError) {
    // A directory where the file should be: not damaged data, so nothing is moved, it fails.
    std::filesystem::create_directories(folder / "blocked" / PreferenceStore::FileName);
    // The store is built directly here, so the StoreError comes straight from its constructor.
    EXPECT_THROW(PreferenceStore(folder / "blocked" / PreferenceStore::FileName), StoreError);
}

TEST_F(SaveFileTest, TypedValuesSurviveARestart) {
    // C is 7 while its position is 2, so saving the position in place of the value would read back
    // as something else.
    enum class Kind : int { A = 0, B = 1, C = 7 };
    auto& save = SaveFile::Default();
    // A leap day with a millisecond part: dropping the fraction or refusing 29 February would
    // show.
    const DateTime when{2024, 2, 29, 23, 59, 58, 321};
    save.SetDateTime("When", when);
    save.SetDateTime("Min", DateTime::MinValue());
    // The largest 64-bit value cannot be held exactly in a double, so a detour through floating
    // point would change it.
    save.SetLong("Long", std::numeric_limits<int64_t>::max());
    save.SetEnum("Kind", Kind::C);
    save.SetBoolList("Flags", {true, false, true});
    save.SetIntList("Ints", {3, -1, std::numeric_limits<int>::max()});
    // A stored list without elements must stay distinct from a missing key, hence the HasKey check
    // after the restart.
    save.SetIntList("NoInts", {});
    CloseDefaultStores();

    auto& again = SaveFile::Default();
    EXPECT_EQ(again.GetDateTime("When"), when);
    EXPECT_EQ(again.GetDateTime("Min"), DateTime::MinValue());
    EXPECT_EQ(again.GetLong("Long"), std::numeric_limits<int64_t>::max());
    EXPECT_EQ(again.GetEnum("Kind", Kind::A), Kind::C);
    EXPECT_EQ(again.GetBoolList("Flags"), (std::vector<bool>{true, false, true}));
    EXPECT_EQ(again.GetIntList("Ints"), (std::vector<int>{3, -1, std::numeric_limits<int>::max()}));
    EXPECT_TRUE(again.HasKey("NoInts"));
    EXPECT_TRUE(again.GetIntList("NoInts").empty());
}

TEST_F(SaveFileTest, MissingOrUnreadableValuesReadTheDefault) {
    auto& save = SaveFile::Default();
    // Each field has a different value, so a fallback with swapped or dropped fields would not
    // compare equal.
    const DateTime fallback{2001, 2, 3, 4, 5, 6, 7};
    EXPECT_EQ(save.GetDateTime("Missing"), DateTime{});
    EXPECT_EQ(save.GetDateTime("Missing", fallback), fallback);
    EXPECT_EQ(save.GetLong("Missing", -5), -5);
    EXPECT_TRUE(save.GetBoolList("Missing").empty());
    EXPECT_FALSE(save.HasKey("Missing"));

    // Values of another kind, or text another tool mangled, count as absent.
    save.SetLong("Long", 9);
    EXPECT_EQ(save.GetDateTime("Long", fallback), fallback);
    EXPECT_TRUE(save.GetIntList("Long").empty());
    CloseDefaultStores();
    {
        // The raw layer writes text under a type name without checking it, which the typed setters
        // would not allow. The block closes this connection before SaveFile opens the same file.
        SqliteKeyValue raw(folder / SaveFile::FileName);
        // The shape is right but 30 February does not exist, so matching the pattern alone is not
        // enough.
        raw.SetText("BadDate", "datetime", "2023-02-30 00:00:00.000");
        // One wrong element rejects the whole list: the result is empty, not a list holding just
        // the 1.
        raw.SetText("BadList", "ints", "[1, \"two\"]");
        // The second number is the largest unsigned 64-bit value. It is valid JSON but does not
        // fit an int, and must not wrap round to -1.
        raw.SetText("HugeList", "ints", "[1, 18446744073709551615]");
        raw.SetText("NotJson", "bools", "[true,");
    }
    CapturedLog log;
    auto& again = SaveFile::Default();
    EXPECT_EQ(again.GetDateTime("BadDate", fallback), fallback);
    EXPECT_TRUE(again.GetIntList("BadList").empty());
    EXPECT_TRUE(again.GetIntList("HugeList").empty());
    EXPECT_TRUE(again.GetBoolList("NotJson").empty());
    // One line for each malformed value read above; opening the file adds none.
    EXPECT_EQ(log.lines.size(), 4u);
}
