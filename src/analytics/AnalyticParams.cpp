/*
 * Turns typed event values into text and keeps an event's parameters as a short list searched from
 * the front. Building from a braced list goes through the same Add as later additions, so both
 * treat repeated keys alike.
 */
#include "analytics/AnalyticParams.h"

#include "engine/TextFormat.h"

namespace flasko {

std::string AnalyticValue::ToText() const {
    return std::visit(
        [](const auto& v) -> std::string {
            using T = std::decay_t<decltype(v)>;
            // Tested before the final branch because std::to_string would accept a bool and give
            // "1" instead of "True".
            if constexpr (std::is_same_v<T, bool>)
                return v ? "True" : "False";
            else if constexpr (std::is_same_v<T, std::string>)
                return v;
            else if constexpr (std::is_same_v<T, AnalyticEnumName>)
                return v.name;
            else if constexpr (std::is_floating_point_v<T>)
                return ShortestText(v);
            else
                return std::to_string(v);
        },
        _value);
}

AnalyticParams::AnalyticParams(std::initializer_list<Entry> entries) {
    for (const auto& entry : entries)
        Add(entry.first, entry.second);
}

AnalyticParams& AnalyticParams::Add(std::string key, AnalyticValue value) {
    // A repeated key does not move: a=1, b=2, a=3 ends as a=3, b=2.
    for (auto& entry : _entries) {
        if (entry.first == key) {
            entry.second = std::move(value);
            return *this;
        }
    }
    _entries.emplace_back(std::move(key), std::move(value));
    return *this;
}

// The pointer refers into the vector, so a later Add may invalidate it.
const AnalyticValue* AnalyticParams::Find(std::string_view key) const {
    for (const auto& entry : _entries)
        if (entry.first == key) return &entry.second;
    return nullptr;
}

}  // namespace flasko
