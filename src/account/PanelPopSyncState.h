#pragma once
// The state of a transfer: syncing (with its flow's action run one second after opening), failed,
// succeeded, or no connection. While syncing, a fetch can be cancelled with either button; an
// upload cannot (both buttons hidden). After a successful download, closing it restarts the game
// at the downloaded profile's last level.
#include <functional>
#include <string>

#include "engine/Panel.h"
#include "engine/Scheduler.h"
#include "engine/Tween.h"
#include "view/PanelPopBase.h"

namespace flasko {

class BtnCommon;
class Image;
class TextBase;

enum class SyncType { GetData = 0, UploadData = 1, SetData = 2 };
enum class SyncState { Syicing = 0, Failed = 1, Successed = 2, NoNetwork = 3 };

struct PanelPopSyncStateData : PanelData {
    SyncType type = SyncType::GetData;
    SyncState state = SyncState::Syicing;
    bool isUpload = false;
    std::function<void()> showCallback;  // run once, 1 s after opening, while syncing
    bool isShow = false;
    // A description instead of the state's own (a cloud copy of a later game); empty: the state's.
    std::string desKey;
};

class PanelPopSyncState : public Clonable<PanelPopSyncState, PanelOf<PanelPopSyncStateData, PanelPopBase>> {
public:
    static constexpr float ShowCallbackDelay = 1;

    Part<Image> ImgIcon{this};
    Part<TextBase> TextDes{this};
    Part<BtnCommon> BtnAction{this};

    void OnBtnActionClick();
    bool CallbackPending() const { return _pending->IsRunning(); }

    static void BuildTemplate(Node& root, PanelPopSyncState& panel);

protected:
    void OnPopOpen() override;
    void OnPopClose() override;
    void OnCloseButton() override;
    // As the close button, or the action button when only that one is shown; nothing while
    // neither is (an upload the player waits for).
    void OnBack() override;

private:
    bool CloseShown() const;
    bool ActionShown() const;

    Fresh<ScheduleHandle> _pending;
    Fresh<TimerScope> _timers;
    Fresh<Tween> _iconTween;
    Fresh<bool> _done{false};
};

}  // namespace flasko
