/*
 * Gives the body text and the content type of a POST, both chosen by the same kind, so that a text
 * or map goes out as JSON, a form as encoded fields, and anything else as empty strings.
 */
#include "account/RequestParam.h"

namespace flasko {

std::string FormBody::Escape(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    // Unsigned, because a negative char would index outside kHex. A space becomes %20, and "é",
    // two bytes in UTF-8, becomes %C3%A9.
    for (unsigned char c : text) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
            c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

std::string FormBody::Encode() const {
    std::string out;
    for (const auto& [name, value] : fields) {
        if (!out.empty()) out += '&';
        out += Escape(name);
        out += '=';
        out += Escape(value);
    }
    return out;
}

std::string RequestParam::BodyText() const {
    switch (_kind) {
        case Kind::Text:
            return _text;
        case Kind::Form:
            return _form.Encode();
        case Kind::Map:
            // Compact output; invalid UTF-8 is replaced by U+FFFD, where the default handler would
            // throw.
            return nlohmann::ordered_json(_map).dump(-1, ' ', false,
                                                     nlohmann::ordered_json::error_handler_t::replace);
        default:
            return {};
    }
}

std::string RequestParam::ContentType() const {
    switch (_kind) {
        case Kind::Text:
        case Kind::Map:
            return "application/json; charset=utf-8";
        case Kind::Form:
            return "application/x-www-form-urlencoded; charset=utf-8";
        default:
            return {};
    }
}

}  // namespace flasko
