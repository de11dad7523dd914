// Level files and the cipher: any text deciphers or is refused with CipherError; any deciphered
// or plain JSON gives a checked level record or a refusal, and a record read back equals itself.
#include "FuzzSupport.h"
#include "core/LevelFiles.h"
#include "core/PackagedDataError.h"
#include "core/Records.h"
#include "core/Util.h"

using namespace flasko;

namespace {

template <class Record>
void ReadLevel(const std::string& json) {
    try {
        const Record level = FromJson<Record>(json);
        fuzz::Require(FromJson<Record>(ToJson(level)) == level, "a level record reads back as itself");
    } catch (const std::runtime_error&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text = fuzz::Text(data, size);
    std::string plain;
    try {
        plain = Util::Decrypt(text);
    } catch (const CipherError&) {
    }
    for (const std::string* json : {static_cast<const std::string*>(&plain), &text}) {
        ReadLevel<LevelData>(*json);
        ReadLevel<ExtraLevelData>(*json);
    }
    fuzz::Require(Util::Decrypt(Util::Encrypt(text)) == text, "Encrypt then Decrypt gives the text back");
    try {
        LevelFiles::ParseCount(text, "Level/Level_Count");
    } catch (const PackagedDataError&) {
    }
    return 0;
}
