#pragma once
// The reward dialog, in two situations: the daily first-victory gift (a gift box the player opens
// by watching a rewarded video, for coins) and a newly unlocked skin (after a purchase on the
// theme screen). The gift box opens with a lid that lifts and pops off in a flash, and the reward
// is revealed in a cell over rotating light. A skin reward ends with the cell flying to the
// navigation target; a coin reward ends when its coin dialog closes. The back key is ignored.
#include <functional>
#include <string_view>

#include "engine/Listeners.h"
#include "engine/Scheduler.h"
#include "engine/SpriteLoader.h"
#include "profile/ThemeManager.h"
#include "view/PanelPopBase.h"

namespace flasko {

class BtnCommon;
class Button;
class CellTheme;
class ClipPlayer;
class Image;
class TextBase;

enum class RewardPanelType { None = 0, FirstVictory = 1, NewersReward = 2, ThemeGet = 3, SpecialLevel = 4 };

struct PanelPopRewardCommonData : PanelData {
    RewardPanelType panelType = RewardPanelType::None;
    ThemeManager::Type rewardType = ThemeManager::Type::Coin;
    int rewardIndex = 0;  // the skin index of a skin reward, the amount of a coin reward
    std::function<void()> OnLeftClickCallback;
    std::function<void()> OnRightClickCallback;
};

class PanelPopRewardCommon
    : public Clonable<PanelPopRewardCommon, PanelOf<PanelPopRewardCommonData, PanelPopBase>> {
public:
    static constexpr std::string_view OpenClip = "Open";
    static constexpr std::string_view ShakeId = "gift3";
    static constexpr float PayDelay = 1;     // from the claim to the coins
    static constexpr float FinishDelay = 2;  // to the finishing claim button
    static constexpr float ThemeSoundDelay = 0.1f;
    static constexpr float AwardSoundDelay = 1.5f;
    static constexpr float RevealFade = 0.05f;
    static constexpr float LightFadeIn = 0.2f;
    static constexpr float LightTurnTime = 3;
    static constexpr float CellPopTime = 0.2f;
    static constexpr float EndingTime = 0.5f;

    // --- parts (set by the template) ---
    Part<TextBase> TextDes{this};
    Part<TextBase> TextInfo{this};
    Part<BtnCommon> BtnClaim{this};
    Part<Button> BtnGift{this};
    Part<Node> GiftBoxAnim{this};  // the gift box's picture, with the "Open" clip
    Part<Node> ImgBgLightA{this};
    Part<Node> ImgBgLightB{this};
    Part<CellTheme> Cell{this};
    Part<Node> BtnNav{this};

    PanelPopRewardCommon() = default;

    // Seconds the gift box takes to open: every timing tied to the opening follows it.
    float OpenDuration() const;
    bool Claimed() const { return _claimed; }

    // The rewarded video's answer in the first-victory mode.
    void OnClaim(bool completed);

    static void BuildTemplate(Node& root, PanelPopRewardCommon& panel);

protected:
    void OnPopOpen() override;
    void OnPopClose() override;
    void OnBack() override {}

private:
    ClipPlayer* GiftClip() const;
    void OnGiftClick();
    void PlayOpen();
    void Reveal();
    void ShowFinishButton();
    void Ending();
    void PayReward();

    Fresh<bool> _claimed{false};
    Fresh<ListenerId> _giftClick{0};
    Fresh<ListenerId> _finishClick{0};
    Fresh<TimerScope> _timers;
    Fresh<SpriteLoader> _loader;  // the reward's sprites
};

}  // namespace flasko
