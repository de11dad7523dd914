// The feedback body and its signature, and the feedback endpoint that checks them: a body the
// game signs is stored exactly once; a tampered, replayed or wrongly salted one is refused.
#include <stdlib.h>
#include <time.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "account/NetWorkParam.h"
#include "account/NetworkUtil.h"
#include "support/Awaited.h"
#include "support/LiveServer.h"

namespace flasko {
namespace {

// Builds feedback bodies for one fixed device, checks their fields and signature without a
// network, and then sends them to a running server and reads back what it stored. The signature is
// made from the time and a salt shared by both sides, so the endpoint tests sign with this salt
// and with wrong ones. Send() turns the callback into a return value that is empty for a refused
// body, and Stored() asks the server's command line. The last test runs a server of its own whose
// settings name another salt.
constexpr const char* kSalt = "Fk7mQ2xR9vL4nT8w";

// Some values are chosen to show a conversion: the lower-case language is sent in capitals, and
// the system text has a "/" at which it is cut. Reachability keeps its default.
FeedbackDevice Device() {
    FeedbackDevice d;
    d.appversion = "1.0.0";
    d.installversion = "0.9.0";
    d.device = "Pixel 7";
    d.operatingSystem = "Android OS 14 / API-34 (UP1A)";
    d.uid = "pseudo-id";
    d.language = "de";
    d.country = "DE";
    d.package = "com.briovelmo.flasko";
    return d;
}

TEST(NetWorkParam, TheFeedbackBodyHasItsKeysInOrder) {
    // The ordered type keeps the keys as they were inserted, where plain nlohmann::json would sort
    // them and the order could not be checked.
    const nlohmann::ordered_json other = {{"lv", 12}, {"tube_ID", 1}, {"lastVersion", ""}};
    const std::string text = NetWorkParam::FeedBackParam("a@b.cd", "it crashed", {"Ads", "Levels"}, other,
                                                         Device(), 1700000000, kSalt);
    const auto body = nlohmann::ordered_json::parse(text);
    std::vector<std::string> keys;
    for (const auto& [key, value] : body.items())
        keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"option", "content", "appversion", "installversion", "device",
                                              "sysversion", "networktype", "email", "uid", "language",
                                              "country", "time", "package", "subscribe", "shield_ad",
                                              "other_infor", "signature"}));
    EXPECT_EQ(body["option"].dump(), R"([{"title":"1","answer":["Ads","Levels"]}])");
    EXPECT_EQ(body["content"].dump(), R"([{"title":"1","answer":["it crashed"]}])");
    // Cut just before the "/", so the space in front of it stays.
    EXPECT_EQ(body["sysversion"], "Android OS 14 ");
    EXPECT_EQ(body["networktype"], "WIFI");
    EXPECT_EQ(body["language"], "DE");
    EXPECT_EQ(body["time"], 1700000000);
    EXPECT_EQ(body["subscribe"], 0);
    // The extra values travel as a string that contains JSON, not as a nested object.
    EXPECT_EQ(body["other_infor"], R"({"lv":12,"tube_ID":1,"lastVersion":""})");
    // Text, options and device play no part in it, which is why a fixed time and salt give a fixed
    // value.
    EXPECT_EQ(body["signature"], "4c284fcc10cd79efb1baf66868d8fc18");  // MD5 of "1700000000" + salt

    struct Case {
        NetworkReachability reachability;
        const char* text;
    };
    for (const Case c : {Case{NetworkReachability::NotReachable, "NoNet"},
                         Case{NetworkReachability::ReachableViaCarrierDataNetwork, "Mobile Net"}}) {
        FeedbackDevice d = Device();
        d.reachability = c.reachability;
        d.operatingSystem = "Linux";  // no "/": the whole text
        const auto b = nlohmann::json::parse(NetWorkParam::FeedBackParam("", "", {}, {}, d, 7, kSalt));
        EXPECT_EQ(b["networktype"], c.text);
        EXPECT_EQ(b["sysversion"], "Linux");
        EXPECT_EQ(b["signature"], "7aa08c5f5cec17c3d95458a9207b9381");  // "7" + salt: no leading zeros
    }
}

// Changes the time zone of the whole process for as long as the object lives, so it has to stay in
// scope until the conversion is done.
class TimeZone {
public:
    explicit TimeZone(const char* zone) {
        if (const char* old = getenv("TZ")) _old = old;
        setenv("TZ", zone, 1);
        // Makes the C library read TZ again; setting the variable alone need not reach later
        // conversions.
        tzset();
    }
    ~TimeZone() {
        // An unset TZ is removed again and not set to "", because an empty value means UTC, while
        // no value means the system's own zone.
        if (_old.empty()) {
            unsetenv("TZ");
        } else {
            setenv("TZ", _old.c_str(), 1);
        }
        tzset();
    }

private:
    std::string _old;
};

TEST(NetWorkParam, TheTimeIsUnixTimeShiftedByTheDevicesOffset) {
    using namespace std::chrono;
    // The extra 999 ms must be dropped and not rounded up, so UTC still gives 1700000000.
    const system_clock::time_point t = system_clock::time_point(seconds(1700000000) + milliseconds(999));
    struct Case {
        const char* zone;
        int64_t expected;
    };
    // The offset is subtracted: Shanghai at UTC+8 gives 28800 less, 1699971200, and New York, on
    // winter time at UTC-5, gives 18000 more, 1700018000.
    for (const Case c : {Case{"UTC0", 1700000000}, Case{"Asia/Shanghai", 1700000000 - 8 * 3600},
                         Case{"America/New_York", 1700000000 + 5 * 3600}}) {
        TimeZone zone(c.zone);
        EXPECT_EQ(NetWorkParam::ConvertDateTimeToLong(t), c.expected) << c.zone;
    }
}

