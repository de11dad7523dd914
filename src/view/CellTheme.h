#pragma once
// One skin of the theme screen (a tube set, a background or a plug) as a cell: its picture, a
// lock while it is locked, a mark while it is selected. The reward dialog shows a new skin, or a
// coin reward, in one of these.
//
// BuildTemplate makes ("celltheme"):
//   <root>            CellTheme, a Button
//     ImgBg           the tile
//     SkinContent     ImgTube0..2 (tube), ImgSkinBg (background), ImgPlug (plug); one kind shown
//     CoinContent     ImgCoin and TextCoin (a coin reward)
//     ImgLock         the lock, over a darkened tile
//     ImgSelect       the selection mark
//     TextLevel       "Lv." and the plug's unlock level, on a locked plug
#include <functional>
#include <string>

#include "engine/Component.h"
#include "profile/ThemeManager.h"

namespace flasko {

class Image;
class TextBase;

class CellTheme : public Clonable<CellTheme> {
public:
    enum class Type { Lock = 0, Unlock = 1, Select = 2 };

    Part<Image> ImgBg{this};
    Part<Node> SkinContent{this};
    PartList<Node> ImgTubes{this};  // the three tubes of a tube set
    Part<Image> ImgSkinBg{this};
    Part<Image> ImgPlug{this};
    Part<Node> CoinContent{this};
    Part<TextBase> TextCoin{this};
    Part<Image> ImgLock{this};
    Part<Node> ImgSelect{this};
    Part<TextBase> TextLevel{this};

    CellTheme() = default;

    // Shows skin `dataIndex` of `cellType` in state `unlockType` (no level lock).
    void InitData(int dataIndex, ThemeManager::Type cellType, Type unlockType);
    void SetState(Type state);
    // A coin reward of `amount` instead of a skin.
    void ShowCoins(int amount);

    Type State() const { return _state; }
    int DataIndex() const { return _dataIndex; }
    ThemeManager::Type Kind() const { return _kind; }
    int UnlockLevel() const { return _unlockLevel; }

    static void BuildTemplate(Node& root);

private:
    Fresh<Type> _state{Type::Lock};
    Fresh<int> _dataIndex{0};
    Fresh<ThemeManager::Type> _kind{ThemeManager::Type::Tube};
    Fresh<int> _unlockLevel{0};
};

}  // namespace flasko
