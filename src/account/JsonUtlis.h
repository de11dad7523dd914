#pragma once
// Between JSON objects and typed maps. Maps keep their entries in insertion order, as JSON
// objects written by the game do.
#include <nlohmann/json.hpp>

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/JsonInput.h"
#include "engine/Log.h"
#include "engine/Numbers.h"
#include "engine/TypeName.h"

namespace flasko {

class JsonUtlis {
public:
    template <class K, class V>
    using Dic = nlohmann::ordered_map<K, V>;

    // The JSON object text of the map, each key written as its text form; on an error, the error
    // log "@JsonUtlis DicToJson error !@" with the message, and the empty text.
    template <class Map>
    static std::string DicToJson(const Map& map) {
        try {
            nlohmann::ordered_json object = nlohmann::ordered_json::object();
            for (const auto& [key, value] : map)
                object[KeyText(key)] = value;
            return object.dump();
        } catch (const std::exception& e) {
            Log::Error(std::string("@JsonUtlis DicToJson error !@") + e.what());
            return {};
        }
    }

    // A typed map from a JSON object: keys parse as int or unsigned int, or stay text, by K; any
    // other K logs the warning "@JsonUtlis JsonToDic un handle type = <type>!" and skips the
    // entry. On a parse error, the error log "@JsonUtlis parse json error !@" with the message,
    // and the map built so far.
    template <class K, class V>
    static Dic<K, V> JsonToDic(std::string_view json) {
        Dic<K, V> map;
        try {
            const nlohmann::ordered_json object = ParseJsonInputOrThrow<nlohmann::ordered_json>(json);
            if (!object.is_object()) throw std::invalid_argument("not a JSON object");
            for (const auto& [text, value] : object.items()) {
                if constexpr (std::is_same_v<K, std::string>) {
                    map[text] = ValueOf<V>(value);
                } else if constexpr (std::is_same_v<K, int>) {
                    map[ParseInt(text)] = ValueOf<V>(value);
                } else if constexpr (std::is_same_v<K, unsigned int>) {
                    map[ParseUnsigned(text)] = ValueOf<V>(value);
                } else {
                    Log::Warning("@JsonUtlis JsonToDic un handle type = " + DemangledShortName(typeid(K)) +
                                 "!");
                }
            }
        } catch (const std::exception& e) {
            Log::Error(std::string("@JsonUtlis parse json error !@") + e.what());
        }
        return map;
    }

private:
    // An int value only when the number fits (1e10 or 4.7 is an error, not a cast).
    template <class V>
    static V ValueOf(const nlohmann::ordered_json& value) {
        if constexpr (std::is_same_v<V, int>) {
            const std::optional<int> v = JsonInt(value);
            if (!v) throw std::invalid_argument("a value is not an integer in range: " + value.dump());
            return *v;
        } else {
            return value.template get<V>();
        }
    }

    template <class K>
    static std::string KeyText(const K& key) {
        if constexpr (std::is_convertible_v<const K&, std::string_view>) {
            return std::string(std::string_view(key));
        } else {
            return std::to_string(key);
        }
    }
    static int ParseInt(const std::string& text);  // throws std::invalid_argument
    static unsigned int ParseUnsigned(const std::string& text);
};

}  // namespace flasko
