/*
 * Keeps the list of open panels and takes them through opening, closing and destruction. Opening
 * makes a node under its layer's root, fills in data and flags, then activates it and calls
 * OnOpen. Closing marks the panel, waits for its animation unless immediate, and ends in Finish,
 * which takes it off the list and destroys its node. Stack order is worked out on demand from
 * layer and sibling index, and decides who receives back, confirm and dialog input.
 */
#include "engine/PanelManager.h"

#include <algorithm>

#include "engine/Canvas.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Node.h"

namespace flasko {

namespace {
constexpr PanelLayer kLayers[] = {PanelLayer::Base, PanelLayer::PopUp, PanelLayer::NavigationBar,
                                  PanelLayer::Toast, PanelLayer::Ad};
}

void Panel::Close(bool immediate) {
    PanelManager::Instance().Close(this, immediate);
}

void Panel::OnBack() {
    if (_layer == PanelLayer::PopUp) Close();
}

Panel::~Panel() {
    // Destroyed without closing (its layer went away): it simply stops being open.
    if (_open) PanelManager::Instance().Forget(this);
}

PanelManager::PanelManager() {
    Input::Instance().SetTopDialogProvider([this]() -> Node* {
        Panel* d = TopDialog();
        return d ? d->GetNode() : nullptr;
    });
    Input::Instance().SetBlockedFilter([this](const Node* node) {
        for (Panel* p : _panels) {
            if (p->_closing && node->IsDescendantOf(p->GetNode())) return true;
        }
        return false;
    });
}

const char* PanelManager::LayerName(PanelLayer layer) {
    switch (layer) {
        case PanelLayer::Base:
            return "LayerBase";
        case PanelLayer::PopUp:
            return "LayerPopUp";
        case PanelLayer::NavigationBar:
            return "LayerNavigationBar";
        case PanelLayer::Toast:
            return "LayerToast";
        case PanelLayer::Ad:
            return "LayerAd";
    }
    return "LayerBase";
}

Node& PanelManager::LayerRoot(PanelLayer layer) {
    Node& canvas = Canvas::Instance().Root();
    if (Node* found = canvas.FindChild(LayerName(layer))) return *found;
    // The first request makes all of them, in drawing order.
    for (PanelLayer l : kLayers) {
        if (!canvas.FindChild(LayerName(l))) canvas.AddChild(LayerName(l))->SetStretch();
    }
    return *canvas.FindChild(LayerName(layer));
}

Panel* PanelManager::Open(std::string_view name, PanelLayer layer, std::shared_ptr<PanelData> data) {
    return OpenInstance(*ResourceLoader::Instance().Instantiate(name, LayerRoot(layer), false), layer,
                        std::move(data));
}

Panel* PanelManager::OpenInstance(Node& copy, PanelLayer layer, std::shared_ptr<PanelData> data) {
    Node* node = &copy;
    const std::string name = node->Name();  // a copy keeps its template's name
    Panel* panel = node->GetComponent<Panel>();
    if (!panel) {
        Log::Error("PanelManager: template '" + name + "' has no panel on its root");
        node->Destroy();
        return nullptr;
    }
    if (!data) {
        data = panel->MakeDefaultData();
    } else if (!panel->AcceptsData(*data)) {
        Log::Error("PanelManager: '" + name +
                   "' was given a data record of another type; it opens with a default one");
        // PanelOf::Data casts without a check, so a record of the wrong type must not get through.
        data = panel->MakeDefaultData();
    }
    // These are set before activation, so code run by SetActive or OnOpen can already read the
    // data and find the panel in the list.
    panel->_data = std::move(data);
    panel->_layer = layer;
    panel->_open = true;
    _panels.push_back(panel);
    node->SetActive(true);
    panel->OnOpen();
    return panel;
}

void PanelManager::Close(Panel* panel, bool immediate) {
    if (!panel || !panel->_open || panel->_finished) return;
    // A repeated animated close is ignored, but an immediate one cuts in on a running animation
    // and finishes at once.
    if (panel->_closing && !immediate) return;
    panel->_closing = true;
    if (immediate) {
        Finish(panel);
        return;
    }
    const NodeHandle handle = panel->GetNode()->Handle();
    panel->PlayCloseAnimation([this, handle, panel]() {
        // The node may be gone before the animation ends, so its handle is checked before the
        // panel pointer is used.
        if (handle.Get()) Finish(panel);
    });
}

void PanelManager::Finish(Panel* panel) {
    if (panel->_finished) return;
    // Set before OnClose, so a Close made from inside it returns early instead of finishing twice.
    panel->_finished = true;
    panel->OnClose();
    panel->_open = false;
    Forget(panel);
    Node* node = panel->GetNode();
    node->SetActive(false);
    // The panel is already off the list, so callbacks asking for open panels no longer find it;
    // the node goes last because the callbacks live in the panel.
    panel->_closeCallbacks->Invoke();
    node->Destroy();
}

void PanelManager::Forget(Panel* panel) {
    _panels.erase(std::remove(_panels.begin(), _panels.end(), panel), _panels.end());
}

void PanelManager::CloseAll(bool immediate) {
    // Walks a sorted copy, because Finish erases from _panels during the loop.
    for (Panel* p : OpenPanels())
        Close(p, immediate);
}

int PanelManager::StackKey(const Panel* panel) const {
    // The layer outweighs sibling order: a pop-up at index 2 gets 1000002 and beats a base panel
    // at index 7, as long as indexes stay below 1000000.
    return static_cast<int>(*panel->_layer) * 1000000 + panel->GetNode()->SiblingIndex();
}

std::vector<Panel*> PanelManager::OpenPanels() const {
    std::vector<Panel*> list = _panels;
    std::stable_sort(list.begin(), list.end(),
                     [this](const Panel* a, const Panel* b) { return StackKey(a) < StackKey(b); });
    return list;
}

Panel* PanelManager::TopPanel() const {
    Panel* best = nullptr;
    for (Panel* p : _panels) {
        if (p->_closing) continue;
        if (!best || StackKey(p) > StackKey(best)) best = p;
    }
    return best;
}

Panel* PanelManager::TopPanel(PanelLayer layer) const {
    Panel* best = nullptr;
    for (Panel* p : _panels) {
        if (p->_closing || p->_layer != layer) continue;
        if (!best || StackKey(p) > StackKey(best)) best = p;
    }
    return best;
}

Panel* PanelManager::TopDialog() const {
    int live = 0;
    for (Panel* p : _panels) {
        // With a screen and a pop-up live, the pop-up is the dialog; once it starts closing the
        // count drops to 1 and the answer is null.
        if (!p->_closing) ++live;
    }
    return live >= 2 ? TopPanel() : nullptr;
}

bool PanelManager::IsOpen(std::string_view name) const {
    for (Panel* p : _panels) {
        if (p->GetNode()->Name() == name) return true;
    }
    return false;
}

void PanelManager::HandleBack() {
    if (Panel* top = TopPanel()) top->OnBack();
}

void PanelManager::HandleConfirm() {
    if (Panel* top = TopPanel()) top->OnConfirm();
}

}  // namespace flasko
