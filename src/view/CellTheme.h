#pragma once
// One skin of the theme screen (a tube set, a background or a plug) as a cell: its picture (a
// tube set as three tubes with liquid in them), a lock while it is locked (a tap on it explains
// how the skin is unlocked), a mark while it is selected. The reward dialog shows a new skin, or
// a coin reward, in one of these.
//
// BuildTemplate makes ("celltheme"):
//   <root>            CellTheme; BtnCell, its Button
//     ImgBg           the tile
//     SkinContent     Tube0..2 (ImgLiquid0..2 clipped, then the glass ImgTube0..2), ImgSkinBg,
//                     ImgPlug; one kind shown
//     CoinContent     ImgCoin and TextCoin (a coin reward)
//     ImgLock         the lock over a darkened tile; BtnLock, its Button
//     ImgSelect       the selection mark
//     TextLevel       "Lv." and the plug's unlock level, on a locked plug
#include <functional>
#include <string>

#include "engine/Component.h"
#include "engine/Listeners.h"
#include "profile/ThemeManager.h"

namespace flasko {

class Button;
class Image;
class SpriteLoader;
class TextBase;

class CellTheme : public Clonable<CellTheme> {
public:
    enum class Type { Lock = 0, Unlock = 1, Select = 2 };
    static constexpr Color _transParentColor{0, 0, 0, 0.6f};  // the lock's darkening
    // A tap on an unlocked cell: (cell index, data index).
    using ClickCallback = std::function<void(int, int)>;

    Part<Image> ImgBg{this};
    Part<Button> BtnCell{this};
    Part<Node> SkinContent{this};
    PartList<Node> ImgTubes{this};     // the glass of the three tubes of a tube set
    PartList<Image> ImgLiquids{this};  // the liquid in each, under its glass
    Part<Image> ImgSkinBg{this};
    PartList<Image> ImgPlugs{this};
    Part<Node> CoinContent{this};
    Part<TextBase> TextCoin{this};
    Part<Image> ImgLock{this};
    Part<Button> BtnLock{this};
    Part<Node> ImgSelect{this};
    Part<TextBase> TextLevel{this};

    CellTheme() = default;

    // Shows skin `dataIndex` of `cellType` in state `unlockType` as cell `index` of its grid;
    // with `levelLock` a locked plug names the level that unlocks it. Sprites come through
    // `loader`, which the owner recycles when it closes.
    void InitData(SpriteLoader& loader, int index, int dataIndex, ThemeManager::Type cellType,
                  Type unlockType, bool levelLock);
    // The same as cell 0, without a level lock (the reward dialog).
    void InitData(SpriteLoader& loader, int dataIndex, ThemeManager::Type cellType, Type unlockType);
    void SetClickCallback(ClickCallback callback) { _onClick = std::move(callback); }
    void SetState(Type state);
    // A coin reward of `amount` instead of a skin.
    void ShowCoins(int amount);
    // The lock's tap: how this kind of skin is unlocked, as a toast.
    void OnLockClick();

    Type State() const { return _state; }
    int Index() const { return _index; }
    int DataIndex() const { return _dataIndex; }
    ThemeManager::Type Kind() const { return _kind; }
    int UnlockLevel() const { return _unlockLevel; }

    static void BuildTemplate(Node& root);

private:
    void Bind();
    void OnCellClick();

    Fresh<Type> _state{Type::Lock};
    Fresh<int> _index{0};
    Fresh<int> _dataIndex{0};
    Fresh<ThemeManager::Type> _kind{ThemeManager::Type::Tube};
    Fresh<int> _unlockLevel{0};
    Fresh<ClickCallback> _onClick;
    Fresh<bool> _bound{false};
};

}  // namespace flasko
