/*
 * Looks up the stored page's configured address at each call and hands it to AppShell.
 */
#include "view/TextLink.h"

#include "engine/AppShell.h"
#include "profile/GameConfig.h"

namespace flasko {

std::string TextLink::Url() const {
    return _page == Page::Terms ? GameConfig::URL_Terms() : GameConfig::URL_Privacy();
}

bool TextLink::Open() const {
    return AppShell::OpenUrl(Url());
}

}  // namespace flasko