using FeedbackEndpointTest = test::LiveServerTest;

std::optional<NetworkUtil::ResponseData> Send(const std::string& body) {
    test::Awaited<std::optional<NetworkUtil::ResponseData>> reply;
    NetworkUtil::SendPostRequest<NetworkUtil::ResponseData>(
        test::LiveServerTest::Url("api/v2/feedbackinsert"), RequestParam(body), reply.Callback());
    // Blocks until the callback has run, so `reply` is still alive when the answer is written into
    // it.
    EXPECT_TRUE(reply.Wait());
    return reply.Value();
}

std::vector<nlohmann::json> Stored(const std::filesystem::path& data) {
    std::string out;
    // An EXPECT, because an ASSERT cannot be used in a function that returns a value.
    EXPECT_EQ(test::ServerProcess::RunCli({"feedback", "list", "--data", data.string()}, &out), 0);
    std::vector<nlohmann::json> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);)
        lines.push_back(nlohmann::json::parse(line));
    return lines;
}

TEST_F(FeedbackEndpointTest, ASignedBodyIsStoredOnceAndTamperedOrReplayedOnesAreRefused) {
    // Made the way the game makes it, with the device's offset applied, so the server has to
    // accept a time shifted like this.
    const auto now = NetWorkParam::ConvertDateTimeToLong(std::chrono::system_clock::now());
    const std::string body = NetWorkParam::FeedBackParam("player@example.com", "Level 40 is too hard",
                                                         {"Levels"}, {{"lv", 40}}, Device(), now, kSalt);
    const auto reply = Send(body);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->ret, 200);
    auto stored = Stored(ServerData());
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0]["body"], nlohmann::json::parse(body));

    // The same text again, with a signature that is still correct: only its having been seen
    // before can get it refused.
    EXPECT_FALSE(Send(body)) << "a replay";

    auto moved = nlohmann::ordered_json::parse(body);
    moved["time"] = now - 2 * 24 * 3600;  // an old time under the fresh signature
    EXPECT_FALSE(Send(moved.dump()));
    auto forged = nlohmann::ordered_json::parse(body);
    forged["content"][0]["answer"][0] = "another text";
    // The time is still current, so what gives this body away is a signature made with another
    // salt.
    forged["signature"] = NetWorkParam::Signature(now, "notTheSalt000000");
    EXPECT_FALSE(Send(forged.dump()));
    // Correctly signed for its own time, but that time is three days (259200 s) back, so the
    // refusal is for age alone.
    auto stale = NetWorkParam::FeedBackParam("", "old", {"x"}, {}, Device(), now - 3 * 24 * 3600, kSalt);
    EXPECT_FALSE(Send(stale));
    // Still one entry after four refused sends: the replay, the moved time, the wrong salt and the
    // old body.
    EXPECT_EQ(Stored(ServerData()).size(), 1u);

    // The server's log names the endpoint and the refusals, never the e-mail or the salt.
    std::ifstream log(Server().LogFile());
    // The extra parentheses around the first iterator keep the line from being read as a function
    // declaration.
    const std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("POST /api/v2/feedbackinsert 409"), std::string::npos);
    EXPECT_EQ(text.find("player@example.com"), std::string::npos);
    EXPECT_EQ(text.find(kSalt), std::string::npos);
}

TEST(FeedbackEndpoint, TheSaltIsAServerSetting) {
    test::TempFolder folder;
    // Written before the server is started on that folder, so the setting is there when it starts.
    folder.Write("server/server.json", R"({"feedback_salt": "studioOwnSalt_01"})");
    test::ServerProcess server(folder.Path() / "server");
    // This server is separate from the one the other endpoint tests use, so the client is given
    // its CA file.
    HttpClient::SetExtraCaFile(server.CaFile());
    const auto now = NetWorkParam::ConvertDateTimeToLong(std::chrono::system_clock::now());
    // The default salt has to fail here and the configured one to pass. The salt is also part of
    // the message, so the two bodies differ in their text.
    for (const auto& [salt, accepted] : {std::pair{kSalt, false}, std::pair{"studioOwnSalt_01", true}}) {
        test::Awaited<std::optional<NetworkUtil::ResponseData>> reply;
        NetworkUtil::SendPostRequest<NetworkUtil::ResponseData>(
            server.Root() + "api/v2/feedbackinsert",
            RequestParam(
                NetWorkParam::FeedBackParam("", std::string("with ") + salt, {"x"}, {}, Device(), now, salt)),
            reply.Callback());
        ASSERT_TRUE(reply.Wait());
        EXPECT_EQ(reply.Value().has_value(), accepted) << salt;
    }
    // Done while the server is still running, as it is stopped only when the test's locals are
    // destroyed.
    HttpClient::Shutdown();
    HttpClient::Reopen();  // later tests in this process send requests too
}

}  // namespace
}  // namespace flasko
