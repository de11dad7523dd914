/*
 * Runs the theme screen, where the player picks a tube, background or plug look, buys a random
 * background with coins and earns coins from a video. Opening copies the unlock lists and
 * selections from StatusManager into the panel, and the tabs, cells and totals then read those
 * copies. A tap on a cell or a purchase changes the copy first, and RefreshCells then repaints the
 * grid and stores the selection. A repeating timer drives the video button through its cool-down.
 * Closing stops that timer, gives back the loaded resources and refreshes the theme sprites.
 */
#include "view/PanelPopTheme.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>

#include "analytics/AnalyticManager.h"
#include "analytics/GAnalyticKey.h"
#include "engine/Button.h"
#include "engine/CanvasGroup.h"
#include "engine/Image.h"
#include "engine/PanelManager.h"
#include "engine/RectMask.h"
#include "engine/ResourceLoader.h"
#include "engine/ScrollArea.h"
#include "engine/TextFormat.h"
#include "engine/WallClock.h"
#include "profile/CoinManager.h"
#include "profile/GLanguageKey.h"
#include "profile/GameConfig.h"
#include "profile/LanguageManager.h"
#include "profile/PanelPopRewardCommon.h"
#include "profile/SoundManager.h"
#include "profile/StatusManager.h"
#include "view/BtnCommon.h"
#include "view/BtnSegment.h"
#include "view/CellTheme.h"
#include "view/LayoutSegment.h"
#include "view/NodeTweens.h"
#include "view/PanelPopSetting.h"
#include "view/SpriteNames.h"
#include "view/TextBase.h"
#include "view/ToastManager.h"
#include "view/UIExtension.h"

