#pragma once
// A screen or dialog: a component on the root of a template, opened by the panel manager on a
// layer with its data record (every panel type has a ...Data record; a default one is made when
// the opener gives none). Lifecycle: OnOpen (data set, node active), OnBack (device back key
// while it is the top panel), OnConfirm (Space or Enter while it is the top panel), OnClose (before it
// leaves), then the close callbacks its openers added, in the order they were added.
#include <functional>
#include <memory>
#include <type_traits>

#include "engine/Component.h"
#include "engine/Listeners.h"

namespace flasko {

// Drawn in this order; ads (the ad plugin's own views) lie above everything the game shows.
enum class PanelLayer { Base, PopUp, NavigationBar, Toast, Ad };

struct PanelData {
    virtual ~PanelData() = default;
};

class Panel : public Component {
public:
    ~Panel() override;
    PanelLayer Layer() const { return _layer; }
    bool IsOpen() const { return _open; }        // until it has fully closed
    bool IsClosing() const { return _closing; }  // its closing animation runs
    // Closes through the panel manager; immediate skips the closing animation.
    void Close(bool immediate = false);
    ListenerId AddCloseCallback(std::function<void()> callback) {
        return _closeCallbacks->Add(std::move(callback));
    }
    bool RemoveCloseCallback(ListenerId id) { return _closeCallbacks->Remove(id); }
    PanelData& BaseData() { return *_data; }

protected:
    Panel() = default;

    virtual void OnOpen() {}
    virtual void OnClose() {}
    // Default: a pop-up closes, other layers ignore the key.
    virtual void OnBack();
    // Default: nothing; a dialog presses its main button.
    virtual void OnConfirm() {}
    // Runs the panel's own closing animation and calls `done` at its end.
    virtual void PlayCloseAnimation(std::function<void()> done) { done(); }
    virtual std::shared_ptr<PanelData> MakeDefaultData() const { return std::make_shared<PanelData>(); }
    virtual bool AcceptsData(const PanelData&) const { return true; }

private:
    friend class PanelManager;
    Fresh<PanelLayer> _layer{PanelLayer::Base};
    Fresh<std::shared_ptr<PanelData>> _data{[] { return std::make_shared<PanelData>(); }};
    Fresh<bool> _open{false};
    Fresh<bool> _closing{false};
    Fresh<bool> _finished{false};
    Fresh<Listeners<>> _closeCallbacks;
};

// Base of a panel with its own data record: `class PanelGame : public Clonable<PanelGame,
// PanelOf<PanelGameData>>`.
template <class DataT, class Base = Panel>
class PanelOf : public Base {
public:
    using DataType = DataT;
    DataT& Data() { return static_cast<DataT&>(this->BaseData()); }

protected:
    std::shared_ptr<PanelData> MakeDefaultData() const override { return std::make_shared<DataT>(); }
    bool AcceptsData([[maybe_unused]] const PanelData& data) const override {
        // A panel on the plain record takes any record (the cast would be a null check GCC flags).
        if constexpr (std::is_same_v<DataT, PanelData>)
            return true;
        else
            return dynamic_cast<const DataT*>(&data) != nullptr;
    }
};

}  // namespace flasko
