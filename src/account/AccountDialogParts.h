#pragma once
// What the account dialogs share: texts and buttons placed on a card, and the comparison panel
// of the local and the cloud profile (coins, level, backgrounds, tubes side by side).
#include <array>
#include <string_view>

#include "account/SyncDataInfo.h"
#include "engine/Component.h"
#include "view/BtnCommon.h"
#include "view/TextBase.h"

namespace flasko {

class Image;

namespace AccountDialogParts {

// A wrapping text centred at `position` of the card's content.
TextBase* AddText(Node& parent, const char* name, Vec2 size, Vec2 position, float fontSize,
                  TextBase::TextColor color = TextBase::TextColor::Brown);
BtnCommon* AddButton(Node& parent, const char* name, BtnCommon::Color color, Vec2 size, Vec2 position);
void SetKey(TextBase* text, std::string_view key);
void SetButtonKey(BtnCommon* button, std::string_view key);

}  // namespace AccountDialogParts

// The two columns of the comparison: cloud on the left, this device on the right, and the arrow
// between them pointing the way the data goes.
class MigrationCompare : public Clonable<MigrationCompare> {
public:
    static constexpr Vec2 Size{780, 500};
    static constexpr int RowCount = 4;  // coins, level, backgrounds, tubes

    static MigrationCompare* Build(Node& parent, Vec2 position);

    // The texts: titles, row labels and both columns (the level as the player counts it).
    void Show(const MigratItemData& cloud, const MigratItemData& local);
    // The arrow points to the cloud when uploading, to this device otherwise.
    void SetUploading(bool upload);

    Part<TextBase> TextCloud{this};
    Part<TextBase> TextLocal{this};
    Part<Image> ImgArrow{this};
    PartList<TextBase> TextRowLabels{this};
    PartList<TextBase> TextCloudValues{this};
    PartList<TextBase> TextLocalValues{this};
};

}  // namespace flasko
