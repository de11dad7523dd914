/*
 * Lays out the level select and runs it from measuring to closing. Opening waits for the end of
 * the frame, derives the cells per page from the viewport's height and selects tab 0; choosing a
 * tab rebinds the arrows and creates that tab's cells the first time. Turning a page only changes
 * the page number and refills the same cells, giving them tap handlers for the new levels. The
 * tabs share the arrows, page size and timers but keep their own page number, cell list and level
 * count. A tap on a reached level starts it and closes the dialog.
 */
#include "view/PanelPopLevel.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "control/GameManager.h"
#include "core/LevelManager.h"
#include "engine/BrioLog.h"
#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/PanelManager.h"
#include "engine/RectMask.h"
#include "engine/ResourceLoader.h"
#include "engine/ScrollArea.h"
#include "profile/GLanguageKey.h"
#include "profile/GameConfig.h"
#include "profile/LanguageManager.h"
#include "profile/SoundManager.h"
#include "profile/SpecialLevelManager.h"
#include "profile/StatusManager.h"
#include "profile/ThemeManager.h"
#include "view/BtnSegment.h"
#include "view/CellLevel.h"
#include "view/InterstitialAds.h"
#include "view/LayoutSegment.h"
#include "view/SpecialCellLevel.h"
#include "view/SpriteNames.h"
#include "view/TextBase.h"
#include "view/ToastManager.h"

