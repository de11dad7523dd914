#pragma once
// Pointer, back key, key presses and text input for one frame at a time. Platform events and scripted
// actions queue raw events; the app's input step processes them in order through one hit test:
// the topmost raycast target in draw order under the point (inactive nodes, canvas groups that
// do not block raycasts and rect masks are respected), and the nearest receiver at or above it.
// A press that ends on the receiver it started on is a click. With pointer input switched off,
// only presses inside the top dialog (as the panel manager says) go through.
#include <functional>
#include <string>
#include <vector>

#include "engine/BrioSingleton.h"
#include "engine/Math.h"
#include "engine/Node.h"

namespace flasko {

class InputField;

enum class PointerPhase { Down, Move, Up };
enum class EditKey { Backspace, Enter };

// A key pressed on a keyboard: what the game binds its keys to. Letters and digits carry their
// symbol in lower case ('z', '3'), whatever Shift does to the character typed.
struct KeyPress {
    enum class Key { Letter, Digit, Space, Enter } key = Key::Letter;
    char symbol = 0;
    bool shift = false;
    bool ctrl = false;
    bool operator==(const KeyPress&) const = default;
    // Space or Enter with no Ctrl: presses a dialog's main button.
    bool IsConfirm() const { return (key == Key::Space || key == Key::Enter) && !ctrl; }
};

class Input : public BrioSingleton<Input> {
public:
    struct Hit {
        Node* node = nullptr;           // the raycast target
        Component* receiver = nullptr;  // who handles presses on it (may be null: swallowed)
    };

    // --- queueing (platform layer, scripts) ---
    void QueuePointer(PointerPhase phase, Vec2 canvasPosition, int pointerId = 0);
    void QueueScreenPointer(PointerPhase phase, Vec2 screenPixels, int pointerId = 0);
    // A finger tap: down in this frame's input step, up in the next one.
    void QueueTap(Vec2 canvasPosition);
    void QueueBack();
    void QueueText(std::string utf8);
    void QueueKey(EditKey key);
    // Ignored while a text field has focus: the field takes the typing.
    void QueueKeyPress(KeyPress press);

    // The app's input step: resets the per-frame queries and processes what was queued.
    void ProcessFrame();

    // --- per-frame queries ---
    bool PointerPressedThisFrame() const { return _pressedThisFrame; }
    bool PointerReleasedThisFrame() const { return _releasedThisFrame; }
    bool IsPointerDown() const { return _down; }
    Vec2 PointerPosition() const { return _position; }
    int BackPressesThisFrame() const { return _backPresses; }
    const std::vector<KeyPress>& KeyPressesThisFrame() const { return _keyPresses; }

    // --- the global pointer-input switch ---
    bool PointerInputEnabled() const { return _enabled; }
    void SetPointerInputEnabled(bool enabled) { _enabled = enabled; }
    // Names the node whose subtree still takes presses while the switch is off.
    void SetTopDialogProvider(std::function<Node*()> provider) { _topDialog = std::move(provider); }
    // Nodes for which this returns true take no presses at all (a panel on its way out).
    void SetBlockedFilter(std::function<bool(const Node*)> filter) { _blocked = std::move(filter); }

    // --- hit testing ---
    Hit Raycast(Vec2 canvasPoint) const;  // ignores the switch
    bool Accepts(const Hit& hit) const;   // applies the switch

    // --- text focus ---
    InputField* Focused() const;
    void SetFocus(InputField* field);
    bool WantsTextInput() const { return Focused() != nullptr; }

    float DragThreshold() const { return _dragThreshold; }
    void SetDragThreshold(float screenPixels) { _dragThreshold = screenPixels; }

    void Reset();

private:
    friend class BrioSingleton<Input>;
    Input() = default;

    struct Event {
        enum class Type { Pointer, Back, Text, Key, Press } type = Type::Pointer;
        PointerPhase phase = PointerPhase::Down;
        Vec2 position;
        int pointerId = 0;
        EditKey key = EditKey::Backspace;
        KeyPress press;
        std::string text;
    };
    void Handle(const Event& e);
    void PointerDown(Vec2 p, int id);
    void PointerMove(Vec2 p, int id);
    void PointerUp(Vec2 p, int id);
    Component* LiveReceiver() const;
    Component* LiveDrag() const;
    void ClearPress();  // forgets what the current press reached
    PointerEvent MakeEvent(Vec2 p) const;

    std::vector<Event> _queue, _processing, _nextFrame;
    bool _pressedThisFrame = false;
    bool _releasedThisFrame = false;
    bool _down = false;
    int _activePointer = -1;
    Vec2 _position, _pressPosition, _lastPosition;
    int _backPresses = 0;
    std::vector<KeyPress> _keyPresses;

    NodeHandle _receiverNode;
    Component* _receiver = nullptr;
    NodeHandle _dragNode;
    Component* _drag = nullptr;
    NodeHandle _pressNode;
    bool _eligibleForClick = false;
    bool _dragging = false;

    bool _enabled = true;
    std::function<Node*()> _topDialog;
    std::function<bool(const Node*)> _blocked;
    NodeHandle _focusNode;
    InputField* _focus = nullptr;
    float _dragThreshold = 20;
};

}  // namespace flasko
