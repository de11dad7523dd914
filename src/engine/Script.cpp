/*
 * Turns script text into actions and plays them into the running app in place of a user.
 * ParseScript cuts the text into lines and words; a good line becomes one ScriptAction, a bad one
 * only adds an error, so a single pass reports them all. ScriptRunner owns the list from then on:
 * Attach hooks Tick into the app's input phase, Tick sits out a pending wait and then starts at
 * most one action, and Run hands that to Input, to App or to a check on the node tree. A failed
 * action is logged and counted, and the script goes on.
 */
#include "engine/Script.h"

#include <locale>
#include <sstream>

#include "engine/Canvas.h"
#include "engine/Input.h"
#include "engine/InputField.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Text.h"

namespace flasko {

namespace {

// The words are views into `line` and last only as long as its text. A run of blanks is one
// separator, so "  tap   A" gives "tap" and "A", and a blank line gives no words.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        const size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t')
            ++i;
        // Trailing blanks leave `start` at the end of the line, with no word to add.
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

// Numbers are read the same way whatever the machine's locale.
bool ReadNumber(std::string_view word, float& out) {
    std::istringstream in{std::string(word)};
    in.imbue(std::locale::classic());
    double v = 0;
    in >> v;
    // The number must use up the whole word: "1.5" ends at eof, while "1.5s" stops at the "s" and
    // is refused.
    if (in.fail() || !in.eof()) return false;
    out = static_cast<float>(v);
    // Read as a double, the value may be beyond a float's range (1e300) and is refused here. `out`
    // is already overwritten by then, so callers drop it on false.
    return std::isfinite(out);
}

// What follows the first `words` words of a line, without its surrounding blanks.
std::string_view Rest(std::string_view line, size_t words) {
    // Skips words by the same blanks as Words, so the count agrees with its indices. Blanks inside
    // the remainder stay: "expect Name Two  words" with 2 gives "Two  words", both spaces kept.
    // The result is empty when nothing is left.
    size_t i = 0;
    for (size_t w = 0; w < words; ++w) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t')
            ++i;
    }
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
        ++i;
    size_t end = line.size();
    while (end > i && (line[end - 1] == ' ' || line[end - 1] == '\t'))
        --end;
    return line.substr(i, end - i);
}

// A "#" counts only at the start of the line or after a blank: "type a#b" keeps its text, "type a
// #b" types just "a".
std::string_view StripComment(std::string_view line) {
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '#' && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t')) return line.substr(0, i);
    }
    return line;
}

}  // namespace

// Takes off the modifier prefixes one by one, in whatever order they come, then needs exactly one
// known key in what remains. "Ctrl+Shift+Z" sets both flags and leaves "z"; "ctrl+" leaves nothing
// and gives nullopt. The symbol stays lower case even with shift, the same form ToKeyPress makes
// from a real keyboard, so bindings see no difference.
std::optional<KeyPress> ParseKeyPress(std::string_view spec) {
    std::string lower;
    for (char c : spec)
        lower.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
    // `rest` looks into `lower`, which therefore has to stay unchanged from here on.
    std::string_view rest = lower;
    KeyPress press;
    while (true) {
        if (rest.substr(0, 6) == "shift+") {
            press.shift = true;
            rest.remove_prefix(6);
        } else if (rest.substr(0, 5) == "ctrl+") {
            press.ctrl = true;
            rest.remove_prefix(5);
        } else {
            break;
        }
    }
    if (rest == "space") {
        press.key = KeyPress::Key::Space;
    } else if (rest == "enter") {
        press.key = KeyPress::Key::Enter;
    } else if (rest.size() == 1 && rest[0] >= 'a' && rest[0] <= 'z') {
        press.key = KeyPress::Key::Letter;
        press.symbol = rest[0];
    } else if (rest.size() == 1 && rest[0] >= '0' && rest[0] <= '9') {
        press.key = KeyPress::Key::Digit;
        press.symbol = rest[0];
    } else {
        return std::nullopt;
    }
    return press;
}

