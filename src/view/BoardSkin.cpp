#include "view/BoardSkin.h"

#include <filesystem>

#include "engine/Resources.h"
#include "engine/TextFormat.h"
#include "profile/TemplateManager.h"
#include "view/SpriteNames.h"

namespace flasko {

std::string BoardSkin::TubeSprite(int length) {
    const std::string_view pattern =
        length == 3 ? SpriteNames::TubeThree : (length == 4 ? SpriteNames::Tube : SpriteNames::TubeFive);
    return Format(pattern, SpriteNames::BoardTubeSet);
}

std::string BoardSkin::TubeMaskSprite(int length) {
    const std::string_view pattern = length == 3
                                         ? SpriteNames::TubeMaskThree
                                         : (length == 4 ? SpriteNames::TubeMask : SpriteNames::TubeMaskFive);
    return Format(pattern, SpriteNames::BoardTubeSet);
}

std::string BoardSkin::PlugSprite(int plugIndex) {
    if (plugIndex <= 0) return {};
    // A plug whose art is not packaged counts as no plug: it stays invisible instead of showing
    // as a blank block.
    const std::string name = "img_plug_9";
    const bool packaged = std::filesystem::exists(Resources::FilePath("sprites/" + name + ".svg")) ||
                          std::filesystem::exists(Resources::FilePath("sprites/" + name + ".png"));
    return packaged ? name : std::string();
}

bool BoardSkin::PlugIsOutside(int plugIndex) {
    const PlugTemplate* row = TemplateManager::Instance().GetPlugTemplate().Find(Format("{0}", plugIndex));
    return row && row->isOutside;
}

}  // namespace flasko
