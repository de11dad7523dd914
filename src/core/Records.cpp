/*
 * Turns the game's records into JSON text and back, and supplies the deep copy, value comparison
 * and undo snapshot that go with them. Writing builds an ordered JSON value, so members appear in
 * the order they are assigned. Reading parses the text, fills a default record member by member
 * and passes it to Check inside Guard, so a caller gets a checked record or an exception. Plain
 * level files skip the JSON tree and go through ReadLevelData, but end in the same Guard. Writers
 * and readers must use the same member names, since an absent member silently keeps its default.
 */
#include "core/Records.h"

#include <optional>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "core/LevelDataReader.h"
#include "core/RecordChecks.h"
#include "engine/JsonInput.h"
#include "engine/Numbers.h"

namespace flasko {

using Json = nlohmann::ordered_json;

int TubeDataComparer(const TubeData& a, const TubeData& b) {
    return a.Index < b.Index ? -1 : 1;
}

// Copies both contents as they are at this moment. ApplyUndo writes them back unchanged, so the
// entry has to be built before the pour. The reversed tubes and the unlock index are not filled in
// here.
UndoState::UndoState(const TubeData& fromTube, const TubeData& toTube)
    : fromTubeIndex(fromTube.Index),
      toTubeIndex(toTube.Index),
      fromContain(fromTube.Contain),
      toContain(toTube.Contain) {}

// Copying the record alone would share the tubes through their pointers, and a pour on the copy
// would change the original. Each tube is therefore replaced by its own new object; null entries
// stay null.
GameLevelData GameLevelData::Clone() const {
    GameLevelData copy = *this;
    for (auto* list : {&copy.LevelContainTop, &copy.LevelContainBottom})
        for (auto& tube : *list)
            if (tube) tube = std::make_shared<TubeData>(*tube);
    return copy;
}

// Compares the tubes themselves, because comparing the pointer lists would compare addresses and a
// fresh Clone would count as different. Position matters: the same tubes in another order or in
// the other row are not equal.
bool GameLevelData::SameValues(const GameLevelData& o) const {
    auto same = [](const std::vector<TubeDataPtr>& a, const std::vector<TubeDataPtr>& b) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i) {
            if (!a[i] || !b[i]) {
                // At least one side is null here, so unequal pointers mean that exactly one is;
                // two nulls count as equal.
                if (a[i] != b[i]) return false;
            } else if (!(*a[i] == *b[i])) {
                return false;
            }
        }
        return true;
    };
    return LevelIndex == o.LevelIndex && LevelType == o.LevelType && IsLightBallLevel == o.IsLightBallLevel &&
           MysteryLevel == o.MysteryLevel && same(LevelContainTop, o.LevelContainTop) &&
           same(LevelContainBottom, o.LevelContainBottom);
}