// Actions copy their words into strings of their own, so the result does not depend on `text`
// afterwards. A caller should look at Ok() first: with errors present, `actions` still holds the
// good lines.
ScriptParse ParseScript(std::string_view text) {
    ScriptParse r;
    int lineNo = 0;
    size_t pos = 0;
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        // After the last line this is text.size() + 1, which ends the loop even when a bad last
        // line leaves through `continue`.
        pos = end + 1;
        ++lineNo;
        // With Windows line ends the "\r" would otherwise stick to the last word, and "back" would
        // be an unknown action.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const std::string_view content = StripComment(line);
        const auto w = Words(content);
        if (w.empty()) {
            if (end == text.size()) break;
            continue;
        }
        auto error = [&](const std::string& m) {
            r.errors.push_back("line " + std::to_string(lineNo) + ": " + m);
        };
        ScriptAction a;
        a.line = lineNo;
        const std::string_view cmd = w[0];
        const size_t args = w.size() - 1;
        // Checks the exact number of words after the command and reports the expected form itself,
        // so the caller only has to skip the line.
        auto wantArgs = [&](size_t n, const char* form) {
            if (args == n) return true;
            error(std::string("expected '") + form + "'");
            return false;
        };
        if (cmd == "wait") {
            if (!wantArgs(1, "wait SECONDS")) continue;
            a.kind = ScriptAction::Kind::Wait;
            if (!ReadNumber(w[1], a.seconds) || a.seconds < 0) {
                error("wait needs a number of seconds, not '" + std::string(w[1]) + "'");
                continue;
            }
        } else if (cmd == "tap") {
            if (!wantArgs(1, "tap NODE")) continue;
            a.kind = ScriptAction::Kind::Tap;
            a.name = std::string(w[1]);
        } else if (cmd == "tap-at") {
            if (!wantArgs(2, "tap-at X Y")) continue;
            a.kind = ScriptAction::Kind::TapAt;
            if (!ReadNumber(w[1], a.point.x) || !ReadNumber(w[2], a.point.y)) {
                error("tap-at needs two numbers");
                continue;
            }
        } else if (cmd == "wait-for") {
            if (args != 1 && args != 2) {
                error("expected 'wait-for NODE [SECONDS]'");
                continue;
            }
            a.kind = ScriptAction::Kind::WaitFor;
            a.name = std::string(w[1]);
            // The time limit when none is given; a second argument overwrites it.
            a.seconds = 10;
            if (args == 2 && (!ReadNumber(w[2], a.seconds) || a.seconds < 0)) {
                error("wait-for needs a number of seconds, not '" + std::string(w[2]) + "'");
                continue;
            }
        } else if (cmd == "key") {
            if (!wantArgs(1, "key KEY")) continue;
            a.kind = ScriptAction::Kind::Key;
            std::string lower(w[1]);
            for (char& c : lower)
                c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
            // Backspace exists only as an edit, with no KeyPress for it. It is matched whole, so
            // "shift+backspace" goes on to ParseKeyPress and is refused.
            if (lower == "backspace") {
                a.edit = EditKey::Backspace;
            } else {
                a.press = ParseKeyPress(w[1]);
                if (!a.press) {
                    error(
                        "key needs a letter, a digit, space, enter or backspace (with shift+ or ctrl+), not "
                        "'" +
                        std::string(w[1]) + "'");
                    continue;
                }
                // Enter is both a game key and an edit, so the action carries both.
                if (a.press->key == KeyPress::Key::Enter) a.edit = EditKey::Enter;
            }
        } else if (cmd == "back" || cmd == "pause" || cmd == "resume" || cmd == "quit") {
            if (!wantArgs(0, std::string(cmd).c_str())) continue;
            a.kind = cmd == "back"     ? ScriptAction::Kind::Back
                     : cmd == "pause"  ? ScriptAction::Kind::Pause
                     : cmd == "resume" ? ScriptAction::Kind::Resume
                                       : ScriptAction::Kind::Quit;
        } else if (cmd == "type") {
            a.kind = ScriptAction::Kind::Type;
            // Taken from the line rather than from the words, to keep the spacing inside the text.
            a.text = std::string(Rest(content, 1));
            if (a.text.empty()) {
                error("expected 'type TEXT'");
                continue;
            }
        } else if (cmd == "expect") {
            if (args < 1) {
                error("expected 'expect NODE TEXT'");
                continue;
            }
            a.kind = ScriptAction::Kind::Expect;
            a.name = std::string(w[1]);
            // May be empty: "expect Name" alone checks that the node's text is empty.
            a.text = std::string(Rest(content, 2));
        } else if (cmd == "screenshot") {
            if (!wantArgs(1, "screenshot PATH")) continue;
            a.kind = ScriptAction::Kind::Screenshot;
            a.path = std::string(w[1]);
        } else {
            error("unknown action '" + std::string(cmd) + "'");
            continue;
        }
        r.actions.push_back(std::move(a));
        if (end == text.size()) break;
    }
    return r;
}

ScriptRunner::ScriptRunner(std::vector<ScriptAction> actions) : _actions(std::move(actions)) {}

// The hook captures `this`, so it must go before the runner does. An attached runner therefore has
// to be destroyed while its app still exists.
ScriptRunner::~ScriptRunner() {
    if (_app) _app->RemoveHook(_hook);
}

// Call it once per runner: a single hook id is kept for the destructor to remove. Unscaled time is
// passed on, so a changed game speed does not stretch the script's waits.
void ScriptRunner::Attach(App& app) {
    _app = &app;
    _hook = app.AddHook(FramePhase::Input, [this](const FrameTime& t) { Tick(t.unscaledDeltaTime); });
}

void ScriptRunner::Fail(const ScriptAction& a, const std::string& message) {
    ++_errors;
    Log::Error("script line " + std::to_string(a.line) + ": " + message);
}

namespace {

// The topmost (last drawn) active node with that name.
void FindTopmost(Node& n, std::string_view name, Node*& found) {
    // An inactive node hides its whole subtree from the search.
    if (!n.ActiveSelf()) return;
    // No early return: a later match replaces this one, so children win over their parent and
    // later siblings over earlier ones. `found` must be null at the start, as it is left alone
    // when nothing matches.
    if (n.Name() == name) found = &n;
    for (size_t i = 0; i < n.ChildCount(); ++i)
        FindTopmost(*n.Child(i), name, found);
}

}  // namespace

