/*
 * Builds the JSON replies and reads form bodies for the routes. ReadForm checks the media type and
 * passes the body to ParseFormText, which splits it and unescapes each part. One bad part refuses
 * the whole form, so a route never sees half of it.
 */
#include "HttpReply.h"

#include <cctype>

namespace flasko::server {

namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Turns '+' into a space and "%41" into 'A'. An escape cut short or holding other than hexadecimal
// digits refuses the text.
std::optional<std::string> Unescape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%') {
            if (i + 2 >= text.size()) return std::nullopt;
            const int hi = HexValue(text[i + 1]), lo = HexValue(text[i + 2]);
            if (hi < 0 || lo < 0) return std::nullopt;
            out += static_cast<char>(hi * 16 + lo);
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace

void Reply(httplib::Response& res, int status, std::string_view message, const Json& fields) {
    Json body = Json::object();
    body["ret"] = status;
    body["msg"] = message;
    // The route's fields are written last, so one named "ret" or "msg" would replace the standard
    // value.
    for (const auto& [key, value] : fields.items())
        body[key] = value;
    res.status = status;
    // The replace handler substitutes invalid UTF-8; the library's default would throw from dump.
    res.set_content(body.dump(-1, ' ', false, Json::error_handler_t::replace),
                    "application/json; charset=utf-8");
}

// Only the header's side is lowered, so mediaType must be given in lowercase. Parameters are cut
// off first: "Application/JSON; charset=utf-8" matches "application/json".
bool HasMediaType(const httplib::Request& req, std::string_view mediaType) {
    std::string type = req.get_header_value("Content-Type");
    const size_t semicolon = type.find(';');
    if (semicolon != std::string::npos) type.resize(semicolon);
    while (!type.empty() && std::isspace(static_cast<unsigned char>(type.back())))
        type.pop_back();
    if (type.size() != mediaType.size()) return false;
    for (size_t i = 0; i < type.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(type[i])) != mediaType[i]) return false;
    return true;
}

std::optional<FormFields> ParseFormText(std::string_view body) {
    FormFields fields;
    size_t start = 0;
    while (start <= body.size()) {
        size_t end = body.find('&', start);
        if (end == std::string_view::npos) end = body.size();
        const std::string_view pair = body.substr(start, end - start);
        // Empty pairs are skipped, so "a=1&&b=2" has two fields and an empty body gives an empty
        // map.
        if (!pair.empty()) {
            const size_t eq = pair.find('=');
            // Unescaping comes after the split, so an escaped '&' or '=' stays part of its key or
            // value. A pair without '=' is a key with an empty value.
            auto key = Unescape(pair.substr(0, eq));
            auto value = Unescape(eq == std::string_view::npos ? std::string_view() : pair.substr(eq + 1));
            if (!key || !value || key->empty()) return std::nullopt;
            // emplace does not overwrite, so "a=1&a=2" is refused rather than one value being
            // picked.
            if (!fields.emplace(std::move(*key), std::move(*value)).second) return std::nullopt;
        }
        start = end + 1;
    }
    return fields;
}

std::optional<FormFields> ReadForm(const httplib::Request& req) {
    if (!HasMediaType(req, "application/x-www-form-urlencoded")) return std::nullopt;
    return ParseFormText(req.body);
}

std::string Field(const FormFields& form, const std::string& name) {
    auto found = form.find(name);
    return found == form.end() ? std::string() : found->second;
}

}  // namespace flasko::server
