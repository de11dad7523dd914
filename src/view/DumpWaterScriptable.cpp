/*
 * Loads the pour angle lists and picks one by tube length. Load fetches the text and Parse checks
 * it, so a list that is too short is reported when the asset is read and not in the middle of a
 * pour.
 */
#include "view/DumpWaterScriptable.h"

#include <algorithm>
#include <string>

#include <nlohmann/json.hpp>

#include "core/PackagedDataError.h"
#include "engine/JsonInput.h"
#include "engine/Resources.h"

namespace flasko {

namespace {
constexpr std::string_view kResource = "Config/dumpwaterscriptable";
}

float DumpWaterAngle::GetPullAngle(int i) const {
    // The empty list is handled first, since the clamp below would get an upper bound of -1.
    if (pullAngle.empty()) return 0;
    // With five entries, an index of 7 reads entry 4 and -1 reads entry 0.
    i = std::clamp(i, 0, static_cast<int>(pullAngle.size()) - 1);
    return pullAngle[static_cast<size_t>(i)];
}

const DumpWaterAngle& DumpWaterScriptable::GetDumpWaterAngle(int tubeLength) const {
    if (tubeLength == 4) return normalAngle;
    if (tubeLength == 3) return shortAngle;
    return longAngle;
}

DumpWaterScriptable DumpWaterScriptable::Parse(std::string_view json, std::string_view resource) {
    DumpWaterScriptable s;
    try {
        const auto j = ParseJsonInputOrThrow(json);
        auto read = [&](const char* name, DumpWaterAngle& out, size_t minimum) {
            out.pullAngle = j.at(name).at("pullAngle").get<std::vector<float>>();
            // A tube of length 4 can have 0 to 4 empty cells, so it needs five angles. Extra
            // entries are accepted.
            if (out.pullAngle.size() < minimum)
                throw PackagedDataError(std::string(resource),
                                        std::string(name) + " needs an angle for every count of empty cells");
        };
        read("shortAngle", s.shortAngle, 4);
        read("normalAngle", s.normalAngle, 5);
        read("longAngle", s.longAngle, 6);
    } catch (const JsonInputError& e) {
        // Bad JSON lands here; a missing key or wrong value type lands in the next handler. Both
        // leave as the same error type.
        throw PackagedDataError(std::string(resource), std::string("malformed pour angles: ") + e.what());
    } catch (const nlohmann::json::exception& e) {
        throw PackagedDataError(std::string(resource), std::string("malformed pour angles: ") + e.what());
    }
    return s;
}

DumpWaterScriptable DumpWaterScriptable::Load() {
    const std::string text = Resources::LoadText(kResource);
    if (text.empty()) throw PackagedDataError(std::string(kResource), "pour angle asset is missing");
    return Parse(text, kResource);
}

}  // namespace flasko
