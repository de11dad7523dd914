#pragma once
// One flying coin of the coin dialog's burst, taken from the coin manager's pool.
#include "engine/Component.h"

namespace flasko {

class Image;

class CoinItem : public Clonable<CoinItem> {
public:
    Part<Image> ImgCoin{this};

    CoinItem() = default;

    // The flying coin's template ("coinitem").
    static void BuildTemplate(Node& root);
};

}  // namespace flasko
