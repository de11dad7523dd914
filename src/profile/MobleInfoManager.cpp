/*
 * Fills the two identifiers, with an empty string when the keychain has none.
 */
#include "profile/MobleInfoManager.h"

#include "profile/PlatformUtil.h"

namespace flasko {

void MobleInfoManager::Init() {
    _UUID = PlatformUtil::GetUUIDInKeychain().value_or("");
    _IDFV = PlatformUtil::GetIDFV();
}

}  // namespace flasko
