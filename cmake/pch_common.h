#pragma once
// Headers nearly every file uses, compiled once per target (a unity build includes it instead).
#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>
