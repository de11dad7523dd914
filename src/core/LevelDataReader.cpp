/*
 * Turns a stream of JSON parse events into a LevelData without holding the document. The handler
 * tracks the nesting depth (1 is inside the level object, 2 inside the tube list, 3 inside one
 * tube) and the current member, and routes each value by these two. Wrong types do not stop the
 * parse: they are noted per member, since a later member of the same name may still replace the
 * value. ReadLevelData checks the nesting, parses, calls Finish to raise what was noted, and then
 * converts the level type.
 */
#include "core/LevelDataReader.h"

#include <limits>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/JsonInput.h"

namespace flasko {

namespace {

using LevelReaderJson = nlohmann::json;

class LevelSax {
public:
    explicit LevelSax(LevelData& out) : _out(out) {}

    // The text was JSON; throws what reading its document would refuse, the first member first.
    void Finish() const {
        if (!_object) throw std::runtime_error("record text is not a JSON object");
        for (size_t f = 0; f < kFields; ++f) {
            if (!_errors[f].empty()) throw std::runtime_error(_errors[f]);
            // Tested here and not on arrival, because a repeated LevelType may replace a bad
            // value: 7 followed by 1 passes. The loop order also puts this refusal ahead of one
            // for LevelContain.
            if (f == Index(Field::LevelType) && _levelType != 0 && _levelType != 1)
                throw std::runtime_error("LevelType " + std::to_string(_levelType) + " is not a level type");
        }
    }
    const std::string& ParseError() const { return _parseError; }

    bool null() { return Scalar(Kind::Null, 0); }
    bool boolean(bool) { return Scalar(Kind::Other, 0); }
    // The parser sends negative integers here and the others to number_unsigned; one outside the
    // range of int becomes Kind::Other and is refused where an integer is wanted.
    bool number_integer(LevelReaderJson::number_integer_t v) {
        const bool fits = v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max();
        return Scalar(fits ? Kind::Integer : Kind::Other, fits ? static_cast<int>(v) : 0);
    }
    bool number_unsigned(LevelReaderJson::number_unsigned_t v) {
        const bool fits =
            v <= static_cast<LevelReaderJson::number_unsigned_t>(std::numeric_limits<int>::max());
        return Scalar(fits ? Kind::Integer : Kind::Other, fits ? static_cast<int>(v) : 0);
    }
    bool number_float(LevelReaderJson::number_float_t, const LevelReaderJson::string_t&) {
        return Scalar(Kind::Other, 0);
    }
    bool string(LevelReaderJson::string_t& v) {
        // Text is accepted for an Id directly in the level object and nowhere else that is read;
        // clearing the error lets a good Id undo an earlier bad one.
        if (_depth == 1 && _field == Field::Id) {
            _out.Id = std::move(v);
            _errors[Index(Field::Id)].clear();
            return true;
        }
        return Scalar(Kind::Other, 0);
    }
    bool binary(LevelReaderJson::binary_t&) { return Scalar(Kind::Other, 0); }

    bool start_object(std::size_t) {
        if (_depth == 0) {
            _object = true;
        } else {
            Wrong();
        }
        ++_depth;
        return true;
    }
    bool end_object() {
        --_depth;
        if (_depth == 2) _inTube = false;
        return true;
    }
    bool key(LevelReaderJson::string_t& k) {
        // Keys deeper down are ignored, so _field keeps naming the outer member: in {"X":{"Id":5}}
        // the inner Id changes nothing.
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
            // A repeated list starts afresh, and clear also gives the buffer a known state after
            // end_array has moved from it.
            _contain.clear();
            _errors[Index(Field::LevelContain)].clear();
        } else if (_depth == 2 && InContain()) {
            _contain.emplace_back();
            _inTube = true;
        } else {
            Wrong();
        }
        ++_depth;
        return true;
    }
    bool end_array() {
        --_depth;
        if (_depth == 2) _inTube = false;
        // _depth is already lowered, so 1 means the whole list has closed. A list with a noted
        // error is not handed over.
        if (_depth == 1 && _field == Field::LevelContain && _errors[Index(Field::LevelContain)].empty())
            _out.LevelContain = std::move(_contain);
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
        _parseError = e.what();
        return false;
    }

private:
    // The first four double as indexes into _errors, in the order Finish reports them; None equals
    // kFields and must not be used as an index.
    enum class Field { Id, LevelIndex, LevelType, LevelContain, None };
    static constexpr size_t kFields = 4;
    enum class Kind { Null, Integer, Other };

