/*
 * Tests messages addressed by an object name and a method name, which any thread may send and
 * which run when the main thread drains its queue. Send only queues the message, and its handler
 * is looked up at delivery; Deliver calls the handler directly and returns whether there was one.
 * The router and the queue are singletons shared by the tests, so the fixture cleans both.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/MainThreadQueue.h"
#include "engine/NativeMessageRouter.h"
#include "support/TestFolders.h"

namespace flasko {
namespace {

class NativeMessageRouterTest : public ::testing::Test {
protected:
    // Messages left in the shared queue by earlier code must not reach this test's handlers.
    void SetUp() override { MainThreadQueue::Instance().Drain(); }
    void TearDown() override {
        // Handlers go before the last drain, because they capture locals of a test body that has
        // already ended. A test that registers another object name has to add it here.
        router.UnRegisterObject("Receiver");
        router.UnRegisterObject("Other");
        MainThreadQueue::Instance().Drain();
    }
    NativeMessageRouter& router = NativeMessageRouter::Instance();
};

TEST_F(NativeMessageRouterTest, MessageFromAnotherThreadRunsOnTheMainThreadAtTheNextDrain) {
    const auto mainThread = std::this_thread::get_id();
    std::vector<std::string> received;
    std::thread::id handlerThread;
    router.Register("Receiver", "SetValue", [&](const std::string& argument) {
        received.push_back(argument);
        handlerThread = std::this_thread::get_id();
    });

    std::thread native([this] { router.Send("Receiver", "SetValue", "from native"); });
    // Joining first proves that the message was sent, so an empty list means it is waiting in the
    // queue.
    native.join();
    EXPECT_TRUE(received.empty()) << "delivered before the main thread drained its queue";

    MainThreadQueue::Instance().Drain();
    EXPECT_EQ(received, std::vector<std::string>{"from native"});
    // The thread that drains is the one that runs the handler, here the test's own.
    EXPECT_EQ(handlerThread, mainThread);
}

TEST_F(NativeMessageRouterTest, AddressesByObjectAndMethod) {
    std::vector<std::string> log;
    router.Register("Receiver", "A", [&](const std::string& v) { log.push_back("Receiver.A " + v); });
    router.Register("Receiver", "B", [&](const std::string& v) { log.push_back("Receiver.B " + v); });
    router.Register("Other", "A", [&](const std::string& v) { log.push_back("Other.A " + v); });

    router.Send("Other", "A", "1");
    router.Send("Receiver", "B", "2");
    router.Send("Receiver", "A", "3");
    MainThreadQueue::Instance().Drain();
    // Delivery follows the order of sending, not that of registration.
    EXPECT_EQ(log, (std::vector<std::string>{"Other.A 1", "Receiver.B 2", "Receiver.A 3"}));
}

TEST_F(NativeMessageRouterTest, HandlerIsLookedUpAtDelivery) {
    int first = 0, second = 0;
    router.Register("Receiver", "Ping", [&](const std::string&) { ++first; });
    router.Send("Receiver", "Ping", "");
    router.Register("Receiver", "Ping", [&](const std::string&) { ++second; });  // replaces
    router.Send("Receiver", "Ping", "");
    MainThreadQueue::Instance().Drain();
    EXPECT_EQ(first, 0);
    // Both messages reach the second handler, even the one sent while the first was still
    // registered.
    EXPECT_EQ(second, 2);

    router.Send("Receiver", "Ping", "");
    router.UnRegisterObject("Receiver");  // gone before the queue runs: nothing may call it
    // Set up before the drain, since the dropped message is logged during it.
    test::CapturedLog log;
    MainThreadQueue::Instance().Drain();
    EXPECT_EQ(second, 2);
    EXPECT_EQ(log.With("Receiver.Ping").size(), 1u) << "a dropped message is logged";
}

TEST_F(NativeMessageRouterTest, HandlerMayUnregisterItselfWhileRunning) {
    int calls = 0;
    router.Register("Receiver", "Once", [&](const std::string&) {
        ++calls;
        // This erases the entry being run, so the router has to keep the callable alive until the
        // call returns.
        router.UnRegister("Receiver", "Once");
    });
    EXPECT_TRUE(router.Deliver("Receiver", "Once", ""));
    test::CapturedLog log;
    EXPECT_FALSE(router.Deliver("Receiver", "Once", ""));
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(router.IsRegistered("Receiver", "Once"));
}

}  // namespace
}  // namespace flasko
