#pragma once
// One flying coin of the coin dialog's burst, taken from the coin manager's pool.
#include "engine/Component.h"

namespace flasko {

class Image;

class CoinItem : public Clonable<CoinItem> {
public:
    Image* ImgCoin = nullptr;

    CoinItem() = default;
    CoinItem(const CoinItem& other) : Clonable(other), ImgCoin(other.ImgCoin) {}

    // The flying coin's template ("coinitem").
    static void BuildTemplate(Node& root);
    void RemapReferences(const CloneMap& map) override;
};

}  // namespace flasko
