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
    return {};
}

}  // namespace flasko
