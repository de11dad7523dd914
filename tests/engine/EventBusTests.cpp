/*
 * Checks that the bus calls handlers immediately, in registration order, and tells them apart by
 * object and method together. Listeners append to one shared trace, so a single comparison shows
 * both who was called and when. Handlers live in static bus state, which is why the fixture clears
 * it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/EventBus.h"

using namespace flasko;

namespace {

struct Ping {
    int value = 0;
};
struct Pong {};

struct Listener {
    std::vector<std::string>* trace;
    std::string name;
    void OnPing(const Ping& p) { trace->push_back(name + ":" + std::to_string(p.value)); }
    void OnPingSendsPong(const Ping&) {
        trace->push_back(name + ":before");
        EventBus::Send<Pong>();
        trace->push_back(name + ":after");
    }
    void OnPong(const Pong&) { trace->push_back(name + ":pong"); }
    void OnPingUnregisters(const Ping&) {
        trace->push_back(name + ":self-remove");
        EventBus::UnRegister(this, &Listener::OnPingUnregisters);
    }
};

class EventBusTest : public ::testing::Test {
protected:
    // The listeners are locals of the test body and are already gone here, so handlers still
    // registered would point at dead objects in the next test.
    void TearDown() override { EventBus::Clear(); }
    std::vector<std::string> trace;
};

}  // namespace

TEST_F(EventBusTest, DeliversInRegistrationOrderWithDefaultMessage) {
    Listener a{&trace, "a"}, b{&trace, "b"};
    EventBus::Register(&a, &Listener::OnPing);
    EventBus::Register(&b, &Listener::OnPing);
    EventBus::Send(Ping{3});
    // Without an argument the message is default-constructed, hence the value 0 in the trace.
    EventBus::Send<Ping>();
    EXPECT_EQ(trace, (std::vector<std::string>{"a:3", "b:3", "a:0", "b:0"}));
}

TEST_F(EventBusTest, UnregisterWithFreshPairRemovesTheHandler) {
    Listener a{&trace, "a"};
    for (int i = 0; i < 3; ++i) {  // a screen opening and closing three times
        EventBus::Register(&a, &Listener::OnPing);
        EventBus::UnRegister(&a, &Listener::OnPing);
    }
    EventBus::Register(&a, &Listener::OnPing);
    // A removal that failed to match its registration would leave the earlier rounds behind and
    // make this 4.
    EXPECT_EQ(EventBus::HandlerCount<Ping>(), 1u);
    EventBus::Send(Ping{1});
    EXPECT_EQ(trace, (std::vector<std::string>{"a:1"}));
}

TEST_F(EventBusTest, NestedSendsArriveAtOnce) {
    Listener a{&trace, "a"}, b{&trace, "b"};
    EventBus::Register(&a, &Listener::OnPingSendsPong);
    EventBus::Register(&b, &Listener::OnPong);
    EventBus::Send(Ping{});
    EXPECT_EQ(trace, (std::vector<std::string>{"a:before", "b:pong", "a:after"}));
}

TEST_F(EventBusTest, HandlerMayUnregisterItselfDuringSend) {
    Listener a{&trace, "a"}, b{&trace, "b"};
    EventBus::Register(&a, &Listener::OnPingUnregisters);
    EventBus::Register(&b, &Listener::OnPing);
    // The first handler removes itself while this send is running, and the second must still
    // receive the 7 rather than be skipped.
    EventBus::Send(Ping{7});
    EventBus::Send(Ping{8});
    EXPECT_EQ(trace, (std::vector<std::string>{"a:self-remove", "b:7", "b:8"}));
}

TEST_F(EventBusTest, SameMethodOnAnotherObjectIsAnotherHandler) {
    Listener a{&trace, "a"}, b{&trace, "b"};
    EventBus::Register(&a, &Listener::OnPing);
    EventBus::Register(&b, &Listener::OnPing);
    EventBus::UnRegister(&a, &Listener::OnPing);
    EventBus::Send(Ping{2});
    EXPECT_EQ(trace, (std::vector<std::string>{"b:2"}));
}
