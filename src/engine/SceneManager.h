#pragma once
// Owns every engine root (the canvas, the loaded scene, the persistent root) and runs the
// per-frame component steps: start, update, late update, layout rebuild and the deferred
// destruction of nodes. Main thread only.
//
// A scene is a root node that is loaded and unloaded as a whole. Loading a scene destroys the
// previous one; nodes moved to the persistent root with DontDestroyOnLoad survive.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Node.h"

namespace flasko {

class LayoutController;

class SceneManager {
public:
    // Lives until the process ends, so nodes torn down late can still reach it.
    static SceneManager& Instance();

    // --- scenes ---
    // Builds the new scene under an inactive root, destroys the previous scene, then activates
    // the new root (its components wake up). Returns the new root.
    Node* LoadScene(std::string name, const std::function<void(Node& root)>& build);
    void UnloadScene();
    Node* ActiveScene() const { return _scene.get(); }
    Node& PersistentRoot();
    // Moves the node under the persistent root (keeping its world placement).
    void DontDestroyOnLoad(Node& node);
    // The UI root. Created on first use; Canvas sets its size.
    Node& CanvasRoot();
    bool HasCanvasRoot() const { return _canvas != nullptr; }
    // Roots that are not parented anywhere but owned here (a destroyed scene root goes too).
    bool OwnsRoot(const Node* node) const;

    // --- frame steps, in this order (App calls them) ---
    void StartPending();
    void RunUpdate(float deltaTime);
    void RunLateUpdate(float deltaTime);
    void RebuildLayouts();
    void FlushDestroyed();

    // Set by every visible change; the app skips drawing idle frames.
    void MarkChanged() { _changed = true; }
    bool Changed() const { return _changed; }
    bool ConsumeChanged() {
        const bool c = _changed;
        _changed = false;
        return c;
    }

    size_t UpdateCount() const;   // components currently receiving Update
    bool AnyNeedsFrames() const;  // an updating component animates by itself (Component::NeedsFrames)
    // Destroys every root and empties the queues (app shutdown, tests).
    void Reset();

private:
    friend class Component;
    friend class Node;
    friend class LayoutController;
    SceneManager() = default;

    void SetUpdateSlots(Component* c, bool update, bool late);
    void QueueStart(Component* c);
    void ForgetStart(Component* c);
    void QueueDestroy(Node* node);
    void ForgetDestroy(Node* node);
    void QueueLayout(LayoutController* layout);
    void ForgetLayout(LayoutController* layout);
    void DestroyRoot(Node* root);
    void CompactUpdates();

    std::unique_ptr<Node> _canvas;
    std::unique_ptr<Node> _scene;
    std::unique_ptr<Node> _persistent;

    std::vector<Component*> _updates;
    std::vector<Component*> _lateUpdates;
    std::vector<Component*> _pendingStart;
    std::vector<Component*> _starting;
    std::vector<Node*> _destroyQueue;
    std::vector<Node*> _destroying;
    std::vector<LayoutController*> _layoutQueue;
    std::vector<LayoutController*> _layoutRunning;
    int _updateDepth = 0;  // > 0 while iterating an update list (removals leave holes)
    bool _updatesHaveHoles = false;
    bool _changed = true;
};

}  // namespace flasko
