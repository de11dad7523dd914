/*
 * Gives the dependency and fetch statuses their printable names and looks up entries in a push
 * message's data.
 */
#include "analytics/FirebaseSdk.h"

namespace flasko {

std::string_view EnumName(FirebaseDependencyStatus value) {
    switch (value) {
        case FirebaseDependencyStatus::Available:
            return "Available";
        case FirebaseDependencyStatus::UnavailableDisabled:
            return "UnavailableDisabled";
        case FirebaseDependencyStatus::UnavailableInvalid:
            return "UnavailableInvalid";
        case FirebaseDependencyStatus::UnavailableMissing:
            return "UnavailableMissing";
        case FirebaseDependencyStatus::UnavailablePermission:
            return "UnavailablePermission";
        case FirebaseDependencyStatus::UnavailableUpdateRequired:
            return "UnavailableUpdateRequired";
        case FirebaseDependencyStatus::UnavailableUpdating:
            return "UnavailableUpdating";
        case FirebaseDependencyStatus::UnavailableOther:
            return "UnavailableOther";
    }
    // Reached only by a value outside the enumeration, as each enumerator returns above. Leaving
    // out a default label lets compilers warn when a new enumerator has no case.
    return {};
}

std::string_view EnumName(RemoteConfigFetchStatus value) {
    switch (value) {
        case RemoteConfigFetchStatus::Success:
            return "Success";
        case RemoteConfigFetchStatus::Failure:
            return "Failure";
        case RemoteConfigFetchStatus::Pending:
            return "Pending";
    }
    return {};
}

std::string FirebaseMessage::DataValue(std::string_view key) const {
    // The scan follows arrival order, so the first of several entries with the same key wins. A
    // missing key and a key with an empty value look the same to the caller.
    for (const auto& [name, value] : Data)
        if (name == key) return value;
    return {};
}

}  // namespace flasko
