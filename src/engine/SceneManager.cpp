/*
 * Holds the root nodes and the work lists that the frame steps go through. Starts, layouts and
 * destructions each use a pair of lists: a step swaps the waiting list into the running one, so
 * work queued meanwhile lands in the other and cannot disturb the loop. Entries withdrawn early
 * become null instead of being erased, which keeps the positions of the rest valid. Update lists
 * work the same way, with holes closed once no pass is running.
 */
#include "engine/SceneManager.h"

#include <algorithm>

#include "engine/LayoutController.h"
#include "engine/Log.h"

namespace flasko {

SceneManager& SceneManager::Instance() {
    // Deliberately immortal: nodes owned by other singletons may be torn down during process exit.
    static SceneManager* const instance = new SceneManager();
    return *instance;
}

// --- scenes ---

Node* SceneManager::LoadScene(std::string name, const std::function<void(Node& root)>& build) {
    auto root = Node::Create(std::move(name));
    root->SetActive(false);
    // The previous scene is still loaded while `build` runs, so ActiveScene() returns the old root
    // in there. If `build` throws, the new root is freed and the old scene stays.
    if (build) build(*root);
    UnloadScene();
    _scene = std::move(root);
    _scene->SetActive(true);
    MarkChanged();
    return _scene.get();
}

void SceneManager::UnloadScene() {
    if (!_scene) return;
    // Emptying _scene before the nodes die means that code run by their teardown sees no active
    // scene, and a nested UnloadScene returns at once.
    std::unique_ptr<Node> old = std::move(_scene);
    old.reset();
    MarkChanged();
}

Node& SceneManager::PersistentRoot() {
    if (!_persistent) _persistent = Node::Create("DontDestroyOnLoad");
    return *_persistent;
}

void SceneManager::DontDestroyOnLoad(Node& node) {
    if (node.IsDescendantOf(_persistent.get())) return;
    if (node.Parent()) {
        node.SetParent(&PersistentRoot(), true);
    } else if (&node == _scene.get()) {
        // Moving the scene root itself leaves _scene null, so the next LoadScene has nothing to
        // destroy and the whole tree survives.
        PersistentRoot().AdoptChild(std::move(_scene), true);
    } else {
        Log::Warning("SceneManager: '" + node.Name() + "' is not in a scene; it stays where it is");
    }
}

Node& SceneManager::CanvasRoot() {
    if (!_canvas) _canvas = Node::Create("Canvas");
    return *_canvas;
}

bool SceneManager::OwnsRoot(const Node* node) const {
    return node && (node == _canvas.get() || node == _scene.get() || node == _persistent.get());
}

// A root that is none of the three is left alone, since it is not owned here.
void SceneManager::DestroyRoot(Node* root) {
    if (root == _scene.get()) {
        _scene.reset();
    } else if (root == _canvas.get()) {
        _canvas.reset();
    } else if (root == _persistent.get()) {
        _persistent.reset();
    }
}

// --- registration ---

void SceneManager::SetUpdateSlots(Component* c, bool update, bool late) {
    // A negative slot means the component is not in the list, so repeating a call with the same
    // flags changes nothing. Otherwise the slot is its index, which makes removal a single write.
    if (update && c->_updateSlot < 0) {
        c->_updateSlot = static_cast<int>(_updates.size());
        _updates.push_back(c);
    } else if (!update && c->_updateSlot >= 0) {
        _updates[static_cast<size_t>(c->_updateSlot)] = nullptr;
        c->_updateSlot = -1;
        _updatesHaveHoles = true;
    }
    if (late && c->_lateSlot < 0) {
        c->_lateSlot = static_cast<int>(_lateUpdates.size());
        _lateUpdates.push_back(c);
    } else if (!late && c->_lateSlot >= 0) {
        _lateUpdates[static_cast<size_t>(c->_lateSlot)] = nullptr;
        c->_lateSlot = -1;
        _updatesHaveHoles = true;
    }
    // During a pass, closing holes would move components under the loop: with the loop at 2,
    // removing entry 1 would slide entry 3 into place 2 and it would be skipped.
    if (_updatesHaveHoles && _updateDepth == 0) CompactUpdates();
}

// Closes the holes while keeping the update order, and rewrites the slots to match: [A, null, B]
// becomes [A, B] and the slot of B goes from 2 to 1.
void SceneManager::CompactUpdates() {
    size_t w = 0;
    for (size_t r = 0; r < _updates.size(); ++r) {
        if (Component* c = _updates[r]) {
            _updates[w] = c;
            c->_updateSlot = static_cast<int>(w++);
        }
    }
    _updates.resize(w);
    w = 0;
    for (size_t r = 0; r < _lateUpdates.size(); ++r) {
        if (Component* c = _lateUpdates[r]) {
            _lateUpdates[w] = c;
            c->_lateSlot = static_cast<int>(w++);
        }
    }
    _lateUpdates.resize(w);
    _updatesHaveHoles = false;
}

void SceneManager::QueueStart(Component* c) {
    // The flag is set but not tested here; avoiding a second entry is up to the caller.
    c->_startQueued = true;
    _pendingStart.push_back(c);
}

void SceneManager::ForgetStart(Component* c) {
    // The component may be in the waiting list or in the batch now running, so both are searched.
    std::replace(_pendingStart.begin(), _pendingStart.end(), c, static_cast<Component*>(nullptr));
    std::replace(_starting.begin(), _starting.end(), c, static_cast<Component*>(nullptr));
    c->_startQueued = false;
}

void SceneManager::QueueDestroy(Node* node) {
    _destroyQueue.push_back(node);
}

void SceneManager::ForgetDestroy(Node* node) {
    std::replace(_destroyQueue.begin(), _destroyQueue.end(), node, static_cast<Node*>(nullptr));
    std::replace(_destroying.begin(), _destroying.end(), node, static_cast<Node*>(nullptr));
}

void SceneManager::QueueLayout(LayoutController* layout) {
    _layoutQueue.push_back(layout);
}

void SceneManager::ForgetLayout(LayoutController* layout) {
    std::replace(_layoutQueue.begin(), _layoutQueue.end(), layout, static_cast<LayoutController*>(nullptr));
    std::replace(_layoutRunning.begin(), _layoutRunning.end(), layout,
                 static_cast<LayoutController*>(nullptr));
}

// --- frame steps ---

void SceneManager::StartPending() {
    // Components queued by a Start() below go into the emptied _pendingStart and wait for the next
    // call.
    _starting.swap(_pendingStart);
    for (size_t i = 0; i < _starting.size(); ++i) {
        Component* c = _starting[i];
        if (!c) continue;
        _starting[i] = nullptr;
        c->_startQueued = false;
        // A component that is not enabled by now is dropped from the queue and must be queued
        // again to start. Setting _started before the call keeps Start() from running twice.
        if (c->_enableCalled && !c->_started) {
            c->_started = true;
            c->Start();
        }
    }
    _starting.clear();
}

void SceneManager::RunUpdate(float deltaTime) {
    ++_updateDepth;
    const size_t n = _updates.size();  // components enabled during the pass start next frame
    for (size_t i = 0; i < n; ++i) {
        // The list can grow and reallocate inside Update, so it is read by index each time;
        // components removed during the pass show up as null.
        if (Component* c = _updates[i]) c->Update(deltaTime);
    }
    --_updateDepth;
    if (_updatesHaveHoles && _updateDepth == 0) CompactUpdates();
}

void SceneManager::RunLateUpdate(float deltaTime) {
    ++_updateDepth;
    const size_t n = _lateUpdates.size();
    for (size_t i = 0; i < n; ++i) {
        if (Component* c = _lateUpdates[i]) c->LateUpdate(deltaTime);
    }
    --_updateDepth;
    if (_updatesHaveHoles && _updateDepth == 0) CompactUpdates();
}

void SceneManager::RebuildLayouts() {
    // A rebuild may dirty another layout (a nested row); a few passes settle any real tree.
    for (int pass = 0; pass < 8 && !_layoutQueue.empty(); ++pass) {
        _layoutRunning.swap(_layoutQueue);
        for (size_t i = 0; i < _layoutRunning.size(); ++i) {
            LayoutController* l = _layoutRunning[i];
            if (!l) continue;
            _layoutRunning[i] = nullptr;
            // Cleared before Rebuild so that the layout can be queued again from within it; it
            // then runs in the next pass. Whatever is left after the last pass stays queued for
            // the next call.
            l->_queued = false;
            l->Rebuild();
        }
        _layoutRunning.clear();
    }
}

void SceneManager::FlushDestroyed() {
    // Teardown may queue further nodes, so this repeats until nothing is waiting.
    while (!_destroyQueue.empty()) {
        _destroying.swap(_destroyQueue);
        for (size_t i = 0; i < _destroying.size(); ++i) {
            Node* n = _destroying[i];
            if (!n) continue;
            // The entry is cleared before the node dies, so no dangling pointer stays in the list.
            _destroying[i] = nullptr;
            if (Node* parent = n->Parent()) {
                std::unique_ptr<Node> owned = parent->RemoveChild(n);
                owned.reset();
            } else {
                DestroyRoot(n);
            }
        }
        _destroying.clear();
        MarkChanged();
    }
}

bool SceneManager::AnyNeedsFrames() const {
    for (const Component* c : _updates)
        if (c && c->NeedsFrames()) return true;
    for (const Component* c : _lateUpdates)
        if (c && c->NeedsFrames()) return true;
    return false;
}

size_t SceneManager::UpdateCount() const {
    return static_cast<size_t>(
        std::count_if(_updates.begin(), _updates.end(), [](Component* c) { return c; }));
}

void SceneManager::Reset() {
    _scene.reset();
    _canvas.reset();
    _persistent.reset();
    // Handles nodes still queued once the roots are gone. Starts and layouts still waiting are
    // then dropped without being run.
    FlushDestroyed();
    _pendingStart.clear();
    _layoutQueue.clear();
    MarkChanged();
}

}  // namespace flasko
