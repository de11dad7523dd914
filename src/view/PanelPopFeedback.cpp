/*
 * Runs a form that collects chosen topics, a free text and an e-mail address and posts them along
 * with some game state. BuildTemplate lays out the parts, OnPopOpen hooks up their listeners, and
 * the change handlers keep the typed text in _contentStr and _emailStr, which OnSubmitClick checks
 * and sends. From then on _sending holds off further submits until OnReply clears it. The network
 * callback passes its result through MainThreadQueue and a node handle, so the panel is touched
 * only if it still exists.
 */
#include "view/PanelPopFeedback.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <regex>

#include "account/NetWorkParam.h"
#include "account/NetworkUtil.h"
#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/InputField.h"
#include "engine/MainThreadQueue.h"
#include "engine/Node.h"
#include "engine/RectMask.h"
#include "engine/ScrollArea.h"
#include "engine/TextLayout.h"
#include "engine/Toggle.h"
#include "engine/Tweens.h"
#include "profile/GLanguageKey.h"
#include "profile/GameConfig.h"
#include "profile/LanguageManager.h"
#include "profile/StatusManager.h"
#include "view/BtnCommon.h"
#include "view/CellFeedback.h"
#include "view/NodeTweens.h"
#include "view/SpriteNames.h"
#include "view/ToastManager.h"

