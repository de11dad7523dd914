#pragma once
// A level file's JSON read straight into its record, as the JSON library's events come, without
// building the document first: the same rules as reading the document (members by name, missing
// or null ones keep their defaults, unknown ones are skipped, the last of a repeated member
// counts, numbers of any kind and booleans are integers), and the same refusals (text that is not
// JSON or not an object, members of the wrong type), as std::runtime_error.
#include <string_view>

#include "core/Records.h"

namespace flasko {

LevelData ReadLevelData(std::string_view json);

}  // namespace flasko
