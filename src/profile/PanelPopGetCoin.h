#pragma once
// The coin dialog of an animated coin gain: a burst of coins sprays out from the middle of the
// screen and flies into the coin counter, which counts up when the first coin arrives; the dialog
// closes itself after the last one (the player cannot dismiss it). The counter stays visible
// over it with the old balance until then.
#include <cstdint>
#include <optional>
#include <random>
#include <vector>

#include "engine/Node.h"
#include "engine/Panel.h"
#include "engine/Scheduler.h"

namespace flasko {

class Image;
class TextBase;

struct PanelPopGetCoinData : PanelData {
    int coinCount = 0;
    bool showBg = true;
};

class PanelPopGetCoin : public Clonable<PanelPopGetCoin, PanelOf<PanelPopGetCoinData>> {
public:
    static constexpr int MinBurst = 25;
    static constexpr int MaxBurst = 40;  // exclusive
    static constexpr int SpreadRange = 25;
    static constexpr float SpreadTime = 1.5f;
    static constexpr float LandTime = 0.45f;
    static constexpr float FadeTime = 0.1f;
    static constexpr float CloseAfterLast = 0.2f;
    static constexpr float CloseFadeTime = 0.15f;
    // The burst is laid out in units of a world space whose unit is this many canvas units
    // (a tenth of the canvas height), centred on the canvas.
    static constexpr float WorldUnit = 192;

    Part<Image> ImgBg{this};
    Part<TextBase> TxtCoin{this};

    PanelPopGetCoin() = default;

    // The burst's random numbers come from this seed when one is set (tests), else from the device.
    static void SetRandomSeed(std::optional<uint32_t> seed) { _seed = seed; }
    // An integer from `min` up to but not including `max`; when `max` is below `min`, from `min`
    // down to but not including `max`; `min` when they are equal.
    static int RandomRange(int min, int max, std::mt19937& random);
    // How many coins fly for a gain of `coinCount`.
    static int BurstCount(int coinCount, std::mt19937& random);
    // Seconds from the burst until coin `i` starts for the counter.
    static float LandingWait(int i);

    // The coins of the burst still out of the pool.
    const std::vector<NodeHandle>& Coins() const { return _coins; }
    int BurstSize() const { return _burst; }

    static void BuildTemplate(Node& root, PanelPopGetCoin& panel);

protected:
    void OnOpen() override;
    void OnClose() override;
    void OnBack() override {}
    void PlayCloseAnimation(std::function<void()> done) override;

private:
    void InitAutoAnimation();
    void Landed(int i);
    void RecycleCoins();

    static inline std::optional<uint32_t> _seed;
    Fresh<std::mt19937> _random;
    Fresh<std::vector<NodeHandle>> _coins;
    Fresh<int> _burst{0};
    Fresh<TimerScope> _timers;
};

}  // namespace flasko
