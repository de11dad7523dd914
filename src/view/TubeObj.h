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
    TubeObj(const TubeObj& other) : Clonable(other) {}  // a copy starts unbound and idle
    ~TubeObj() override;

    static constexpr float _keyFlyDuration = 0.5f;
    static constexpr float kSelectLift = 60;
    static constexpr float kSelectTime = 0.1f;
    static constexpr float kCoverFadeTime = 0.25f;
    static constexpr float kCoverDrop = 100;

    // --- events (cleared at the start of InitTube) ---
    Listeners<> OnTubeSelectEvent, OnTubeUnselectEvent, OnPullWaterStartEvent, OnPullWaterEndEvent,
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

    bool _hasLock = false;
    bool _hasKey = false;
    int _posIndex = 0;
    bool _oprateable = true;
    std::vector<int> _pullInIndexList;
    bool _isComplete = false;
    AudioSource* _pullSoundSource = nullptr;
    ImgTubeHolder* _tubeHolder = nullptr;
    flasko::WaterObj* _waterObj = nullptr;
    TubeDataPtr _tubeData = std::make_shared<TubeData>();
    DumpWaterAngle _waterAngle;
    int _mysiteryBalllCount = 0;
    bool _lockListening = false;
    float _coverRestY = 0;

    bool _bound = false;
    Node* _rtTubeHolder = nullptr;
    Node* _rtTopHolder = nullptr;
    Image* _imgCover = nullptr;
    Node* _efxComplete = nullptr;
    Node* _imgPullTubePos = nullptr;
    Node* _imgLockBg = nullptr;
    Image* _imgLock = nullptr;
    Node* _imgKeyBg = nullptr;
    Image* _imgKey = nullptr;
    Node* _imgInTypeBg = nullptr;
    Image* _imgInType = nullptr;
    Node* _imgReversal = nullptr;
    Text* _reversalText = nullptr;

    TimerScope _effectTimers;  // the completion effect
    TimerScope _timers;        // taps back on after a reversal or a solution view
};

}  // namespace flasko
