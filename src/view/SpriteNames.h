#pragma once
// Every sprite the board and the game screen draw, by name ("sprites/<name>.svg"), so no name is
// spelled twice. Skin sprites are patterns in which "{0}" is the skin index (ThemeManager fills
// them); plug names come from the plug table.
#include <array>
#include <string_view>

#include "profile/GameConfig.h"

namespace flasko::SpriteNames {

// --- skins ---
inline constexpr std::string_view Tube = GameConfig::TubeSpriteName;  // length 4
inline constexpr std::string_view TubeThree = "img_tube_{0}_three";
inline constexpr std::string_view TubeFive = "img_tube_{0}_five";  // length 5 and any other
inline constexpr std::string_view TubeMask = "img_tube_{0}_mask";
inline constexpr std::string_view TubeMaskThree = "img_tube_{0}_mask_three";
inline constexpr std::string_view TubeMaskFive = "img_tube_{0}_mask_five";
inline constexpr std::string_view Background = GameConfig::BgSpriteName;
inline constexpr std::string_view BackgroundSmall = GameConfig::BgPreloadSpriteName;

// The board's fixed look: tube set 1, background 2, the plug of order 9.
inline constexpr int BoardTubeSet = 1;
inline constexpr int BoardBackground = 2;
inline constexpr int BoardPlugOrderIndex = 8;

// --- tube icons of the special mechanics ---
inline constexpr std::string_view LockBg = "img_lock_bg";  // ImgLockBg
inline constexpr std::string_view Lock = "ic_lock";        // ImgLock, tinted with the lock's colour
inline constexpr std::string_view KeyBg = "img_key_bg";    // ImgKeyBg
inline constexpr std::string_view Key = "ic_key";          // ImgKey, tinted with the key's colour
inline constexpr std::string_view InTypeBg = "img_intype_bg";
inline constexpr std::string_view InType = "ic_intype";            // tinted with the accepted colour
inline constexpr std::string_view InTypeMask = "img_intype_mask";  // the wash over the glass
inline constexpr std::string_view Reversal = "ic_reversal";        // the counter digit sits in its middle
inline constexpr std::string_view MysteryCover = "img_gray";       // ImgGray, a band's cover
inline constexpr std::string_view Question = "ic_question";        // ImgQuestion

// --- liquid ---
inline constexpr std::string_view WaterBand = "img_water";  // white, tinted per band
inline constexpr std::string_view WaterSurface = "img_water_surface";
inline constexpr std::string_view WaterFall = "img_water_fall";
inline constexpr std::string_view BottomWater = "img_bottom_water";
// The colour-blind mode's mark of colour {0} (1..12) on each layer and in the pour's stream.
inline constexpr std::string_view ColorSymbol = "img_symbol_{0}";

// --- effects ---
inline constexpr std::string_view Sparkle = "efx_sparkle";
inline constexpr std::string_view Bubble = "efx_bubble";

// --- tutorial and move marks ---
inline constexpr std::string_view Hand = "img_hand";
inline constexpr std::string_view MarkYes = "ic_yes";
inline constexpr std::string_view MarkNo = "ic_no";

// --- bottom bar and header ---
inline constexpr std::string_view IconReplay = "img_icon_replay";
inline constexpr std::string_view IconUndo = "img_icon_undo";
inline constexpr std::string_view IconAddTube = "img_icon_addtube";
inline constexpr std::string_view IconHint = "img_icon_hint";  // view steps
inline constexpr std::string_view IconStop = "img_icon_stop";
inline constexpr std::string_view IconSetting = "img_icon_setting";

// --- dialogs ---
inline constexpr std::string_view PopMask = "img_pop_mask";           // the dim backdrop
inline constexpr std::string_view PopCard = "img_pop_bg";             // 900 x 1000
inline constexpr std::string_view PopCardShort = "img_pop_bg_short";  // 900 x 640
inline constexpr std::string_view PopCardTall = "img_pop_bg_tall";    // 900 x 1320
inline constexpr std::string_view PopClose = "btn_pop_close";

// --- coins ---
inline constexpr std::string_view Coin = "img_coin";         // the counter's icon, the reward's coin
inline constexpr std::string_view CoinBar = "img_coin_bar";  // the counter's capsule
inline constexpr std::string_view CoinFly = "img_coin_fly";  // one coin of the burst

// --- the level complete screen and the reward dialog ---
inline constexpr std::string_view CompleteRibbon = "img_complete_ribbon";  // carries the title
inline constexpr std::string_view Star = "img_star";
inline constexpr std::string_view EfxStar = "efx_star";          // white, tinted per effect
inline constexpr std::string_view EfxFirework = "efx_firework";  // white, tinted per effect
inline constexpr std::string_view LightA = "img_bg_light_a";     // rays, the same turned by 30 degrees
inline constexpr std::string_view LightB = "img_bg_light_b";     // a soft glow
inline constexpr std::string_view GiftBox = "img_gift_box";      // closed
inline constexpr std::string_view GiftLid = "img_gift_lid";
inline constexpr std::string_view GiftOpen = "img_gift_open";  // the box without its lid
inline constexpr std::string_view GiftFlash = "img_gift_flash";
inline constexpr std::string_view CellTile = "img_cell_theme";
inline constexpr std::string_view IconTheme = "img_icon_theme";

// --- hint and help dialogs ---
inline constexpr std::string_view ExtraTubePicture = "img_extra_tube";   // a tube with a plus
inline constexpr std::string_view ViewStepPicture = "img_view_step";     // a pour being shown
inline constexpr std::string_view GuideRestricted = "img_course_enter";  // a one-colour tube
inline constexpr std::string_view GuideKeyLock = "img_lock_key";         // a key opening a lock
inline constexpr std::string_view GuideReversal = "img_course_rotate";   // a tube turning over
inline constexpr std::string_view IconVideo = "ic_video";                // a rewarded video

// --- menu dialogs (settings, about, ad preferences) ---
inline constexpr std::string_view PopBack = "btn_pop_back";  // the top-left partner of PopClose
inline constexpr std::string_view SettingCell = "img_setting_cell";
inline constexpr std::string_view MenuIconBgOn = "bg_ic_menu";  // a switch row that is on
inline constexpr std::string_view MenuIconBgOff = "bg_menu_close";
inline constexpr std::string_view MenuIconBgAbout = "bg_ic_about";
inline constexpr std::string_view IconSound = "ic_menu_sound";  // white glyphs, tinted per state
inline constexpr std::string_view IconVibrate = "ic_menu_vibrate";
inline constexpr std::string_view IconColorBlind = "ic_menu_colorblind";
inline constexpr std::string_view IconAbout = "ic_menu_about";
inline constexpr std::string_view IconContinue = "ic_menu_continue";
inline constexpr std::string_view Arrow = "ic_arrow_right";
inline constexpr std::string_view SwitchOn = "img_switch_on";
inline constexpr std::string_view SwitchOff = "img_switch_off";
inline constexpr std::string_view GameLogo = "img_game_logo";
inline constexpr std::string_view AppIcon = "img_app_icon";

inline constexpr std::array<std::string_view, 15> Menu{
    PopBack,   SettingCell, MenuIconBgOn, MenuIconBgOff, MenuIconBgAbout,
    IconSound, IconVibrate, IconAbout,    IconContinue,  Arrow,
    SwitchOn,  SwitchOff,   GameLogo,     AppIcon,       IconColorBlind};

// Every fixed name above, for the checks that each one is packaged.
inline constexpr std::array<std::string_view, 25> Fixed{
    LockBg,      Lock,         KeyBg,    Key,        InTypeBg,     InType,     InTypeMask,
    Reversal,    MysteryCover, Question, WaterBand,  WaterSurface, WaterFall,  BottomWater,
    Sparkle,     Bubble,       Hand,     MarkYes,    MarkNo,       IconReplay, IconUndo,
    IconAddTube, IconHint,     IconStop, IconSetting};

// The hint and help dialogs' art, for the same check.
inline constexpr std::array<std::string_view, 6> HintArt{ExtraTubePicture, ViewStepPicture, GuideRestricted,
                                                         GuideKeyLock,     GuideReversal,   IconVideo};

// The dialogs' art, for the same check.
inline constexpr std::array<std::string_view, 20> DialogArt{
    PopMask, PopCard,        PopCardShort, PopCardTall, PopClose,    Coin,     CoinBar,
    CoinFly, CompleteRibbon, Star,         EfxStar,     EfxFirework, LightA,   LightB,
    GiftBox, GiftLid,        GiftOpen,     GiftFlash,   CellTile,    IconTheme};

// --- rating, feedback and update dialogs, and their menu rows ---
inline constexpr std::string_view RateStar = "img_rate_star";    // light grey, tinted per state
inline constexpr std::string_view InputBox = "img_input_bg";     // 780 x 300, the multi-line field
inline constexpr std::string_view InputLine = "img_input_line";  // 780 x 110, a one-line field
inline constexpr std::string_view CheckBox = "img_check_box";
inline constexpr std::string_view CheckMark = "ic_check";  // covers the box while checked
inline constexpr std::string_view IconClear = "ic_clear";
inline constexpr std::string_view IconFeedback = "ic_menu_feedback";  // white glyphs, as the other rows'
inline constexpr std::string_view IconRate = "ic_menu_rate";
inline constexpr std::string_view IconShare = "ic_menu_share";

// Their art, for the same check.
inline constexpr std::array<std::string_view, 9> FeedbackArt{
    RateStar, InputBox, InputLine, CheckBox, CheckMark, IconClear, IconFeedback, IconRate, IconShare};

// --- level select and theme screen ---
inline constexpr std::string_view LevelCell = "img_level_cell";      // white, tinted by the state
inline constexpr std::string_view SpecialCell = "img_special_cell";  // white, tinted by the state
inline constexpr std::string_view LevelGift = "ic_level_gift";       // a level with a plug reward
inline constexpr std::string_view ExtraTubeUsed = "ic_extra_tube_used";
inline constexpr std::string_view ArrowLeft = "ic_left";
inline constexpr std::string_view ArrowRight = "ic_right";
inline constexpr std::string_view ArrowLeftGrey = "ic_left_grey";
inline constexpr std::string_view ArrowRightGrey = "ic_right_grey";
inline constexpr std::string_view ThemeLock = "ic_theme_lock";      // over a locked skin
inline constexpr std::string_view GridBg = "img_grid_bg";           // under the cells of both screens
inline constexpr std::string_view MenuIconLevel = "ic_menu_level";  // the settings' rows, white glyphs
inline constexpr std::string_view MenuIconTheme = "ic_menu_theme";

inline constexpr std::array<std::string_view, 12> SelectArt{
    LevelCell,     SpecialCell,    LevelGift, ExtraTubeUsed, ArrowLeft,     ArrowRight,
    ArrowLeftGrey, ArrowRightGrey, ThemeLock, GridBg,        MenuIconLevel, MenuIconTheme};

}  // namespace flasko::SpriteNames
