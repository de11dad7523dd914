#pragma once
// A text that stands for one of the game's web pages (terms, privacy policy). The dialog that
// shows it binds its button to opening the page; the address comes from the game configuration
// when the link is followed.
#include <string>

#include "engine/Component.h"

namespace flasko {

class TextLink : public Clonable<TextLink> {
public:
    enum class Page { Privacy, Terms };

    TextLink() = default;
    explicit TextLink(Page page) : _page(page) {}

    Page Target() const { return _page; }
    std::string Url() const;
    // Opens the page in the system's browser; false when it could not be opened.
    bool Open() const;

private:
    Page _page = Page::Privacy;
};

}  // namespace flasko