namespace flasko {

namespace {

// The options and what each sends, in the order of their titles "feedback_cell_title_0".."3".
constexpr const char* kOptionContents[] = {"Levels are too hard", "Too many ads", "Bugs or crashes",
                                           "Something else"};

// Positions are measured from the card's centre with y upwards, so the top edge is at 1420 / 2 =
// 710. Each row is derived from the one above: the message's centre is 710 - 150 - 6 - 52 = 502,
// and the topics start at 502 - 52 - 4 = 446. Changing a height or gap here moves everything below
// it.
constexpr Vec2 kCardSize{900, 1420};
constexpr float kTop = kCardSize.y / 2;
constexpr float kFeedbackTitleBand = 150;
constexpr Vec2 kMessageSize{780, 104};  // two lines of the longer translations
constexpr float kMessageY = kTop - kFeedbackTitleBand - 6 - kMessageSize.y / 2;
constexpr float kCellsTop = kMessageY - kMessageSize.y / 2 - 4;
constexpr float kCellGap = 8;
constexpr Vec2 kContentSize{780, 300};
constexpr Vec2 kEmailSize{780, 110};
constexpr float kFieldInset = 26;
constexpr float kClearSize = 64;
constexpr Vec2 kSubmitSize{420, 140};
constexpr float kFieldFont = 40;
constexpr float kLineHeight = kFieldFont * 1.25f;
constexpr Color kTextColor = Color::FromHex(0x2B3550);
constexpr Color kPlaceholderColor = Color::FromHex(0x9AA6BA);
constexpr Color kFocusTint = Color::FromHex(0xCCDCFF);

float CellY(int i) {
    return kCellsTop - CellFeedback::CellSize.y / 2 -
           static_cast<float>(i) * (CellFeedback::CellSize.y + kCellGap);
}
// The 4 cells and 3 gaps are written out here, not taken from kOptionContents, so adding a topic
// means changing this sum too, or the text field would overlap the new row. EmailY and SubmitY
// build on it and follow.
constexpr float ContentY() {
    return kCellsTop - 4 * CellFeedback::CellSize.y - 3 * kCellGap - 24 - kContentSize.y / 2;
}
constexpr float EmailY() {
    return ContentY() - kContentSize.y / 2 - 24 - kEmailSize.y / 2;
}
constexpr float SubmitY() {
    return EmailY() - kEmailSize.y / 2 - 40 - kSubmitSize.y / 2;
}

// The height the wrapped text takes, near enough to keep its last line in view: Latin letters
// take about half the font size, CJK characters a whole one.
float EstimatedHeight(const std::string& text, float width) {
    // Adds up the width of the current paragraph, character by character, and turns it into lines
    // at each newline and once more at the end. At the built width of 728, 40 Latin letters make
    // 40 * 22 = 880, which rounds up to 2 lines, or 100 units. Breaks at word ends are not
    // modelled, so the drawn text can take more lines than this.
    int lines = 0;
    float run = 0;
    for (char32_t c : TextLayout::Decode(text)) {
        if (c == U'\n') {
            // A blank line has a run of 0 but still takes up a line, hence the minimum of 1. The
            // same minimum after the loop makes empty text one line high, 50 units.
            lines += std::max(1, static_cast<int>(std::ceil(run / width)));
            run = 0;
            continue;
        }
        run += (TextLayout::BreaksAnywhere(c) ? 1.0f : 0.55f) * kFieldFont;
    }
    lines += std::max(1, static_cast<int>(std::ceil(run / width)));
    return static_cast<float>(lines) * kLineHeight;
}

// Shared by the mirror, the address and both placeholders. EstimatedHeight assumes the same
// kFieldFont, so giving the mirror another size would put its scrolling off.
TextBase* FieldText(Node& node, Color color, TextAlign alignment) {
    auto* text = node.AddComponent<TextBase>();
    text->SetColorType(TextBase::TextColor::Other);
    text->SetColor(color);
    text->SetFontSize(kFieldFont);
    text->SetAlignment(alignment);
    return text;
}

}  // namespace

bool PanelPopFeedback::IsValidEmail(const std::string& email) {
    // Compiled once, on the first call. After the @ at least one dotted label must come before a
    // last one of 2 to 5 word characters, so an ending of one letter or of six is refused.
    static const std::regex pattern(R"(^\s*([A-Za-z0-9_-]+(\.\w+)*@(\w+\.)+\w{2,5})\s*$)");
    // The limit counts characters while size() counts bytes, and a UTF-8 character takes up to 4,
    // which makes 4 * 100 = 400 bytes. The length is tested first so that the regular expression
    // never runs on longer input.
    return email.size() <= 4 * EmailLimit && std::regex_match(email, pattern);
}

void PanelPopFeedback::OnPopOpen() {
    LanguageManager& language = LanguageManager::Instance();
    SetTitleKey(GLanguageKey::feedback_title);
    if (InputContent) {
        InputContent->AddValueChangedListener([this](const std::string& t) { OnContentChanged(t); });
        if (Text* placeholder = InputContent->Placeholder())
            placeholder->SetText(language.GetText(GLanguageKey::feedback_intput_content_place_holder));
    }
    if (InputEmail) {
        InputEmail->AddValueChangedListener([this](const std::string& t) { OnEmailChanged(t); });
        if (Text* placeholder = InputEmail->Placeholder())
            placeholder->SetText(language.GetText(GLanguageKey::feedback_intput_email_place_holder));
    }
    if (BtnClear) BtnClear->AddClickListener([this] { OnClearClick(); });
    if (BtnSubmit) {
        BtnSubmit->TextTitle()->SetText(language.GetText(GLanguageKey::common_submit));
        BtnSubmit->AddClickListener([this] { OnSubmitClick(); });
    }
    for (size_t i = 0; i < CellFeedbackList.size(); ++i) {
        CellFeedback* cell = CellFeedbackList[i];
        if (!cell) continue;
        if (cell->TextTitle)
            cell->TextTitle->SetText(
                language.GetText(std::string(GLanguageKey::feedback_cell_title_) + std::to_string(i)));
        if (cell->ToggleCheck)
            cell->ToggleCheck->AddValueChangedListener([this](bool) { OnToggleChanged(); });
    }
    ShowMessage(TextBase::TextColor::Yellow, GLanguageKey::feedback_message_subtitle, false);

    // Formats unlocked over total: a list with 3 of its 12 entries set becomes "3/12". Both counts
    // are taken when the form opens and sent as they were then.
    const auto count = [](const std::vector<bool>& list) {
        return std::to_string(std::count(list.begin(), list.end(), true)) + "/" + std::to_string(list.size());
    };
    _tube_unlock = count(StatusManager::UnlockTubeList());
    _bg_unlock = count(StatusManager::UnlockBgList());
    LayoutContent();
    SetWantsUpdate(true);
}

void PanelPopFeedback::OnPopClose() {
    SetWantsUpdate(false);
    _messageAni->Kill();
    if (InputContent) InputContent->EndEdit();
    if (InputEmail) InputEmail->EndEdit();
}

void PanelPopFeedback::Update(float) {
    // The field being typed into is tinted, as a phone shows its caret and keyboard.
    const int focused = InputContent && InputContent->IsFocused() ? 1
                        : InputEmail && InputEmail->IsFocused()   ? 2
                                                                  : 0;
    // Colours are set only when the focus moves. Both fields are then repainted, so the one that
    // lost it goes back to white.
    if (focused == _focused) return;
    _focused = focused;
    const std::pair<InputField*, int> fields[] = {{InputContent, 1}, {InputEmail, 2}};
    for (const auto& [field, which] : fields) {
        if (!field) continue;
        if (auto* box = field->GetNode()->GetComponent<Image>())
            box->SetColor(focused == which ? kFocusTint : Color::White());
    }
}

void PanelPopFeedback::OnContentChanged(const std::string& text) {
    _contentStr = text;
    if (TextContentBg) TextContentBg->SetText(text);
    LayoutContent();
}

// The mirror grows with its text, and the area shows its end.
void PanelPopFeedback::LayoutContent() {
    if (!TextContentBg || !ScrollInputContent) return;
    Node* mirror = TextContentBg->GetNode();
    const Vec2 viewport = ScrollInputContent->GetNode()->Size();
    // Never lower than the visible area. With the built height of 263.6, 5 lines (250) change
    // nothing, while 6 lines (300) make the mirror 36.4 taller than the area and give it something
    // to scroll. The scroll position is set after the resize because it is relative to the
    // content's height.
    const float height = std::max(viewport.y, EstimatedHeight(_contentStr, viewport.x));
    mirror->SetSizeDelta({0, height});
    ScrollInputContent->SetVerticalNormalizedPosition(0);
}

void PanelPopFeedback::OnEmailChanged(const std::string& text) {
    _emailStr = text;
}

void PanelPopFeedback::OnClearClick() {
    if (InputEmail) InputEmail->SetText("");
}

void PanelPopFeedback::OnToggleChanged() {
    // One chosen topic is enough to take the message away, including a complaint about the
    // address, as both use the same label. Unticking the last topic does not bring it back; the
    // next ShowMessage does.
    const bool any = std::any_of(CellFeedbackList.begin(), CellFeedbackList.end(),
                                 [](const CellFeedback* c) { return c && c->IsChosen(); });
    if (any && TextMessage) TextMessage->GetNode()->SetActive(false);
}

void PanelPopFeedback::ShowMessage(TextBase::TextColor color, std::string_view key, bool shake) {
    if (!TextMessage) return;
    Node* node = TextMessage->GetNode();
    TextMessage->SetColorType(color);
    TextMessage->SetText(LanguageManager::Instance().GetText(key));
    node->SetActive(true);
    // A running shake has to be stopped before the label is put back, or it would go on moving it.
    // Without the reset, repeated refusals could start a shake from a displaced position.
    _messageAni->Kill();
    node->SetAnchoredPosition({0, kMessageY});
    if (!shake) return;
    PunchOptions punch;
    punch.duration = 1;
    punch.punch = {6, 0, 0};
    punch.vibrato = 10;
    punch.elasticity = 1;
    _messageAni = NodeTweens::PunchLocalPosition(*node, punch);
}

void PanelPopFeedback::OnSubmitClick() {
    if (_sending || IsClosing()) return;
    std::vector<std::string> options;
    for (const CellFeedback* cell : CellFeedbackList)
        if (cell && cell->IsChosen()) options.push_back(cell->content);
    if (options.empty()) {
        ShowMessage(TextBase::TextColor::Red, GLanguageKey::feedback_message_subtitle, true);
        return;
    }
    // An address is demanded only along with free text. With topics alone it is sent as it stands,
    // even empty.
    if (!_contentStr->empty() && !IsValidEmail(_emailStr)) {
        ShowMessage(TextBase::TextColor::Red, GLanguageKey::feedback_message_email, true);
        return;
    }
    // The ordered variant keeps the keys in the order they are added here instead of sorting them.
    nlohmann::ordered_json other = nlohmann::ordered_json::object();
    other["lv"] = StatusManager::HighestLevelIndex() + 1;
    other["tube_ID"] = StatusManager::CurrentTubeIndex() + 1;
    other["background_ID"] = StatusManager::CurrentBgIndex() + 1;
    other["tube_unlock"] = *_tube_unlock;
    other["bg_unlock"] = *_bg_unlock;
    other["lastVersion"] = StatusManager::UpdateFromVersion();
    const std::string body = NetWorkParam::FeedBackParam(_emailStr, _contentStr, options, other);

    // One request at a time: a second tap while it travels would send the same feedback twice.
    _sending = true;
    if (BtnSubmit) BtnSubmit->Interactable(false);
    const NodeHandle self = GetNode()->Handle();
    NetworkUtil::SendPostRequest<NetworkUtil::ResponseData>(
        GameConfig::FEEDBACK_URL(), RequestParam(body),
        [this, self](std::optional<NetworkUtil::ResponseData> reply) {
            const bool sent = reply && reply->ret == 200;
            MainThreadQueue::Instance().Post([this, self, sent] {
                // The handle is tested inside the queued task, not when the reply comes in, since
                // the panel may be destroyed while the task waits. The plain this pointer may be
                // used only after that test.
                if (self) {
                    OnReply(sent);
                } else {
                    // The form has gone meanwhile; the player still hears how it went.
                    ToastManager::Instance().ShowToast(sent ? GLanguageKey::toast_feedback_success
                                                            : GLanguageKey::toast_feedback_fail);
                }
            });
        });
}

void PanelPopFeedback::OnReply(bool sent) {
    _sending = false;
    if (sent) {
        ToastManager::Instance().ShowToast(GLanguageKey::toast_feedback_success);
        // The form can already be closing when the reply comes, hence the test. The submit button
        // stays disabled on success, as the form is leaving; a failure enables it again for
        // another try.
        if (!IsClosing()) Close();
        return;
    }
    ToastManager::Instance().ShowToast(GLanguageKey::toast_feedback_fail);
    if (BtnSubmit) BtnSubmit->Interactable(true);
}

void PanelPopFeedback::BuildTemplate(Node& root, PanelPopFeedback& panel) {
    // Has to come first: it provides the Content node that the parts below are attached to.
    BuildFrame(root, panel, {.size = kCardSize});
    Node& content = *panel.Content;

    Node* message = content.AddChild("TextMessage");
    message->SetSizeDelta(kMessageSize);
    message->SetAnchoredPosition({0, kMessageY});
    panel.TextMessage = message->AddComponent<TextBase>();
    panel.TextMessage->SetFontSize(36);
    panel.TextMessage->SetBold(true);
    panel.TextMessage->SetWrap(true);

    // The index selects the text that is sent, the row's position and, in OnPopOpen, the title
    // key, so the three must keep the same order. The sent text stays English whatever language
    // the titles are shown in.
    for (int i = 0; i < static_cast<int>(std::size(kOptionContents)); ++i) {
        CellFeedback* cell =
            CellFeedback::Build(content, "CellFeedback" + std::to_string(i), kOptionContents[i]);
        cell->GetNode()->SetAnchoredPosition({0, CellY(i)});
        panel.CellFeedbackList.push_back(cell);
    }

    // The free text: the field takes the taps, its mirror scrolls inside a masked area.
    Node* field = content.AddChild("InputContent");
    field->SetSizeDelta(kContentSize);
    field->SetAnchoredPosition({0, ContentY()});
    field->AddComponent<Image>(std::string(SpriteNames::InputBox));
    panel.InputContent = field->AddComponent<InputField>();
    panel.InputContent->SetMultiLine(true);
    panel.InputContent->SetCharacterLimit(ContentLimit);
    Node* area = field->AddChild("ScrollInputContent");
    area->SetStretch();
    area->SetOffsetMin({kFieldInset, kFieldInset * 0.7f});
    area->SetOffsetMax({-kFieldInset, -kFieldInset * 0.7f});
    area->AddComponent<RectMask>();
    panel.ScrollInputContent = area->AddComponent<ScrollArea>();
    Node* mirror = area->AddChild("TextContentBg");
    // Stretched across the area and hung from its top edge, so that added height extends it
    // downwards.
    mirror->SetAnchors({0, 1}, {1, 1});
    mirror->SetPivot({0.5f, 1});
    mirror->SetSizeDelta({0, kContentSize.y - 2 * kFieldInset * 0.7f});
    panel.TextContentBg = FieldText(*mirror, kTextColor, TextAlign::UpperLeft);
    panel.TextContentBg->SetWrap(true);
    panel.ScrollInputContent->SetContent(mirror);
    Node* hint = field->AddChild("TextContentPlaceholder");
    // The placeholder sits in the field, not in the scrolled area, and repeats the area's insets
    // so that it lines up with the first typed line.
    hint->SetStretch();
    hint->SetOffsetMin({kFieldInset, kFieldInset * 0.7f});
    hint->SetOffsetMax({-kFieldInset, -kFieldInset * 0.7f});
    TextBase* hintText = FieldText(*hint, kPlaceholderColor, TextAlign::UpperLeft);
    hintText->SetWrap(true);
    panel.InputContent->SetPlaceholder(hintText);

    // The e-mail address: one line, clipped at the field's edge, with a clear button.
    Node* email = content.AddChild("InputEmail");
    email->SetSizeDelta(kEmailSize);
    email->SetAnchoredPosition({0, EmailY()});
    email->AddComponent<Image>(std::string(SpriteNames::InputLine));
    panel.InputEmail = email->AddComponent<InputField>();
    panel.InputEmail->SetCharacterLimit(EmailLimit);
    Node* line = email->AddChild("EmailArea");
    line->SetStretch();
    line->SetOffsetMin({kFieldInset, 0});
    // 64 + 26 + 12 = 102 units stay free at the right: the clear button covers 26 to 90 from the
    // edge and a gap of 12 follows, so a long address is cut off before it reaches the button.
    line->SetOffsetMax({-(kClearSize + kFieldInset + 12), 0});
    line->AddComponent<RectMask>();
    Node* address = line->AddChild("TextEmail");
    address->SetStretch();
    panel.InputEmail->SetTextComponent(FieldText(*address, kTextColor, TextAlign::MiddleLeft));
    Node* emailHint = line->AddChild("TextEmailPlaceholder");
    emailHint->SetStretch();
    panel.InputEmail->SetPlaceholder(FieldText(*emailHint, kPlaceholderColor, TextAlign::MiddleLeft));
    Node* clear = email->AddChild("BtnClear");
    clear->SetAnchors({1, 0.5f}, {1, 0.5f});
    clear->SetSizeDelta({kClearSize, kClearSize});
    clear->SetAnchoredPosition({-(kClearSize / 2 + kFieldInset), 0});
    clear->AddComponent<Image>(std::string(SpriteNames::IconClear));
    panel.BtnClear = clear->AddComponent<Button>();

    BtnCommon::Style submit;
    submit.color = BtnCommon::Color::Yellow;
    submit.size = BtnCommon::Size::Middle;
    submit.rectSize = kSubmitSize;
    panel.BtnSubmit = BtnCommon::Build(content, "BtnSubmit", submit);
    panel.BtnSubmit->GetNode()->SetAnchoredPosition({0, SubmitY()});
}

}  // namespace flasko
