/*
 * Reads the controller's board and the live node tree and turns each into one line of text. The
 * game is left as it was: the log switch is turned off only while the board is built and then put
 * back to its earlier state.
 */
#include "control/BoardDump.h"

#include <nlohmann/json.hpp>

#include "control/GameManager.h"
#include "engine/Canvas.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/TextFormat.h"
#include "profile/StatusManager.h"

namespace flasko {

std::string BoardDump::Line() {
    GameManager* game = GameManager::Instance();
    if (!game || game->GetTubeList().empty()) return "board: none";
    // The controller logs the board as it builds it; this line is the one to read.
    const bool logging = Log::IsEnabled();
    Log::SetEnabled(false);
    // The nested lists become JSON arrays, and dump() without an indent keeps them on one line.
    const nlohmann::json cells = game->GetNowLevelList();
    Log::SetEnabled(logging);
    return Format("board: level {0} {1}", StatusManager::NowLevelIndex() + 1, cells.dump());
}

namespace {

// A null node is accepted, so a failed search can be passed straight in.
std::string SpriteOf(const Node* node) {
    const Image* image = node ? node->GetComponent<Image>() : nullptr;
    return image && image->HasSprite() ? image->Sprite() : "-";
}

}  // namespace

std::string BoardDump::LookLine() {
    const Node& root = Canvas::Instance().Root();
    const Node* tube = root.FindDeep("Tube0");
    return Format(
        "look: tube {0} background {1} plug {2}", SpriteOf(tube ? tube->FindDeep("ImgTubeImg") : nullptr),
        SpriteOf(root.FindDeep("ImgBaseBg")), SpriteOf(tube ? tube->FindDeep("ImgCover") : nullptr));
}

}  // namespace flasko
