// Every record is checked where it is read: an impossible board or a number that does not fit
// its field is refused whole, never half-used.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <functional>
#include <string>

#include "core/RecordChecks.h"
#include "core/Records.h"

using namespace flasko;
using Json = nlohmann::json;

namespace {

// A saved game the game could have written: two tubes, one undo entry.
Json GoodSavedGame() {
    // The parts agree with each other: the undo entry holds tube 0 as [1, 2, 1, 2] and tube 2 as
    // empty, and the board shows them after one layer of colour 2 has moved across. Keep them in
    // step when editing, or the cases below may be refused for a reason other than the one they
    // name.
    return Json::parse(R"({
        "LevelIndex": 4, "LevelType": 0,
        "BaseLevelList": [[1, 2, 1, 2], [2, 1, 2, 1], [0, 0, 0, 0]],
        "History": [{"fromTubeIndex": 0, "toTubeIndex": 2, "fromContain": [1, 2, 1, 2],
                     "toContain": [], "reversedTubeIndexList": [], "unlockIndex": 0}],
        "MysteryBalls": [], "KeyLists": [], "LockLists": [],
        "UndoCount": 5, "ViewTenSteps": 0, "ViewAllSteps": 0, "AddTubeCount": 0,
        "GameLevelData": {"LevelIndex": 4, "LevelType": 0, "IsLightBallLevel": false, "MysteryLevel": false,
            "LevelContainTop": [{"Index": 0, "Contain": [1, 2, 1], "Length": 4},
                                {"Index": 1, "Contain": [2, 1, 2, 1], "Length": 4},
                                {"Index": 2, "Contain": [2], "Length": 4}],
            "LevelContainBottom": []}
    })");
}

// Finds the tube by its position in the top row, not by its Index member, so a case can spoil the
// Index and still mean the same tube. The result is a reference into the game, and writing through
// it changes that game.
Json& Tube(Json& game, int n) {
    return game["GameLevelData"]["LevelContainTop"][static_cast<size_t>(n)];
}

// The name becomes part of the test's name, so it has to be unique and made of letters, digits and
// underscores, as GoogleTest requires.
struct SavedGameCase {
    const char* name;
    // Changes the good game in place, in one respect only, so that a refusal can be put down to
    // that change.
    std::function<void(Json&)> spoil;
};

// Holds no state; it only ties the case type to the parameterized test.
class RefusedSavedGame : public testing::TestWithParam<SavedGameCase> {};

}  // namespace

// The baseline for the refusals: if the unspoiled game were refused, each of the spoiled ones
// would throw as well and prove nothing.
TEST(RecordChecks, TheGoodSavedGameReads) {
    const GameProcData game = FromJson<GameProcData>(GoodSavedGame().dump());
    ASSERT_TRUE(game.GameLevelData);
    EXPECT_EQ(game.GameLevelData->LevelContainTop.size(), 3u);
    EXPECT_EQ(game.UndoCount, 5);
}

// Each case spoils a new copy, so the cases cannot affect one another. The copy goes back to text
// first because FromJson takes text, and that text is printed when the expected exception does not
// come.
TEST_P(RefusedSavedGame, IsRefusedWhole) {
    Json game = GoodSavedGame();
    GetParam().spoil(game);
    EXPECT_THROW(FromJson<GameProcData>(game.dump()), std::runtime_error) << game.dump();
}