namespace flasko {

namespace {

// Offsets run down from the card's top: tabs from 168 to 264, the total line from 282, the grid
// from 352 to 1092. The 140-high buttons centred at 1188 span 1118 to 1258, which leaves 62 free
// above the lower edge at 1320. Moving one part means checking its neighbours.
constexpr Vec2 kThemeCardSize{900, 1320};
constexpr float kThemeTabsTop = 168;
constexpr Vec2 kThemeTabSize{266, 96};
constexpr float kTotalTop = 282;
constexpr float kThemeGridTop = 352;
constexpr Vec2 kThemeGridSize{810, 740};
constexpr float kCellScale = 250.0f / 300.0f;  // the cell template is 300 x 360
// Used both to place the cells in BuildCells and to find a cell's row in ScrollTo; if the two
// differed, scrolling would stop at the wrong row. Three cells and two gaps take 3 * 250 + 2 * 24
// = 798, which fits the grid's width of 810.
constexpr GridMetrics kGrid{{250, 300}, {24, 22}, {}};
constexpr float kBottomY = 1188;  // the centre of the bottom slot, from the card's top

// Shared by every instance of the panel and kept until replaced. An empty value means that a fresh
// random seed is drawn at each opening.
std::optional<uint32_t>& Seed() {
    static std::optional<uint32_t> seed;
    return seed;
}

void ThemeClick() {
    SoundManager::PlaySound(GameConfig::Temp_Btn_Sound);
}

// Anchors and pivot both sit at the top centre, so `top` is the distance from the parent's top
// edge to the node's own top edge. The y axis points up, hence the minus: a top of 168 becomes y =
// -168.
Node* ThemePlaceTop(Node& node, float top, float x = 0) {
    node.SetAnchors({0.5f, 1}, {0.5f, 1});
    node.SetPivot({0.5f, 1});
    node.SetAnchoredPosition({x, -top});
    return &node;
}

// Makes an empty clipped list. The content starts with no height, because the number of cells is
// known only in BuildCells, which sets the height.
ScrollArea* BuildGrid(Node& card, const char* name) {
    Node* view = ThemePlaceTop(*card.AddChild(name), kThemeGridTop);
    view->SetSizeDelta(kThemeGridSize);
    view->AddComponent<RectMask>();
    view->AddComponent<Image>()->SetColor(Color::Clear());  // drags anywhere on the grid scroll it
    Node* content = view->AddChild("Content");
    content->SetAnchors({0.5f, 1}, {0.5f, 1});
    content->SetPivot({0.5f, 1});
    content->SetSizeDelta({kThemeGridSize.x, 0});
    auto* scroll = view->AddComponent<ScrollArea>();
    scroll->SetContent(content);
    return scroll;
}

std::string_view TitleKey(ThemeManager::Type kind) {
    switch (kind) {
        case ThemeManager::Type::Bg:
            return GLanguageKey::common_background;
        case ThemeManager::Type::Plug:
            return GLanguageKey::common_plug;
        default:
            return GLanguageKey::common_tube;
    }
}

int Unlocked(const std::vector<bool>& list) {
    return static_cast<int>(std::count(list.begin(), list.end(), true));
}

// Accepts null, so that callers can pass the node of a part the template may lack.
void ThemeShow(Node* node, bool show) {
    if (node) node->SetActive(show);
}

}  // namespace

// Takes effect at the next opening, as OnPopOpen is where the generator is seeded; a panel already
// open keeps its sequence.
void PanelPopTheme::SetRandomSeed(std::optional<uint32_t> seed) {
    Seed() = seed;
}

// ---------------------------------------------------------------------------------------------
// Opening and closing

void PanelPopTheme::OnPopOpen() {
    // The coin counter fades in from transparent. Its CanvasGroup is reused when there is one, so
    // opening the screen again does not add a second.
    CoinManager::Instance().RefreshShowState(true, false, [](Node& counter) {
        auto* group = counter.GetComponent<CanvasGroup>();
        if (!group) group = counter.AddComponent<CanvasGroup>();
        group->SetAlpha(0);
        NodeTweens::GroupAlpha(counter, 1, CounterFadeIn);
    });
    *_unlockLists = {StatusManager::UnlockTubeList(), StatusManager::UnlockBgList(),
                     StatusManager::UnlockPlugList()};
    *_selections = {StatusManager::CurrentTubeIndex(), StatusManager::CurrentBgIndex(),
                    StatusManager::CurrentPlugIndex()};
    // A fixed seed makes the sequence of purchased backgrounds repeatable.
    _random->seed(Seed() ? *Seed() : std::random_device{}());
    // The unlock lists must be filled by now: InitData leads to OnTabClick and ShowTab, which
    // count the unlocked entries. The cells need not exist yet.
    if (LayoutSegment) {
        const std::string_view titles[] = {GLanguageKey::common_tube, GLanguageKey::common_background,
                                           GLanguageKey::common_plug};
        // The template builds the tabs with empty titles, and the texts are set here in the
        // current language. Their order must match the indices that OnTabClick maps to kinds.
        const auto& tabs = LayoutSegment->GetNode();
        for (size_t i = 0; i < std::size(titles) && i < tabs->ChildCount(); ++i) {
            if (auto* tab = tabs->Child(i)->GetComponent<BtnSegment>(); tab && tab->TextTitle())
                UIExtension::LocalizationText(*tab->TextTitle(), titles[i]);
        }
        LayoutSegment->InitData(0, [this](int index) { OnTabClick(index); });
    }
    if (BtnBuy) BtnBuy->AddClickListener([this] { OnBuyClick(); });
    // Each round updates the video button first and then waits, so the countdown text is written
    // before the pause and not after it.
    _timers->Start(Routine().Repeat([this] {
        CoolDownTick();
        return Wait::Seconds(TickTime);
    }));
    for (Type kind : {Type::Tube, Type::Bg, Type::Plug})
        BuildCells(kind);
    ShowTab(Type::Tube);
}

// The back key leaves the settings dialog too, not just this screen.
void PanelPopTheme::OnBack() {
    Close();
    PanelManager::Instance().Close<PanelPopSetting>();
}

void PanelPopTheme::PlayCloseAnimation(std::function<void()> done) {
    CoinManager::Instance().RefreshShowState(true, true);
    PanelPopBase::PlayCloseAnimation(std::move(done));
}

void PanelPopTheme::OnPopClose() {
    // The timer stops before the listener is removed; a later tick could otherwise arm the video
    // button again on a closed panel.
    _timers->StopAll();
    // A listener is bound only while the video is on offer, so during the cool-down there is
    // nothing to remove.
    if (BtnVideo && BtnVideo->HasRewardedVideoBinding()) BtnVideo->RemoveRewardedVideoListener();
    _loader->Recycle();
    // Taps only store the selection. The sprites are refreshed once, here, however many themes
    // were tried.
    ThemeManager::Instance().RefreshSprite();
}

// ---------------------------------------------------------------------------------------------
// Tabs and cells

void PanelPopTheme::OnTabClick(int index) {
    // The tab's tap has played the button sound (LayoutSegment); the first call comes from opening.
    ShowTab(index == 1 ? Type::Bg : index == 2 ? Type::Plug : Type::Tube);
}

// Creates one cell per entry of the kind's unlock list, in list order, so a cell's position in the
// vector equals its data index. OnCellClick relies on that.
void PanelPopTheme::BuildCells(Type kind) {
    ScrollArea* scroll = Scrolls.size() > Index(kind) ? Scrolls[Index(kind)] : nullptr;
    if (!scroll || !scroll->Content()) return;
    Node& content = *scroll->Content();
    const std::vector<bool>& list = UnlockList(kind);
    std::vector<CellTheme*>& cells = (*_cells)[Index(kind)];
    const int selection = Selection(kind);
    for (size_t i = 0; i < list.size(); ++i) {
        Node* n = ResourceLoader::Instance().Instantiate("celltheme", content);
        n->SetName("ThemeCell" + std::to_string(i));
        const int col = static_cast<int>(i) % Columns, row = static_cast<int>(i) / Columns;
        n->SetAnchors({0.5f, 1}, {0.5f, 1});
        n->SetPivot({0.5f, 0.5f});
        n->SetLocalScale(kCellScale);
        // Columns are centred by subtracting 1, which suits three of them: x is -274, 0 or 274.
        // The half row puts the centre of the first row at y = -161 and of the second at -483,
        // leaving half a gap (11) above the first cells.
        n->SetAnchoredPosition({(static_cast<float>(col) - 1) * (kGrid.cellSize.x + kGrid.spacing.x),
                                -(static_cast<float>(row) + 0.5f) * (kGrid.cellSize.y + kGrid.spacing.y)});
        auto* cell = n->GetComponent<CellTheme>();
        const int dataIndex = static_cast<int>(i);
        const CellTheme::Type state = !list[i]                 ? CellTheme::Type::Lock
                                      : dataIndex == selection ? CellTheme::Type::Select
                                                               : CellTheme::Type::Unlock;
        cell->InitData(*_loader, dataIndex, dataIndex, kind, state, true);
        cell->SetClickCallback([this, kind](int, int data) { OnCellClick(kind, data); });
        cells.push_back(cell);
    }
    // Rounds up so that a partly filled last row counts: with three columns, 10 entries give (10 +
    // 2) / 3 = 4 rows and a height of 4 * 322 = 1288.
    const int rows = (static_cast<int>(list.size()) + Columns - 1) / Columns;
    content.SetSizeDelta({kThemeGridSize.x, static_cast<float>(rows) * (kGrid.cellSize.y + kGrid.spacing.y)});
    // Comes after the height is set, since the scroll position depends on the content's size.
    UIExtension::ScrollToTop(*scroll);
}

// Switches what is visible without touching the selection. The bottom slot holds the two buttons
// on the background tab and a line of text on the others. _curType is set first because
// RefreshTotal and OnBuyClick read it.
void PanelPopTheme::ShowTab(Type kind) {
    _curType = kind;
    for (size_t i = 0; i < Scrolls.size(); ++i)
        ThemeShow(Scrolls[i]->GetNode(), i == Index(kind));
    const bool bg = kind == Type::Bg;
    ThemeShow(BtnBuy ? BtnBuy->GetNode() : nullptr, bg);
    ThemeShow(BtnVideo ? BtnVideo->GetNode() : nullptr, bg);
    ThemeShow(TextDes ? TextDes->GetNode() : nullptr, !bg);
    if (TextDes && kind == Type::Plug)
        UIExtension::LocalizationText(*TextDes, GLanguageKey::toast_plug_level);
    if (TextDes && kind == Type::Tube) {
        const std::vector<bool>& tubes = UnlockList(Type::Tube);
        // Once the last tube is unlocked, the hint on how to get more gives way to the completion
        // text.
        const bool all = Unlocked(tubes) == static_cast<int>(tubes.size());
        UIExtension::LocalizationText(*TextDes,
                                      all ? GLanguageKey::theme_tube_complete : GLanguageKey::theme_tube_des);
    }
    if (BtnBuy && BtnBuy->TextTitle())
        BtnBuy->TextTitle()->SetText(std::to_string(GameConfig::UnlockThemeCoin_Bg));
    SetTitleKey(TitleKey(kind));
    RefreshTotal();
}

void PanelPopTheme::RefreshTotal() {
    const std::vector<bool>& list = UnlockList(_curType);
    const int unlocked = Unlocked(list);
    if (TextTotal)
        TextTotal->SetText(Format("{0}:{1}/{2}",
                                  LanguageManager::Instance().GetText(GLanguageKey::common_total), unlocked,
                                  list.size()));
    // With nothing left locked in the shown list there is nothing to sell, so the buy button goes
    // dead.
    if (BtnBuy) BtnBuy->Interactable(unlocked < static_cast<int>(list.size()));
}

void PanelPopTheme::OnCellClick(Type kind, int dataIndex) {
    const std::vector<CellTheme*>& cells = Cells(kind);
    if (dataIndex < 0 || static_cast<size_t>(dataIndex) >= cells.size()) return;
    // Locked cells and the one already selected ignore the tap, without a sound.
    if (cells[static_cast<size_t>(dataIndex)]->State() != CellTheme::Type::Unlock) return;
    ThemeClick();
    (*_selections)[Index(kind)] = dataIndex;
    RefreshCells(kind);
}

// Besides repainting, this stores the selection, so callers change _selections first and need no
// separate save. Cells whose entry is still locked are left as they are; a newly bought one has
// its list entry set by then and turns from locked to selected.
void PanelPopTheme::RefreshCells(Type kind) {
    const std::vector<bool>& list = UnlockList(kind);
    const int selection = Selection(kind);
    for (CellTheme* cell : Cells(kind)) {
        const int i = cell->DataIndex();
        if (i < 0 || static_cast<size_t>(i) >= list.size() || !list[static_cast<size_t>(i)]) continue;
        cell->SetState(i == selection ? CellTheme::Type::Select : CellTheme::Type::Unlock);
    }
    SaveSelection(kind);
}

void PanelPopTheme::SaveSelection(Type kind) {
    switch (kind) {
        case Type::Tube:
            StatusManager::SetCurrentTubeIndex(Selection(Type::Tube));
            break;
        case Type::Bg:
            StatusManager::SetCurrentBgIndex(Selection(Type::Bg));
            break;
        case Type::Plug:
            StatusManager::SetCurrentPlugIndex(Selection(Type::Plug));
            break;
        case Type::All:
            StatusManager::SetCurrentTubeIndex(Selection(Type::Tube));
            StatusManager::SetCurrentBgIndex(Selection(Type::Bg));
            break;
        // Coins are a reward kind with no selection to store.
        case Type::Coin:
            break;
    }
}

void PanelPopTheme::SaveUnlockList(Type kind) {
    if (kind == Type::Tube || kind == Type::All) StatusManager::SetUnlockTubeList(UnlockList(Type::Tube));
    if (kind == Type::Bg || kind == Type::All) StatusManager::SetUnlockBgList(UnlockList(Type::Bg));
}

void PanelPopTheme::ScrollTo(Type kind, int dataIndex) {
    if (Scrolls.size() > Index(kind))
        UIExtension::ScrollGridToItem(*Scrolls[Index(kind)], kGrid, dataIndex, ScrollTime);
}

// ---------------------------------------------------------------------------------------------
// Buying a background

void PanelPopTheme::OnBuyClick() {
    // Blocks the button for a moment, so that a quick second tap does not buy another background.
    if (BtnBuy) UIExtension::DisableCountDown(*BtnBuy->GetNode(), BuyDebounce);
    // Copied because the close callback below runs later and must refresh the kind that was
    // bought, whichever tab is shown by then.
    const Type kind = _curType;
    const bool bg = kind == Type::Bg;
    const int price = bg ? GameConfig::UnlockThemeCoin_Bg : 0;
    if (StatusManager::Coin() < price) {
        ToastManager::Instance().ShowToast(GLanguageKey::toast_no_coin);
        return;
    }
    std::vector<int> locked;
    const std::vector<bool>& list = UnlockList(kind);
    for (size_t i = 0; i < list.size(); ++i) {
        if (!list[i]) locked.push_back(static_cast<int>(i));
    }
    // Must come before the payment, so no coins are taken for nothing, and before the draw, where
    // size() - 1 would wrap around on an empty list.
    if (locked.empty()) return;  // nothing left to sell: the button is disabled then
    CoinManager::Instance().AddCoin(-price, bg ? CoinPath::theme : CoinPath::none, false, nullptr, true,
                                    CoinGetPath::none);
    // Both bounds are inclusive. The draw is over positions in `locked`, not theme indices: with
    // {2, 5, 7} locked, drawing 1 unlocks theme 5.
    std::uniform_int_distribution<size_t> pick(0, locked.size() - 1);
    const int index = locked[pick(*_random)];
    (*_unlockLists)[Index(kind)][static_cast<size_t>(index)] = true;
    // The unlock is stored before the reward dialog opens, so it does not depend on that dialog.
    // The new selection is stored later, by RefreshCells in the close callback.
    SaveUnlockList(kind);
    (*_selections)[Index(kind)] = index;
    AnalyticManager::Instance().LogEvent(GAnalyticKey::get_theme_success, "type",
                                         std::to_string(static_cast<int>(kind)), "way", "shop");

    PanelPopRewardCommonData data;
    data.panelType = RewardPanelType::ThemeGet;
    data.rewardType = kind;
    data.rewardIndex = index;
    PanelPopRewardCommon* reward =
        PanelManager::Instance().Open<PanelPopRewardCommon>(PanelLayer::PopUp, data);
    PanelManager::Instance().Close<PanelPopSetting>();
    if (!reward) return;
    // This panel may be gone when the reward dialog closes, so the handle is tested before `this`
    // is used. Until then the grid behind still shows the old state.
    reward->AddCloseCallback([this, self = GetNode()->Handle(), kind, index] {
        if (!self) return;
        RefreshCells(kind);
        ScrollTo(kind, index);
        RefreshTotal();
    });
}

// ---------------------------------------------------------------------------------------------
// Video coins

void PanelPopTheme::CoolDownTick() {
    // Offers the video once the cool-down since the last reward has passed, and shows the time
    // left before that. _canRV records that the listener is in place, so later ticks do not add it
    // again.
    if (!BtnVideo) return;
    const int64_t elapsedMs = MillisecondsBetween(StatusManager::LastRVCoinGetTime(), WallClock::Now());
    if (!_canRV && elapsedMs >= static_cast<int64_t>(CoolDown * 1000)) {
        _canRV = true;
        BtnVideo->AddRewardedVideoListener(
            RewardedVideoType::Theme, [this](bool ok) { OnVideoReward(ok); }, false);
        if (BtnVideo->TextTitle())
            BtnVideo->TextTitle()->SetText("+ " + std::to_string(GameConfig::WatchVideoCoin));
        BtnVideo->SetBtnType(BtnCommon::Type::Both);
        ThemeShow(BtnVideo->ImgIcon() ? BtnVideo->ImgIcon()->GetNode() : nullptr, true);
        return;
    }
    // Already on offer: the button keeps its reward text.
    if (elapsedMs >= static_cast<int64_t>(CoolDown * 1000)) return;
    // Whole seconds elapsed, less the cool-down: minus the time left.
    const int64_t r = elapsedMs / 1000 - static_cast<int64_t>(CoolDown);
    // The difference is negative, so the sign is dropped from both parts. With a cool-down of 300
    // s and 65 s elapsed, r = -235, which gives 3 and 55, shown as 3:55; a single digit of seconds
    // gets a leading zero.
    const int64_t minutes = std::llabs(r / 60), seconds = std::llabs(r % 60);
    if (BtnVideo->TextTitle())
        BtnVideo->TextTitle()->SetText(std::to_string(minutes) + ":" + (seconds < 10 ? "0" : "") +
                                       std::to_string(seconds));
}

void PanelPopTheme::OnVideoReward(bool success) {
    // A failed video leaves the time stamp and the listener alone, so the offer stands.
    if (!success) return;
    // The new time has to be stored before the next tick, which would otherwise find the old
    // cool-down expired and offer the video again at once.
    StatusManager::SetLastRVCoinGetTime(WallClock::Now());
    DisarmVideo();
    CoinManager::Instance().AddCoin(GameConfig::WatchVideoCoin, CoinPath::iaa, true, nullptr, true,
                                    CoinGetPath::shop);
}

// Undoes what CoolDownTick set up. The title keeps the reward text until the next tick writes the
// countdown over it.
void PanelPopTheme::DisarmVideo() {
    _canRV = false;
    if (!BtnVideo) return;
    BtnVideo->SetBtnType(BtnCommon::Type::Text);
    ThemeShow(BtnVideo->ImgIcon() ? BtnVideo->ImgIcon()->GetNode() : nullptr, false);
    BtnVideo->RemoveRewardedVideoListener();
    BtnVideo->Interactable(false);
}

// ---------------------------------------------------------------------------------------------
// Template

void PanelPopTheme::BuildTemplate(Node& root, PanelPopTheme& panel) {
    BuildFrame(root, panel, {.size = kThemeCardSize});
    Node& card = *panel.Content;

    // The backing reaches 16 beyond the grid at top and bottom and 15 at each side. It takes no
    // raycasts, being decoration only.
    Node* grid = ThemePlaceTop(*card.AddChild("ImgGridBg"), kThemeGridTop - 16);
    grid->SetSizeDelta({kThemeGridSize.x + 30, kThemeGridSize.y + 32});
    grid->AddComponent<Image>(std::string(SpriteNames::GridBg))->SetRaycastTarget(false);

    panel.LayoutSegment = flasko::LayoutSegment::Build(card, "LayoutSegment", {"", "", ""}, kThemeTabSize);
    ThemePlaceTop(*panel.LayoutSegment->GetNode(), kThemeTabsTop);
    for (size_t i = 0; i < panel.LayoutSegment->GetNode()->ChildCount(); ++i) {
        // Three tabs share the card: a smaller title than the two-tab bar's.
        panel.LayoutSegment->GetNode()->Child(i)->GetComponent<BtnSegment>()->TextTitle()->SetFontSize(32);
    }

    Node* total = ThemePlaceTop(*card.AddChild("TextTotal"), kTotalTop);
    total->SetSizeDelta({800, 56});
    panel.TextTotal = total->AddComponent<TextBase>("", TextBase::TextColor::White);
    panel.TextTotal->SetFontSize(42);
    panel.TextTotal->SetBold(true);
    panel.TextTotal->SetOutlineColor(Color::FromHex(0x2E3C86));
    panel.TextTotal->SetOutlineWidth(4);

    // The order must match Index(kind), which picks the list to fill, show and scroll.
    panel.Scrolls = {BuildGrid(card, "ScrollTube"), BuildGrid(card, "ScrollBg"),
                     BuildGrid(card, "ScrollPlug")};

    // Shares its centre height with the two buttons; ShowTab shows either the text or the buttons.
    Node* des = card.AddChild("TextDes");
    des->SetAnchors({0.5f, 1}, {0.5f, 1});
    des->SetAnchoredPosition({0, -kBottomY});
    des->SetSizeDelta({800, 130});
    panel.TextDes = des->AddComponent<TextBase>("", TextBase::TextColor::Brown);
    panel.TextDes->SetFontSize(44);
    panel.TextDes->SetBold(true);
    panel.TextDes->SetWrap(true);

    BtnCommon::Style buy;
    buy.color = BtnCommon::Color::Yellow;
    buy.size = BtnCommon::Size::Middle;
    buy.type = BtnCommon::Type::Text;
    buy.titleIcon = std::string(SpriteNames::Coin);
    buy.rectSize = {360, 140};
    panel.BtnBuy = BtnCommon::Build(card, "BtnBuy", buy);
    panel.BtnBuy->GetNode()->SetAnchors({0.5f, 1}, {0.5f, 1});
    panel.BtnBuy->GetNode()->SetAnchoredPosition({-200, -kBottomY});
    panel.BtnBuy->SetShowTitleIcon(true);

    // Built with its icon's place, shown only while the video is offered.
    BtnCommon::Style video = buy;
    // Starts as a copy of the buy button's style, so both keep the same size; only the colour,
    // type and icons differ.
    video.color = BtnCommon::Color::Green;
    video.type = BtnCommon::Type::Both;
    video.titleIcon.clear();
    video.icon = std::string(SpriteNames::IconVideo);
    panel.BtnVideo = BtnCommon::Build(card, "BtnVideo", video);
    panel.BtnVideo->SetBtnType(BtnCommon::Type::Text);
    panel.BtnVideo->GetNode()->SetAnchors({0.5f, 1}, {0.5f, 1});
    panel.BtnVideo->GetNode()->SetAnchoredPosition({200, -kBottomY});
    // Starts disabled and without a listener; CoolDownTick makes the offer after the panel has
    // opened.
    panel.BtnVideo->Interactable(false);
}

}  // namespace flasko