namespace flasko {

namespace {

constexpr Vec2 kLevelCardSize{900, 1320};
// The tops are measured down from the card's top and depend on each other: the tabs end at 168 +
// 96 = 264, the grid's background runs from 276 to 1096, and the arrows start at 1108. Moving one
// means checking the others.
constexpr float kTabsTop = 168;
constexpr Vec2 kTabSize{396, 96};  // the two tabs as wide as the grid
constexpr float kGridTop = 300;
constexpr Vec2 kGridSize{800, 4 * PanelPopLevel::RowHeight};  // four rows: 20 cells a page
// From one cell's centre to the next; the outer centres of five columns lie 4 * 162 = 648 apart,
// inside the grid's 800.
constexpr float kCellPitch = 162;
constexpr float kArrowY = 1108;  // the arrows' top, from the card's top
constexpr float kArrowX = 250;
constexpr float kArrowSize = 110;

void Click() {
    SoundManager::PlaySound(GameConfig::Temp_Btn_Sound);
}

int HighestLevel() {
    return StatusManager::HighestLevelIndex();
}

int HighestSpecial() {
    return StatusManager::HighestSpecialLevelIndex();
}

// Up to the end of the block of 200 that holds the highest index, at most `total`.
int ListedCount(int highest, int total) {
    // Adding 200 to an index before dividing counts the block that holds it: 199 gives 399 / 200 =
    // 1 block, 200 gives 2. With nothing reached (-1) it is 199 / 200 = 0, so nothing is listed;
    // the max keeps lower values at that same result.
    const int blocks = (std::max(highest, -1) + PanelPopLevel::LevelBlock) / PanelPopLevel::LevelBlock;
    return std::min(blocks * PanelPopLevel::LevelBlock, total);
}

// Hangs the node by the middle of its top edge from the parent's top centre. Y grows upwards, so a
// top of 300 becomes -300. Returns the node so that a caller can place and keep it in one
// statement.
Node* LevelPlaceTop(Node& node, float top, float x = 0) {
    node.SetAnchors({0.5f, 1}, {0.5f, 1});
    node.SetPivot({0.5f, 1});
    node.SetAnchoredPosition({x, -top});
    return &node;
}

// A page viewport: clipped, with a content node at its top the cells are laid out in.
ScrollArea* BuildPage(Node& card, const char* name) {
    // The pivot on the top edge set here is what MeasurePage counts on: it reads the lower edge as
    // minus the height.
    Node* view = LevelPlaceTop(*card.AddChild(name), kGridTop);
    view->SetSizeDelta(kGridSize);
    view->AddComponent<RectMask>();
    Node* content = view->AddChild("Content");
    content->SetAnchors({0.5f, 1}, {0.5f, 1});
    content->SetPivot({0.5f, 1});
    content->SetSizeDelta(kGridSize);
    auto* scroll = view->AddComponent<ScrollArea>();
    scroll->SetContent(content);
    scroll->SetVertical(false);  // a page fits; the arrows turn it
    return scroll;
}

// Cell i of a page: five to a row, rows of 193 from the top of the content.
void PlaceCell(Node& cell, int i) {
    const int col = i % PanelPopLevel::CellsPerRow, row = i / PanelPopLevel::CellsPerRow;
    cell.SetAnchors({0.5f, 1}, {0.5f, 1});
    cell.SetPivot({0.5f, 0.5f});
    // Column 2 is the middle one, so x runs from -324 to 324; the half row puts the centre inside
    // its row. Cell 7 is column 2 of row 1: x 0, y -1.5 * 193 = -289.5.
    cell.SetAnchoredPosition({(static_cast<float>(col) - 2) * kCellPitch,
                              -(static_cast<float>(row) + 0.5f) * PanelPopLevel::RowHeight});
}

Button* BuildArrow(Node& card, const char* name, float x, std::string_view sprite) {
    Node* n = LevelPlaceTop(*card.AddChild(name), kArrowY, x);
    n->SetSizeDelta({kArrowSize, kArrowSize});
    n->AddComponent<Image>(std::string(sprite));
    return n->AddComponent<Button>();
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Opening

void PanelPopLevel::OnPopOpen() {
    // Loaded before the first tab is shown, because SetArrows picks among these four names.
    _leftGrey = _loader->Load(SpriteNames::ArrowLeftGrey);
    _rightGrey = _loader->Load(SpriteNames::ArrowRightGrey);
    _leftNormal = _loader->Load(SpriteNames::ArrowLeft);
    _rightNormal = _loader->Load(SpriteNames::ArrowRight);
    const LanguageManager& texts = LanguageManager::Instance();
    if (ClassicBtnSegment && ClassicBtnSegment->TextTitle())
        ClassicBtnSegment->TextTitle()->SetText(texts.GetText(GLanguageKey::common_level_classical));
    if (SpecialBtnSegment && SpecialBtnSegment->TextTitle())
        SpecialBtnSegment->TextTitle()->SetText(texts.GetText(GLanguageKey::common_level_special));
    SetTitleKey(GLanguageKey::common_level);
    // The page size comes from the laid-out viewport.
    _timers->Start(Routine().WaitEndOfFrame().Then([this] {
        MeasurePage();
        AfterMeasure();
    }));
}

void PanelPopLevel::MeasurePage() {
    // The viewport's lower edge relative to its pivot (on its top edge): minus its height.
    const float y = ScrollLevel ? ScrollLevel->Viewport()->LocalRect().y : 0;
    // With four rows y is -772: -772 / 193 = -4 rows, times 5 is -20, and abs makes it 20 cells.
    // The cast cuts towards zero, so part of a row adds no cells: -800 gives about -4.1 and still
    // 20. A height just under 772 loses a whole row. Without a viewport the result is 0, which the
    // page divisions below test for.
    const int rows = static_cast<int>(std::ceil(y) / RowHeight);
    _cellCountPerPage = std::abs(CellsPerRow * rows);
}

void PanelPopLevel::AfterMeasure() {
    _orginPlayingLevelIndex = StatusManager::NowLevelIndex();
    // Emptied so that the Init methods, which fill a list up to the page size, create the cells
    // afresh.
    _cellLevelList->clear();
    _cellSpecialLevelList->clear();
    _curType = PanelType::Classic;
    if (LayoutSegment) {
        LayoutSegment->InitData(0, [this](int index) { OnLayoutsegmentClick(index); });
    } else {
        // Without a tab bar the first tab is chosen directly.
        OnLayoutsegmentClick(0);
    }
}

void PanelPopLevel::OnPopClose() {
    // Drops a measuring or a delayed close still waiting, as both would call back into this
    // dialog.
    _timers->StopAll();
    _loader->Recycle();  // the arrows' sprites
}

// ---------------------------------------------------------------------------------------------
// Tabs

void PanelPopLevel::OnLayoutsegmentClick(int index) {
    // Set before the two calls below, which both read it to tell the tabs apart.
    _curType = index == 0 ? PanelType::Classic : PanelType::SpecialMode;
    // The tab's tap has played the button sound (LayoutSegment); the first call comes from opening.
    BindArrows();
    ShowTab();
}

// The handlers capture the tab by value, so they have to be bound again whenever the tab changes.
// The old ones are cleared first; otherwise one tap would also turn the page of the tab left
// behind.
void PanelPopLevel::BindArrows() {
    const bool classic = *_curType == PanelType::Classic;
    if (BtnLeft) {
        BtnLeft->ClearClickListeners();
        BtnLeft->AddClickListener([this, classic] { classic ? ClassicLeft() : SpecialLeft(); });
    }
    if (BtnRight) {
        BtnRight->ClearClickListeners();
        BtnRight->AddClickListener([this, classic] { classic ? ClassicRight() : SpecialRight(); });
    }
}

void PanelPopLevel::ShowTab() {
    const bool classic = *_curType == PanelType::Classic;
    if (classic) {
        if (TextComingSoon) TextComingSoon->GetNode()->SetActive(false);
        // The cells are made on the first visit only. Coming back finds the flag set, so the tab
        // reopens on the page where it was left.
        if (!_classicInit) InitClassic();
    } else if (!_specialInit) {
        InitSpecial();
    }
    if (ScrollLevel) ScrollLevel->GetNode()->SetActive(classic);
    if (SpecialScrollLevel) SpecialScrollLevel->GetNode()->SetActive(!classic);
    if (classic) {
        RefreshClassic();
        RefreshClassicArrows();
    } else {
        RefreshSpecial();
        RefreshSpecialArrows();
    }
}

// ---------------------------------------------------------------------------------------------
// Classic levels

void PanelPopLevel::InitClassic() {
    // The flag, count and page are set before the check for a viewport, so the arrows have their
    // numbers even when there are no cells to create.
    _classicInit = true;
    const int highest = HighestLevel();
    showLevelCount = ListedCount(highest, LevelManager::Instance().TotalLevelCount());
    // Opens on the page that holds the highest level: index 45 with 20 cells a page is page 2,
    // levels 40 to 59.
    _page = _cellCountPerPage > 0 ? highest / _cellCountPerPage : 0;
    if (!ScrollLevel || !ScrollLevel->Content()) return;
    Node& content = *ScrollLevel->Content();
    // The list's size is both the loop's counter and the new cell's place, so a cell's position in
    // the list matches its place on the page. The Refresh methods rely on that.
    while (static_cast<int>(_cellLevelList->size()) < _cellCountPerPage) {
        Node* n = ResourceLoader::Instance().Instantiate(CellLevel::TemplateName, content);
        n->SetName("LevelCell" + std::to_string(_cellLevelList->size()));  // by place on the page
        PlaceCell(*n, static_cast<int>(_cellLevelList->size()));
        _cellLevelList->push_back(n->GetComponent<CellLevel>());
    }
}

void PanelPopLevel::RefreshClassic() {
    const int highest = HighestLevel();
    const ThemeManager& themes = ThemeManager::Instance();
    for (size_t i = 0; i < _cellLevelList->size(); ++i) {
        CellLevel* cell = (*_cellLevelList)[i];
        // Place on the page plus the levels of the pages before: cell 7 on page 2 is 7 + 2 * 20 =
        // 47.
        const int level = static_cast<int>(i) + _page * _cellCountPerPage;
        // The same cell served another level on the page before; without clearing, a tap would
        // start that level as well.
        if (cell->BtnCell) cell->BtnCell->ClearClickListeners();
        cell->SetData(level, highest, themes.IsHasPlugRewardByLevelIndex(level));
        if (cell->BtnCell) cell->BtnCell->AddClickListener([this, level] { OnCellLevelClick(level); });
        // Hides the cells past the end of the list on a page that is not full: with 45 levels
        // listed, page 2 shows five cells.
        cell->GetNode()->SetActive(level < showLevelCount);
    }
}

void PanelPopLevel::RefreshClassicArrows() {
    // Rounded up, so a part-filled page counts: 200 levels make 219 / 20 = 10 pages, 45 make 64 /
    // 20 = 3.
    const int pages =
        _cellCountPerPage > 0 ? (showLevelCount + _cellCountPerPage - 1) / _cellCountPerPage : 0;
    const bool first = _page == 0;
    const bool last = _page + 1 >= pages;
    if (!first && last) {
        SetArrows(false, true);
    } else {
        SetArrows(first, false);
    }
}

// The sound plays even on the first page, where the tap changes nothing.
void PanelPopLevel::ClassicLeft() {
    Click();
    if (_page <= 0) return;
    --_page;
    RefreshClassic();
    RefreshClassicArrows();
}

// Turns the page while the listed levels last. On the last page it may show a toast naming the
// listed count instead, if the highest level is far enough from the end of all levels.
void PanelPopLevel::ClassicRight() {
    Click();
    const int pages =
        _cellCountPerPage > 0 ? (showLevelCount + _cellCountPerPage - 1) / _cellCountPerPage : 0;
    if (pages > _page + 1) {
        ++_page;
        RefreshClassic();
        RefreshClassicArrows();
        return;
    }
    // The last page of the listed block: more levels come with progress.
    if (HighestLevel() < LevelManager::Instance().TotalLevelCount() - 201)
        ToastManager::Instance().ShowToast(
            LanguageManager::Instance().FormatText(GLanguageKey::toast_level_page_unlock, *showLevelCount));
}

void PanelPopLevel::OnCellLevelClick(int levelIndex) {
    const int highest = HighestLevel();
    if (levelIndex > highest) {
        // A level not yet reached never starts. Only one with a plug reward answers with a toast;
        // for the others the tap passes without a sound.
        if (ThemeManager::Instance().IsHasPlugRewardByLevelIndex(levelIndex))
            ToastManager::Instance().ShowToast(GLanguageKey::toast_plug_level);
        return;
    }
    Click();
    if (GameManager* game = GameManager::Instance()) {
        // The type is set before the start, since the index alone does not tell a classic level
        // from a special one.
        game->SetLevelType(LevelType::Normal);
        game->StartGame(levelIndex, false, false, false);
    }
    StatusManager::SetNowLevelIndex(levelIndex);
    // From a highest index of 3 on, the replay goes through the interstitial. The test is on the
    // player's progress, not on the level tapped.
    if (highest > ReplayAdLevel) {
        CloseAfterInterstitial();
    } else {
        Close();
    }
}

// ---------------------------------------------------------------------------------------------
// Special levels

void PanelPopLevel::InitSpecial() {
    _specialInit = true;
    const int highest = HighestSpecial();
    // The page of the highest special level reached; the max keeps a negative index from giving a
    // negative page.
    _pageSpecial = _cellCountPerPage > 0 ? std::max(highest / _cellCountPerPage, 0) : 0;
    _showLevelSpecCount = ListedCount(highest, SpecialLevelManager::Instance().TotalLevelCount());
    if (!SpecialScrollLevel || !SpecialScrollLevel->Content()) return;
    Node& content = *SpecialScrollLevel->Content();
    while (static_cast<int>(_cellSpecialLevelList->size()) < _cellCountPerPage) {
        Node* n = ResourceLoader::Instance().Instantiate(SpecialCellLevel::TemplateName, content);
        n->SetName("SpecialLevelCell" + std::to_string(_cellSpecialLevelList->size()));
        PlaceCell(*n, static_cast<int>(_cellSpecialLevelList->size()));
        _cellSpecialLevelList->push_back(n->GetComponent<SpecialCellLevel>());
    }
}

void PanelPopLevel::RefreshSpecial() {
    (void)SpecialLevelManager::Instance().CalculateProcessByData();
    const int highest = HighestLevel(), highestSpecial = HighestSpecial();
    // Cells are refilled as in RefreshClassic, but levels not yet reached are hidden instead of
    // shown as locked. The whole tab stays empty until the two highest indexes add up to 3:
    // classic 2 with special 0 shows nothing, classic 3 with special 0 shows the first cell.
    for (size_t i = 0; i < _cellSpecialLevelList->size(); ++i) {
        SpecialCellLevel* cell = (*_cellSpecialLevelList)[i];
        const int level = static_cast<int>(i) + _pageSpecial * _cellCountPerPage;
        if (cell->BtnCell) cell->BtnCell->ClearClickListeners();
        cell->SetData(level);
        if (cell->BtnCell) cell->BtnCell->AddClickListener([this, level] { OnSpecialCellLevelClick(level); });
        const bool hidden =
            highest + highestSpecial < 3 || level >= _showLevelSpecCount || level > highestSpecial;
        cell->SetShown(!hidden);
    }
}

void PanelPopLevel::RefreshSpecialArrows() {
    // Counts reached levels, highest index plus one, not listed ones. With 20 a page, a highest
    // index of 19 gives 20 < 20 and no next page; 20 gives 20 < 21 and opens page 1.
    const bool next = _cellCountPerPage * (_pageSpecial + 1) < HighestSpecial() + 1;
    SetArrows(_pageSpecial == 0, !next);
}

void PanelPopLevel::SpecialLeft() {
    Click();
    if (_pageSpecial <= 0) return;
    --_pageSpecial;
    RefreshSpecial();
    RefreshSpecialArrows();
}

void PanelPopLevel::SpecialRight() {
    Click();
    // The reverse of the test in RefreshSpecialArrows; keep the two in step, or a grey arrow would
    // turn the page.
    if (_cellCountPerPage * (_pageSpecial + 1) >= HighestSpecial() + 1) return;
    ++_pageSpecial;
    RefreshSpecial();
    RefreshSpecialArrows();
}

void PanelPopLevel::OnSpecialCellLevelClick(int levelIndex) {
    SpecialCellLevel* cell = nullptr;
    if (_cellCountPerPage > 0) {
        // The remainder is the cell's place on its page: level 27 with 20 a page is cell 7. This
        // finds the right cell because the handlers are bound only to levels of the page on show.
        const size_t at = static_cast<size_t>(levelIndex % _cellCountPerPage);
        if (at < _cellSpecialLevelList->size()) cell = (*_cellSpecialLevelList)[at];
    }
    // No cell found counts as locked, so the tap ends below without starting anything.
    const SpecialCellStateType state = cell ? cell->CellStateType() : SpecialCellStateType::Lock;
    BrioLog::Log(*this, "", "Special level click: {0} state {1}", levelIndex, static_cast<int>(state));
    if (levelIndex > HighestSpecial() || state == SpecialCellStateType::Lock) return;
    Click();
    if (GameManager* game = GameManager::Instance()) {
        game->SetLevelType(LevelType::Special);
        game->StartGame(levelIndex, false, false, false);
    }
    StatusManager::SetNowSpecialLevelIndex(levelIndex);
    // Unlike the classic tab, there is no test of progress before the interstitial.
    CloseAfterInterstitial();
}

// ---------------------------------------------------------------------------------------------
// Shared

void PanelPopLevel::CloseAfterInterstitial() {
    InterstitialAds& ads = InterstitialAds::Instance();
    // Asked before showing, so that the answer is about the ad this call may show and not about
    // the state it leaves behind.
    const bool loaded = ads.InterstitialLoaded();
    ads.ShowInterstitial(InterstitialType::GameRePlay);
    if (loaded) {
        // Keeps the dialog up for half a second after the ad was asked for; with none loaded it
        // closes at once.
        _timers->Delay(CloseDelay, [this] { Close(); });
    } else {
        Close();
    }
}

// Changes only the pictures. A grey arrow still takes taps, so the Left and Right methods check
// the page range themselves.
void PanelPopLevel::SetArrows(bool leftGrey, bool rightGrey) {
    if (BtnLeft) {
        if (auto* image = BtnLeft->GetNode()->GetComponent<Image>())
            image->SetSprite(leftGrey ? *_leftGrey : *_leftNormal);
    }
    if (BtnRight) {
        if (auto* image = BtnRight->GetNode()->GetComponent<Image>())
            image->SetSprite(rightGrey ? *_rightGrey : *_rightNormal);
    }
}

std::string PanelPopLevel::LeftSprite() const {
    const Image* image = BtnLeft ? BtnLeft->GetNode()->GetComponent<Image>() : nullptr;
    return image ? image->Sprite() : std::string();
}

std::string PanelPopLevel::RightSprite() const {
    const Image* image = BtnRight ? BtnRight->GetNode()->GetComponent<Image>() : nullptr;
    return image ? image->Sprite() : std::string();
}

// ---------------------------------------------------------------------------------------------
// Template

void PanelPopLevel::BuildTemplate(Node& root, PanelPopLevel& panel) {
    BuildFrame(root, panel, {.size = kLevelCardSize});
    Node& card = *panel.Content;

    Node* grid = LevelPlaceTop(*card.AddChild("ImgGridBg"), kGridTop - 24);
    // The background reaches 20 past the grid on the left and right and 24 above and below,
    // matching the 24 taken off its top.
    grid->SetSizeDelta({kGridSize.x + 40, kGridSize.y + 48});
    grid->AddComponent<Image>(std::string(SpriteNames::GridBg))->SetRaycastTarget(false);

    // Built with empty labels; OnPopOpen writes them in the current language.
    panel.LayoutSegment = flasko::LayoutSegment::Build(card, "LayoutSegment", {"", ""}, kTabSize);
    LevelPlaceTop(*panel.LayoutSegment->GetNode(), kTabsTop);
    Node* tabs = panel.LayoutSegment->GetNode();
    // Child 0 has to be the classic tab, because OnLayoutsegmentClick takes index 0 as classic.
    panel.ClassicBtnSegment = tabs->Child(0)->GetComponent<BtnSegment>();
    panel.SpecialBtnSegment = tabs->Child(1)->GetComponent<BtnSegment>();
    // Two words to a tab: a size below the bar's default keeps air beside them.
    for (BtnSegment* tab : {panel.ClassicBtnSegment.Get(), panel.SpecialBtnSegment.Get()})
        tab->TextTitle()->SetFontSize(40);

    panel.ScrollLevel = BuildPage(card, "ScrollLevel");
    panel.SpecialScrollLevel = BuildPage(card, "SpecialScrollLevel");
    // The pages share one place, so only one may be active; ShowTab switches them.
    panel.SpecialScrollLevel->GetNode()->SetActive(false);

    // Centred on the grid: its middle is at 300 + 386 = 686, less half the text's height of 100.
    Node* soon = LevelPlaceTop(*card.AddChild("TextComingSoon"), kGridTop + kGridSize.y / 2 - 50);
    soon->SetSizeDelta({700, 100});
    panel.TextComingSoon = soon->AddComponent<TextBase>("", TextBase::TextColor::White);
    panel.TextComingSoon->SetFontSize(52);
    panel.TextComingSoon->SetBold(true);
    soon->SetActive(false);

    // These sprites last until the first tab is shown and SetArrows chooses by page.
    panel.BtnLeft = BuildArrow(card, "BtnLeft", -kArrowX, SpriteNames::ArrowLeftGrey);
    panel.BtnRight = BuildArrow(card, "BtnRight", kArrowX, SpriteNames::ArrowRight);
}

}  // namespace flasko
