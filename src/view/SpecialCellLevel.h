#pragma once
// One special level of the level select: its number on a cut-corner tile in the completed
// colour, and a mark when it was won with the extra tube. The lock parts (border, lock, progress
// bar and its text) exist but stay hidden: a special level is either done or the one to play.
//
// BuildTemplate makes ("specialcelllevel"):
//   <root>             SpecialCellLevel; ImageBg (its Image) and BtnCell (its Button)
//     Content          what hiding the cell hides
//       TextTitle, ImgExtraTubeUsed, ImageBorder, ImageLock, ImageFillBg (ImageFillBar), FillText
#include <string_view>

#include "engine/Component.h"

namespace flasko {

class Button;
class Image;
class TextBase;

enum class SpecialCellStateType { Unlock = 0, Lock = 1, Complete = 2 };

class SpecialCellLevel : public Clonable<SpecialCellLevel> {
public:
    static constexpr std::string_view TemplateName = "specialcelllevel";
    static constexpr Color _completeColor = Color::FromHex(0x71D53D);  // (113, 213, 61)

    Part<Image> ImageBg{this};
    Part<Button> BtnCell{this};
    Part<Node> ImgExtraTubeUsed{this};
    Part<TextBase> TextTitle{this};
    Part<Image> ImageBorder{this};
    Part<Image> ImageLock{this};
    Part<Image> ImageFillBg{this};
    Part<Image> ImageFillBar{this};
    Part<TextBase> FillText{this};

    // Special level `levelIndex`: done before the highest special level reached, else to play.
    void SetData(int levelIndex);
    // Hiding turns off the cell's own image and its first child (the rest of the cell).
    void SetShown(bool shown);

    SpecialCellStateType CellStateType() const { return _cellStateType; }
    int LevelIndex() const { return _levelIndex; }

    static void BuildTemplate(Node& root);

private:
    Fresh<SpecialCellStateType> _cellStateType{SpecialCellStateType::Unlock};
    Fresh<int> _levelIndex{-1};
};

}  // namespace flasko
