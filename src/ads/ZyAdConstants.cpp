/*
 * Maps the ad SDK's enums to names and to the plugin's integer codes, and reads such codes back.
 * Values out of range get a fixed fallback instead of an error.
 */
#include "ads/ZyAdConstants.h"

namespace flasko {

std::string_view EnumName(LoadAdStatus value) {
    switch (value) {
        case LoadAdStatus::Idle:
            return "Idle";
        case LoadAdStatus::Loading:
            return "Loading";
        case LoadAdStatus::Success:
            return "Success";
        case LoadAdStatus::Showing:
            return "Showing";
        case LoadAdStatus::Shown:
            return "Shown";
        case LoadAdStatus::Failed:
            return "Failed";
    }
    return {};
}

std::string_view EnumName(Mediation value) {
    switch (value) {
        case Mediation::Max:
            return "Max";
        case Mediation::Admob:
            return "Admob";
    }
    return {};
}

int MediationCode(Mediation mediation) {
    return mediation == Mediation::Admob ? 1 : 0;
}

int GdprToolCode(GdprTool tool) {
    return tool == GdprTool::GoogleUmp ? 1 : 0;
}

int PositionCode(AdPosition position) {
    const int value = static_cast<int>(position);
    // BottomCenter is 0 itself, so it shares its code with the fallback.
    return value >= 1 && value <= 8 ? value : 0;
}

int CountedEventCode(CountedEvent event) {
    const int value = static_cast<int>(event);
    // Top10 (0) becomes 1 and Top60 (5) becomes 6; a cast value of 6 gives -1.
    return value >= 0 && value <= 5 ? value + 1 : -1;
}

Mediation MediationFromCode(int code) {
    return code == 1 ? Mediation::Admob : Mediation::Max;
}

AdPosition PositionFromCode(int code) {
    // The range is checked before the cast, so the result is one of the named positions.
    return code >= 0 && code <= 8 ? static_cast<AdPosition>(code) : AdPosition::BottomCenter;
}

}  // namespace flasko
