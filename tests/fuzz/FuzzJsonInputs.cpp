// Every JSON the game reads from outside: the depth-limited parse itself, the remote config, the
// push messages (a server's page or a profile's inbox), the attribution file and the packaged
// pour angles.
#include "FuzzSupport.h"
#include "core/PackagedDataError.h"
#include "engine/JsonInput.h"
#include "engine/Log.h"
#include "platform/adjust/AdjustStandIn.h"
#include "platform/firebase/FirebaseStandIn.h"
#include "view/DumpWaterScriptable.h"

using namespace flasko;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (Log::SetSink([](LogLevel, std::string_view) {}), true);
    (void)quiet;
    const std::string text = fuzz::Text(data, size);
    const auto json = ParseJsonInput(text);
    if (!json.is_discarded()) fuzz::Require(ParseJsonInput(json.dump()) == json, "parsed JSON reads back");
    FirebaseStandIn::ParseRemoteConfig(text);
    FirebaseStandIn::ParseMessages(text, "fuzz");
    AdjustStandIn::ParseAttribution(text);
    try {
        DumpWaterScriptable::Parse(text, "Fuzz/PourAngles");
    } catch (const PackagedDataError&) {
    }
    return 0;
}
