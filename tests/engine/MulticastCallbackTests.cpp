/*
 * Tests a list of handlers that are called together: their order, removal by id, changes made from
 * inside a handler, and use from several threads at once. Add hands out the id that Remove takes,
 * and Invoke reports whether there was anybody to call. The handlers write to locals of the test,
 * which shows exactly who was called and with what.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "engine/MulticastCallback.h"

namespace flasko {
namespace {

TEST(MulticastCallbackTest, CallsSubscribersInOrderAndRemovesByIdOnlyOnce) {
    MulticastCallback<const std::string&> callback;
    std::vector<std::string> log;
    EXPECT_FALSE(callback.Invoke("nobody")) << "an empty list reports that nobody was called";

    const auto a = callback.Add([&](const std::string& v) { log.push_back("a" + v); });
    const auto b = callback.Add([&](const std::string& v) { log.push_back("b" + v); });
    // Zero stands for no subscription, which is why Remove(0) below finds nothing to remove.
    EXPECT_EQ(callback.Add(nullptr), 0u) << "an empty handler is not subscribed";
    EXPECT_TRUE(callback.Invoke("1"));
    EXPECT_TRUE(callback.Remove(a));
    EXPECT_FALSE(callback.Remove(a));
    EXPECT_FALSE(callback.Remove(0));
    callback.Invoke("2");
    EXPECT_TRUE(callback.Remove(b));
    EXPECT_TRUE(callback.IsEmpty());
    EXPECT_FALSE(callback.Invoke("3"));
    EXPECT_EQ(log, (std::vector<std::string>{"a1", "b1", "b2"}));
}

TEST(MulticastCallbackTest, ChangesDuringAnInvokeApplyToTheNextOne) {
    MulticastCallback<int> callback;
    std::vector<int> log;
    // Declared before the handler, which captures it by reference and reads it only when invoked,
    // after Add has stored the id.
    MulticastCallback<int>::Id self = 0;
    self = callback.Add([&](int v) {
        log.push_back(v);
        callback.Remove(self);
        callback.Add([&](int w) { log.push_back(100 + w); });
    });
    callback.Invoke(1);  // the handler added meanwhile is not called yet
    callback.Invoke(2);
    // A handler called too early would add 101, and a failed removal would add a second plain
    // number, 2.
    EXPECT_EQ(log, (std::vector<int>{1, 102}));
}

TEST(MulticastCallbackTest, SubscribeAndUnsubscribeFromTwoThreadsWhileInvoking) {
    MulticastCallback<int> callback;
    std::atomic<int> calls{0};
    const auto stays = callback.Add([&](int) { calls.fetch_add(1); });
    std::atomic<bool> stop{false};

    auto churn = [&] {
        for (int i = 0; i < 2000; ++i) {
            const auto id = callback.Add([&](int) { calls.fetch_add(1); });
            EXPECT_TRUE(callback.Remove(id));
        }
    };
    // Keeps calling while the other two threads add and remove. It is stopped only after both have
    // been joined, so the whole churn overlaps with invoking.
    std::thread invoker([&] {
        while (!stop.load())
            callback.Invoke(0);
    });
    std::thread first(churn), second(churn);
    first.join();
    second.join();
    stop.store(true);
    invoker.join();

    EXPECT_EQ(callback.Count(), 1u) << "every subscription made by the threads was removed again";
    // How often the short-lived handlers ran depends on timing, so only the step of one after the
    // threads have ended can be checked.
    const int before = calls.load();
    callback.Invoke(0);
    EXPECT_EQ(calls.load(), before + 1);
    EXPECT_TRUE(callback.Remove(stays));
}

}  // namespace
}  // namespace flasko