    static size_t Index(Field f) { return static_cast<size_t>(f); }
    bool InContain() const { return _field == Field::LevelContain; }
    // Depth 3 alone is not enough: an object inside the list reaches it too, and its values are
    // not layers.
    bool InTube() const { return _inTube && _depth == 3; }

    // What the member's document value would be refused as; a later member of the same name
    // replaces it, as in the document.
    void Fail(Field f, const char* wanted) {
        std::string& e = _errors[Index(f)];
        // The first error in a value is kept: [5, [true]] is reported for the 5, not for the true.
        if (e.empty())
            e = std::string(f == Field::Id           ? "Id"
                            : f == Field::LevelIndex ? "LevelIndex"
                            : f == Field::LevelType  ? "LevelType"
                                                     : "LevelContain") +
                " is not " + wanted;
    }
    // An array or object where it does not belong.
    void Wrong() {
        if (_depth == 1) {
            if (_field == Field::Id) Fail(Field::Id, "a text");
            if (_field == Field::LevelIndex || _field == Field::LevelType)
                Fail(_field, "an integer in range");
            if (_field == Field::LevelContain) Fail(Field::LevelContain, "an array of tubes");
        } else if (_depth == 2 && InContain()) {
            Fail(Field::LevelContain, "an array of integers");
        } else if (InTube()) {
            Fail(Field::LevelContain, "an integer in range");
        }
    }

    bool Scalar(Kind kind, int value) {
        if (_depth == 1) {
            Member(kind, value);
        } else if (_depth == 2 && InContain()) {
            Fail(Field::LevelContain, "an array of integers");  // a tube that is no array, null included
        } else if (InTube()) {
            if (kind == Kind::Integer) {
                _contain.back().push_back(value);
            } else {
                Fail(Field::LevelContain, "an integer in range");
            }
        }
        return true;
    }

    // A member of the level object; null keeps (or puts back) the default.
    void Member(Kind kind, int value) {
        // Leaves before _errors is indexed, which is also how unknown members are skipped.
        if (_field == Field::None) return;
        std::string& error = _errors[Index(_field)];
        if (kind == Kind::Null) {
            error.clear();
            // A null undoes an earlier member of the same name, its error included, so the value
            // comes from a fresh record and not from _out.
            const LevelData defaults;
            switch (_field) {
                case Field::Id:
                    _out.Id = defaults.Id;
                    break;
                case Field::LevelIndex:
                    _out.LevelIndex = defaults.LevelIndex;
                    break;
                case Field::LevelType:
                    _levelType = static_cast<int>(defaults.LevelType);
                    break;
                case Field::LevelContain:
                    _out.LevelContain = defaults.LevelContain;
                    break;
                case Field::None:
                    break;
            }
            return;
        }
        switch (_field) {
            case Field::Id:
                Fail(Field::Id, "a text");
                break;
            case Field::LevelIndex:
            case Field::LevelType:
                if (kind != Kind::Integer) {
                    Fail(_field, "an integer in range");
                    break;
                }
                error.clear();
                if (_field == Field::LevelIndex) {
                    _out.LevelIndex = value;
                } else {
                    _levelType = value;
                }
                break;
            case Field::LevelContain:
                Fail(Field::LevelContain, "an array of tubes");
                break;
            case Field::None:
                break;
        }
    }

public:
    int LevelTypeValue() const { return _levelType; }

private:
    LevelData& _out;
    int _depth = 0;
    bool _object = false;
    Field _field = Field::None;
    bool _inTube = false;
    // Kept as a number until Finish has accepted it, so no unknown value is cast to the enum.
    int _levelType = static_cast<int>(LevelData{}.LevelType);
    std::vector<std::vector<int>> _contain;
    std::string _errors[kFields];
    std::string _parseError;
};

}  // namespace

LevelData ReadLevelData(std::string_view json) {
    // Runs before the parser, so text nested too deeply is refused without being parsed.
    if (!JsonDepthWithin(json))
        throw JsonInputError("JSON nested deeper than " + std::to_string(kMaxJsonDepth));
    LevelData out;
    LevelSax sax(out);
    // False comes from parse_error, which keeps the message; Finish must wait for true, as a
    // broken parse can leave the fields half filled.
    if (!LevelReaderJson::sax_parse(json.begin(), json.end(), &sax)) throw JsonInputError(sax.ParseError());
    sax.Finish();
    out.LevelType = static_cast<LevelType>(sax.LevelTypeValue());
    return out;
}

}  // namespace flasko