namespace {

[[noreturn]] void WrongType(const char* name, const char* wanted) {
    throw std::runtime_error(std::string(name) + " is not " + wanted);
}

// Each member is read when present and not null (otherwise it keeps its default) and must have
// its field's type: numbers are converted only when they fit, never cast.
const Json* Member(const Json& j, const char* name) {
    auto it = j.find(name);
    // An absent member and an explicit null are treated alike. The pointer returned otherwise
    // points into j and must not outlive it.
    if (it == j.end() || it->is_null()) return nullptr;
    return &*it;
}

// Nothing is rounded or cut to fit: a value JsonInt cannot give as an int becomes an exception
// naming the member.
int IntOf(const Json& v, const char* name) {
    const std::optional<int> n = JsonInt(v);
    if (!n) WrongType(name, "an integer in range");
    return *n;
}

std::vector<int> IntsOf(const Json& v, const char* name) {
    if (!v.is_array()) WrongType(name, "an array of integers");
    // Collected in a local list, so the caller's field stays untouched when a later item turns out
    // to be bad.
    std::vector<int> out;
    out.reserve(v.size());
    for (const Json& item : v)
        out.push_back(IntOf(item, name));
    return out;
}

// The overload is chosen by the type of the record's field, so changing a field's type also
// changes which JSON the member accepts.
void Read(const Json& j, const char* name, int& field) {
    if (const Json* v = Member(j, name)) field = IntOf(*v, name);
}

void Read(const Json& j, const char* name, bool& field) {
    if (const Json* v = Member(j, name)) {
        // Numbers do not count as booleans, so 0 or 1 is refused here.
        if (!v->is_boolean()) WrongType(name, "true or false");
        field = v->get<bool>();
    }
}

void Read(const Json& j, const char* name, std::string& field) {
    if (const Json* v = Member(j, name)) {
        if (!v->is_string()) WrongType(name, "a text");
        field = v->get<std::string>();
    }
}

void Read(const Json& j, const char* name, std::vector<int>& field) {
    if (const Json* v = Member(j, name)) field = IntsOf(*v, name);
}

// Only the whole member may be null. A null in place of one tube is not an array, so IntsOf
// refuses it.
void Read(const Json& j, const char* name, Board& field) {
    if (const Json* v = Member(j, name)) {
        if (!v->is_array()) WrongType(name, "an array of tubes");
        Board out;
        out.reserve(v->size());
        for (const Json& tube : *v)
            out.push_back(IntsOf(tube, name));
        field = std::move(out);
    }
}

void ReadEnum(const Json& j, const char* name, LevelType& field) {
    // Starting from the current value lets an absent member keep the default, which then has to
    // pass the same test as a value that was read.
    int v = static_cast<int>(field);
    Read(j, name, v);
    // Tested as an int before the cast, so the field never receives a number outside the two known
    // types.
    if (v != static_cast<int>(LevelType::Normal) && v != static_cast<int>(LevelType::Special))
        throw std::runtime_error(std::string(name) + " " + std::to_string(v) + " is not a level type");
    field = static_cast<LevelType>(v);
}

// The names here must stay the same as in TubeFrom; one that differs would be written but read
// back as its default.
Json TubeJson(const TubeData& v) {
    Json j;
    j["Index"] = v.Index;
    j["Contain"] = v.Contain;
    j["Length"] = v.Length;
    j["LightBallIndexList"] = v.LightBallIndexList;
    j["ReversalTurn"] = v.ReversalTurn;
    j["HasUnmoveableCover"] = v.HasUnmoveableCover;
    j["CanMoveFromDownSide"] = v.CanMoveFromDownSide;
    j["LockType"] = v.LockType;
    j["KeyType"] = v.KeyType;
    j["CompleteType"] = v.CompleteType;
    j["InType"] = v.InType;
    return j;
}

TubeData TubeFrom(const Json& j) {
    // Needed because find on a JSON value that is not an object reports every member as absent, so
    // a number or an array would pass as a tube full of defaults.
    if (!j.is_object()) throw std::runtime_error("tube record is not a JSON object");
    // Only types are checked while reading; ranges such as Length 3 to 5 are left to Check, which
    // sees the finished record.
    TubeData v;
    Read(j, "Index", v.Index);
    Read(j, "Contain", v.Contain);
    Read(j, "Length", v.Length);
    Read(j, "LightBallIndexList", v.LightBallIndexList);
    Read(j, "ReversalTurn", v.ReversalTurn);
    Read(j, "HasUnmoveableCover", v.HasUnmoveableCover);
    Read(j, "CanMoveFromDownSide", v.CanMoveFromDownSide);
    Read(j, "LockType", v.LockType);
    Read(j, "KeyType", v.KeyType);
    Read(j, "CompleteType", v.CompleteType);
    Read(j, "InType", v.InType);
    return v;
}

Json TubeListJson(const std::vector<TubeData>& list) {
    // Made an array explicitly so that an empty row is written as [] and not as null, which a
    // reader would take for an absent member.
    Json a = Json::array();
    for (const auto& t : list)
        a.push_back(TubeJson(t));
    return a;
}
Json TubeListJson(const std::vector<TubeDataPtr>& list) {
    Json a = Json::array();
    // A null tube is written as null and keeps its place in the row, so the tubes after it do not
    // move up.
    for (const auto& t : list)
        a.push_back(t ? TubeJson(*t) : Json());
    return a;
}

// Make turns one JSON entry into one list element, which lets the same loop fill rows of tube
// values and rows of tube pointers.
template <class Out, class Make>
void ReadTubeList(const Json& j, const char* name, std::vector<Out>& out, Make make) {
    auto it = j.find(name);
    if (it == j.end() || it->is_null()) return;
    if (!it->is_array()) throw std::runtime_error(std::string(name) + " is not a JSON array");
    // An array that is present replaces the list, even when it is empty; an absent or null one has
    // already returned and left the list alone.
    out.clear();
    for (const auto& t : *it)
        out.push_back(make(t));
}

Json LevelJson(const GameLevelData& v) {
    Json j;
    j["LevelIndex"] = v.LevelIndex;
    j["LevelType"] = static_cast<int>(v.LevelType);
    j["LevelContainTop"] = TubeListJson(v.LevelContainTop);
    j["LevelContainBottom"] = TubeListJson(v.LevelContainBottom);
    j["IsLightBallLevel"] = v.IsLightBallLevel;
    j["MysteryLevel"] = v.MysteryLevel;
    return j;
}

// Serves both a level record of its own and the level nested in a saved game, so a change here
// affects both formats.
GameLevelData LevelFrom(const Json& j) {
    if (!j.is_object()) throw std::runtime_error("level record is not a JSON object");
    GameLevelData v;
    Read(j, "LevelIndex", v.LevelIndex);
    ReadEnum(j, "LevelType", v.LevelType);
    // A null entry is read as a null tube; the record check refuses it.
    auto make = [](const Json& t) {
        return t.is_null() ? TubeDataPtr() : std::make_shared<TubeData>(TubeFrom(t));
    };
    ReadTubeList(j, "LevelContainTop", v.LevelContainTop, make);
    ReadTubeList(j, "LevelContainBottom", v.LevelContainBottom, make);
    Read(j, "IsLightBallLevel", v.IsLightBallLevel);
    Read(j, "MysteryLevel", v.MysteryLevel);
    return v;
}

Json UndoJson(const UndoState& v) {
    Json j;
    j["fromTubeIndex"] = v.fromTubeIndex;
    j["toTubeIndex"] = v.toTubeIndex;
    j["fromContain"] = v.fromContain;
    j["toContain"] = v.toContain;
    j["reversedTubeIndexList"] = v.reversedTubeIndexList;
    j["unlockIndex"] = v.unlockIndex;
    return j;
}

UndoState UndoFrom(const Json& j) {
    if (!j.is_object()) throw std::runtime_error("undo entry is not a JSON object");
    UndoState v;
    Read(j, "fromTubeIndex", v.fromTubeIndex);
    Read(j, "toTubeIndex", v.toTubeIndex);
    Read(j, "fromContain", v.fromContain);
    Read(j, "toContain", v.toContain);
    Read(j, "reversedTubeIndexList", v.reversedTubeIndexList);
    Read(j, "unlockIndex", v.unlockIndex);
    return v;
}

Json ParseObject(const std::string& text) {
    Json j = ParseJsonInputOrThrow<Json>(text);
    // Valid JSON is not enough: a text such as [1, 2] parses but is refused here, before any
    // member is looked up.
    if (!j.is_object()) throw std::runtime_error("record text is not a JSON object");
    return j;
}

// Reads a record and checks it; every failure comes out as std::runtime_error with a readable
// message, and no partial record escapes.
template <class F>
auto Guard(F f) -> decltype(f()) {
    try {
        auto record = f();
        // The record's type picks the overload. Running it before the return is what keeps an
        // unchecked record from reaching a caller.
        Check(record);
        return record;
    } catch (const nlohmann::json::exception& e) {
        // The JSON library's exceptions do not derive from std::runtime_error, so they are
        // translated. A RecordError already does and passes through with its own message.
        throw std::runtime_error(std::string("malformed record JSON: ") + e.what());
    }
}

}  // namespace

