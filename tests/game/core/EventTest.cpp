/*
 * Pins down how Event calls its observers and when a registration ends. registerObserver hands
 * back a shared_ptr token, the callback stays registered while a copy of that token lives, and
 * calling the event walks the list. The tests fire events, collect names in a Log or bump a
 * counter, and compare the result. The later ones change the list in the middle of a walk, by
 * registering, dropping tokens, nesting a dispatch, throwing or destroying the event itself.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/core/Event.h"

namespace {

using Log = std::vector<std::string>;

// The callback refers to the log but owns its copy of the name, so the log has to outlive every
// call.
std::function<void()> recorder(Log& log, std::string name) {
  return [&log, name] { log.push_back(name); };
}

TEST(Event, CallsObserversInRegistrationOrderUntilTheirTokenGoes) {
  Event<void()> event;
  Log log;
  auto a = event.registerObserver(recorder(log, "A"));
  auto b = event.registerObserver(recorder(log, "B"));
  event();
  event();
  // Two full dispatches have logged A B A B; the third adds only B, which makes five entries.
  a.reset();
  event();
  EXPECT_EQ(log, (Log{"A", "B", "A", "B", "B"}));
  EXPECT_EQ(event.observerCount(), 1u);
}

TEST(Event, DiscardedTokenUnregistersAtOnce) {
  Event<void(int)> event;
  int calls = 0;
  (void)event.registerObserver([&](int) { ++calls; });
  // The discarded token was a temporary, destroyed at the end of its own statement, so the list is
  // already empty here.
  event(1);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(event.observerCount(), 0u);
}

TEST(Event, RegistrationLastsWhileAnyTokenCopyLives) {
  Event<void()> event;
  int calls = 0;
  auto token = event.registerObserver([&] { ++calls; });
  auto copy = token;
  // A third owner: with token and copy reset, this one alone keeps the registration until kept is
  // cleared.
  std::vector<std::shared_ptr<void>> kept{token};
  token.reset();
  copy.reset();
  event();
  EXPECT_EQ(calls, 1);
  kept.clear();
  event();
  EXPECT_EQ(calls, 1);
}

TEST(Event, TokensOutlivingTheirEventAreHarmless) {
  int calls = 0;
  // Watches the captured state without owning it, so expiry shows the moment the callback is
  // destroyed.
  std::weak_ptr<int> callbackState;
  std::shared_ptr<void> token;
  {
    auto state = std::make_shared<int>(0);
    callbackState = state;
    auto event = std::make_unique<Event<void()>>();
    token = event->registerObserver([&calls, state] { ++calls; });
    event.reset();
  }
  // The token alone keeps the callback (and what it captured) alive.
  EXPECT_FALSE(callbackState.expired());
  token.reset();
  EXPECT_TRUE(callbackState.expired());
  EXPECT_EQ(calls, 0);
}

TEST(Event, SameFunctionTwiceGivesTwoIndependentRegistrations) {
  Event<void()> event;
  Log log;
  const std::function<void()> f = recorder(log, "f");
  // Both registrations come from one std::function, so only the token tells them apart: dropping
  // the first still leaves one call per dispatch.
  auto first = event.registerObserver(f);
  auto second = event.registerObserver(f);
  event();
  EXPECT_EQ(log.size(), 2u);
  first.reset();
  event();
  EXPECT_EQ(log.size(), 3u);
  second.reset();
  event();
  EXPECT_EQ(log.size(), 3u);
}

TEST(Event, DispatchWithoutObserversDoesNothing) {
  Event<void(std::string)> event;
  EXPECT_NO_THROW(event("nobody"));
}

TEST(Event, ArgumentsArePassedByValueToEveryObserver) {
  Event<void(std::string)> event;
  std::vector<std::string> seen;
  auto a = event.registerObserver([&](std::string s) {
    seen.push_back(s);
    // Changes this observer's own copy; with a shared reference B would record "changed".
    s = "changed";
  });
  auto b = event.registerObserver([&](std::string s) { seen.push_back(s); });
  event("hello");
  EXPECT_EQ(seen, (std::vector<std::string>{"hello", "hello"}));
}

TEST(Event, ObserverRegisteredDuringDispatchIsReachedBySameDispatch) {
  Event<void()> event;
  Log log;
  std::shared_ptr<void> late;
  auto a = event.registerObserver([&] {
    log.push_back("A");
    // Registers once only. The new observer joins at the end, so the walk now at A still gets to
    // it after B.
    if (!late) late = event.registerObserver(recorder(log, "late"));
  });
  auto b = event.registerObserver(recorder(log, "B"));
  event();
  EXPECT_EQ(log, (Log{"A", "B", "late"}));
  log.clear();
  event();
  EXPECT_EQ(log, (Log{"A", "B", "late"}));
}

// Tokens dropped inside a dispatch, for the observer being called, one
// already called and one not reached yet.
struct DropCase {
  const char* name;
  int dropper;  // index of the observer that drops a token
  int dropped;  // index of the token it drops
  // Names logged by the dispatch in which the drop happens; a target not reached yet is missing.
  Log firstDispatch;
  Log secondDispatch;
};

class EventDropDuringDispatch : public ::testing::TestWithParam<DropCase> {};

TEST_P(EventDropDuringDispatch, WalkStaysValid) {
  const DropCase& c = GetParam();
  Event<void()> event;
  Log log;
  // Sized up front so each token has a fixed slot that the callbacks can reset by index.
  std::vector<std::shared_ptr<void>> tokens(4);
  const char* names[] = {"0", "1", "2", "3"};
  for (int i = 0; i < 4; ++i) {
    tokens[i] = event.registerObserver([&, i] {
      log.push_back(names[i]);
      // If the dropper runs again in the second dispatch, it resets an empty token, which does
      // nothing.
      if (i == c.dropper) tokens[c.dropped].reset();
    });
  }
  event();
  EXPECT_EQ(log, c.firstDispatch);
  log.clear();
  event();
  EXPECT_EQ(log, c.secondDispatch);
  EXPECT_EQ(event.observerCount(), 3u);
}

// In "next", observer 1 drops 2 before the walk gets there, so 0, 1, 3 is logged. In "earlier",
// observer 2 drops 0 after its call, so only the second dispatch misses it.
INSTANTIATE_TEST_SUITE_P(Cases, EventDropDuringDispatch,
                         ::testing::Values(DropCase{"self", 1, 1, {"0", "1", "2", "3"}, {"0", "2", "3"}},
                                           DropCase{"earlier", 2, 0, {"0", "1", "2", "3"}, {"1", "2", "3"}},
                                           DropCase{"next", 1, 2, {"0", "1", "3"}, {"0", "1", "3"}},
                                           DropCase{"last", 0, 3, {"0", "1", "2"}, {"0", "1", "2"}}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(Event, EveryTokenDroppedInsideDispatch) {
  Event<void()> event;
  int calls = 0;
  std::vector<std::shared_ptr<void>> tokens;
  for (int i = 0; i < 3; ++i)
    tokens.push_back(event.registerObserver([&] {
      ++calls;
      // Releases all three tokens, the running observer's included, so the other two are never
      // reached.
      tokens.clear();
    }));
  event();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(event.observerCount(), 0u);
  event();
  EXPECT_EQ(calls, 1);
}

TEST(Event, NestedDispatchWithDropKeepsBothWalksValid) {
  Event<void(int)> event;
  Log log;
  std::shared_ptr<void> b;
  auto a = event.registerObserver([&](int depth) {
    log.push_back("A" + std::to_string(depth));
    // Only the outer call nests; without the depth check the dispatch would recurse for ever.
    if (depth == 0) event(1);
  });
  b = event.registerObserver([&](int depth) {
    log.push_back("B" + std::to_string(depth));
    b.reset();  // drops itself in the inner dispatch; the outer must skip it
  });
  event(0);
  // The outer walk logs A0, the inner one A1 and B1; B is gone when the outer walk resumes, so
  // there is no B0.
  EXPECT_EQ(log, (Log{"A0", "A1", "B1"}));
}

TEST(Event, EmptyFunctionThrowsAndEndsThatDispatchOnly) {
  Event<void()> event;
  Log log;
  auto a = event.registerObserver(recorder(log, "A"));
  auto empty = event.registerObserver(std::function<void()>());
  auto c = event.registerObserver(recorder(log, "C"));
  // Calling an empty std::function throws, which leaves the walk before C.
  EXPECT_THROW(event(), std::bad_function_call);
  EXPECT_EQ(log, (Log{"A"}));
  // The event is still consistent: dropping a token now unlinks at once.
  empty.reset();
  EXPECT_EQ(event.observerCount(), 2u);
  event();
  EXPECT_EQ(log, (Log{"A", "A", "C"}));
}

TEST(Event, DestroyedFromInsideItsOwnCallbackEndsTheDispatch) {
  auto event = std::make_unique<Event<void()>>();
  Log log;
  auto a = event->registerObserver([&] {
    log.push_back("A");
    // Destroys the event while its own call is still on the stack; the walk has to stop without
    // reaching B.
    event.reset();
  });
  auto b = event->registerObserver(recorder(log, "B"));
  (*event)();
  EXPECT_EQ(event, nullptr);
  EXPECT_EQ(log, (Log{"A"}));
  a.reset();
  b.reset();
}

}  // namespace