// Starts one action and returns at once. Waits only set the state that Tick counts down, and input
// is queued rather than delivered here. `a` must be an element of _actions, because wait-for keeps
// its address.
void ScriptRunner::Run(const ScriptAction& a) {
    switch (a.kind) {
        case ScriptAction::Kind::Wait:
            _waitLeft = a.seconds;
            break;
        case ScriptAction::Kind::Tap: {
            Node* target = nullptr;
            FindTopmost(Canvas::Instance().Root(), a.name, target);
            if (!target) {
                Fail(a, "tap " + a.name + ": no active node with that name");
                break;
            }
            // The centre is taken now, so a moving node is tapped where it is at this moment.
            Input::Instance().QueueTap(target->WorldRectCenter());
            break;
        }
        case ScriptAction::Kind::Type:
            Input::Instance().QueueText(a.text);
            break;
        case ScriptAction::Kind::Expect: {
            Node* target = nullptr;
            FindTopmost(Canvas::Instance().Root(), a.name, target);
            if (!target) {
                Fail(a, "expect " + a.name + ": no active node with that name");
                break;
            }
            const std::string* shown = nullptr;
            // The field goes first: on a node with both components its value is compared, not the
            // Text.
            if (const auto* field = target->GetComponent<InputField>()) {
                shown = &field->GetText();
            } else if (const auto* text = target->GetComponent<Text>()) {
                shown = &text->GetText();
            }
            if (!shown) {
                Fail(a, "expect " + a.name + ": the node shows no text");
            } else if (*shown != a.text) {
                Fail(a, "expect " + a.name + ": '" + a.text + "', but it shows '" + *shown + "'");
            }
            break;
        }
        case ScriptAction::Kind::TapAt:
            Input::Instance().QueueTap(a.point);
            break;
        case ScriptAction::Kind::Back:
            Input::Instance().QueueBack();
            break;
        case ScriptAction::Kind::WaitFor:
            // The pointer stays valid because _actions does not change after construction. The
            // first look for the node comes in the next Tick.
            _waitingFor = &a;
            _waitLeft = a.seconds;
            break;
        case ScriptAction::Kind::Key:
            // Both, as from a keyboard: a focused field takes the edit, the game's keys the press.
            if (a.press) Input::Instance().QueueKeyPress(*a.press);
            if (a.edit) Input::Instance().QueueKey(*a.edit);
            break;
        case ScriptAction::Kind::Pause:
            // A runner that is ticked by hand, without Attach, has no app and passes over the
            // actions that need one.
            if (_app) _app->Pause();
            break;
        case ScriptAction::Kind::Resume:
            if (_app) _app->Resume();
            break;
        case ScriptAction::Kind::Screenshot:
            if (_app) {
                // The result comes later through the callback, which has its own copies of the
                // path and line for the message. A failed write enters the error count only at
                // that point.
                const std::filesystem::path path = a.path;
                const int line = a.line;
                _app->RequestScreenshot(path, [this, path, line](bool ok) {
                    if (!ok) {
                        ++_errors;
                        Log::Error("script line " + std::to_string(line) + ": screenshot " + path.string() +
                                   " failed");
                    }
                });
            }
            break;
        case ScriptAction::Kind::Quit:
            // The end of the script: what waits for the end (a screenshot) still happens in this
            // frame, before the loop stops.
            if (!_finishedCalled) {
                // Set before the call, so that Tick does not report the end a second time.
                _finishedCalled = true;
                if (_onFinished) _onFinished();
            }
            // The exit code is 1 if an error has been counted so far, otherwise 0.
            if (_app) _app->Quit(_errors > 0 ? 1 : 0);
            break;
    }
}

void ScriptRunner::Tick(float seconds) {
    if (_waitingFor) {
        Node* shown = nullptr;
        FindTopmost(Canvas::Instance().Root(), _waitingFor->name, shown);
        _waitLeft -= seconds;
        // The node is looked up before the time is judged, so one that shows in the very last
        // frame still counts. "wait-for Node 0" gets exactly one look.
        if (!shown && _waitLeft > 0) return;
        if (!shown) Fail(*_waitingFor, "wait-for " + _waitingFor->name + ": it did not show");
        _waitingFor = nullptr;
        // Time left over from a wait-for that succeeded early must not turn into a plain wait
        // below.
        _waitLeft = 0;
    }
    if (_waitLeft > 0) {
        _waitLeft -= seconds;
        if (_waitLeft > 0) return;
        _waitLeft = 0;
    }
    if (_next < _actions.size()) {
        const ScriptAction& a = _actions[_next++];
        Run(a);
        // Run has already called the finish callback for quit.
        if (a.kind == ScriptAction::Kind::Quit) return;
    }
    // A closing wait keeps Finished() false until its time is up, so the callback comes after it.
    // An empty script finishes in its first Tick.
    if (Finished() && !_finishedCalled) {
        _finishedCalled = true;
        if (_onFinished) _onFinished();
    }
}

}  // namespace flasko
