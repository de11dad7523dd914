/*
 * Shares one State with the test, which can flip loaded and read shown even after giving the
 * source away; a show neither checks nor clears loaded.
 */
#pragma once
// An interstitial the test loads; shows are recorded.
#include <memory>
#include <vector>

#include "view/InterstitialAds.h"

namespace flasko::test {

struct FakeInterstitials : InterstitialSource {
    struct State {
        bool loaded = false;
        std::vector<InterstitialType> shown;
    };
    explicit FakeInterstitials(std::shared_ptr<State> s) : state(std::move(s)) {}
    bool InterstitialLoaded() override { return state->loaded; }
    void ShowInterstitial(InterstitialType type) override { state->shown.push_back(type); }
    std::shared_ptr<State> state;
};

}  // namespace flasko::test
