/*
 * Pins down how an event calls its handlers, above all when the list changes in the middle of a
 * raise. Handlers log their calls, and the tests compare the log and the number of handlers left.
 * A handler removed before its turn is skipped, and one added during a raise does not run in that
 * raise.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Event.h"

using namespace engine;

TEST(Event, RaisesHandlersInSubscriptionOrder) {
    Event<int, std::string> e;
    std::vector<std::string> seen;
    e.Subscribe([&](int n, std::string s) { seen.push_back("a" + std::to_string(n) + s); });
    e += [&](int n, std::string s) { seen.push_back("b" + std::to_string(n) + s); };
    e.Raise(1, "x");
    EXPECT_EQ(seen, (std::vector<std::string>{"a1x", "b1x"}));
}

TEST(Event, AHandlerThatUnsubscribesItselfDuringARaise) {
    Event<> e;
    std::vector<std::string> seen;
    // Declared ahead of the lambda that captures it by reference; it is assigned when Subscribe
    // returns, before the first raise reads it.
    Subscription self;
    e.Subscribe([&] { seen.push_back("first"); });
    self = e.Subscribe([&] {
        seen.push_back("once");
        e.Unsubscribe(self);
    });
    e.Subscribe([&] { seen.push_back("last"); });
    e.Raise();
    e.Raise();
    EXPECT_EQ(seen, (std::vector<std::string>{"first", "once", "last", "first", "last"}));
    EXPECT_EQ(e.Count(), 2);
}

TEST(Event, HandlersAddedOrRemovedDuringARaise) {
    Event<> e;
    std::vector<std::string> seen;
    Subscription second;
    e.Subscribe([&] {
        seen.push_back("first");
        e.Unsubscribe(second);  // not run yet: skipped
        // Many subscriptions move the slots while this handler runs.
        for (int i = 0; i < 50; ++i) e.Subscribe([&] { seen.push_back("new"); });
    });
    second = e.Subscribe([&] { seen.push_back("second"); });
    e.Raise();
    EXPECT_EQ(seen, (std::vector<std::string>{"first"}));
    // The first handler plus the 50 new ones; the second is gone.
    EXPECT_EQ(e.Count(), 51);
}

TEST(Event, ClearRemovesEveryHandler) {
    Event<int> e;
    int calls = 0;
    e.Subscribe([&](int) { ++calls; });
    e.Subscribe([&](int) { e.Clear(); });
    e.Subscribe([&](int) { ++calls; });
    // The first raise counts one call and is then cleared; the second finds no handlers, so the
    // total stays 1.
    e.Raise(0);
    e.Raise(0);
    EXPECT_EQ(calls, 1) << "a clear during a raise skips the handlers after it";
    EXPECT_TRUE(e.Empty());
}
