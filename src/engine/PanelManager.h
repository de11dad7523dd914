#pragma once
// Opens panels by type on their layer (each layer is a root under the canvas, drawn base, pop-up,
// navigation bar, toast), closes them, and answers which panel is on top. The device back key
// goes to the top panel. It also tells the input which dialog still takes presses while pointer
// input is switched off: the top panel, when another panel lies below it (the screen at the
// bottom is not a dialog), and never a panel that is closing.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/BrioSingleton.h"
#include "engine/Panel.h"
#include "engine/ResourceLoader.h"
#include "engine/TypeName.h"

namespace flasko {

class PanelManager : public BrioSingleton<PanelManager> {
public:
    template <class T>
    static std::string NameOf() {
        return DemangledShortName(typeid(T));
    }

    // Registers the template of a panel type under its type name: a stretched root carrying the
    // panel component, then whatever `build` adds.
    template <class T>
    void Register(std::function<void(Node& root, T& panel)> build = {}) {
        ResourceLoader::Instance().Register(NameOf<T>(), [build](Node& root) {
            root.SetStretch();
            T* panel = root.AddComponent<T>();
            if (build) build(root, *panel);
        });
    }

    // Opens a panel; the data record defaults when none is given. Throws std::invalid_argument for
    // a panel type without a template; null when the template carries no panel of that type.
    template <class T>
    T* Open(PanelLayer layer, typename T::DataType data) {
        return dynamic_cast<T*>(
            Open(NameOf<T>(), layer, std::make_shared<typename T::DataType>(std::move(data))));
    }
    template <class T>
    T* Open(PanelLayer layer) {
        return dynamic_cast<T*>(Open(NameOf<T>(), layer, nullptr));
    }
    Panel* Open(std::string_view name, PanelLayer layer, std::shared_ptr<PanelData> data = nullptr);
    // Opens a copy of a template made beforehand: `copy` lies inactive under LayerRoot(layer).
    Panel* OpenInstance(Node& copy, PanelLayer layer, std::shared_ptr<PanelData> data = nullptr);

    void Close(Panel* panel, bool immediate = false);
    template <class T>
    void Close(bool immediate = false) {
        for (Panel* p : OpenPanels()) {
            if (dynamic_cast<T*>(p)) Close(p, immediate);
        }
    }
    void CloseAll(bool immediate = true);

    // Topmost panel that is open and not closing (of every layer, or of one layer).
    Panel* TopPanel() const;
    Panel* TopPanel(PanelLayer layer) const;
    Panel* TopDialog() const;
    // Open panels (closing ones included) from the bottom of the base layer to the top.
    std::vector<Panel*> OpenPanels() const;
    template <class T>
    T* Find() const {
        for (Panel* p : _panels) {
            if (auto* t = dynamic_cast<T*>(p)) return t;
        }
        return nullptr;
    }
    template <class T>
    bool IsOpen() const {
        return Find<T>() != nullptr;
    }
    bool IsOpen(std::string_view name) const;

    // The device back key: the top panel's OnBack.
    void HandleBack();
    // Space or Enter: the top panel's OnConfirm.
    void HandleConfirm();

    Node& LayerRoot(PanelLayer layer);
    static const char* LayerName(PanelLayer layer);

private:
    friend class BrioSingleton<PanelManager>;
    friend class Panel;
    PanelManager();
    void Finish(Panel* panel);
    void Forget(Panel* panel);
    int StackKey(const Panel* panel) const;

    std::vector<Panel*> _panels;  // in opening order
};

}  // namespace flasko
