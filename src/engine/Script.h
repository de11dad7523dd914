#pragma once
// Automation scripts: one timed action per line.
//   wait 0.5          wait half a second of (unscaled) game time
//   tap Tube3         tap the centre of the topmost active node named "Tube3"
//   tap-at 540 960    tap at canvas coordinates (origin at the centre, y up)
//   back              the device back key
//   wait-for Node 10  wait until an active node named "Node" shows, failing after 10 s
//   key ctrl+z        a key press: a letter or digit, space, enter or backspace, with shift+ and
//                     ctrl+; enter and backspace also edit a focused text field, as a keyboard's do
//   pause / resume    the app goes to the background / comes back
//   screenshot a.png  write a PNG after the next frame
//   type Hello there  type the rest of the line into the focused text field (as a keyboard)
//   expect Name text  the topmost active node named Name shows this text (a field: its value);
//                     otherwise the script fails at that line
//   quit              end the run
// "#" starts a comment. Every tap goes through the same hit test as a finger.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/App.h"
#include "engine/Input.h"
#include "engine/Math.h"

namespace flasko {

struct ScriptAction {
    enum class Kind { Wait, Tap, TapAt, Back, Key, Pause, Resume, Screenshot, Type, Expect, WaitFor, Quit };
    Kind kind = Kind::Wait;
    int line = 0;
    float seconds = 0;
    std::string name;               // tap, expect, wait-for
    std::string text;               // type, expect
    Vec2 point;                     // tap-at
    std::optional<KeyPress> press;  // key: what the game's key bindings see
    std::optional<EditKey> edit;    // key: what a focused text field sees
    std::filesystem::path path;
};

struct ScriptParse {
    std::vector<ScriptAction> actions;
    std::vector<std::string> errors;  // "line 3: ..."
    bool Ok() const { return errors.empty(); }
};

ScriptParse ParseScript(std::string_view text);
// "ctrl+z", "shift+3", "space", "enter", "r" (case does not matter); nullopt for anything else.
std::optional<KeyPress> ParseKeyPress(std::string_view spec);

class ScriptRunner {
public:
    explicit ScriptRunner(std::vector<ScriptAction> actions);
    ~ScriptRunner();
    ScriptRunner(const ScriptRunner&) = delete;
    ScriptRunner& operator=(const ScriptRunner&) = delete;

    // Runs the script from the app's input step, one action a frame (waits take their time).
    void Attach(App& app);
    // Advances by one frame of `seconds` (the attached hook calls it).
    void Tick(float seconds);

    bool Finished() const { return _next >= _actions.size() && _waitLeft <= 0 && !_waitingFor; }
    int ErrorCount() const { return _errors; }
    // Runs once when the last action is done, or at quit.
    void SetOnFinished(std::function<void()> fn) { _onFinished = std::move(fn); }

private:
    void Run(const ScriptAction& a);
    void Fail(const ScriptAction& a, const std::string& message);

    std::vector<ScriptAction> _actions;
    size_t _next = 0;
    float _waitLeft = 0;
    const ScriptAction* _waitingFor = nullptr;
    int _errors = 0;
    bool _finishedCalled = false;
    App* _app = nullptr;
    ListenerId _hook = 0;
    std::function<void()> _onFinished;
};

}  // namespace flasko
