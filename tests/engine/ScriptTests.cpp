/*
 * Checks the way from text to action: command-line arguments become options, script text becomes a
 * list of actions, and those actions become taps, keys and typing in a live scene. The parsing
 * tests need no engine and compare the options, actions or error texts that a parse returns. The
 * ScriptRun tests build nodes under the fixture's canvas, hand parsed actions to a ScriptRunner,
 * attach it to the App and step the App by hand. They then look at what the nodes received, the
 * runner's error count, and the App's quit flag and exit code.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/Button.h"
#include "engine/CommandLine.h"
#include "engine/Image.h"
#include "engine/InputField.h"
#include "engine/Script.h"
#include "engine/Text.h"

using namespace flasko;

namespace {

TEST(CommandLineParse, ReadsEveryOption) {
    const auto r =
        CommandLine::Parse({"--headless", "--data-dir", "/tmp/p", "--script", "a.txt", "--screenshot",
                            "out.png", "--fast", "--lang", "zh-Hans", "--demo", "--ads", "off"});
    ASSERT_TRUE(r.Ok()) << r.error;
    EXPECT_TRUE(r.options.headless);
    EXPECT_TRUE(r.options.fast);
    EXPECT_EQ(r.options.dataDir, std::filesystem::path("/tmp/p"));
    EXPECT_EQ(r.options.script, std::filesystem::path("a.txt"));
    EXPECT_EQ(r.options.screenshot, std::filesystem::path("out.png"));
    EXPECT_EQ(r.options.language, "zh-Hans");
    EXPECT_TRUE(r.options.demo);
    // An optional holding false is not an empty one: here "off" was said, while the empty argument
    // list below leaves the optional unset.
    EXPECT_EQ(r.options.ads, std::optional<bool>(false));
    EXPECT_FALSE(r.options.help);
    EXPECT_FALSE(CommandLine::Parse({}).options.ads) << "unset: the environment decides";
}

struct BadLine {
    std::vector<std::string> args;
    const char* error;
};

class CommandLineErrors : public ::testing::TestWithParam<BadLine> {};

// The whole message is compared, so the wording and the quoted argument are part of what must stay
// the same.
TEST_P(CommandLineErrors, SayWhatIsWrong) {
    const auto r = CommandLine::Parse(GetParam().args);
    EXPECT_EQ(r.error, GetParam().error);
}

// A value can be absent or merely empty and is refused either way: "--script" ends its list, while
// "--data-dir" is followed by an empty string.
INSTANTIATE_TEST_SUITE_P(
    Lines, CommandLineErrors,
    ::testing::Values(BadLine{{"--windowed"}, "unknown option '--windowed'"},
                      BadLine{{"--script"}, "--script needs a script file"},
                      BadLine{{"--data-dir", ""}, "--data-dir needs a folder"},
                      BadLine{{"--ads", "no"}, "--ads: 'no' is neither on nor off"},
                      BadLine{{"--lang", "en;rm"},
                              "--lang: 'en;rm' is not a language or locale (de, pt_BR, zh-TW)"}));

TEST(ScriptParse, ReadsActionsCommentsAndBlankLines) {
    const auto r = ParseScript(
        "# a level\r\n"
        "wait 0.5\n"
        "\n"
        "tap Tube3   # the fourth tube\n"
        "tap-at 540 -960.5\n"
        "back\npause\nresume\n"
        "screenshot shots/won.png\n"
        "quit");
    // The streamed part is evaluated only when the assertion fails, so front() is not called on an
    // empty error list.
    ASSERT_TRUE(r.Ok()) << r.errors.front();
    ASSERT_EQ(r.actions.size(), 8u);
    EXPECT_EQ(r.actions[0].kind, ScriptAction::Kind::Wait);
    EXPECT_FLOAT_EQ(r.actions[0].seconds, 0.5f);
    EXPECT_EQ(r.actions[0].line, 2);
    EXPECT_EQ(r.actions[1].name, "Tube3");
    EXPECT_EQ(r.actions[1].line, 4);
    EXPECT_EQ(r.actions[2].point, Vec2(540, -960.5f));
    EXPECT_EQ(r.actions[3].kind, ScriptAction::Kind::Back);
    EXPECT_EQ(r.actions[5].kind, ScriptAction::Kind::Resume);
    EXPECT_EQ(r.actions[6].path, std::filesystem::path("shots/won.png"));
    EXPECT_EQ(r.actions[7].kind, ScriptAction::Kind::Quit);
}

TEST(ScriptParse, KeyPresses) {
    using K = KeyPress::Key;
    struct Case {
        const char* spec;
        std::optional<KeyPress> press;
    };
    // The last two members are shift and ctrl: "ctrl+z" sets only the fourth, "shift+3" only the
    // third. Case does not matter, so "R" gives 'r' and "Ctrl+Shift+0" sets both flags. A modifier
    // with no key after it is no key press.
    const Case cases[] = {
        {"ctrl+z", KeyPress{K::Letter, 'z', false, true}},
        {"R", KeyPress{K::Letter, 'r'}},
        {"shift+3", KeyPress{K::Digit, '3', true}},
        {"Ctrl+Shift+0", KeyPress{K::Digit, '0', true, true}},
        {"space", KeyPress{K::Space}},
        {"enter", KeyPress{K::Enter}},
        {"f11", std::nullopt},
        {"ctrl+", std::nullopt},
        {"zz", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseKeyPress(c.spec), c.press) << c.spec;
    // A bad line adds an error and no action, so three lines give one action and two errors.
    const auto r = ParseScript("key ctrl+z\nkey\nkey alt+x\n");
    ASSERT_EQ(r.actions.size(), 1u);
    EXPECT_EQ(r.actions[0].kind, ScriptAction::Kind::Key);
    EXPECT_EQ(r.errors.size(), 2u);
}

TEST(ScriptParse, ReportsEachBadLineWithItsNumber) {
    // Parsing goes on after an error, which lets one pass report all seven lines. A negative wait
    // gets the same message as a word that is no number.
    const auto r = ParseScript("wait\nwait soon\ntap\ntap-at 1\njump\nwait -1\nquit now\n");
    EXPECT_EQ(
        r.errors,
        (std::vector<std::string>{
            "line 1: expected 'wait SECONDS'", "line 2: wait needs a number of seconds, not 'soon'",
            "line 3: expected 'tap NODE'", "line 4: expected 'tap-at X Y'", "line 5: unknown action 'jump'",
            "line 6: wait needs a number of seconds, not '-1'", "line 7: expected 'quit'"}));
}

TEST(ScriptParse, TypeKeyAndExpectTakeTheRestOfTheLine) {
    // Blanks around the text are trimmed and a trailing comment is cut, but the double spaces
    // inside "Hello,  there!" and "Rate  Us" stay.
    const auto r = ParseScript(
        "type  Hello,  there!  # greeting\nkey enter\nkey backspace\n"
        "expect TextTitle Rate  Us \nexpect InputEmail\n"
        "type\nkey\nkey tab\nexpect\n");
    ASSERT_EQ(r.actions.size(), 5u);
    EXPECT_EQ(r.actions[0].kind, ScriptAction::Kind::Type);
    EXPECT_EQ(r.actions[0].text, "Hello,  there!");
    // Enter reaches a focused field and the game's keys; Backspace only a field.
    EXPECT_EQ(r.actions[1].edit, EditKey::Enter);
    EXPECT_EQ(r.actions[1].press, KeyPress{KeyPress::Key::Enter});
    EXPECT_EQ(r.actions[2].edit, EditKey::Backspace);
    EXPECT_EQ(r.actions[2].press, std::nullopt);
    EXPECT_EQ(r.actions[3].name, "TextTitle");
    EXPECT_EQ(r.actions[3].text, "Rate  Us");
    EXPECT_EQ(r.actions[4].text, "");  // an empty field
    EXPECT_EQ(r.errors,
              (std::vector<std::string>{"line 6: expected 'type TEXT'", "line 7: expected 'key KEY'",
                                        "line 8: key needs a letter, a digit, space, enter or "
                                        "backspace (with shift+ or ctrl+), not 'tab'",
                                        "line 9: expected 'expect NODE TEXT'"}));
}

class ScriptRun : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        app.Init(nullptr, nullptr);
    }
    // Advances up to n frames of 0.1 s and stops once quit is requested, so a test can pass a
    // generous n without stepping beyond the end of its script.
    void Steps(int n) {
        for (int i = 0; i < n && !app.QuitRequested(); ++i)
            app.Step(0.1f);
    }
    App& app = App::Instance();
};

TEST_F(ScriptRun, TapsNamedNodesThroughTheHitTestAndWaitsGameTime) {
    std::vector<std::string> clicks;
    for (int i = 0; i < 2; ++i) {
        Node* tube = CanvasRoot().AddChild("Tube" + std::to_string(i));
        tube->SetSizeDelta({200, 500});
        tube->SetAnchoredPosition({i == 0 ? -300.0f : 300.0f, 0});
        tube->AddComponent<Image>();
        // i is captured by value because the loop variable is gone by the time a click arrives.
        tube->AddComponent<Button>()->AddClickListener(
            [&clicks, i] { clicks.push_back("Tube" + std::to_string(i)); });
    }
    // A cover over Tube1 takes its taps, as it would a finger's.
    Node* cover = CanvasRoot().AddChild("Cover");
    // The cover is added after the tubes, is larger than Tube1 at the same position, and has an
    // Image but no Button, so a tap there clicks nothing.
    cover->SetSizeDelta({300, 600});
    cover->SetAnchoredPosition({300, 0});
    cover->AddComponent<Image>();

    ScriptRunner runner(ParseScript("tap Tube0\nwait 0.35\ntap Tube1\ntap-at -300 0\nquit\n").actions);
    runner.Attach(app);
    Steps(2);
    EXPECT_EQ(clicks, (std::vector<std::string>{"Tube0"}));
    // Five steps make 0.5 s of game time, and the first tap and the 0.35 s wait have not yet let
    // the script reach its quit.
    Steps(3);
    EXPECT_FALSE(app.QuitRequested());  // still waiting
    Steps(20);
    EXPECT_TRUE(app.QuitRequested());
    EXPECT_EQ(app.ExitCode(), 0);
    // The second "Tube0" comes from the tap at (-300, 0), the tube's own position. The covered tap
    // on Tube1 left no click, and did not count as an error either, as the exit code of 0 shows.
    EXPECT_EQ(clicks, (std::vector<std::string>{"Tube0", "Tube0"}));
}

TEST_F(ScriptRun, QuitIsTheEndOfTheScriptToo) {
    int finished = 0;
    ScriptRunner runner(ParseScript("quit\n").actions);
    runner.SetOnFinished([&] {
        ++finished;
        EXPECT_FALSE(app.QuitRequested());  // an end-of-script screenshot still gets its frame
    });
    runner.Attach(app);
    Steps(3);
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(app.QuitRequested());
}

TEST_F(ScriptRun, AMissingNodeIsAnErrorAndTheRunEndsBadly) {
    ScriptRunner runner(ParseScript("tap Tube9\nquit\n").actions);
    runner.Attach(app);
    Steps(5);
    EXPECT_EQ(runner.ErrorCount(), 1);
    EXPECT_EQ(app.ExitCode(), 1);
}

TEST_F(ScriptRun, PauseAndResumeReachTheAppAndTheEndIsReported) {
    std::vector<bool> heard;
    app.AddPauseListener([&heard](bool p) { heard.push_back(p); });
    bool finished = false;
    // The wait must run on while the app is paused, or the resume behind it would never be heard.
    // The script has no quit, so it finishes by running out of actions.
    ScriptRunner runner(ParseScript("pause\nwait 0.2\nresume\nback\n").actions);
    runner.SetOnFinished([&finished] { finished = true; });
    runner.Attach(app);
    Steps(10);
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));
    EXPECT_TRUE(finished);
    EXPECT_TRUE(runner.Finished());
}

TEST_F(ScriptRun, TypesIntoTheFocusedFieldAndChecksWhatNodesShow) {
    Node* box = CanvasRoot().AddChild("InputNote");
    box->SetSizeDelta({600, 200});
    box->AddComponent<Image>();
    auto* field = box->AddComponent<InputField>();
    field->SetMultiLine(true);
    Node* label = CanvasRoot().AddChild("TextLabel");
    label->SetAnchoredPosition({0, 500});
    label->AddComponent<Text>("Note");

    // The field goes from "two words" to "two word" with Backspace, then Enter adds a line break
    // because the field is multi-line, and "x" follows it. The script carries on past both failed
    // checks, otherwise the "x" would be missing.
    const auto script = ParseScript(
        "type lost\ntap InputNote\ntype two words\nkey backspace\nexpect InputNote two word\n"
        "expect TextLabel Note\nexpect TextLabel Notes\nexpect Missing text\nkey enter\ntype x\nquit\n");
    ASSERT_TRUE(script.Ok()) << script.errors.front();
    ScriptRunner runner(script.actions);
    runner.Attach(app);
    Steps(20);
    // Typing before a field is focused goes nowhere; the two failed checks fail the run.
    EXPECT_EQ(field->GetText(), "two word\nx");
    EXPECT_EQ(runner.ErrorCount(), 2);
    EXPECT_EQ(app.ExitCode(), 1);
}

// A field tapped, then typed into; a node that shows later is waited for, one that never does
// fails the run once its time is up.
TEST_F(ScriptRun, TypesIntoTheFocusedFieldAndWaitsForNodesToShow) {
    Node* fieldNode = CanvasRoot().AddChild("InputEmail");
    fieldNode->SetSizeDelta({600, 100});
    fieldNode->AddComponent<Image>();
    auto* field = fieldNode->AddComponent<InputField>();
    field->SetTextComponent(fieldNode->AddChild("Text")->AddComponent<Text>());
    Node* later = CanvasRoot().AddChild("Later");
    // The node exists but is inactive, so finding it by name is not enough to end the wait.
    later->SetActive(false);

    const auto parsed = ParseScript(
        "tap InputEmail\nwait 0.1\ntype  me@example.com two words  \n"
        "wait-for Later 5\nwait-for Never 0.3\nquit\n");
    ASSERT_TRUE(parsed.Ok()) << parsed.errors.front();
    EXPECT_EQ(parsed.actions[2].text, "me@example.com two words");
    ScriptRunner runner(parsed.actions);
    runner.Attach(app);
    // Eight steps are 0.8 s, well within the 5 s allowed for Later. Once it is active, ten more
    // steps leave room for the 0.3 s spent on Never and for the quit.
    Steps(8);
    EXPECT_EQ(field->GetText(), "me@example.com two words");
    EXPECT_FALSE(app.QuitRequested()) << "still waiting for Later";
    later->SetActive(true);
    Steps(10);
    EXPECT_TRUE(app.QuitRequested());
    EXPECT_EQ(runner.ErrorCount(), 1) << "Never did not show";
    EXPECT_EQ(ParseScript("type\nwait-for\nwait-for A soon\n").errors,
              (std::vector<std::string>{"line 1: expected 'type TEXT'",
                                        "line 2: expected 'wait-for NODE [SECONDS]'",
                                        "line 3: wait-for needs a number of seconds, not 'soon'"}));
}

}  // namespace
