/*
 * Builds and runs the game's menu: a card of setting rows under the logo, with a group of
 * developer tools below. BuildTemplate creates the whole set of rows and tools unplaced; OnPopOpen
 * binds taps and texts, and Layout then decides which rows show, stacks them and sizes the card.
 * The switches mirror StatusManager: a row's tap flips the stored value and RefreshSwitch repaints
 * from it. Taps that leave the menu go through CloseDialog, whose result tells the tools that act
 * on the game whether to go ahead. A game start reported on the event bus closes the menu
 * directly.
 */
#include "view/PanelPopSetting.h"

#include <algorithm>
#include <exception>
#include <vector>

#include "account/AccountSprites.h"
#include "account/PanelPopMigration.h"
#include "account/SyncDataManager.h"
#include "account/SyncProcessManager.h"
#include "ads/AdManager.h"
#include "analytics/AnalyticManager.h"
#include "analytics/GAnalyticKey.h"
#include "control/GameManager.h"
#include "core/LevelManager.h"
#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/EventBus.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/PanelManager.h"
#include "engine/TextFormat.h"
#include "profile/CoinManager.h"
#include "profile/GLanguageKey.h"
#include "profile/GStaticDefine.h"
#include "profile/GameConfig.h"
#include "profile/LanguageManager.h"
#include "profile/LaunchManager.h"
#include "profile/PlatformUtil.h"
#include "profile/SoundManager.h"
#include "profile/StatusManager.h"
#include "view/BtnCommon.h"
#include "view/BtnSwitch.h"
#include "view/CellSettingContent.h"
#include "view/PanelBase.h"
#include "view/PanelPopAbout.h"
#include "view/PanelPopFeedback.h"
#include "view/PanelPopLevel.h"
#include "view/PanelPopRate.h"
#include "view/PanelPopTheme.h"
#include "view/SpriteNames.h"
#include "view/TextBase.h"
#include "view/UIExtension.h"
#include "view/WaterItem.h"

