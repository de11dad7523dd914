/*
 * Answers with fixed sprite names chosen by tube length or plug index; the plug table is consulted
 * just for the outside flag.
 */
#include "view/BoardSkin.h"

#include "engine/TextFormat.h"
#include "profile/TemplateManager.h"

namespace flasko {

std::string BoardSkin::TubeSprite(int length) {
    if (length == 3) return "img_tube_1_three";
    if (length == 4) return "img_tube_1";
    return "img_tube_1_five";
}

std::string BoardSkin::TubeMaskSprite(int length) {
    return TubeSprite(length) + "_mask";
}

std::string BoardSkin::PlugSprite(int plugIndex) {
    if (plugIndex <= 0) return {};
    return "img_plug_9";
}

bool BoardSkin::PlugIsOutside(int plugIndex) {
    const PlugTemplate* row = TemplateManager::Instance().GetPlugTemplate().Find(Format("{0}", plugIndex));
    // A plug without a row counts as inside.
    return row && row->isOutside;
}

}  // namespace flasko
