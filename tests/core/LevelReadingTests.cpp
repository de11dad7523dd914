// Reading level files fast must read them as before: the level record straight from the JSON
// events against the record read from the JSON document (the way every other record is read),
// on a table of texts and on every packaged level; the table-driven Base64 decoder against the
// rules of the format; and the cipher's kept context across keys and directions.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

#include "core/LevelDataReader.h"
#include "core/LevelManager.h"
#include "core/Util.h"
#include "engine/Log.h"

namespace flasko {
namespace {

// The document way: members by name, null or missing keep defaults, the library's conversions.
std::optional<LevelData> ReadAsDocument(const std::string& text) {
    try {
        const auto j = nlohmann::ordered_json::parse(text);
        if (!j.is_object()) return std::nullopt;
        LevelData v;
        auto read = [&](const char* name, auto& field) {
            auto it = j.find(name);
            if (it != j.end() && !it->is_null()) field = it->template get<std::decay_t<decltype(field)>>();
        };
        int type = static_cast<int>(v.LevelType);
        read("Id", v.Id);
        read("LevelIndex", v.LevelIndex);
        read("LevelType", type);
        read("LevelContain", v.LevelContain);
        v.LevelType = static_cast<LevelType>(type);
        return v;
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;
    }
}

std::optional<LevelData> ReadStraight(const std::string& text) {
    try {
        return ReadLevelData(text);
    } catch (const std::runtime_error&) {
        return std::nullopt;
    }
}

TEST(LevelDataReader, ReadsAsTheDocumentDoes) {
    const std::vector<std::string> texts{
        R"({"Id":"a1","LevelIndex":7,"LevelType":0,"LevelContain":[[1,2,3,4],[0,0,0,0],[5,5,5,5]]})",
        R"({})",
        R"({"LevelContain":[]})",
        R"({"LevelContain":[[]]})",
        R"({"Id":null,"LevelIndex":null,"LevelType":null,"LevelContain":null})",
        R"({"LevelIndex":3.9,"LevelType":true,"LevelContain":[[1.5,false,true]]})",
        R"({"LevelIndex":-4,"LevelContain":[[-1,2147483647]]})",
        R"({"Unknown":{"LevelContain":[[9]],"Id":5},"Other":[[{"a":1}]],"LevelIndex":2})",
        R"({"LevelIndex":1,"LevelIndex":2})",                  // the last counts
        R"({"LevelContain":[[1]],"LevelContain":[[2],[3]]})",  // also for arrays
        R"({"LevelContain":"x","LevelContain":[[2]]})",        // a bad one put right
        R"({"LevelContain":[[2]],"LevelContain":null})",       // back to the default
        R"({"Id":"é \u00e9 \"q\"","LevelIndex":1})",           // escapes
        R"(  {"LevelIndex":1}  )",
        // Refused, by both:
        R"({not json)",
        R"([1,2])",
        R"(5)",
        R"("text")",
        R"({"LevelIndex":1} trailing)",
        R"({"LevelContain":"x"})",
        R"({"LevelContain":[1,2]})",
        R"({"LevelContain":[[1,[2]]]})",
        R"({"LevelContain":[[null]]})",
        R"({"LevelContain":[null]})",
        R"({"LevelContain":[{"a":1}]})",
        R"({"LevelContain":[["1"]]})",
        R"({"LevelIndex":"3"})",
        R"({"LevelType":[0]})",
        R"({"Id":5})",
        R"({"Id":{"a":"b"}})",
        R"({"LevelIndex":1,"LevelIndex":"x"})",
        R"()",
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        const auto expected = ReadAsDocument(text);
        const auto actual = ReadStraight(text);
        ASSERT_EQ(actual.has_value(), expected.has_value());
        if (expected) {
            EXPECT_EQ(*actual, *expected);
        }
    }
}

TEST(LevelDataReader, EveryPackagedLevelReadsAsItsDocument) {
    Log::SetEnabled(false);
    LevelManager::Instance().Init();
    const int count = LevelManager::Instance().TotalLevelCount();
    ASSERT_GT(count, 0);
    for (int n = 0; n < count; ++n) {
        const std::string json = LevelManager::Instance().GetDataJsonStr(LevelType::Normal, n);
        const auto expected = ReadAsDocument(json);
        ASSERT_TRUE(expected) << "level " << n;
        ASSERT_EQ(ReadLevelData(json), *expected) << "level " << n;
    }
    Log::SetEnabled(true);
}

TEST(Base64, DecodesByTheRulesOfTheFormat) {
    struct Case {
        const char* text;
        std::optional<std::string> bytes;  // none: refused
    };
    const std::vector<Case> cases{
        {"", std::string()},
        {"TWFu", std::string("Man")},
        {"TWE=", std::string("Ma")},
        {"TQ==", std::string("M")},
        {" T W\nE =\r\n", std::string("Ma")},  // white space anywhere
        {"TWFuTWE=", std::string("ManMa")},
        {"+/+/", std::string("\xfb\xff\xbf", 3)},
        {"TWE", std::nullopt},       // not groups of four
        {"TW=u", std::nullopt},      // padding inside
        {"T===", std::nullopt},      // three of it
        {"TQ==TWFu", std::nullopt},  // padding before the end
        {"TWE=\n=", std::nullopt},
        {"TW-u", std::nullopt},  // not of the alphabet
        {"TWFu\x01", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        if (c.bytes) {
            EXPECT_EQ(Util::Base64Decode(c.text), *c.bytes);
        } else {
            EXPECT_THROW({ Util::Base64Decode(c.text); }, CipherError);
        }
    }
    // Every byte value survives a round trip.
    std::string all;
    for (int i = 0; i < 256; ++i)
        all += static_cast<char>(i);
    for (size_t n = 0; n <= all.size(); n += 37)
        EXPECT_EQ(Util::Base64Decode(Util::Base64Encode(all.substr(0, n))), all.substr(0, n));
}

TEST(Cipher, TheKeptContextFollowsKeyAndDirection) {
    const std::string original(Util::CipherKey());
    const std::string sealed = Util::Encrypt("level text");
    Util::SetCipherKey("0123456789abcdef");  // 16 bytes: another key and another cipher
    const std::string other = Util::Encrypt("level text");
    EXPECT_NE(other, sealed);
    EXPECT_EQ(Util::Decrypt(other), "level text");
    EXPECT_THROW(Util::Decrypt(sealed), CipherError);  // the other key's text does not decipher
    Util::SetCipherKey(original);
    EXPECT_EQ(Util::Decrypt(sealed), "level text");
    EXPECT_EQ(Util::Encrypt("level text"), sealed);
}

}  // namespace
}  // namespace flasko
