#pragma once
// The coin counter: a coin icon, where flying coins land, and the balance as the player sees it.
// The shown value may lag the stored "Coin" while it counts up to it.
#include <string>

#include "engine/Component.h"
#include "engine/Tween.h"

namespace flasko {

class TextBase;

class CoinObj : public Clonable<CoinObj> {
public:
    static constexpr float CountTime = 0.5f;
    // From this balance on the counter shows thousands: 12345 is "12K".
    static constexpr int KThreshold = 10000;

    Part<TextBase> TxtCoinCount{this};
    Part<Node> ImgCoin{this};

    CoinObj() = default;

    int NowCoins() const { return _nowCoins; }
    // Counts the shown value to the stored balance over CountTime, or sets it at once.
    void RefreshCoinCount(bool useAnim);
    bool IsCounting() const { return _count->IsActive(); }
    // Writes the shown value into the text.
    void AddKWhenExceedOneThousand();
    static std::string CoinText(int coins);

    // The counter's template ("coinobj"): anchored at the top left of its parent.
    static void BuildTemplate(Node& root);

protected:
    void OnDestroy() override { _count->Kill(); }

private:
    void SetNowCoins(int coins);

    int _nowCoins = 0;
    Fresh<Tween> _count;
};

}  // namespace flasko
