#pragma once
// One tube on the board: shows its TubeData record (the same object the controller changes),
// takes a holder of its length from the pools, shows the marks of the special mechanics,
// plays the completion look and turns a tap into a call on the game controller.
//
// Parts: TapArea (collider), ImgCover (plug), RTTubeHolder (parent of the holder),
// RTTopHolder with ImgLockBg/ImgLock, ImgKeyBg/ImgKey, ImgInTypeBg/ImgInType and ImgReversal
// (its first child the counter text), EfxComplete, ImgPullTubePos (where a tube pouring into
// this one puts its lip).
#include <string>
#include <vector>

#include "control/GameEvents.h"
#include "core/Records.h"
#include "engine/Component.h"
#include "engine/Image.h"
#include "engine/Listeners.h"
#include "engine/Scheduler.h"
#include "engine/Text.h"
#include "view/DumpWaterScriptable.h"

namespace flasko {

class AudioSource;
class ImgTubeHolder;
class WaterObj;
class WaterItem;

class TubeObj : public Clonable<TubeObj> {
public:
    TubeObj() = default;
    ~TubeObj() override;

    static constexpr float _keyFlyDuration = 0.5f;
    static constexpr float kSelectLift = 60;
    static constexpr float kSelectTime = 0.1f;
    static constexpr float kCoverFadeTime = 0.25f;
    static constexpr float kCoverDrop = 100;

    // --- events (cleared at the start of InitTube) ---
    Fresh<Listeners<>> OnTubeSelectEvent, OnTubeUnselectEvent, OnPullWaterStartEvent, OnPullWaterEndEvent,
        OnAnyMoveStartEvent, OnAnyMoveEndEvent, OnUndoEvent, OnResetEvent, OnCompleteEvent;

    // --- set-up ---
    void InitTube(const TubeDataPtr& data);
    void InitExtraProperty();
    void RefreshTubeTheme();
    void ResetTubeByList(const std::vector<int>& contain, bool Undo);

    // --- taps ---
    // What the collider's press does; also reachable from scripts and the autoplay bot.
    void TubeClickFromOutside() { OnTap(); }

    // --- completion ---
    void TubeComplete(bool fromForce);
    void Uncomplete();
    // Plays the completion sparkles again (hidden and shown), in the tube's colour.
    void RestartCompleteEffect();

    // --- pours (passed on to the liquid view with the mystery count) ---
    void PullIn(int waterType, int startIndex, int inCount, float time, float moveTubeTime);
    void PullOut(int colorIndex, int startIndex, int inCount, float outTime, float startMoveTubeTime,
                 float endMoveTubeTime, std::function<void()> onFinish);

    // --- small animations ---
    void ShakeTube();
    void Shake(Node* objectTransform, std::function<void()> onComplete = {});
    void ShakeTypeIn();

    // --- key and lock ---
    void Lock();
    void Unlock(TubeObj* fromTube);
    void RegetKey();
    void RestoreHideKeyState();
    void RestoreHideLockState();
    void CheckKeyState();
    void GetKey() { _hasKey = false; }
    bool GetKeyState() const { return _hasKey; }
    bool GetLockState() const { return _hasLock; }

    // --- reversal ---
    void ReversalTubeContain();
    void ManualReversal();
    void RefreshReversalCount();

    // --- mystery layers ---
    void SetBallMask(int count);
    void ShowTopBall();
    int mysiteryBalllCount() const { return _mysiteryBalllCount; }
    void SetMysiteryBalllCount(int count) { _mysiteryBalllCount = count; }

    // --- special icons while lifted ---
    void HideSepcailIcon();
    void ShowSpecialIcon();