std::string ToJson(const TubeData& v) {
    return TubeJson(v).dump();
}

std::string ToJson(const LevelData& v) {
    Json j;
    j["Id"] = v.Id;
    j["LevelIndex"] = v.LevelIndex;
    j["LevelType"] = static_cast<int>(v.LevelType);
    j["LevelContain"] = v.LevelContain;
    return j.dump();
}

std::string ToJson(const ExtraLevelData& v) {
    Json j;
    j["Id"] = v.Id;
    j["LevelIndex"] = v.LevelIndex;
    j["LevelContainTop"] = TubeListJson(v.LevelContainTop);
    j["LevelContainBottom"] = TubeListJson(v.LevelContainBottom);
    j["IsLightBallLevel"] = v.IsLightBallLevel;
    j["MysteryLevel"] = v.MysteryLevel;
    return j.dump();
}

std::string ToJson(const GameLevelData& v) {
    return LevelJson(v).dump();
}
std::string ToJson(const UndoState& v) {
    return UndoJson(v).dump();
}

std::string ToJson(const GameProcData& v) {
    Json j;
    j["LevelIndex"] = v.LevelIndex;
    j["LevelType"] = v.LevelType;
    j["BaseLevelList"] = v.BaseLevelList;
    // Starts as an array so that a game without moves writes [] for its history.
    Json history = Json::array();
    for (const auto& u : v.History)
        history.push_back(UndoJson(u));
    j["History"] = history;
    j["MysteryBalls"] = v.MysteryBalls;
    j["KeyLists"] = v.KeyLists;
    j["LockLists"] = v.LockLists;
    j["UndoCount"] = v.UndoCount;
    j["ViewTenSteps"] = v.ViewTenSteps;
    j["ViewAllSteps"] = v.ViewAllSteps;
    j["AddTubeCount"] = v.AddTubeCount;
    // A game without a level is written with null here, and reading that text back fails, because
    // Check demands a level.
    j["GameLevelData"] = v.GameLevelData ? LevelJson(*v.GameLevelData) : Json();
    return j.dump();
}

