#pragma once
// Pour angles per tube length, from the packaged asset "dumpwaterscriptable".
// Entry i of a list is the tilt (degrees) of a tube with i empty cells above its liquid.
#include <string_view>
#include <vector>

namespace flasko {

struct DumpWaterAngle {
    std::vector<float> pullAngle;
    // Entry i, clamped to the list (a tube cannot have more empty cells than its length).
    float GetPullAngle(int i) const;
};

class DumpWaterScriptable {
public:
    DumpWaterAngle shortAngle;   // length 3
    DumpWaterAngle normalAngle;  // length 4
    DumpWaterAngle longAngle;    // length 5 and any other

    const DumpWaterAngle& GetDumpWaterAngle(int tubeLength) const;

    // Reads "Config/dumpwaterscriptable" (JSON); throws PackagedDataError naming it when malformed.
    static DumpWaterScriptable Load();
    static DumpWaterScriptable Parse(std::string_view json, std::string_view resource);
};

}  // namespace flasko