namespace flasko {

namespace {

constexpr float kSettingCardWidth = 900;
constexpr float kSettingCellGap = 16;
constexpr float kSettingTitleBand = 150;  // the common card's title band
constexpr float kSettingCellsTop = kSettingTitleBand + 28;
constexpr Vec2 kContinueSize{520, 150};
constexpr float kVersionHeight = 40;
constexpr float kSettingCardFoot = 48;  // the card's rim below its paper
// Rows closed up when every entry is shown: the icon's round background still fits.
constexpr float kCompactCellHeight = 122;
// Between this gap and kMinCellGap, Layout picks the widest one that still leaves a row
// kMinCellHeight tall.
constexpr float kCompactCellGap = 12;
// Rows hold this height while the gaps narrow; they drop below it only once the gap has reached
// kMinCellGap.
constexpr float kMinCellHeight = 110;
constexpr float kMinCellGap = 6;
constexpr Vec2 kLogoSize{520, 300};
constexpr float kLogoOverlap = 24;  // the ribbon's foot rests on the card
// The card's height without its rows: the header, continue, the version and the foot.
constexpr float kCardFixedHeight =
    kSettingCellsTop - kSettingCellGap + 22 + kContinueSize.y + 10 + kVersionHeight + kSettingCardFoot;
// Three to a row: with every tool the card still fits above the banner's band.
constexpr Vec2 kCheatButtonSize{256, 60};
constexpr float kCheatGap = 6;
// Three buttons with two gaps take 3 * 256 + 2 * 6 = 780, which fits the tool group's width of
// 800.
constexpr int kCheatColumns = 3;
constexpr float kCheatTitleHeight = 40;
constexpr float kCheatResultHeight = 40;
constexpr size_t kCheckLevelsListed = 4;  // one line; the log has them all

constexpr Color kIconOn = Color::White();
constexpr Color kIconOff = Color::FromHex(0x999999);
constexpr Color kQuietText = Color::FromHex(0x8A95AB);

void SetText(TextBase* text, std::string_view key) {
    if (text) UIExtension::LocalizationText(*text, key);
}

void Show(CellSettingContent* cell, bool show) {
    if (cell) cell->GetNode()->SetActive(show);
}

// Hangs a node by the middle of its top edge, `top` units below its parent's top. The pivot is on
// that edge too, so Layout can change a row's height without moving where it starts.
Node* PlaceCellTop(Node& node, float top) {
    node.SetAnchors({0.5f, 1}, {0.5f, 1});
    node.SetPivot({0.5f, 1});
    node.SetAnchoredPosition({0, -top});
    return &node;
}

// Adds a grey text line of the given size. It sets no position, so the caller or Layout has to
// place the node.
TextBase* QuietText(Node& parent, const char* name, Vec2 size, float fontSize) {
    Node* n = parent.AddChild(name);
    n->SetSizeDelta(size);
    auto* text = n->AddComponent<TextBase>();
    text->SetColorType(TextBase::TextColor::Other);
    text->SetColor(kQuietText);
    text->SetFontSize(fontSize);
    return text;
}

// Builds one tool button and places it by `index`, counted from left to right and then down. Two
// buttons with the same index would lie on top of each other.
BtnCommon* CheatButton(Node& group, const char* name, const char* title, int index) {
    BtnCommon::Style style;
    // The first four tools are blue, the rest yellow.
    style.color = index < 4 ? BtnCommon::Color::Blue : BtnCommon::Color::Yellow;
    style.size = BtnCommon::Size::Small;
    style.type = BtnCommon::Type::Text;
    style.rectSize = kCheatButtonSize;
    BtnCommon* button = BtnCommon::Build(group, name, style);
    Node* node = button->GetNode();
    // Index 7 gives column 1 and row 2: x is (1 - 1) * 262 = 0 and y is -(40 + 2 * 66) = -172.
    // Columns 0 and 2 land at -262 and 262.
    const int column = index % kCheatColumns, row = index / kCheatColumns;
    node->SetAnchors({0.5f, 1}, {0.5f, 1});
    node->SetPivot({0.5f, 1});
    node->SetAnchoredPosition({(column - (kCheatColumns - 1) / 2.0f) * (kCheatButtonSize.x + kCheatGap),
                               -(kCheatTitleHeight + row * (kCheatButtonSize.y + kCheatGap))});
    if (TextBase* t = button->TextTitle()) {
        t->SetText(title);
        t->SetFontSize(36);
    }
    return button;
}

// Has to match the CheatButton calls in BuildTemplate, which use the indexes 0 to 11. The group's
// height follows from it: (12 + 2) / 3 rounds up to 4 rows, and 40 + 4 * 66 + 40 = 344. One more
// button without a higher count would put a fifth row over the result line.
constexpr int kCheatButtonCount = 12;
constexpr float kCheatGroupHeight =
    kCheatTitleHeight +
    ((kCheatButtonCount + kCheatColumns - 1) / kCheatColumns) * (kCheatButtonSize.y + kCheatGap) +
    kCheatResultHeight;

}  // namespace

// --- opening and closing ---

void PanelPopSetting::OnPopOpen() {
    if (BtnContinue) BtnContinue->AddClickListener([this] { CloseDialog(false); });  // it plays its own sound
    if (ImgGameLogo) {
        if (auto* logo = ImgGameLogo->GetComponent<Button>())
            logo->AddClickListener([this] { CloseDialog(); });
    }
    if (CellAbout) CellAbout->Btn->AddClickListener([this] { OnCellAboutClick(); });
    if (CellSound) CellSound->Btn->AddClickListener([this] { OnCellSoundClick(); });
    if (CellVibrate) CellVibrate->Btn->AddClickListener([this] { OnCellVibrateClick(); });
    if (CellColorBlind) CellColorBlind->Btn->AddClickListener([this] { OnCellColorBlindClick(); });

    // The level select, the skins (shown by Layout), cloud save, feedback, rating and sharing
    // where every entry is offered.
    const bool allEntries = GameConfig::Settings().ShowAllEntries;
    // Where the entries are not offered, these rows get no listener, and Layout keeps them hidden.
    if (allEntries) {
        if (CellLevel) CellLevel->Btn->AddClickListener([this] { OnCellLevelClick(); });
        if (CellTheme) CellTheme->Btn->AddClickListener([this] { OnCellThemeClick(); });
        if (CellFeedBack) CellFeedBack->Btn->AddClickListener([this] { OnCellFeedBackClick(); });
        if (CellRate) CellRate->Btn->AddClickListener([this] { OnCellRateClick(); });
        if (CellShareApp) CellShareApp->Btn->AddClickListener([this] { OnCellShareAppClick(); });
    }
    // Layout reads this row's active flag but does not set it, so the row must be shown or hidden
    // before Layout runs at the end. It therefore stays in the developer's menu as well.
    Show(CellTransfer, allEntries);
    if (CellTransfer && allEntries) {
        CellTransfer->Btn->AddClickListener([this] { OnCellTransferClick(); });
        SetText(CellTransfer->TextTitle, GLanguageKey::sync_data_migration);
    }
    // The feature this build does not offer has no tap binding.
    if (BtnRemovedAd) BtnRemovedAd->SetActive(false);

    // Pairs each tool's button with its action; a button that is null is skipped in the loop
    // below. The level and theme tools reuse the handlers of the rows they replace.
    const std::pair<BtnCommon*, std::function<void()>> cheats[] = {
        {BtnCheatComplete, [this] { CheatComplete(); }},
        {BtnCheatAutoSolve, [this] { CheatAutoSolve(); }},
        {BtnCheatTenStep, [this] { CheatViewStep(false); }},
        {BtnCheatAllStep, [this] { CheatViewStep(true); }},
        {BtnCheatAddCoin, [this] { CheatAddCoin(); }},
        {BtnCheatCheckLevel, [this] { CheatCheckLevel(); }},
        {BtnCheatLastLevel, [this] { CheatJumpLevel(-1); }},
        {BtnCheatNextLevel, [this] { CheatJumpLevel(+1); }},
        {BtnCheatLevelSelect, [this] { OnCellLevelClick(); }},
        {BtnCheatTheme, [this] { OnCellThemeClick(); }},
        {BtnCheatMrec, [this] { CheatMrec(); }},
        {BtnCheatAdDebugger, [this] { CheatAdDebugger(); }},
    };
    for (const auto& [button, action] : cheats) {
        if (button) button->AddClickListener(action);
    }
    // Emptied first, so a result from before is gone and the MREC message below can stay.
    if (TextCheatResult) TextCheatResult->SetText("");
    // The developer's MREC lies over the menu's tools; it goes when the menu comes back.
    if (GStaticDefine::DeveloperMode() && AdManager::Instance().MrecShowing()) {
        AdManager::Instance().HideMrec();
        if (TextCheatResult) TextCheatResult->SetText("MREC hidden");
    }

    SetTitleKey(GLanguageKey::common_menu);
    if (CellAbout) SetText(CellAbout->TextTitle, GLanguageKey::common_about);
    if (CellLevel) SetText(CellLevel->TextTitle, GLanguageKey::common_level);
    if (CellTheme) SetText(CellTheme->TextTitle, GLanguageKey::common_theme);
    if (CellFeedBack) SetText(CellFeedBack->TextTitle, GLanguageKey::feedback_title);
    if (CellRate) SetText(CellRate->TextTitle, GLanguageKey::common_rate_us);
    if (CellShareApp) SetText(CellShareApp->TextTitle, GLanguageKey::common_share);
    if (CellSound) SetText(CellSound->TextTitle, GLanguageKey::common_sound);
    if (CellVibrate) SetText(CellVibrate->TextTitle, GLanguageKey::common_vibrate);
    if (CellColorBlind) SetText(CellColorBlind->TextTitle, GLanguageKey::setting_color_blind);
    if (BtnContinue) SetText(BtnContinue->TextTitle(), GLanguageKey::common_continue);
    if (TextVersionCode) TextVersionCode->SetText(Format("v{0}", LaunchManager::AppVersion()));
    // Brings the switches in line with the stored settings, since the template knows nothing of
    // them.
    RefreshSwitch();
    // Comes after the transfer row has been shown or hidden, because the stacking depends on it.
    Layout();

    EventBus::Register(this, &PanelPopSetting::OnStartGame);
    _registered = true;
}

void PanelPopSetting::OnPopClose() {
    // The flag ties the removal to a registration made in OnPopOpen, so closing twice, or without
    // having opened, removes nothing.
    if (_registered) EventBus::UnRegister(this, &PanelPopSetting::OnStartGame);
    _registered = false;
}

void PanelPopSetting::OnBack() {
    CloseDialog();
}

void PanelPopSetting::OnCloseButton() {
    CloseDialog(false);  // the button plays its own sound
}

// Closes without CloseDialog: no sound is played and the close button's state does not matter.
void PanelPopSetting::OnStartGame(const GEvent_Start_Game&) {
    Close();
}

// Starts closing and returns true, or returns false when an earlier call has already begun it. The
// close button's interactable state serves as the marker, so a dialog without that button has no
// such guard. Callers that act on the game afterwards must check the result, or a quick second tap
// would run the action twice.
bool PanelPopSetting::CloseDialog(bool playSound) {
    if (BtnClose) {
        if (!BtnClose->IsInteractable()) return false;  // already on its way out
        BtnClose->Interactable(false);
    }
    if (playSound) SoundManager::PlaySound(GameConfig::Temp_Btn_Sound);
    Close();
    return true;
}

// --- rows ---

void PanelPopSetting::OnCellSoundClick() {
    // The click comes before the flip, so it is played under the old setting.
    SoundManager::PlaySound(GameConfig::Temp_Btn_Sound);
    StatusManager::SetSoundOn(!StatusManager::SoundOn());
    RefreshSwitch();
}

void PanelPopSetting::OnCellVibrateClick() {
    SoundManager::PlaySound(GameConfig::Temp_Btn_Sound);
    // The new value is stored first; the test below reads it back and buzzes only after switching
    // on.
    StatusManager::SetVibrateOn(!StatusManager::VibrateOn());
    // A short buzz so the player feels what was switched on.
    if (StatusManager::VibrateOn()) PlatformUtil::Vibrate(GameConfig::SmallVibrate);
    RefreshSwitch();
}

void PanelPopSetting::OnCellColorBlindClick() {
    SoundManager::PlaySound(GameConfig::Temp_Btn_Sound);
    // Stored before the bands are refreshed, so the refresh runs under the new value.
    StatusManager::SetColorBlindOn(!StatusManager::ColorBlindOn());
    // The board under the dialog shows the change at once.
    for (WaterItem* band : Canvas::Instance().Root().GetComponentsInChildren<WaterItem>(true))
        band->RefreshSymbol();
    RefreshSwitch();
}

void PanelPopSetting::OnCellAboutClick() {
    SoundManager::PlaySound(GameConfig::Temp_Btn_Sound);
    PanelPopAbout* about = PanelManager::Instance().Open<PanelPopAbout>(PanelLayer::PopUp);
    if (!about) return;
    // The developer code may be entered there; the tools show as soon as the page closes.
    const NodeHandle self = GetNode()->Handle();
    // The callback belongs to the other page and may run after this dialog is gone. The handle
    // must stay first in the test, because the calls after it already use `this`. A dialog that is
    // closing is not laid out again.
    about->AddCloseCallback([this, self] {
        if (self && IsOpen() && !IsClosing()) Layout();
    });
}

void PanelPopSetting::OnCellFeedBackClick() {
    SoundManager::PlaySound(GameConfig::Temp_Btn_Sound);
    PanelManager::Instance().Open<PanelPopFeedback>(PanelLayer::PopUp);
}

void PanelPopSetting::OnCellRateClick() {
    SoundManager::PlaySound(GameConfig::Temp_Btn_Sound);
    PanelManager::Instance().Open<PanelPopRate>(PanelLayer::PopUp);
}

void PanelPopSetting::OnCellShareAppClick() {
    SoundManager::PlaySound(GameConfig::Temp_Btn_Sound);
    // The invitation and where to find the game.
    PlatformUtil::ShareGame(
        std::string(LanguageManager::Instance().GetText(GLanguageKey::setting_share_content)) + "\n" +
        GameConfig::URL_Store());
}

void PanelPopSetting::OnCellTransferClick() {
    SoundManager::PlaySound(GameConfig::Temp_Btn_Sound);
    // Logged before the branch, so the tap counts with or without an account.
    AnalyticManager::Instance().LogEvent(GAnalyticKey::data_transfer_click);
    // With no account logged in, the migration dialog opens; otherwise the sync dialog does.
    if (SyncDataManager::GetCurLoginedAccountType() == SyncDataManager::AccountType::None) {
        PanelManager::Instance().Open<PanelPopMigration>(PanelLayer::PopUp);
    } else {
        SyncProcessManager::Instance().ShowDataSyncDialog();
    }
}

// Serves both the level row and the developer's level button; the menu stays open.
void PanelPopSetting::OnCellLevelClick() {
    SoundManager::PlaySound(GameConfig::Temp_Btn_Sound);
    PanelManager::Instance().Open<PanelPopLevel>(PanelLayer::PopUp);
}

void PanelPopSetting::OnCellThemeClick() {
    SoundManager::PlaySound(GameConfig::Temp_Btn_Sound);
    PanelManager::Instance().Open<PanelPopTheme>(PanelLayer::PopUp);
}

// Repaints the three switch rows from StatusManager instead of from what the switches show, so it
// can be called at any time. Row and switch are checked separately, and either may be null.
void PanelPopSetting::RefreshSwitch() {
    const struct {
        CellSettingContent* cell;
        BtnSwitch* sw;
        bool on;
    } rows[] = {{CellSound, BtnSwitchSound, StatusManager::SoundOn()},
                {CellVibrate, BtnSwitchVibrate, StatusManager::VibrateOn()},
                {CellColorBlind, BtnSwitchColorBlind, StatusManager::ColorBlindOn()}};
    for (const auto& row : rows) {
        if (row.cell) {
            row.cell->IconBg->SetSprite(
                std::string(row.on ? SpriteNames::MenuIconBgOn : SpriteNames::MenuIconBgOff));
            row.cell->Icon->SetColor(row.on ? kIconOn : kIconOff);
        }
        if (row.sw) row.sw->SetOn(row.on);
    }
}

// Stacks the shown rows under the header; the card grows with the developer tools.
void PanelPopSetting::Layout() {
    // Read on each call, because the mode can change while the menu is open; the callback in
    // OnCellAboutClick relies on that.
    const bool developer = GStaticDefine::DeveloperMode();
    // With the developer tools their own two buttons stand in for the level and theme rows, and
    // the player's feedback, rating and sharing rows step aside, so the tall card still fits the
    // screen.
    const bool entryRows = GameConfig::Settings().ShowAllEntries && !developer;
    for (CellSettingContent* cell : {CellLevel, CellTheme, CellFeedBack, CellRate, CellShareApp})
        Show(cell, entryRows);
    std::vector<CellSettingContent*> rows;
    // This list sets the order on screen, whatever the order of creation. The test reads the row's
    // own active flag, so hidden rows take up no space.
    for (CellSettingContent* cell : {CellLevel, CellTheme, CellSound, CellVibrate, CellColorBlind,
                                     CellTransfer, CellFeedBack, CellRate, CellShareApp, CellAbout})
        if (cell && cell->GetNode()->ActiveSelf()) rows.push_back(cell);
    // Every entry makes more rows than the screen holds at their full height: they close up.
    const auto count = static_cast<float>(rows.size());
    // The developer card also holds the tools and stands above the banner's band.
    const float fixed = kCardFixedHeight + (developer ? 8 + kCheatGroupHeight + PanelBase::BannerHeight : 0);
    // The height left for rows. The logo takes 300 - 24 = 276 above the card, and the fixed part
    // is 178 - 16 + 22 + 150 + 10 + 40 + 48 = 432. The developer's card adds 8 + 344 and the
    // banner's height.
    const float room = Canvas::kReferenceSize.y - (kLogoSize.y - kLogoOverlap) - fixed;
    // Each row counts with a full gap here; kCardFixedHeight is one gap short to make up for the
    // last one.
    const bool compact = count * (CellSettingContent::CellSize.y + kSettingCellGap) > room;
    // Closed up as far as the screen needs: the gaps narrow first, the rows keep room for the
    // icon's round background (the last row's gap belongs to the fixed part).
    const float pitch = (room - kSettingCellGap) / count;
    // With a pitch of 120 the gap is 10 and the row 110. At 130 the gap stops at 12 and the row is
    // 118; at 140 the row stops at 122. Below 116 the gap stays at 6 and the row shrinks under
    // 110.
    const float compactGap = std::clamp(pitch - kMinCellHeight, kMinCellGap, kCompactCellGap);
    const float height =
        compact ? std::min(kCompactCellHeight, pitch - compactGap) : CellSettingContent::CellSize.y;
    const float gap = compact ? compactGap : kSettingCellGap;
    float y = kSettingCellsTop;
    for (CellSettingContent* cell : rows) {
        cell->GetNode()->SetSizeDelta({CellSettingContent::CellSize.x, height});
        PlaceCellTop(*cell->GetNode(), y);
        y += height + gap;
    }
    // Tops the last row's gap up to the full 16, so the next line can treat compact and normal
    // rows alike.
    y += kSettingCellGap - gap;
    // Makes the space above the continue button 22 in both cases. With a compact gap of 12 that is
    // 12 + 4 + 6.
    y += 22 - kSettingCellGap;
    if (BtnContinue) PlaceCellTop(*BtnContinue->GetNode(), y);
    y += kContinueSize.y + 10;
    if (TextVersionCode) PlaceCellTop(*TextVersionCode->GetNode(), y);
    y += kVersionHeight;
    if (DeveloperGroup) {
        // Set on each call, so the tools also vanish when the mode is off.
        DeveloperGroup->SetActive(developer);
        if (developer) {
            y += 8;
            PlaceCellTop(*DeveloperGroup, y);
            y += kCheatGroupHeight;
        }
    }
    // _popBgHight is the least height of the card, so a short list of rows does not shrink it
    // further. The content keeps its place at the top and the spare height falls below it.
    const Vec2 size{kSettingCardWidth, std::max(_popBgHight, y + kSettingCardFoot)};
    if (PopRoot) {
        PopRoot->SetSizeDelta(size);
        // The card and the logo above it sit in the middle of the screen together; the tall
        // developer card in the middle of what the banner's band leaves, so the banner never
        // covers its last row of tools.
        const float middle = developer ? PanelBase::BannerHeight / 2 : 0;
        // The logo stands 276 above the card, so the card moves down by half of that, 138, to
        // centre the two as one block. The developer's card moves up again by half the banner's
        // height.
        PopRoot->SetAnchoredPosition({0, middle - (kLogoSize.y - kLogoOverlap) / 2});
    }
    // The sprite depends on the card's size and has to follow each resize.
    if (ImgPopBg) ImgPopBg->SetSprite(std::string(CardSprite(size)));
}

// --- developer tools ---

void PanelPopSetting::CheatComplete() {
    // A false result means the menu is already closing, and the win must not be triggered a second
    // time.
    if (!CloseDialog(false)) return;
    // Without a GameManager the tool does no more than close the menu.
    if (GameManager* gm = GameManager::Instance()) gm->DoWin(0);
}

void PanelPopSetting::CheatAutoSolve() {
    if (!CloseDialog(false)) return;
    if (GameManager* gm = GameManager::Instance()) gm->CheatAutoSolve();
}

// Closes the menu and sends the request over the event bus, so this class needs no knowledge of
// who shows the steps. `viewAll` separates the two solve buttons: false for ten steps, true for
// the whole solution.
void PanelPopSetting::CheatViewStep(bool viewAll) {
    if (!CloseDialog(false)) return;
    GEvent_Game_View_Step message;
    message.viewAll = viewAll;
    EventBus::Send(message);
}

void PanelPopSetting::CheatAddCoin() {
    // Straight into the balance and the counter, without the coin dialog over the menu.
    CoinManager::Instance().AddCoin(CheatCoins, CoinPath::none, false, nullptr, false, CoinGetPath::none);
    // The balance is read after the coins were added, so the total includes them. The menu stays
    // open to show it.
    if (TextCheatResult)
        TextCheatResult->SetText(Format("+{0} coins: {1} in all", CheatCoins, StatusManager::Coin()));
}

void PanelPopSetting::CheatMrec() {
    AdManager& ads = AdManager::Instance();
    // Level indexes start at 0, so index 3, the first one let through, is level 4. This test comes
    // before the closing, because the message needs the menu to be visible.
    if (StatusManager::HighestLevelIndex() <= 2 || !ads.MrecLoaded()) {
        if (TextCheatResult) TextCheatResult->SetText("No MREC to show (loaded ones show from level 4 on)");
        return;
    }
    // The menu goes first and the ad shows after it; opening the menu again hides the ad in
    // OnPopOpen.
    if (!CloseDialog(false)) return;
    ads.ShowMrec();
}

void PanelPopSetting::CheatAdDebugger() {
    AdManager::Instance().ShowMediationDebugger();
    if (TextCheatResult) TextCheatResult->SetText("The ad units are in the log");
}

void PanelPopSetting::CheatCheckLevel() {
    std::string report;
    // A failing check ends up as text in the result line instead of leaving the click handler as
    // an exception.
    try {
        const std::vector<int> levels = LevelManager::Instance().CheckLevelHaveCompleteTube();
        if (levels.empty()) {
            report = "No level starts with a complete tube.";
        } else {
            report = Format("{0} levels with a complete tube:", levels.size());
            // Five hits such as 3, 8, 15, 20 and 31 read "5 levels with a complete tube: 3, 8, 15,
            // 20 …". With exactly four there is no ellipsis.
            for (size_t i = 0; i < levels.size() && i < kCheckLevelsListed; ++i)
                report += (i == 0 ? " " : ", ") + std::to_string(levels[i]);
            if (levels.size() > kCheckLevelsListed) report += " \u2026";
        }
    } catch (const std::exception& e) {
        report = std::string("Level check failed: ") + e.what();
    }
    if (TextCheatResult) TextCheatResult->SetText(report);
}

// Moves the profile by `delta` levels and starts the level it lands on. The menu is closed even if
// there turns out to be no level to go to.
void PanelPopSetting::CheatJumpLevel(int delta) {
    if (!CloseDialog(false)) return;
    const int total = LevelManager::Instance().TotalLevelCount();
    // Must come before the clamp, which needs its upper bound, total - 1, to be no lower than 0.
    if (total <= 0) return;
    // Stops at both ends: with 100 levels, going on from index 99 gives 99 again, and going back
    // from 0 gives 0. That level is then restarted.
    const int target = std::clamp(StatusManager::NowLevelIndex() + delta, 0, total - 1);
    // As the launcher's --level does: the profile moves to that level, which starts fresh.
    StatusManager::SetHighestLevelIndex(target);
    // Together with the call above, this sets the highest level to the target as well, so a jump
    // back lowers it.
    StatusManager::SetNowLevelIndex(target);
    StatusManager::CleanGameProcData();
    // Started last, when the profile already names the new level and the old progress data is
    // cleared. Without a GameManager only the profile changes.
    if (GameManager* gm = GameManager::Instance()) gm->StartGame(target, false, false, false);
}

// --- template ---

void PanelPopSetting::BuildTemplate(Node& root, PanelPopSetting& panel) {
    // The height is only a start value; Layout computes the real one at each opening.
    BuildFrame(root, panel, {.size = {kSettingCardWidth, _popBgHight}});
    Node& card = *panel.Content;

    // The logo stands on the card; a tap on it closes the dialog like the close button.
    Node* logo = panel.PopRoot->AddChild("ImgGameLogo");
    logo->SetAnchors({0.5f, 1}, {0.5f, 1});
    // With the pivot on its lower edge, the logo grows upwards from the card's top; the offset
    // below sinks its foot 24 into the card.
    logo->SetPivot({0.5f, 0});
    logo->SetSizeDelta(kLogoSize);
    logo->SetAnchoredPosition({0, -kLogoOverlap});
    logo->AddComponent<Image>(std::string(SpriteNames::GameLogo));
    // OnPopOpen looks this button up on the logo's node, so it has to stay on that node.
    logo->AddComponent<Button>();
    Node* name = logo->AddChild("TextGameName");
    name->SetSizeDelta({400, 96});
    name->SetAnchoredPosition({0, -63});
    auto* nameText = name->AddComponent<TextBase>(LaunchManager::ProductName());
    nameText->SetFontSize(70);
    nameText->SetFace(TextFace::Display);
    nameText->SetBold(true);
    nameText->SetOutlineColor(Color::FromHex(0xB5650D));
    nameText->SetOutlineWidth(5);
    panel.ImgGameLogo = logo;

    // One entry per row: the panel's part to fill, the node's name, the icon with its background,
    // and whether an arrow shows. Rows with a switch have no arrow, and their background is only a
    // first state that RefreshSwitch replaces.
    const struct {
        Part<CellSettingContent>* slot;
        const char* name;
        std::string_view icon;
        std::string_view bg;
        bool arrow;
    } cells[] = {
        {&panel.CellLevel, "CellLevel", SpriteNames::MenuIconLevel, SpriteNames::MenuIconBgOn, true},
        {&panel.CellTheme, "CellTheme", SpriteNames::MenuIconTheme, SpriteNames::MenuIconBgAbout, true},
        {&panel.CellSound, "CellSound", SpriteNames::IconSound, SpriteNames::MenuIconBgOn, false},
        {&panel.CellVibrate, "CellVibrate", SpriteNames::IconVibrate, SpriteNames::MenuIconBgOn, false},
        {&panel.CellColorBlind, "CellColorBlind", SpriteNames::IconColorBlind, SpriteNames::MenuIconBgOn,
         false},
        {&panel.CellTransfer, "CellTransfer", AccountSprites::MenuIconCloud, SpriteNames::MenuIconBgAbout,
         true},
        {&panel.CellFeedBack, "CellFeedBack", SpriteNames::IconFeedback, SpriteNames::MenuIconBgAbout, true},
        {&panel.CellRate, "CellRate", SpriteNames::IconRate, SpriteNames::MenuIconBgAbout, true},
        {&panel.CellShareApp, "CellShareApp", SpriteNames::IconShare, SpriteNames::MenuIconBgAbout, true},
        {&panel.CellAbout, "CellAbout", SpriteNames::IconAbout, SpriteNames::MenuIconBgAbout, true},
    };
    for (const auto& c : cells) {
        CellSettingContent::Style style;
        style.icon = std::string(c.icon);
        style.iconBg = std::string(c.bg);
        style.arrow = c.arrow;
        *c.slot = CellSettingContent::Build(card, c.name, style);
    }
    // The switches are added to rows made in the loop above, so these lines must stay behind it.
    panel.BtnSwitchSound = panel.CellSound->AddSwitch("BtnSwitchSound");
    panel.BtnSwitchVibrate = panel.CellVibrate->AddSwitch("BtnSwitchVibrate");
    panel.BtnSwitchColorBlind = panel.CellColorBlind->AddSwitch("BtnSwitchColorBlind");

    BtnCommon::Style cont;
    cont.color = BtnCommon::Color::Green;
    cont.size = BtnCommon::Size::Big;
    cont.type = BtnCommon::Type::Both;
    cont.icon = std::string(SpriteNames::IconContinue);
    cont.rectSize = kContinueSize;
    panel.BtnContinue = BtnCommon::Build(card, "BtnContinue", cont);

    panel.TextVersionCode = QuietText(card, "TextVersionCode", {600, kVersionHeight}, 36);

    Node* removeAd = card.AddChild("BtnRemovedAd");
    removeAd->SetSizeDelta({130, 130});
    removeAd->SetAnchors({0, 1}, {0, 1});
    // Half of the title band, 75 down, puts the node's centre on the middle of the band.
    removeAd->SetAnchoredPosition({100, -kSettingTitleBand / 2});
    removeAd->AddComponent<Button>();
    panel.BtnRemovedAd = removeAd;

    Node* dev = card.AddChild("DeveloperGroup");
    dev->SetSizeDelta({kSettingCardWidth - 100, kCheatGroupHeight});
    panel.DeveloperGroup = dev;
    // "Developer" between two rules.
    for (float side : {-1.0f, 1.0f}) {
        Node* rule = dev->AddChild(side < 0 ? "ImgRuleLeft" : "ImgRuleRight");
        rule->SetAnchors({0.5f, 1}, {0.5f, 1});
        rule->SetSizeDelta({240, 4});
        // Each rule runs from 160 to 400 off the middle: it ends at the group's edge and leaves 10
        // beside the title, which is 300 wide.
        rule->SetAnchoredPosition({side * 280, -kCheatTitleHeight / 2});
        rule->AddComponent<Image>()->SetColor(Color::FromHex(0xD6DEEB));
    }
    TextBase* devTitle = QuietText(*dev, "TextDeveloperTitle", {300, kCheatTitleHeight}, 32);
    devTitle->GetNode()->SetAnchors({0.5f, 1}, {0.5f, 1});
    devTitle->GetNode()->SetAnchoredPosition({0, -kCheatTitleHeight / 2});
    devTitle->SetText("Developer");
    devTitle->SetBold(true);

    panel.BtnCheatComplete = CheatButton(*dev, "BtnCheatComplete", "Win Level", 0);
    panel.BtnCheatAutoSolve = CheatButton(*dev, "BtnCheatAutoSolve", "Auto Solve", 1);
    panel.BtnCheatTenStep = CheatButton(*dev, "BtnCheatTenStep", "Solve 10 Steps", 2);
    panel.BtnCheatAllStep = CheatButton(*dev, "BtnCheatAllStep", "Solve All", 3);
    // The formatted label is a temporary that lives only until this call returns, so CheatButton
    // must not keep the pointer.
    panel.BtnCheatAddCoin = CheatButton(*dev, "BtnCheatAddCoin", Format("+{0} Coins", CheatCoins).c_str(), 4);
    panel.BtnCheatCheckLevel = CheatButton(*dev, "BtnCheatCheckLevel", "Check Levels", 5);
    panel.BtnCheatLastLevel = CheatButton(*dev, "BtnCheatLastLevel", "Level \u2212 1", 6);
    panel.BtnCheatNextLevel = CheatButton(*dev, "BtnCheatNextLevel", "Level + 1", 7);
    panel.BtnCheatLevelSelect = CheatButton(*dev, "BtnCheatLevelSelect", "Level Select", 8);
    panel.BtnCheatTheme = CheatButton(*dev, "BtnCheatTheme", "Themes", 9);
    panel.BtnCheatMrec = CheatButton(*dev, "BtnCheatMrec", "MREC", 10);
    panel.BtnCheatAdDebugger = CheatButton(*dev, "BtnCheatAdDebugger", "Ad Debugger", 11);
    TextBase* result = QuietText(*dev, "TextCheatResult", {kSettingCardWidth - 120, kCheatResultHeight}, 30);
    // Hung from the group's lower edge, where kCheatGroupHeight reserves 40 for it below the last
    // row of buttons.
    result->GetNode()->SetAnchors({0.5f, 0}, {0.5f, 0});
    result->GetNode()->SetPivot({0.5f, 0});
    result->SetWrap(true);
    result->SetColor(Color::FromHex(0x4A5670));
    panel.TextCheatResult = result;
    // Hidden in the template; Layout shows the group in developer mode.
    dev->SetActive(false);
}

}  // namespace flasko
