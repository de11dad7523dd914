#pragma once
// Turns GameConfigSettings::ShowAllEntries on (or off) for one test and puts the previous value
// back afterwards.
#include "profile/GameConfig.h"

namespace flasko::test {

class ScopedShowAllEntries {
public:
    explicit ScopedShowAllEntries(bool on = true) : _before(GameConfig::Settings().ShowAllEntries) {
        Set(on);
    }
    ~ScopedShowAllEntries() { Set(_before); }
    ScopedShowAllEntries(const ScopedShowAllEntries&) = delete;
    ScopedShowAllEntries& operator=(const ScopedShowAllEntries&) = delete;

    static void Set(bool on) {
        GameConfigSettings s = GameConfig::Settings();
        s.ShowAllEntries = on;
        GameConfig::ApplySettings(s);
    }

private:
    bool _before;
};

}  // namespace flasko::test
