#pragma once
// One option of the feedback form: a check box and its title; the whole row toggles it. What is
// sent for a chosen option is its `content`, the same in every language.
#include <string>

#include "engine/Component.h"
#include "engine/Part.h"

namespace flasko {

class TextBase;
class Toggle;

class CellFeedback : public Clonable<CellFeedback> {
public:
    static constexpr Vec2 CellSize{780, 96};

    Part<TextBase> TextTitle{this};
    Part<Toggle> ToggleCheck{this};
    std::string content;

    // A row under `parent` named `name`, sending `content` when chosen.
    static CellFeedback* Build(Node& parent, std::string name, std::string content);
    bool IsChosen() const;
};

}  // namespace flasko
