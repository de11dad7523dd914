#pragma once
// Reads the packaged "Template/LanguageTemplate" table into rows, in file order, under the
// loading rules every template table follows. Stands in for the template manager's loader.
#include <string_view>
#include <vector>

#include "profile/Templates.h"

namespace flasko {

class LanguageTemplateLoader {
public:
    static constexpr std::string_view ResourcePath = "Template/LanguageTemplate";

    // Throws std::runtime_error for a missing resource, a row with too few columns or a
    // repeated id: the package is defective.
    static std::vector<LanguageTemplate> Load();
    static std::vector<LanguageTemplate> Parse(std::string_view text);
};

}  // namespace flasko
