// Reading level files fast must read them as before: the level record straight from the JSON
// events against the record read from the JSON document (the way every other record is read),
// on a table of texts and on every packaged level; the table-driven Base64 decoder against the
// rules of the format; and the cipher's kept context across keys and directions.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "core/LevelDataReader.h"
#include "core/LevelManager.h"
#include "core/Util.h"
#include "engine/JsonInput.h"
#include "engine/Log.h"
#include "engine/Numbers.h"

namespace flasko {
namespace {

// The document way, by the rules every record is read by: members by name, null or missing ones
// keep their defaults, integers only when they fit, a text for the id, level types 0 and 1.
// The answer is the record, or the message it is refused with.
using Reading = std::variant<LevelData, std::string>;

Reading ReadAsDocument(const std::string& text) {
    using Json = nlohmann::ordered_json;
    try {
        const Json j = ParseJsonInputOrThrow<Json>(text);
        if (!j.is_object()) return std::string("record text is not a JSON object");
        auto member = [&](const char* name) -> const Json* {
            auto it = j.find(name);
            return it == j.end() || it->is_null() ? nullptr : &*it;
        };
        auto integer = [](const Json& v, const char* name) {
            const auto n = JsonInt(v);
            if (!n) throw std::runtime_error(std::string(name) + " is not an integer in range");
            return *n;
        };
        LevelData v;
        if (const Json* m = member("Id")) {
            if (!m->is_string()) return std::string("Id is not a text");
            v.Id = m->get<std::string>();
        }
        if (const Json* m = member("LevelIndex")) v.LevelIndex = integer(*m, "LevelIndex");
        int type = 0;
        if (const Json* m = member("LevelType")) type = integer(*m, "LevelType");
        if (type != 0 && type != 1) return "LevelType " + std::to_string(type) + " is not a level type";
        v.LevelType = static_cast<LevelType>(type);
        if (const Json* m = member("LevelContain")) {
            if (!m->is_array()) return std::string("LevelContain is not an array of tubes");
            Board board;
            for (const Json& tube : *m) {
                if (!tube.is_array()) return std::string("LevelContain is not an array of integers");
                std::vector<int> cells;
                for (const Json& cell : tube)
                    cells.push_back(integer(cell, "LevelContain"));
                board.push_back(cells);
            }
            v.LevelContain = board;
        }
        return v;
    } catch (const JsonInputError&) {
        return std::string("not JSON");
    } catch (const std::runtime_error& e) {
        return std::string(e.what());
    }
}

Reading ReadStraight(const std::string& text) {
    try {
        return ReadLevelData(text);
    } catch (const JsonInputError&) {
        return std::string("not JSON");
    } catch (const std::runtime_error& e) {
        return std::string(e.what());
    }
}

TEST(LevelDataReader, ReadsAsTheDocumentDoes) {
    const std::string deep = "{\"Deep\":" + std::string(70, '[') + std::string(70, ']') + "}";
    const std::vector<std::string> texts{
        R"({"Id":"a1","LevelIndex":7,"LevelType":0,"LevelContain":[[1,2,3,4],[0,0,0,0],[5,5,5,5]]})",
        R"({})",
        R"({"LevelType":1,"LevelContain":[]})",
        R"({"LevelContain":[[]]})",
        R"({"Id":null,"LevelIndex":null,"LevelType":null,"LevelContain":null})",
        R"({"LevelIndex":-4,"LevelContain":[[-1,2147483647]]})",
        R"({"Unknown":{"LevelContain":[[9]],"Id":5},"Other":[[{"a":1}]],"LevelIndex":2,"More":1.5})",
        R"({"LevelIndex":1,"LevelIndex":2})",                  // the last counts
        R"({"LevelContain":[[1]],"LevelContain":[[2],[3]]})",  // also for arrays
        R"({"LevelContain":"x","LevelContain":[[2]]})",        // a bad one put right
        R"({"LevelContain":[[2]],"LevelContain":null})",       // back to the default
        R"({"Id":"é \u00e9 \"q\"","LevelIndex":1})",           // escapes
        R"(  {"LevelIndex":1}  )",
        // Refused, by both, with the same message:
        R"({not json)",
        R"([1,2])",
        R"(5)",
        R"("text")",
        R"({"LevelIndex":1} trailing)",
        R"()",
        deep,
        R"({"LevelIndex":3.0})",
        R"({"LevelIndex":true})",
        R"({"LevelIndex":"3"})",
        R"({"LevelIndex":2147483648})",
        R"({"LevelIndex":-2147483649})",
        R"({"LevelType":2})",
        R"({"LevelType":[0]})",
        R"({"Id":5})",
        R"({"Id":{"a":"b"}})",
        R"({"Id":5,"LevelContain":"x"})",  // the first member that fails is named
        R"({"LevelContain":"x"})",
        R"({"LevelContain":{"a":1}})",
        R"({"LevelContain":[1,2]})",
        R"({"LevelContain":[[1,[2]]]})",
        R"({"LevelContain":[[null]]})",
        R"({"LevelContain":[null]})",
        R"({"LevelContain":[{"a":1}]})",
        R"({"LevelContain":[["1"]]})",
        R"({"LevelContain":[[1.5]]})",
        R"({"LevelIndex":1,"LevelIndex":"x"})",
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        EXPECT_EQ(ReadStraight(text), ReadAsDocument(text));
    }
}

TEST(LevelDataReader, EveryPackagedLevelReadsAsItsDocument) {
    Log::SetEnabled(false);
    LevelManager::Instance().Init();
    const int count = LevelManager::Instance().TotalLevelCount();
    ASSERT_GT(count, 0);
    for (int n = 0; n < count; ++n) {
        const std::string json = LevelManager::Instance().GetDataJsonStr(LevelType::Normal, n);
        const Reading expected = ReadAsDocument(json);
        ASSERT_TRUE(std::holds_alternative<LevelData>(expected)) << "level " << n;
        ASSERT_EQ(ReadLevelData(json), std::get<LevelData>(expected)) << "level " << n;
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
