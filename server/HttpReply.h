#pragma once
// What every route shares: JSON replies with "ret" and "msg" (and a route's own fields at the
// top level), form bodies read strictly, and the checks of a request's shape.
#include <httplib.h>

#include <nlohmann/json.hpp>

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace flasko::server {

using Json = nlohmann::ordered_json;
using FormFields = std::map<std::string, std::string>;

// {"ret": status, "msg": message, ...fields}.
void Reply(httplib::Response& res, int status, std::string_view message, const Json& fields = Json::object());

// The fields of an application/x-www-form-urlencoded body; nothing when the body is not one
// (wrong media type, bad escapes, a repeated field).
std::optional<FormFields> ReadForm(const httplib::Request& req);
std::optional<FormFields> ParseFormText(std::string_view body);

bool HasMediaType(const httplib::Request& req, std::string_view mediaType);
// The field's value, or the empty text.
std::string Field(const FormFields& form, const std::string& name);

}  // namespace flasko::server
