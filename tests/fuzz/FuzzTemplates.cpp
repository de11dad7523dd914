// The template tables from any text: a table or a PackagedDataError naming the resource.
#include "FuzzSupport.h"
#include "core/PackagedDataError.h"
#include "profile/TemplateManager.h"

using namespace flasko;

namespace {

// The table itself is dropped; only how parsing ends matters. PackagedDataError is the one
// accepted refusal, so any other exception leaves the target and ends the run as a crash.
template <class Row>
void Parse(const std::string& text) {
    try {
        TemplateManager::ParseTable<Row>(text, "Template/Fuzz");
    } catch (const PackagedDataError&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // One input goes through each row type in turn, whichever table it resembles.
    const std::string text = fuzz::Text(data, size);
    Parse<AdanalyticTemplate>(text);
    Parse<AnalyticTemplate>(text);
    Parse<AwardTemplate>(text);
    Parse<BallTemplate>(text);
    Parse<IapTemplate>(text);
    Parse<ItemTemplate>(text);
    Parse<LanguageTemplate>(text);
    Parse<PlugTemplate>(text);
    Parse<TubeunlocklevelTemplate>(text);
    return 0;
}
