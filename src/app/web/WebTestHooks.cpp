// What the page's tests and benchmark read from the game (page.js wraps them as Module.flasko*):
// where a named node is on the canvas and what text it shows, and the state of the level in play.
// They only read; every tap and key the tests send goes through the browser's touch, mouse and
// keyboard events like a player's.
#include <emscripten.h>

#include <algorithm>
#include <string>

#include <nlohmann/json.hpp>

#include "control/BoardDump.h"
#include "control/GameManager.h"
#include "core/AutoSolveAI.h"
#include "engine/App.h"
#include "engine/Canvas.h"
#include "engine/Input.h"
#include "engine/InputField.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/PanelManager.h"
#include "engine/Text.h"
#include "engine/web/WebFrameLoop.h"
#include "profile/StatusManager.h"
#include "view/PanelGame.h"

namespace flasko {

namespace {

// The topmost active node with that name, as the scripts' and the bot's taps find it.
Node* FindActive(Node& n, const std::string& name) {
    if (!n.ActiveInHierarchy()) return nullptr;
    Node* found = n.Name() == name ? &n : nullptr;
    for (size_t i = 0; i < n.ChildCount(); ++i) {
        if (Node* deeper = FindActive(*n.Child(i), name)) found = deeper;
    }
    return found;
}

bool Listed(const std::vector<int>& list, int value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

const char* Keep(std::string text) {
    static std::string kept;
    kept = std::move(text);
    return kept.c_str();
}

}  // namespace

}  // namespace flasko

using flasko::Canvas;
using flasko::GameManager;
using flasko::Input;
using flasko::PanelGame;
using flasko::PanelManager;
using flasko::StatusManager;

// The node's screen rectangle in canvas pixels (origin top-left, y down), the text it shows (an
// input field's or a text's, else "") and whether it is a focused input field:
// {"x","y","w","h","text","focused"}; null when no active node has that name.
extern "C" EMSCRIPTEN_KEEPALIVE const char* flasko_web_node(const char* name) {
    flasko::Node* node = flasko::FindActive(Canvas::Instance().Root(), name ? name : "");
    if (!node) return "null";
    const flasko::Rect r = node->WorldBounds();
    const flasko::Vec2 a = Canvas::Instance().CanvasToScreen({r.x, r.y + r.h});
    const flasko::Vec2 b = Canvas::Instance().CanvasToScreen({r.x + r.w, r.y});
    std::string text;
    bool focused = false;
    if (const auto* field = node->GetComponent<flasko::InputField>()) {
        text = field->GetText();
        focused = field->IsFocused();
    } else if (const auto* label = node->GetComponent<flasko::Text>()) {
        text = label->GetText();
    }
    return flasko::Keep(nlohmann::json{
        {"x", a.x}, {"y", a.y}, {"w", b.x - a.x}, {"h", b.y - a.y}, {"text", text}, {"focused", focused}}
                            .dump());
}

// The level in play: its number, the coins, whether the app is paused, the page's steps so far,
// whether the board takes a move now ("playable"), the tubes in motion, the board line and the
// solver's moves from here (what the bot would tap).
extern "C" EMSCRIPTEN_KEEPALIVE const char* flasko_web_state() {
    nlohmann::json state{{"level", StatusManager::NowLevelIndex() + 1},
                         {"coins", StatusManager::Coin()},
                         {"paused", flasko::App::Instance().IsPaused()},
                         {"steps", flasko::WebFrameLoop::Steps()}};
    const GameManager* game = GameManager::Instance();
    const PanelGame* screen = PanelManager::Instance().Find<PanelGame>();
    const bool ready = game && screen && screen->BoardReady();
    state["board"] = flasko::BoardDump::Line();
    state["complete"] = game && game->IsGameComplete();
    state["moves"] = game ? game->BallMoveCount() : 0;
    state["playable"] = ready && PanelManager::Instance().TopPanel() == screen &&
                        Input::Instance().PointerInputEnabled() && game->operable() &&
                        !game->IsGameComplete();
    std::vector<int> busy;
    if (game) {
        for (const auto* list : {&game->OperationLockList(), &game->PullingInTubeList()}) {
            for (int i : *list) {
                if (!flasko::Listed(busy, i)) busy.push_back(i);
            }
        }
    }
    state["busyTubes"] = busy;
    state["lifted"] = game && game->NowSelectTube() != nullptr;
    nlohmann::json solution = nlohmann::json::array();
    if (ready && !game->IsGameComplete()) {
        // The controller logs the board as it hands it out; the tests ask often.
        const bool logging = flasko::Log::IsEnabled();
        flasko::Log::SetEnabled(false);
        const flasko::Board board = game->GetNowLevelList();
        flasko::Log::SetEnabled(logging);
        if (auto moves = flasko::AutoSolveAI::SolveList(board, 0, 500)) {
            for (const auto& m : *moves)
                solution.push_back({m[0], m[1]});
        }
    }
    state["solution"] = solution;
    return flasko::Keep(state.dump());
}
