#pragma once
// Every JSON text that comes from outside the program (profile files, records, server replies,
// plugin events) is parsed here, with a nesting limit: a text nested deeper than kMaxJsonDepth is
// refused before the parser sees it, so no input can exhaust the stack of the parser or of the
// code that walks the result.
#include <nlohmann/json.hpp>

#include <stdexcept>
#include <string>
#include <string_view>

namespace flasko {

class JsonInputError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

inline constexpr int kMaxJsonDepth = 64;

// True when no array or object in the text nests deeper than maxDepth (strings are skipped).
// Header-only, so the server shares the same limit without linking the engine.
inline bool JsonDepthWithin(std::string_view text, int maxDepth = kMaxJsonDepth) {
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        switch (c) {
            case '"':
                inString = true;
                break;
            case '[':
            case '{':
                if (++depth > maxDepth) return false;
                break;
            case ']':
            case '}':
                --depth;
                break;
            default:
                break;
        }
    }
    return true;
}

// The parsed value; a discarded value (is_discarded()) for text that is not JSON or nests too deep.
template <class Json = nlohmann::json>
Json ParseJsonInput(std::string_view text) {
    if (!JsonDepthWithin(text)) return Json(Json::value_t::discarded);
    return Json::parse(text, nullptr, false);
}

// The same, throwing JsonInputError with the parser's message instead of answering discarded.
template <class Json = nlohmann::json>
Json ParseJsonInputOrThrow(std::string_view text) {
    if (!JsonDepthWithin(text))
        throw JsonInputError("JSON nested deeper than " + std::to_string(kMaxJsonDepth));
    try {
        return Json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        throw JsonInputError(e.what());
    }
}

}  // namespace flasko
