#pragma once
// Sound effects by clip name and vibration, each behind the player's switch.
#include <functional>
#include <string_view>

namespace flasko {

class SoundManager {
public:
    // Every vibration is this long, whatever the caller asks for.
    static constexpr int VibrateTime = 50;

    // Plays the clip once at the default volume when "SoundOn".
    static void PlaySound(std::string_view name);
    // Asks the native plugin to vibrate when "VibrateOn".
    static void Vibrate(int time);

    // Where clips are played; the app connects the engine's audio here. Nothing plays until then.
    using ClipPlayer = std::function<void(std::string_view name)>;
    static void SetClipPlayer(ClipPlayer player);
};

}  // namespace flasko
