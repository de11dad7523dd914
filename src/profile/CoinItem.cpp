/*
 * Builds the coin as a single 92 by 92 image that takes no presses, and hands it to ImgCoin.
 */
#include "profile/CoinItem.h"

#include "engine/Image.h"
#include "view/SpriteNames.h"

namespace flasko {

void CoinItem::BuildTemplate(Node& root) {
    root.SetSizeDelta({92, 92});
    auto* image = root.AddComponent<Image>(std::string(SpriteNames::CoinFly));
    image->SetRaycastTarget(false);
    root.AddComponent<CoinItem>()->ImgCoin = image;
}

}  // namespace flasko
