#include "core/LevelDataReader.h"

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

namespace flasko {

namespace {

using Json = nlohmann::json;

// What the document reader would have got converting a number to an int.
int ToInt(double v) {
    if (!(v > std::numeric_limits<int>::min() - 1.0)) return std::numeric_limits<int>::min();
    if (!(v < std::numeric_limits<int>::max() + 1.0)) return std::numeric_limits<int>::max();
    return static_cast<int>(v);
}

class LevelSax {
public:
    explicit LevelSax(LevelData& out) : _out(out) {}

    // The text was JSON; throws what reading the document would have refused.
    void Finish() const {
        if (!_object) throw std::runtime_error("record text is not a JSON object");
        for (const std::string& e : _errors)
            if (!e.empty()) throw std::runtime_error("malformed record JSON: " + e);
    }
    const std::string& ParseError() const { return _parseError; }

    bool null() { return Scalar(Kind::Null, 0); }
    bool boolean(bool v) { return Scalar(Kind::Number, v ? 1 : 0); }
    bool number_integer(Json::number_integer_t v) { return Scalar(Kind::Number, static_cast<int>(v)); }
    bool number_unsigned(Json::number_unsigned_t v) { return Scalar(Kind::Number, static_cast<int>(v)); }
    bool number_float(Json::number_float_t v, const Json::string_t&) {
        return Scalar(Kind::Number, ToInt(v));
    }
    bool string(Json::string_t& v) {
        if (_depth == 1 && _field == Field::Id) {
            _out.Id = std::move(v);
            Clear(Field::Id);
            return true;
        }
        return Scalar(Kind::String, 0);
    }
    bool binary(Json::binary_t&) { return Scalar(Kind::String, 0); }

    bool start_object(std::size_t) {
        if (_depth == 0) {
            _object = true;
        } else {
            Wrong("an object");
        }
        ++_depth;
        return true;
    }
    bool end_object() {
        --_depth;
        return true;
    }
    // Whether the container being read is a tube: an array right inside LevelContain.
    bool InTube() const { return _inTube && _depth == 3; }
    bool key(Json::string_t& k) {
        if (_depth == 1) {
            _field = k == "Id"             ? Field::Id
                     : k == "LevelIndex"   ? Field::LevelIndex
                     : k == "LevelType"    ? Field::LevelType
                     : k == "LevelContain" ? Field::LevelContain
                                           : Field::None;
        }
        return true;
    }
    bool start_array(std::size_t) {
        if (_depth == 1 && _field == Field::LevelContain) {
            _contain.clear();
            Clear(Field::LevelContain);
        } else if (_depth == 2 && InContain()) {
            _contain.emplace_back();
            _inTube = true;
        } else {
            Wrong("an array");
        }
        ++_depth;
        return true;
    }
    bool end_array() {
        --_depth;
        if (_depth == 2) _inTube = false;
        if (_depth == 1 && _field == Field::LevelContain && _errors[Index(Field::LevelContain)].empty())
            _out.LevelContain = std::move(_contain);
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
        _parseError = e.what();
        return false;
    }

private:
    enum class Field { None, Id, LevelIndex, LevelType, LevelContain, Count };
    enum class Kind { Null, Number, String };

    static size_t Index(Field f) { return static_cast<size_t>(f); }
    bool InContain() const { return _field == Field::LevelContain; }
    void Clear(Field f) { _errors[Index(f)].clear(); }

    // A member whose value has the wrong type; a later one of the same name may still be right.
    void Wrong(const char* what) {
        if (_depth == 0) return;  // the top value itself: Finish says it is no object
        if (_depth == 1 && _field != Field::None) {
            Fail(_field, what);
        } else if (_depth >= 2 && InContain() && _depth <= 3) {
            Fail(Field::LevelContain, what);
        }
    }
    void Fail(Field f, const char* what) {
        static constexpr const char* expected[] = {"", "Id must be a text", "LevelIndex must be a number",
                                                   "LevelType must be a number",
                                                   "LevelContain must be an array of arrays of numbers"};
        std::string& e = _errors[Index(f)];
        if (e.empty()) e = std::string(expected[Index(f)]) + ", but is " + what;
    }

    bool Scalar(Kind kind, int value) {
        if (_depth == 0) return true;  // no object; Finish reports it
        if (_depth == 1) {
            // A null member keeps the default, as a missing one does.
            switch (_field) {
                case Field::Id:
                    if (kind == Kind::Null) {
                        _out.Id.clear();
                        Clear(Field::Id);
                    } else {
                        Fail(Field::Id, kind == Kind::Number ? "a number" : "a text");
                    }
                    break;
                case Field::LevelIndex:
                case Field::LevelType:
                    if (kind == Kind::String) {
                        Fail(_field, "a text");
                    } else {
                        Clear(_field);
                        if (_field == Field::LevelIndex) {
                            _out.LevelIndex = kind == Kind::Null ? LevelData{}.LevelIndex : value;
                        } else {
                            _out.LevelType =
                                kind == Kind::Null ? LevelData{}.LevelType : static_cast<LevelType>(value);
                        }
                    }
                    break;
                case Field::LevelContain:
                    if (kind == Kind::Null) {
                        _out.LevelContain.clear();
                        Clear(Field::LevelContain);
                    } else {
                        Fail(Field::LevelContain, kind == Kind::Number ? "a number" : "a text");
                    }
                    break;
                default:
                    break;
            }
            return true;
        }
        if (!InContain()) return true;
        if (InTube() && kind == Kind::Number) {
            _contain.back().push_back(value);
        } else if (_depth == 2 || InTube()) {
            Fail(Field::LevelContain, kind == Kind::Null     ? "null"
                                      : kind == Kind::Number ? "a number"
                                                             : "a text");
        }
        return true;
    }

    LevelData& _out;
    int _depth = 0;
    bool _object = false;
    Field _field = Field::None;
    bool _inTube = false;
    std::vector<std::vector<int>> _contain;
    std::string _errors[static_cast<size_t>(Field::Count)];
    std::string _parseError;
};

}  // namespace

LevelData ReadLevelData(std::string_view json) {
    LevelData out;
    LevelSax sax(out);
    if (!Json::sax_parse(json.begin(), json.end(), &sax)) {
        throw std::runtime_error("malformed record JSON: " + sax.ParseError());
    }
    sax.Finish();
    return out;
}

}  // namespace flasko
