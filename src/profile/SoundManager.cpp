/*
 * Plays clips and vibrates only while the player's saved switch is on; the switch is read again at
 * each call, so a changed setting counts from the next sound.
 */
#include "profile/SoundManager.h"

#include "engine/Audio.h"
#include "profile/PlatformUtil.h"
#include "profile/StatusManager.h"

namespace flasko {

namespace {

// Returns a reference, so SetAudio assigns through the same slot that PlaySound reads.
Audio*& AudioSlot() {
    static Audio* audio = nullptr;
    return audio;
}

}  // namespace

void SoundManager::PlaySound(std::string_view name) {
    if (!StatusManager::SoundOn()) return;
    if (Audio* audio = AudioSlot()) audio->PlayOnce(name);
}

void SoundManager::Vibrate(int /*time*/) {
    if (!StatusManager::VibrateOn()) return;
    PlatformUtil::Vibrate(VibrateTime);
}

void SoundManager::SetAudio(Audio* audio) {
    AudioSlot() = audio;
}

Audio* SoundManager::GetAudio() {
    return AudioSlot();
}

}  // namespace flasko
