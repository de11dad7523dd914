// The feedback form over the running game, typed into through the engine's text input and sent
// to a real flasko-server on loopback: its refusals and their messages, what the server stores,
// the reply toasts, and a form that stays filled in when the server cannot be reached.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <memory>
#include <sstream>

#include "SettingsFixture.h"
#include "engine/HttpClient.h"
#include "engine/InputField.h"
#include "engine/Text.h"
#include "engine/Toggle.h"
#include "support/ServerProcess.h"
#include "view/CellFeedback.h"
#include "view/PanelPopFeedback.h"
#include "view/TextBase.h"
#include "view/ToastManager.h"

using namespace flasko;
using Json = nlohmann::json;

namespace {

// Fills in and submits the feedback form, then reads back what arrived through the server's
// command line. One server process and its data folder serve the whole suite, so stored entries
// pile up from test to test and checks compare counts with an earlier one. SetUp points the game's
// configuration at that server and takes the starting count. Replies come back in real time, so a
// test that sends must step frames until the form is done sending.
class FeedbackForm : public test::SettingsFixture {
protected:
    static void SetUpTestSuite() {
        // The folder comes first because the server keeps its data inside it; TearDownTestSuite
        // releases them the other way round.
        _folder = std::make_unique<test::TempFolder>();
        _server = std::make_unique<test::ServerProcess>(_folder->Path() / "server");
    }
    static void TearDownTestSuite() {
        // The client is shut down before the server goes away, then reopened so that suites
        // running later in the same process can use it.
        HttpClient::Shutdown();
        HttpClient::Reopen();
        _server.reset();
        _folder.reset();
    }
    void SetUp() override {
        // The base fixture goes first, since PointFeedbackAt starts from the settings then in
        // force.
        SettingsFixture::SetUp();
        HttpClient::SetExtraCaFile(_server->CaFile());
        PointFeedbackAt(_server->Root());
        // The server may already hold entries of earlier tests, so later checks expect before + 1
        // and not 1.
        before = Stored().size();
    }
    void TearDown() override {
        HttpClient::SetExtraCaFile({});
        SettingsFixture::TearDown();
    }

    static void PointFeedbackAt(std::string root) {
        // Starting from the current settings keeps the other fields as they are. Slashes at the
        // end of the root are all removed, and the check for an empty string must come first
        // because back() needs at least one character.
        GameConfigSettings s = GameConfig::Settings();
        while (!root.empty() && root.back() == '/')
            root.pop_back();
        s.FeedbackHost = root;
        GameConfig::ApplySettings(s);
    }
    // What the server holds, newest first.
    static std::vector<Json> Stored() {
        std::string out;
        // A failed command is recorded here but does not stop the method; output that is not JSON
        // then makes the parser throw.
        EXPECT_EQ(test::ServerProcess::RunCli(
                      {"feedback", "list", "--data", (_folder->Path() / "server").string()}, &out),
                  0);
        // Each line of output is one JSON entry. Blank lines are skipped, so empty output gives an
        // empty list.
        std::vector<Json> lines;
        std::istringstream in(out);
        for (std::string line; std::getline(in, line);)
            if (!line.empty()) lines.push_back(Json::parse(line));
        return lines;
    }

    PanelPopFeedback* OpenForm() {
        auto* form = PanelManager::Instance().Open<PanelPopFeedback>(PanelLayer::PopUp);
        Settle();
        return form;
    }
    // The tap gives the field the focus, and the queued text is taken in by the following frame. A
    // null field fails the test and leaves only this method, so the caller goes on.
    void Type(const InputField* field, const std::string& text) {
        ASSERT_NE(field, nullptr);
        Tap(*field->GetNode());
        Input::Instance().QueueText(text);
        Step();
    }
    // The option is an index into the list and is not checked, so it must be below the number of
    // topics.
    void Choose(PanelPopFeedback& form, size_t option) { Tap(*form.CellFeedbackList[option]->GetNode()); }
    // Frames until the reply has come back (real time: the request travels meanwhile).
    bool StepUntilReplied(PanelPopFeedback* form, double seconds = 20) {
        // Measured with the steady clock, so a change of the system time cannot shorten or stretch
        // the wait.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < deadline) {
            Step();
            // The open check must come first: after a success the form closes itself, and form may
            // then no longer be read. The short circuit keeps IsSending from being called on it.
            if (!PanelManager::Instance().IsOpen<PanelPopFeedback>() || !form->IsSending()) return true;
            // Gives the request time to travel between frames instead of spinning; without a reply
            // by the deadline the result is false.
            MainThreadQueue::Instance().WaitFor(0.01);
        }
        return false;
    }
    std::string ToastText() {
        Node* view = ToastManager::Instance().View();
        return view && view->ActiveSelf() ? view->GetComponentInChildren<flasko::Text>()->GetText() : "";
    }
    static std::string Key(const std::string_view key) {
        return std::string(LanguageManager::Instance().GetText(key));
    }

