#pragma once
// Headers nearly every file uses, compiled once per target (the sanitizer build is slow to compile).
#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>
#include <nlohmann/json.hpp>
