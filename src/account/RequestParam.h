#pragma once
// The body of a POST as the request layers take it: a JSON text, ready-made form fields, a
// text-to-object map (sent as its JSON text), or something else, which is refused before sending.
#include <nlohmann/json.hpp>

#include <concepts>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/TypeName.h"

namespace flasko {

// application/x-www-form-urlencoded fields, in order.
struct FormBody {
    std::vector<std::pair<std::string, std::string>> fields;
    std::string Encode() const;
    static std::string Escape(std::string_view text);
};

using ObjectMap = nlohmann::ordered_json::object_t;

class RequestParam {
public:
    enum class Kind { None, Text, Form, Map, Other };

    RequestParam() = default;
    RequestParam(std::string json) : _kind(Kind::Text), _text(std::move(json)) {}
    RequestParam(const char* json) : RequestParam(std::string(json)) {}
    RequestParam(FormBody form) : _kind(Kind::Form), _form(std::move(form)) {}
    RequestParam(ObjectMap map) : _kind(Kind::Map), _map(std::move(map)) {}
    // Any other value (a list, a number, ...): kept only by its type name, for the refusal's log.
    template <class T>
    requires(!std::is_convertible_v<const T&, std::string> && !std::is_same_v<std::decay_t<T>, FormBody> &&
             !std::is_same_v<std::decay_t<T>, ObjectMap> && !std::is_same_v<std::decay_t<T>, RequestParam>)
        RequestParam(const T& other)
        : _kind(Kind::Other), _typeName(DemangledShortName(typeid(other))) {}

    Kind GetKind() const { return _kind; }
    const std::string& TypeName() const { return _typeName; }
    // The text of a JSON-text or map body (the JSON), of a form (its encoding).
    std::string BodyText() const;
    std::string ContentType() const;

private:
    Kind _kind = Kind::None;
    std::string _text;
    FormBody _form;
    ObjectMap _map;
    std::string _typeName;
};

}  // namespace flasko
