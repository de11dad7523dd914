#pragma once
// What the desktop house ads are drawn with: their sprites, and the pieces every ad shares (the
// "Ad" badge, the close button, the call-to-action button, texts). The ads are the plugin's own
// creatives, in English, like a network's test ads.
#include <array>
#include <string>
#include <string_view>

#include "engine/Math.h"
#include "engine/RenderDevice.h"

namespace flasko {

class Button;
class Node;
class Text;

namespace HouseAdArt {

inline constexpr std::string_view BannerStrip = "ad_banner_strip";
inline constexpr std::string_view MrecCard = "ad_mrec_card";
inline constexpr std::string_view FullBackground = "ad_full_bg";
inline constexpr std::string_view Scene = "ad_scene";
inline constexpr std::string_view VideoBackground = "ad_video_bg";
inline constexpr std::string_view Badge = "ad_badge";
inline constexpr std::string_view Close = "ad_close";
inline constexpr std::string_view Timer = "ad_timer";
inline constexpr std::string_view Cta = "ad_cta";
inline constexpr std::string_view AppIcon = "img_app_icon";
inline constexpr std::string_view Gift = "img_gift_box";
inline constexpr std::array<std::string_view, 3> Tubes{"ad_tube_a", "ad_tube_b", "ad_tube_c"};

// Every sprite above (a test checks they are packaged).
inline constexpr std::array<std::string_view, 14> All{
    BannerStrip, MrecCard, FullBackground, Scene, VideoBackground, Badge,    Close,
    Timer,       Cta,      AppIcon,        Gift,  Tubes[0],        Tubes[1], Tubes[2]};

// The name every ad's close button has (the bot and scripts tap it).
inline constexpr std::string_view CloseButtonName = "BtnAdClose";

inline constexpr Color Ink = Color::FromHex(0x2A1457);
inline constexpr Color Paper = Color::FromHex(0xFFFDF8);

// A node placed in its parent: anchor and pivot at `anchor`, `size`, at `position` from it.
Node* Place(Node& parent, std::string name, Vec2 anchor, Vec2 size, Vec2 position = {0, 0});
// A sprite on a node placed as above.
Node* Sprite(Node& parent, std::string name, std::string_view sprite, Vec2 anchor, Vec2 size,
             Vec2 position = {0, 0});
Text* Label(Node& parent, std::string name, std::string text, float fontSize, Color color, bool bold,
            Vec2 anchor, Vec2 size, Vec2 position = {0, 0}, TextAlign align = TextAlign::MiddleCenter);
// The yellow "Ad" badge.
Node* AdBadge(Node& parent, Vec2 anchor, Vec2 position);
// A round close button named BtnAdClose.
Button* CloseButton(Node& parent, Vec2 anchor, Vec2 position);
// The orange call-to-action pill with its caption (no button of its own: inside an ad that is
// one button, a press on it is a press on the ad).
Node* CtaPill(Node& parent, std::string name, std::string caption, Vec2 anchor, Vec2 size, Vec2 position);
// A full-screen backdrop that takes every press.
Node* Backdrop(Node& root, std::string_view sprite);

}  // namespace HouseAdArt

}  // namespace flasko
