#include "profile/SoundManager.h"

#include "profile/PlatformUtil.h"
#include "profile/StatusManager.h"

namespace flasko {

namespace {

SoundManager::ClipPlayer& Player() {
    static SoundManager::ClipPlayer player;
    return player;
}

}  // namespace

void SoundManager::PlaySound(std::string_view name) {
    if (!StatusManager::SoundOn()) return;
    if (auto& player = Player()) player(name);
}

void SoundManager::Vibrate(int /*time*/) {
    if (!StatusManager::VibrateOn()) return;
    PlatformUtil::Vibrate(VibrateTime);
}

void SoundManager::SetClipPlayer(ClipPlayer player) {
    Player() = std::move(player);
}

}  // namespace flasko
