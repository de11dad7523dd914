// Every record type from any text: a checked record or a std::runtime_error, never a crash, a
// cast of an unfit number or a half-read record; what reads writes back to the same record.
#include "FuzzSupport.h"
#include "core/Records.h"

using namespace flasko;

namespace {

template <class Record, class Same>
void Read(const std::string& text, Same same) {
    try {
        const Record record = FromJson<Record>(text);
        fuzz::Require(same(FromJson<Record>(ToJson(record)), record), "a record reads back as itself");
    } catch (const std::runtime_error&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text = fuzz::Text(data, size);
    auto equal = [](const auto& a, const auto& b) { return a == b; };
    Read<TubeData>(text, equal);
    Read<UndoState>(text, equal);
    Read<LevelData>(text, equal);
    Read<ExtraLevelData>(text, equal);
    Read<GameLevelData>(text, [](const GameLevelData& a, const GameLevelData& b) { return a.SameValues(b); });
    Read<GameProcData>(text,
                       [](const GameProcData& a, const GameProcData& b) { return ToJson(a) == ToJson(b); });
    return 0;
}