template <>
TubeData FromJson<TubeData>(const std::string& text) {
    return Guard([&] { return TubeFrom(ParseObject(text)); });
}

// Level files are read in thousands (the level checks), so straight into the record, by the
// same rules as the members above.
template <>
LevelData FromJson<LevelData>(const std::string& text) {
    // Reads without building a JSON tree first; the result still passes the board check in Guard.
    return Guard([&] { return ReadLevelData(text); });
}

template <>
ExtraLevelData FromJson<ExtraLevelData>(const std::string& text) {
    return Guard([&] {
        Json j = ParseObject(text);
        ExtraLevelData v;
        Read(j, "Id", v.Id);
        Read(j, "LevelIndex", v.LevelIndex);
        // These rows hold tubes by value and cannot represent a missing one, so TubeFrom refuses a
        // null entry as not being an object.
        ReadTubeList(j, "LevelContainTop", v.LevelContainTop, TubeFrom);
        ReadTubeList(j, "LevelContainBottom", v.LevelContainBottom, TubeFrom);
        Read(j, "IsLightBallLevel", v.IsLightBallLevel);
        Read(j, "MysteryLevel", v.MysteryLevel);
        return v;
    });
}

template <>
GameLevelData FromJson<GameLevelData>(const std::string& text) {
    return Guard([&] { return LevelFrom(ParseObject(text)); });
}

template <>
UndoState FromJson<UndoState>(const std::string& text) {
    return Guard([&] { return UndoFrom(ParseObject(text)); });
}

template <>
GameProcData FromJson<GameProcData>(const std::string& text) {
    return Guard([&] {
        Json j = ParseObject(text);
        GameProcData v;
        Read(j, "LevelIndex", v.LevelIndex);
        // This field is a plain int, so no type test happens here; -1 for an unset type gets
        // through and is accepted by Check.
        Read(j, "LevelType", v.LevelType);
        Read(j, "BaseLevelList", v.BaseLevelList);
        // Entries are added in file order, so the sequence of moves survives saving and loading.
        if (auto it = j.find("History"); it != j.end() && !it->is_null()) {
            if (!it->is_array()) throw std::runtime_error("History is not a JSON array");
            for (const auto& u : *it)
                v.History.push_back(UndoFrom(u));
        }
        Read(j, "MysteryBalls", v.MysteryBalls);
        Read(j, "KeyLists", v.KeyLists);
        Read(j, "LockLists", v.LockLists);
        Read(j, "UndoCount", v.UndoCount);
        Read(j, "ViewTenSteps", v.ViewTenSteps);
        Read(j, "ViewAllSteps", v.ViewAllSteps);
        Read(j, "AddTubeCount", v.AddTubeCount);
        // Without this member the pointer stays null and reading goes on; the refusal comes from
        // Check once the record is complete.
        if (auto it = j.find("GameLevelData"); it != j.end() && !it->is_null())
            v.GameLevelData = std::make_shared<GameLevelData>(LevelFrom(*it));
        return v;
    });
}

}  // namespace flasko