    // Number of entries on the server when the test began.
    size_t before = 0;
    static inline std::unique_ptr<test::TempFolder> _folder;
    static inline std::unique_ptr<test::ServerProcess> _server;
};

}  // namespace

TEST_F(FeedbackForm, OpensWithItsTopicsPlaceholdersAndTheSubtitleInYellow) {
    PanelPopFeedback* form = OpenForm();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->TextTitle->GetText(), "Feedback");
    // Stops the test on a wrong count, because the loop below reads the entries 0 to 3.
    ASSERT_EQ(form->CellFeedbackList.size(), 4u);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(form->CellFeedbackList[i]->TextTitle->GetText(),
                  Key("feedback_cell_title_" + std::to_string(i)));
    EXPECT_EQ(form->TextMessage->GetText(), Key("feedback_message_subtitle"));
    EXPECT_EQ(form->TextMessage->ColorType(), TextBase::TextColor::Yellow);
    EXPECT_TRUE(form->TextMessage->GetNode()->ActiveInHierarchy());
    EXPECT_EQ(form->InputContent->Placeholder()->GetText(), Key("feedback_intput_content_place_holder"));
    EXPECT_EQ(form->InputEmail->Placeholder()->GetText(), Key("feedback_intput_email_place_holder"));
    EXPECT_EQ(form->BtnSubmit->TextTitle()->GetText(), "Submit");
    // A fresh profile has one tube set and two backgrounds of 15 and 24.
    EXPECT_EQ(form->TubeUnlock(), "1/15");
    EXPECT_EQ(form->BgUnlock(), "2/24");
}

TEST_F(FeedbackForm, TypedTextIsKeptAndMirroredAndClearEmptiesTheAddress) {
    PanelPopFeedback* form = OpenForm();
    ASSERT_NE(form, nullptr);
    Type(form->InputContent, "Line one\nline two");
    EXPECT_EQ(form->ContentStr(), "Line one\nline two");
    // The background text must follow the typed one, line break included.
    EXPECT_EQ(form->TextContentBg->GetText(), "Line one\nline two");
    Type(form->InputEmail, "me@example.org");
    EXPECT_EQ(form->EmailStr(), "me@example.org");
    Tap(form->BtnClear);
    EXPECT_EQ(form->EmailStr(), "");
    EXPECT_EQ(form->InputEmail->GetText(), "");
    EXPECT_EQ(form->ContentStr(), "Line one\nline two");  // the text stays
}

TEST_F(FeedbackForm, ChoosingATopicHidesTheMessage) {
    PanelPopFeedback* form = OpenForm();
    ASSERT_NE(form, nullptr);
    // Submitting without a topic leaves the message showing, so its disappearance below is due to
    // the choice.
    Tap(form->BtnSubmit);
    EXPECT_TRUE(form->TextMessage->GetNode()->ActiveInHierarchy());
    Choose(*form, 1);
    EXPECT_TRUE(form->CellFeedbackList[1]->IsChosen());
    EXPECT_FALSE(form->TextMessage->GetNode()->ActiveInHierarchy());
}

