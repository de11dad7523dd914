#pragma once
// A demonstration of the engine and the common widgets on one screen: tubes of liquid (one of
// them tilted, its liquid staying level), the common buttons in their styles, a toast and a text
// in Chinese. The upright tubes are named Tube0..Tube3 and lift when tapped, so scripts can
// drive it. `flasko --headless --demo --screenshot demo.png` renders it offscreen.
namespace flasko {

class EngineDemo {
public:
    static void Open();
};

}  // namespace flasko
