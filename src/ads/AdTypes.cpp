/*
 * Turns the placement and stage enums into their names and back through one table per enum, so
 * both directions read the same pairs and cannot disagree. The public functions only pick the
 * table; two shared templates scan it from the front.
 */
#include "ads/AdTypes.h"

#include <array>
#include <utility>

namespace flasko {

namespace {

template <class E, size_t N>
using Names = std::array<std::pair<E, std::string_view>, N>;

// The row count is part of the type. A count above the number of rows would add pairs of value 0
// and empty text, and empty text would then parse as None.
constexpr Names<RewardedVideoType, 9> RewardedNames{{
    {RewardedVideoType::None, "None"},
    {RewardedVideoType::GameAddTube, "GameAddTube"},
    {RewardedVideoType::Undo, "Undo"},
    {RewardedVideoType::Theme, "Theme"},
    {RewardedVideoType::FirstVictory, "FirstVictory"},
    {RewardedVideoType::ViewEightStep, "ViewEightStep"},
    {RewardedVideoType::ViewAllStep, "ViewAllStep"},
    {RewardedVideoType::GameComplete, "GameComplete"},
    {RewardedVideoType::MagicBall, "MagicBall"},
}};

constexpr Names<InterstitialType, 3> InterstitialNames{{
    {InterstitialType::None, "None"},
    {InterstitialType::GameRePlay, "GameRePlay"},
    {InterstitialType::GameComplete, "GameComplete"},
}};

constexpr Names<AdStatus, 7> StatusNames{{
    {AdStatus::UIShow, "UIShow"},
    {AdStatus::Ready, "Ready"},
    {AdStatus::Click, "Click"},
    {AdStatus::Show, "Show"},
    {AdStatus::Showing, "Showing"},
    {AdStatus::ClickAd, "ClickAd"},
    {AdStatus::End, "End"},
}};

template <class E, size_t N>
std::string_view NameOf(const Names<E, N>& names, E value) {
    for (const auto& [member, name] : names)
        if (member == value) return name;
    // A value without a row gives an empty name.
    return {};
}

template <class E, size_t N>
std::optional<E> Parse(const Names<E, N>& names, std::string_view text) {
    // The match is exact and case-sensitive: "Undo" parses, "undo" does not.
    for (const auto& [member, name] : names)
        if (name == text) return member;
    // Unknown text stays distinct from the text "None", which parses to the None member.
    return std::nullopt;
}

}  // namespace

std::string_view EnumName(RewardedVideoType value) {
    return NameOf(RewardedNames, value);
}
std::string_view EnumName(InterstitialType value) {
    return NameOf(InterstitialNames, value);
}
std::string_view EnumName(AdStatus value) {
    return NameOf(StatusNames, value);
}

std::optional<RewardedVideoType> ParseRewardedVideoType(std::string_view name) {
    return Parse(RewardedNames, name);
}
std::optional<InterstitialType> ParseInterstitialType(std::string_view name) {
    return Parse(InterstitialNames, name);
}
std::optional<AdStatus> ParseAdStatus(std::string_view name) {
    return Parse(StatusNames, name);
}

}  // namespace flasko
