#pragma once
// Names of the sound effects the board plays.
#include <string_view>

namespace flasko {

struct SoundConfig {
    static constexpr std::string_view Eff_Ball_Click = "btn_click3";
    static constexpr std::string_view Eff_Tube_Complete = "tube_complete";
};

}  // namespace flasko
