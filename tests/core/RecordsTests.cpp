/*
 * Pins down how records turn into JSON text and back, and the results of the text helpers in Util:
 * cipher, digest, e-mail check and small parsers. Records are built or parsed, written with ToJson
 * and compared by value. Several expectations are exact strings or sizes, so a change of format
 * shows up here.
 */
#include <gtest/gtest.h>

#include "core/Records.h"
#include "core/Util.h"

using namespace flasko;

TEST(Records, MissingMembersKeepDefaultsAndUnknownOnesAreIgnored) {
    TubeData t = FromJson<TubeData>(R"({"Index":3,"Contain":[1,2],"Bogus":5})");
    EXPECT_EQ(t.Index, 3);
    EXPECT_EQ(t.Contain, (std::vector<int>{1, 2}));
    EXPECT_EQ(t.Length, 4);
    EXPECT_EQ(t.InType, 0);
}

// The whole text is compared, so adding, renaming or moving a member of TubeData changes this
// expectation. Members with default values are written too.
TEST(Records, TubeJsonIsInDeclarationOrder) {
    TubeData t;
    t.Contain = {5};
    EXPECT_EQ(ToJson(t),
              R"({"Index":0,"Contain":[5],"Length":4,"LightBallIndexList":[],"ReversalTurn":0,)"
              R"("HasUnmoveableCover":false,"CanMoveFromDownSide":false,"LockType":0,"KeyType":0,)"
              R"("CompleteType":0,"InType":0})");
}

TEST(Records, GameProcDataRoundTripKeepsHistoryInOrder) {
    GameProcData p;
    p.LevelIndex = 9;
    p.LevelType = 0;
    p.BaseLevelList = {{1, 2, 0, 0}, {2, 1, 0, 0}};
    TubeData a, b;
    a.Index = 0;
    a.Contain = {1, 2};
    b.Index = 1;
    b.Contain = {2};
    p.History.emplace_back(a, b);
    a.Contain.pop_back();  // the entry keeps its own copy
    // By now a has lost its top layer, so this entry's toContain is {1} while the first entry
    // still holds {1, 2}.
    p.History.emplace_back(b, a);
    p.GameLevelData = std::make_shared<GameLevelData>();
    p.GameLevelData->LevelContainTop = {std::make_shared<TubeData>(a), std::make_shared<TubeData>(b)};
    GameProcData back = FromJson<GameProcData>(ToJson(p));
    ASSERT_EQ(back.History.size(), 2u);
    EXPECT_EQ(back.History[0].fromContain, (std::vector<int>{1, 2}));
    EXPECT_EQ(back.History[1].toContain, (std::vector<int>{1}));
    EXPECT_EQ(back.History, p.History);
    ASSERT_TRUE(back.GameLevelData);
    // The level is held by shared pointer, and comparing the pointers would compare addresses, so
    // the values are compared instead.
    EXPECT_TRUE(back.GameLevelData->SameValues(*p.GameLevelData));
    EXPECT_EQ(back.BaseLevelList, p.BaseLevelList);
}

TEST(Records, MalformedTextThrows) {
    EXPECT_THROW(FromJson<LevelData>("{not json"), std::runtime_error);
    EXPECT_THROW(FromJson<LevelData>(R"({"LevelContain":"x"})"), std::runtime_error);
    EXPECT_THROW(FromJson<LevelData>("[1,2]"), std::runtime_error);
}

// For equal indices the answer is 1 in both directions, so a caller cannot look for 0 to find
// equal tubes.
TEST(Records, TubeDataComparerNeverAnswersEqual) {
    TubeData a, b;
    a.Index = b.Index = 2;
    EXPECT_EQ(TubeDataComparer(a, b), 1);
    EXPECT_EQ(TubeDataComparer(b, a), 1);
    b.Index = 3;
    EXPECT_EQ(TubeDataComparer(a, b), -1);
}

TEST(Cipher, RoundTripAndBlockSizes) {
    const std::string texts[] = {"", "hello", "彩色的管子 – ü", std::string(16, 'a'), R"({"Id":"x"})"};
    for (const auto& t : texts) EXPECT_EQ(Util::Decrypt(Util::Encrypt(t)), t);
    // Sixteen bytes already fill a block, so padding adds another 16. Base64 then turns 32 bytes
    // into 11 groups of 4 characters, which makes 44.
    EXPECT_EQ(Util::Encrypt(std::string(16, 'a')).size(), 44u);  // 32 bytes: a full padding block
    EXPECT_EQ(Util::Base64Decode(Util::Encrypt(std::string(16, 'a'))).size(), 32u);
}

TEST(Cipher, BadInputThrows) {
    EXPECT_THROW(Util::Decrypt("not base64!"), CipherError);
    EXPECT_THROW(Util::Decrypt("AAAA"), CipherError);  // 3 bytes: not whole blocks
    EXPECT_THROW(Util::Decrypt(Util::Base64Encode(std::string(16, '\x01'))), CipherError);  // bad padding
}

TEST(Digest, Md5IsLowercaseHex) {
    EXPECT_EQ(Util::CalculateMD5Hash(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(Util::CalculateMD5Hash("abc"), "900150983cd24fb0d6963f7d28e17f72");
}

// Blanks around the address are ignored, but one inside it is refused. The last part may have two
// letters, as in "cn", but not one or six.
TEST(UtilText, IsEmail) {
    struct Case {
        const char* text;
        bool ok;
    } cases[] = {
        {"a@b.cn", true},       {"  first.last@mail.example.com ", true}, {"a-b_c@x.io", true},
        {"", false},            {"a@b", false},                           {"a@b.c", false},
        {"a@b.abcdef", false},  {"a.b-c@x.com", false},                   {"a..b@x.com", false},
        {"a@@b.com", false},    {"a@b..com", false},                      {"a b@c.com", false},
    };
    for (const auto& c : cases) EXPECT_EQ(Util::IsEmail(c.text), c.ok) << c.text;
}

TEST(UtilText, SmallHelpers) {
    // The digits are joined and the dots dropped, which gives one number for a version text.
    EXPECT_EQ(Util::ExtractFigure("1.2.3"), 123);
    // The id is the first ten characters of the file name, not the whole name.
    EXPECT_EQ(Util::ImgId("https://cdn.example/img/abcdefghijklmno.png"), "abcdefghij");
    EXPECT_EQ(Util::ColorHtmlString("FF0000", 0.5f), Color(1, 0, 0, 0.5f));
    // Text that is no colour gives black and keeps the alpha passed in.
    EXPECT_EQ(Util::ColorHtmlString("zz", 1), Color(0, 0, 0, 1));
}
