#pragma once
// Sound effects by clip name and vibration, each behind the player's switch.
#include <string_view>

namespace flasko {

class Audio;

class SoundManager {
public:
    // Every vibration is this long, whatever the caller asks for.
    static constexpr int VibrateTime = 50;

    // Plays the clip once at the default volume when "SoundOn".
    static void PlaySound(std::string_view name);
    // Asks the native plugin to vibrate when "VibrateOn".
    static void Vibrate(int time);

    // The engine's audio that plays the clips; the app sets it at start-up and keeps it alive
    // (null again before it goes). Nothing plays while none is set.
    static void SetAudio(Audio* audio);
    static Audio* GetAudio();
};

}  // namespace flasko