// The cases cover the shape of the board, the range and type of single numbers, and references
// between parts, such as an undo entry naming tube 9. Numbers of the wrong kind are refused, not
// converted: 4.7 is not cut to 4, and the text "5" is not read as 5.
INSTANTIATE_TEST_SUITE_P(
    RecordChecks, RefusedSavedGame,
    testing::Values(
        SavedGameCase{"null_tube", [](Json& g) { Tube(g, 1) = nullptr; }},
        SavedGameCase{"length_0", [](Json& g) { Tube(g, 0)["Length"] = 0; }},
        SavedGameCase{"length_minus_1", [](Json& g) { Tube(g, 0)["Length"] = -1; }},
        SavedGameCase{"length_1000", [](Json& g) { Tube(g, 0)["Length"] = 1000; }},
        SavedGameCase{"more_layers_than_length",
                      [](Json& g) {
                          // Five layers for a tube whose Length is 4.
                          Tube(g, 1)["Contain"] = {2, 1, 2, 1, 1};
                      }},
        SavedGameCase{"colour_999", [](Json& g) { Tube(g, 0)["Contain"] = {999}; }},
        SavedGameCase{"colour_minus_3", [](Json& g) { Tube(g, 0)["Contain"] = {-3}; }},
        SavedGameCase{"colour_0_in_a_live_tube",
                      [](Json& g) {
                          // In a live tube an empty cell is simply absent from Contain, so a 0 is
                          // an error here, whereas BaseLevelList writes empty cells as 0.
                          Tube(g, 0)["Contain"] = {1, 0};
                      }},
        SavedGameCase{"duplicate_index", [](Json& g) { Tube(g, 2)["Index"] = 0; }},
        SavedGameCase{"index_out_of_range", [](Json& g) { Tube(g, 2)["Index"] = 7; }},
        SavedGameCase{"negative_index", [](Json& g) { Tube(g, 2)["Index"] = -1; }},
        SavedGameCase{"sixty_tubes",
                      [](Json& g) {
                          // The indices run from 0 to 59 without a gap or a repeat and the tubes
                          // are empty, so the number of tubes is what is wrong, not an index or a
                          // colour.
                          Json tubes = Json::array();
                          for (int i = 0; i < 60; ++i)
                              tubes.push_back({{"Index", i}, {"Contain", Json::array()}});
                          g["GameLevelData"]["LevelContainTop"] = tubes;
                      }},
        SavedGameCase{"no_tubes", [](Json& g) { g["GameLevelData"]["LevelContainTop"] = Json::array(); }},
        SavedGameCase{"no_level", [](Json& g) { g["GameLevelData"] = nullptr; }},
        SavedGameCase{"level_type_5", [](Json& g) { g["GameLevelData"]["LevelType"] = 5; }},
        SavedGameCase{"undo_count_1e30", [](Json& g) { g["UndoCount"] = 1e30; }},
        SavedGameCase{"undo_count_1e10", [](Json& g) { g["UndoCount"] = 1e10; }},
        SavedGameCase{"undo_count_4_7", [](Json& g) { g["UndoCount"] = 4.7; }},
        SavedGameCase{"undo_count_negative", [](Json& g) { g["UndoCount"] = -2; }},
        SavedGameCase{"undo_count_text", [](Json& g) { g["UndoCount"] = "5"; }},
        SavedGameCase{"level_index_1e10", [](Json& g) { g["LevelIndex"] = 10000000000LL; }},
        SavedGameCase{"tube_index_4_7", [](Json& g) { Tube(g, 0)["Index"] = 4.7; }},
        SavedGameCase{"flag_as_number", [](Json& g) { Tube(g, 0)["HasUnmoveableCover"] = 1; }},
        SavedGameCase{"undo_names_a_missing_tube", [](Json& g) { g["History"][0]["toTubeIndex"] = 9; }},
        SavedGameCase{"undo_pours_into_itself", [](Json& g) { g["History"][0]["toTubeIndex"] = 0; }},
        SavedGameCase{"undo_colour_999", [](Json& g) { g["History"][0]["fromContain"] = {999}; }},
        SavedGameCase{"base_list_empty", [](Json& g) { g["BaseLevelList"] = Json::array(); }},
        SavedGameCase{"base_list_colour_13",
                      [](Json& g) {
                          // The zeros are allowed in this list; only the 13 is out of range.
                          g["BaseLevelList"][0] = {13, 0, 0, 0};
                      }},
        SavedGameCase{"key_list_out_of_range", [](Json& g) { g["KeyLists"] = {3}; }}),
    [](const testing::TestParamInfo<SavedGameCase>& c) { return std::string(c.param.name); });

// FromJson is stricter than ReadLevelData, whose tests expect {} to give a record with defaults.
// Here the same text is refused, because a missing LevelContain leaves a board without tubes.
TEST(RecordChecks, LevelFilesAreCheckedToo) {
    struct Case {
        const char* json;
        bool readable;
    };
    const Case cases[] = {
        {R"({"LevelContain":[[1,2,1,2],[2,1,2,1],[0,0,0,0]]})", true},
        {R"({"LevelContain":[[3,3,0,0],[0,3,0,3]]})", true},  // zeros anywhere
        {R"({"LevelContain":[]})", false},                    // no tubes
        {R"({})", false},
        {R"({"LevelContain":[[1,1,1,1,1]]})", false},  // more layers than room
        {R"({"LevelContain":[[13,0,0,0]]})", false},
        {R"({"LevelContain":[[-3,0,0,0]]})", false},
        {R"({"LevelContain":[[1.5,0,0,0]]})", false},
        {R"({"LevelContain":[[1,2,1,2]],"LevelType":7})", false},
        {R"({"LevelContain":[[1,2,1,2]],"LevelIndex":1e10})", false},
    };
    for (const Case& c : cases) {
        if (c.readable) {
            EXPECT_NO_THROW(FromJson<LevelData>(c.json)) << c.json;
        } else {
            EXPECT_THROW(FromJson<LevelData>(c.json), std::runtime_error) << c.json;
        }
    }
    EXPECT_THROW(FromJson<ExtraLevelData>(R"({"LevelContainTop":[]})"), std::runtime_error);
    EXPECT_THROW(FromJson<ExtraLevelData>(R"({"LevelContainTop":[{"Index":0,"Length":0}]})"),
                 std::runtime_error);
    // Length is left out and takes its default of 4, so one layer fits; the bottom row may be
    // missing altogether.
    EXPECT_NO_THROW(FromJson<ExtraLevelData>(R"({"LevelContainTop":[{"Index":0,"Contain":[1]}]})"));
}

// A reader that recursed through 100000 levels could exhaust the stack, which no catch can handle,
// so the depth has to be judged on the text. The second text puts the nesting inside a member, so
// looking at the outermost value is not enough.
TEST(RecordChecks, NestingBeyondTheLimitIsRefusedBeforeParsing) {
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    EXPECT_THROW(FromJson<GameProcData>(deep), std::runtime_error);
    const std::string deepMember = R"({"LevelIndex":)" + deep + "}";
    EXPECT_THROW(FromJson<GameProcData>(deepMember), std::runtime_error);
}
