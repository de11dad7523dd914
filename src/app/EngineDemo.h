#pragma once
// A small scene shown until the game's own screens exist: a title and four tubes in a row that
// lift when tapped (named Tube0..Tube3, so scripts can tap them).
namespace flasko {

class EngineDemo {
public:
    static void Open();
};

}  // namespace flasko