    // --- state ---
    void ChangeOprateable(bool state) { _oprateable = state; }
    bool Oprateable() const { return _oprateable; }
    int PosIndex() const { return _posIndex; }
    // Shown as completed (plug on).
    bool IsCompleteShown() const { return _isComplete; }
    std::vector<int>& PullInIndexList() { return _pullInIndexList; }
    AudioSource* PullSoundSource() const { return _pullSoundSource; }
    void SetPullSoundSource(AudioSource* source) { _pullSoundSource = source; }
    ImgTubeHolder* TubeHolder() const { return _tubeHolder; }
    flasko::WaterObj* GetWaterObj() const { return _waterObj; }
    TubeData& GetTubeData() const { return *_tubeData; }
    const TubeDataPtr& TubeDataRecord() const { return _tubeData; }
    const DumpWaterAngle& WaterAngle() const { return _waterAngle; }
    const std::vector<WaterItem*>& WaterItems() const;

    // --- board queries on the record ---
    bool IsEmptyTube() const;
    bool IsFullTube() const;
    int TopType() const;
    int GetTopIndex() const;
    int getEmptyCellCount() const;
    int GetTopCellSameCount() const;
    int GetSameColor() const;
    // Complete by the rules; a key tube found complete releases its key on the way.
    bool IsComplete();

    // --- parts ---
    Node* RTTubeHolder() { return Bind(), _rtTubeHolder; }
    Node* RTTopHolder() { return Bind(), _rtTopHolder; }
    Image* ImgCover() { return Bind(), _imgCover; }
    Node* EfxComplete() { return Bind(), _efxComplete; }
    Node* ImgPullTubePos() { return Bind(), _imgPullTubePos; }
    Node* ImgLockBg() { return Bind(), _imgLockBg; }
    Node* ImgKeyBg() { return Bind(), _imgKeyBg; }
    Node* ImgInTypeBg() { return Bind(), _imgInTypeBg; }
    Node* ImgReversal() { return Bind(), _imgReversal; }
    Text* ReversalText() { return Bind(), _reversalText; }

    // Taken back by its pool: the plug sprite goes.
    void OnRecycled();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Bind();
    void OnTap();
    void ApplyLayout(int length);
    void StartCompleteEffect();
    void PlayCompleteFeedback();
    void OnChangeLockState(const GEvent_Game_Change_Lock_State& message);
    void OnViewStep(const GEvent_Game_View_Step& message);
    void OnViewStepComplete(const GEvent_Game_View_Step_Complete& message);
    bool IsMystery() const;

    // A copy starts unbound and idle.
    Fresh<bool> _hasLock{false};
    Fresh<bool> _hasKey{false};
    Fresh<int> _posIndex{0};
    Fresh<bool> _oprateable{true};
    Fresh<std::vector<int>> _pullInIndexList;
    Fresh<bool> _isComplete{false};
    Fresh<AudioSource*> _pullSoundSource{nullptr};
    Fresh<ImgTubeHolder*> _tubeHolder{nullptr};
    Fresh<flasko::WaterObj*> _waterObj{nullptr};
    Fresh<TubeDataPtr> _tubeData{[] { return std::make_shared<TubeData>(); }};
    Fresh<DumpWaterAngle> _waterAngle;
    Fresh<int> _mysiteryBalllCount{0};
    Fresh<bool> _lockListening{false};
    Fresh<float> _coverRestY{0};
    Fresh<int> _coverSiblingIndex{0};

    // Found by name on first use.
    Fresh<bool> _bound{false};
    Fresh<Node*> _rtTubeHolder{nullptr};
    Fresh<Node*> _rtTopHolder{nullptr};
    Fresh<Image*> _imgCover{nullptr};
    Fresh<Node*> _efxComplete{nullptr};
    Fresh<Node*> _imgPullTubePos{nullptr};
    Fresh<Node*> _imgLockBg{nullptr};
    Fresh<Image*> _imgLock{nullptr};
    Fresh<Node*> _imgKeyBg{nullptr};
    Fresh<Image*> _imgKey{nullptr};
    Fresh<Node*> _imgInTypeBg{nullptr};
    Fresh<Image*> _imgInType{nullptr};
    Fresh<Node*> _imgReversal{nullptr};
    Fresh<Text*> _reversalText{nullptr};

    Fresh<TimerScope> _effectTimers;  // the completion effect
    Fresh<TimerScope> _timers;        // taps back on after a reversal or a solution view
};

}  // namespace flasko
