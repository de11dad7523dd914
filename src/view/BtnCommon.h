#pragma once
// The common button: a colour, a size and a layout (title, icon or both), a count badge, a grey
// look while disabled, a press animation, and an optional binding to a rewarded video that
// enables the button (and makes it pulse) while a video is ready. Every click plays the button
// sound.
//
// Build() makes the node tree with the part names screens look for:
//   <name>                      BtnCommon
//     Btn                       Button (takes the presses of everything below)
//       ImgBtnAnimation         scales when pressed or pulsing
//         ImgBtnBg              background sprite
//         ImgBtnInteractable    grey overlay shown while disabled
//         ImgCustom             free slot for art of the screen's own (hidden)
//         RTContentBg           content area
//           ImgIcon
//           LayoutContent       ImgTitleIcon and TextTitle side by side
//         ImgAd                 video icon (hidden)
//         ImgPoint / TextPoint  count badge (hidden)
#include <functional>
#include <string>

#include "ads/AdTypes.h"
#include "control/GameEvents.h"
#include "engine/Component.h"
#include "engine/Listeners.h"
#include "engine/Tween.h"

namespace flasko {

class Button;
class Image;
class TextBase;

class BtnCommon : public Clonable<BtnCommon> {
public:
    enum class Color { Yellow = 0, Green = 1, Blue = 2, White = 3, Other = 4 };
    enum class Size { Big = 0, Middle = 1, Small = 2, Other = 3 };
    enum class Type { Text = 0, Icon = 1, Both = 2, Other = 3 };

    struct Style {
        Color color = Color::Yellow;
        Size size = Size::Big;
        Type type = Type::Text;
        bool isGameBtn = false;  // the small green button of the game screen's bottom bar
        std::string icon;        // sprite of ImgIcon
        std::string titleIcon;   // sprite of ImgTitleIcon (a coin before a price, say)
        Vec2 rectSize{0, 0};     // 0: the size the style is drawn for
    };

    // Builds a button under `parent`, named `name` (the pulse id follows the name).
    static BtnCommon* Build(Node& parent, std::string name, const Style& style);
    static BtnCommon* Build(Node& parent, std::string name) {
        return Build(parent, std::move(name), Style{});
    }
    static Vec2 DefaultRectSize(const Style& style);

    BtnCommon() = default;

    // --- look ---
    Color BtnColor() const { return _btnColor; }
    void SetBtnColor(Color color);
    Size BtnSize() const { return _btnSize; }
    void SetBtnSize(Size size);
    Type BtnType() const { return _btnType; }
    void SetBtnType(Type type);
    bool IsGameBtn() const { return _isGameBtn; }
    void SetIsGameBtn(bool on);
    bool ClickAnimation() const { return _clickAnimation; }
    void SetClickAnimation(bool on) { _clickAnimation = on; }
    bool ShowAdIcon() const { return _showAdIcon; }
    void SetShowAdIcon(bool show);
    bool ShowTitleIcon() const { return _showTitleIcon; }
    void SetShowTitleIcon(bool show);
    int Count() const { return _count; }
    void SetCount(int count);  // the badge; hidden at 0 or less

    // Enabled look or grey look (a disabled game button also darkens its icon).
    void Interactable(bool enable);
    bool IsInteractable() const;

    // --- clicks ---
    // Screens add their actions here; they run after the button sound.
    ListenerId AddClickListener(std::function<void()> fn);
    bool RemoveClickListener(ListenerId id);
    // What a tap does, without the pointer (keyboard, tests, scripts).
    void Click();

    // --- rewarded video ---
    // Binds the button to a rewarded video of `type`: it is enabled only while one is loaded,
    // a click shows it and `callBack` hears whether the reward was earned. With `haveAdAnimal`
    // the button pulses while a video is ready. Binding again replaces the binding.
    void AddRewardedVideoListener(RewardedVideoType type, std::function<void(bool)> callBack,
                                  bool haveAdAnimal);
    void RemoveRewardedVideoListener();
    bool HasRewardedVideoBinding() const { return _adStatus; }
    RewardedVideoType VideoType() const { return _videoType; }

    // Starts the pulse and stops it at the next click.
    void Animated();
    bool IsPulsing() const;
    const std::string& AniName() const { return _aniName; }

    void OnRewardedVideoLoaded(const GEvent_Ad_Rewarded_Video_Loaded&);
    void OnRewardedCheck(const GEvent_Ad_Rewarded_Check&);

    // --- parts (null when the tree lacks them) ---
    Button* Btn() const { return _btn; }
    Node* ImgBtnAnimation() const { return _imgBtnAnimation; }
    Image* ImgBtnBg() const { return _imgBtnBg; }
    Image* ImgCustom() const { return _imgCustom; }
    Image* ImgTitleIcon() const { return _imgTitleIcon; }
    Node* LayoutContent() const { return _layoutContent; }
    Node* RTContentBg() const { return _rtContentBg; }
    Image* ImgBtnInteractable() const { return _imgBtnInteractable; }
    Image* ImgIcon() const { return _imgIcon; }
    Image* ImgAd() const { return _imgAd; }
    TextBase* TextTitle() const { return _textTitle; }
    Image* ImgPoint() const { return _imgPoint; }
    TextBase* TextPoint() const { return _textPoint; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void FindParts();
    void RefreshBtnType();
    void RefreshBtnSize();
    void RefreshBtnIcon();
    void RefreshContentLayout();
    void OnClicked();
    void OnVideoClick();
    void PressDown();
    void PressUp();
    void PressTo(float scale);
    void StartPulse();
    void StopPulse();
    void RegisterAdMessages();
    void UnregisterAdMessages();

    Color _btnColor = Color::Yellow;
    Size _btnSize = Size::Big;
    Type _btnType = Type::Text;
    bool _clickAnimation = true;
    bool _showAdIcon = false;
    bool _showTitleIcon = false;
    bool _isGameBtn = false;
    int _count = 0;

    // The video binding and the press belong to one live button.
    Fresh<RewardedVideoType> _videoType{RewardedVideoType::None};
    Fresh<std::function<void(bool)>> _videoCallBack;
    Fresh<bool> _haveAdAnimal{false};
    Fresh<bool> _adStatus{false};
    Fresh<bool> _adRegistered{false};
    Fresh<ListenerId> _videoClick{0};
    Fresh<bool> _stopPulseOnClick{false};
    Fresh<std::string> _aniName;
    Fresh<Tween> _pressTween;

    Part<Button> _btn{this};
    Part<Node> _imgBtnAnimation{this};
    Part<Image> _imgBtnBg{this};
    Part<Image> _imgCustom{this};
    Part<Image> _imgTitleIcon{this};
    Part<Node> _layoutContent{this};
    Part<Node> _rtContentBg{this};
    Part<Image> _imgBtnInteractable{this};
    Part<Image> _imgIcon{this};
    Part<Image> _imgAd{this};
    Part<TextBase> _textTitle{this};
    Part<Image> _imgPoint{this};
    Part<TextBase> _textPoint{this};
};

}  // namespace flasko