TEST_F(FeedbackForm, WhatIsRefusedAndWhatIsSent) {
    struct Case {
        const char* label;
        std::vector<size_t> options;
        const char* text;
        const char* email;
        const char* message;  // the red message of a refusal; null: sent
    };
    // The topic is required first, then the address, but the address matters only when there is
    // text: "not an address" passes with an empty text, while "me@example" is refused beside "Too
    // hard". Spaces around a good address do not cause a refusal.
    const Case cases[] = {
        {"no topic", {}, "Too hard", "me@example.org", "feedback_message_subtitle"},
        {"text with a bad address", {0}, "Too hard", "me@example", "feedback_message_email"},
        {"text without an address", {0}, "Too hard", "", "feedback_message_email"},
        {"no text, bad address", {1}, "", "not an address", nullptr},
        {"text and a good address", {0, 3}, "Too hard", "  me.too@mail.example.org ", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        PanelPopFeedback* form = OpenForm();
        ASSERT_NE(form, nullptr);
        // Counted anew in each round, because the cases that are sent add an entry for the ones
        // after them.
        const size_t stored = Stored().size();
        for (size_t option : c.options)
            Choose(*form, option);
        // An empty string means that the field is left untouched, neither tapped nor typed into.
        if (*c.text) Type(form->InputContent, c.text);
        if (*c.email) Type(form->InputEmail, c.email);
        Tap(form->BtnSubmit);
        if (c.message) {
            EXPECT_FALSE(form->IsSending());
            EXPECT_EQ(form->TextMessage->GetText(), Key(c.message));
            EXPECT_EQ(form->TextMessage->ColorType(), TextBase::TextColor::Red);
            EXPECT_TRUE(form->TextMessage->GetNode()->ActiveInHierarchy());
            // The message punches sideways and comes back to rest.
            StepSeconds(0.05f);
            EXPECT_NE(form->TextMessage->GetNode()->LocalPosition().x, 0.0f);
            StepSeconds(1.1f);
            EXPECT_FLOAT_EQ(form->TextMessage->GetNode()->LocalPosition().x, 0.0f);
            // More than a second of game time has passed since the submit, and still nothing new
            // is stored.
            EXPECT_EQ(Stored().size(), stored);
            // A refused form stays open and must be closed before the next case opens a fresh one.
            PanelManager::Instance().Close<PanelPopFeedback>(true);
            Step();
        } else {
            ASSERT_TRUE(StepUntilReplied(form));
            EXPECT_EQ(ToastText(), Key("toast_feedback_success"));
            // The form closes itself after a success, so it is asked for by type below and the
            // pointer is left alone.
            Settle();
            EXPECT_FALSE(PanelManager::Instance().IsOpen<PanelPopFeedback>());
            EXPECT_EQ(Stored().size(), stored + 1);
        }
    }
}

TEST_F(FeedbackForm, TheServerHoldsExactlyWhatWasFilledIn) {
    StatusManager::SetUpdateFromVersion("0.9.0");
    PanelPopFeedback* form = OpenForm();
    ASSERT_NE(form, nullptr);
    Choose(*form, 0);
    Choose(*form, 2);
    Type(form->InputContent, "The pour stops halfway on level 6.");
    Type(form->InputEmail, "player@example.org");
    // Submitted, and again before the reply can have come back (it waits for a frame): the
    // button is off and the second submit sends nothing more.
    form->BtnSubmit->Click();
    EXPECT_TRUE(form->IsSending());
    EXPECT_FALSE(form->BtnSubmit->IsInteractable());
    // Calling the handler directly gets past the disabled button, so the form itself has to turn
    // down a second submit while it is sending.
    form->OnSubmitClick();
    ASSERT_TRUE(StepUntilReplied(form));
    Settle();
    const auto stored = Stored();
    // Exactly one more, though submit was called twice; a second request would make it before + 2.
    ASSERT_EQ(stored.size(), before + 1);
    // The list is newest first, so index 0 is the entry just sent.
    const Json& body = stored[0]["body"];
    // The chosen topics 0 and 2 travel as their displayed texts, together in one answer list.
    EXPECT_EQ(body["option"],
              Json::parse(R"([{"title":"1","answer":["Levels are too hard","Bugs or crashes"]}])"));
    EXPECT_EQ(body["content"],
              Json::parse(R"([{"title":"1","answer":["The pour stops halfway on level 6."]}])"));
    EXPECT_EQ(body["email"], "player@example.org");
    EXPECT_EQ(body["language"], "EN");
    EXPECT_EQ(body["subscribe"], 0);
    // This field is a string that itself contains JSON, so it is parsed a second time. Comparing
    // the parsed objects makes the order of the keys irrelevant.
    const Json other = Json::parse(body["other_infor"].get<std::string>());
    EXPECT_EQ(other, Json::parse(R"({"lv":6,"tube_ID":2,"background_ID":1,"tube_unlock":"1/15",)"
                                 R"("bg_unlock":"2/24","lastVersion":"0.9.0"})"));
    EXPECT_EQ(ToastText(), Key("toast_feedback_success"));
}

TEST_F(FeedbackForm, WithoutItsServerTheFormShowsTheFailureAndKeepsWhatWasFilledIn) {
    // Replaces the address set by SetUp with a loopback port where no server of this test listens,
    // so the request fails.
    PointFeedbackAt("https://127.0.0.1:1");
    PanelPopFeedback* form = OpenForm();
    ASSERT_NE(form, nullptr);
    Choose(*form, 3);
    Type(form->InputContent, "Could you add a dark theme?");
    Type(form->InputEmail, "player@example.org");
    Tap(form->BtnSubmit);
    ASSERT_TRUE(StepUntilReplied(form));
    Settle();
    EXPECT_EQ(ToastText(), Key("toast_feedback_fail"));
    // Still open, so form remains valid and its fields can be read.
    ASSERT_TRUE(PanelManager::Instance().IsOpen<PanelPopFeedback>());
    EXPECT_TRUE(form->CellFeedbackList[3]->IsChosen());
    EXPECT_EQ(form->InputContent->GetText(), "Could you add a dark theme?");
    EXPECT_EQ(form->TextContentBg->GetText(), "Could you add a dark theme?");
    EXPECT_EQ(form->InputEmail->GetText(), "player@example.org");
    // The button must be usable again, or the player could not retry.
    EXPECT_TRUE(form->BtnSubmit->IsInteractable());

    // With the server back, the same form goes through.
    PointFeedbackAt(_server->Root());
    // Nothing is typed again and the form is not reopened, so the new address has to be picked up
    // at submit time.
    Tap(form->BtnSubmit);
    ASSERT_TRUE(StepUntilReplied(form));
    EXPECT_EQ(ToastText(), Key("toast_feedback_success"));
    // The failed try has left no entry; only the second one counts.
    EXPECT_EQ(Stored().size(), before + 1);
}
