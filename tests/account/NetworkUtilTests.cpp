// NetworkUtil against the real server: the code-and-message record, failures after the allowed
// retries, the timeout, bodies refused before sending, the connectivity check; and the HTTP
// worker's stop at quit.
#include <chrono>

#include "account/NetworkUtil.h"
#include "engine/DeviceInfo.h"
#include "support/Awaited.h"
#include "support/LiveServer.h"

namespace flasko {
namespace {

using NetworkUtilTest = test::LiveServerTest;
using Record = std::optional<NetworkUtil::ResponseData>;

Record Post(NetworkUtil::NetworkConfig<NetworkUtil::ResponseData> config) {
    test::Awaited<Record> reply;
    config.CallBack = reply.Callback();
    NetworkUtil::SendPostRequest(std::move(config));
    EXPECT_TRUE(reply.Wait(60));
    return reply.Value();
}

TEST_F(NetworkUtilTest, ASuccessIsReadIntoTheRecordAndLogged) {
    test::CapturedLog log;
    test::Awaited<Record> reply;
    NetworkUtil::SendGetRequest<NetworkUtil::ResponseData>(Reply(200, R"({"ret":7,"msg":"fine","more":1})"),
                                                           reply.Callback());
    ASSERT_TRUE(reply.Wait());
    ASSERT_TRUE(reply.Value());
    EXPECT_EQ(reply.Value()->ret, 7);
    EXPECT_EQ(reply.Value()->msg, "fine");
    EXPECT_EQ(log.With("[NetworkUtil] Result:7").size(), 1u);
    EXPECT_EQ(log.With("[NetworkUtil] Message:fine").size(), 1u);
}

TEST_F(NetworkUtilTest, FailuresGiveNoRecord) {
    struct Case {
        const char* what;
        int status;
        std::string body;
        const char* logged;
    };
    const Case cases[] = {
        {"not found", 404, R"({"ret":404})", "[NetworkUtil] Request Failed:HTTP/1.1 404 Not Found"},
        {"server error", 500, "", "[NetworkUtil] Request Failed:HTTP/1.1 500"},
        {"not JSON", 200, "DONE", "[NetworkUtil] Request Connect Failed:"},
        {"empty", 200, "", "[NetworkUtil] Request Connect Failed:"},
    };
    for (const Case& c : cases) {
        test::CapturedLog log;
        NetworkUtil::NetworkConfig<NetworkUtil::ResponseData> config;
        config.Url = Reply(c.status, c.body);
        config.Param = RequestParam(std::string("{}"));
        EXPECT_FALSE(Post(config)) << c.what;
        EXPECT_EQ(log.With(c.logged).size(), 1u) << c.what;
    }
}

TEST_F(NetworkUtilTest, AnUnreachableHostIsTriedRetryPlusOneTimesRetryIntervalApart) {
    test::CapturedLog log;
    NetworkUtil::NetworkConfig<NetworkUtil::ResponseData> config;
    config.Url = Unreachable();
    config.Param = RequestParam(std::string("{}"));
    config.Retry = 2;
    config.RetryInterval = 0.3f;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(Post(config));
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(log.With("[NetworkUtil] Request Connect Failed:").size(), 3u);
    EXPECT_EQ(log.With("[NetworkUtil] Send Post Request:").size(), 1u);
    EXPECT_GE(elapsed, 0.6) << "two waits of RetryInterval";
}

TEST_F(NetworkUtilTest, TheTimeoutEndsASlowRequest) {
    NetworkUtil::NetworkConfig<NetworkUtil::ResponseData> config;
    config.Url = Url("test/slow?ms=4000");
    config.TimeOut = 1;
    test::Awaited<Record> reply;
    config.CallBack = reply.Callback();
    NetworkUtil::SendGetRequest(std::move(config));
    ASSERT_TRUE(reply.Wait(3.5)) << "the reply waited for the slow server";
    EXPECT_FALSE(reply.Value());
}

TEST_F(NetworkUtilTest, APostWithoutABodyOrWithAListIsRefusedBeforeSending) {
    test::CapturedLog log;
    int calls = 0;
    auto count = [&calls](Record) { ++calls; };
    NetworkUtil::SendPostRequest<NetworkUtil::ResponseData>(Url("test/echo"), RequestParam(), count);
    NetworkUtil::SendPostRequest<NetworkUtil::ResponseData>(Url("test/echo"),
                                                            RequestParam(std::vector<int>{1}), count);
    EXPECT_EQ(HttpClient::InFlight(), 0u);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(log.With("[NetworkUtil] Invalid Param Type: ").size(), 2u);
}

TEST_F(NetworkUtilTest, HeadersAndFormsTravelAsGiven) {
    test::Awaited<std::optional<nlohmann::json>> reply;
    FormBody form;
    form.fields = {{"packagename", "com.briovelmo.flasko"}, {"referrer", "id_{\"a\":1}"}};
    NetworkUtil::SendPostRequest<nlohmann::json>(Url("test/echo"), RequestParam(form), {{"X-Test", "yes"}},
                                                 reply.Callback());
    ASSERT_TRUE(reply.Wait());
    ASSERT_TRUE(reply.Value());
    EXPECT_EQ((*reply.Value())["headers"]["X-Test"], "yes");
    EXPECT_EQ((*reply.Value())["body"], "packagename=com.briovelmo.flasko&referrer=id_%7B%22a%22%3A1%7D");
}

TEST_F(NetworkUtilTest, InternetConnectedFollowsThePlatform) {
    test::CapturedLog log;
    DeviceInfo::SetReachability(NetworkReachability::NotReachable);
    EXPECT_FALSE(NetworkUtil::InternetConnected());
    DeviceInfo::SetReachability(NetworkReachability::ReachableViaCarrierDataNetwork);
    EXPECT_TRUE(NetworkUtil::InternetConnected());
    DeviceInfo::SetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
    EXPECT_EQ(log.With("[NetworkUtil] Connect: False").size(), 1u);
    EXPECT_EQ(log.With("[NetworkUtil] Connect: True").size(), 1u);
}

// At quit a request in flight neither holds the exit up nor calls back; nor does a retry that
// falls due afterwards.
TEST_F(NetworkUtilTest, RequestsInFlightAtQuitAreDropped) {
    int calls = 0;
    NetworkUtil::SendGetRequest<NetworkUtil::ResponseData>(Url("test/slow?ms=6000"),
                                                           [&calls](Record) { ++calls; });
    NetworkUtil::NetworkConfig<NetworkUtil::ResponseData> retrying;
    retrying.Url = Unreachable();
    retrying.Param = RequestParam(std::string("{}"));
    retrying.Retry = 5;
    retrying.RetryInterval = 0.2f;
    retrying.CallBack = [&calls](Record) { ++calls; };
    NetworkUtil::SendPostRequest(std::move(retrying));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));

    const auto start = std::chrono::steady_clock::now();
    HttpClient::Shutdown(1.0);
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(elapsed, 5.0) << "the slow reply was waited for";
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(HttpClient::InFlight(), 0u);

    HttpClient::Reopen();
    test::Awaited<Record> after;
    NetworkUtil::SendGetRequest<NetworkUtil::ResponseData>(Url("health"), after.Callback());
    ASSERT_TRUE(after.Wait());
    EXPECT_TRUE(after.Value());
}

}  // namespace
}  // namespace flasko
