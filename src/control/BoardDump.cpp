#include "control/BoardDump.h"

#include <nlohmann/json.hpp>

#include "control/GameManager.h"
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
    const nlohmann::json cells = game->GetNowLevelList();
    Log::SetEnabled(logging);
    return Format("board: level {0} {1}", StatusManager::NowLevelIndex() + 1, cells.dump());
}

}  // namespace flasko
