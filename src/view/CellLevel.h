#pragma once
// One classic level of the level select: its number on a tile coloured by its state (locked,
// the level to play, completed, or locked with a plug as its reward, shown as a shaking gift),
// and a mark when it was won with the extra tube.
//
// BuildTemplate makes ("celllevel"):
//   <root>             CellLevel; BtnCell, the Button
//     ImgBg            the tile, tinted by the state
//     TextTitle        the level's number
//     ImgGift          the plug reward, with the clip "Leve_gift_shake"
//     ImgExtraTubeUsed the extra-tube mark
#include <string_view>

#include "engine/Component.h"

namespace flasko {

class Button;
class Image;
class TextBase;

class CellLevel : public Clonable<CellLevel> {
public:
    enum class Type { None = 0, Lock = 1, Unlock = 2, Complete = 3, PlugReward = 4 };
    static constexpr std::string_view TemplateName = "celllevel";
    static constexpr std::string_view GiftShakeClip = "Leve_gift_shake";
    static constexpr Vec2 CellSize{150, 170};

    Part<Image> ImgBg{this};
    Part<Button> BtnCell{this};
    Part<Node> ImgGift{this};
    Part<Node> ImgExtraTubeUsed{this};
    Part<TextBase> TextTitle{this};

    // Level `levelIndex` with the highest level reached `highestLevelIndex`: done before it, to
    // play at it, locked after it (with its plug reward as a gift).
    void SetData(int levelIndex, int highestLevelIndex, bool plugReward);
    Type CellLevelType() const { return _cellLevelType; }
    int LevelIndex() const { return _levelIndex; }

    static void BuildTemplate(Node& root);

private:
    void SetType(Type type);

    Fresh<Type> _cellLevelType{Type::None};
    Fresh<int> _levelIndex{-1};
};

}  // namespace flasko
