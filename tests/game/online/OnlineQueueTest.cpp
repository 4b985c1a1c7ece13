/*
 * Tests the queue that keeps finished runs until the board takes or refuses them, first with
 * start() and a blocking transport, then stepped by poll() over a transport that only starts
 * requests. The queue owns its transport, so each fake keeps its state in a shared struct that the
 * fixture also holds and that outlives the queue. Building a second queue over the same directory
 * stands for a later launch, which knows only what the first one wrote there. Two tests check the
 * upload text and the stored state without a queue, and the last one runs the leaderboard client
 * over the asynchronous fake.
 */
#include "game/online/OnlineQueue.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <atomic>
#include <filesystem>
#include <mutex>
#include <thread>
#include <nlohmann/json.hpp>

#include "game/online/RunUpload.h"
#include "game/online/SharedBoardClient.h"

using namespace vexlo::online;

namespace {

// A board that is down until told otherwise, then answers as the real one.
class FakeBoard : public Transport {
 public:
  // Used by the queue's thread and the test's thread at once. The mutex guards the switches and
  // the vectors, while attempts is atomic because a test watches it in a loop without the lock.
  struct Shared {
    std::mutex mutex;
    bool up = false;
    int status = 202;
    std::atomic<int> attempts{0};
    std::vector<nlohmann::json> received;
    std::vector<std::string> tokens;
  };
  explicit FakeBoard(std::shared_ptr<Shared> s) : s_(std::move(s)) {}
  HttpReply post(const std::string& url, const std::string& json, const std::string& token) override {
    std::lock_guard lock(s_->mutex);
    // Counted before the check of up, so attempts on a board that is down count as well.
    ++s_->attempts;
    EXPECT_EQ(url, "http://127.0.0.1:9/api/runs");
    // A default HttpReply stands for no answer at all, as opposed to an answer with an error
    // status.
    if (!s_->up) return HttpReply{};
    s_->received.push_back(nlohmann::json::parse(json));
    s_->tokens.push_back(token);
    // The id is the number of requests received so far, so the first run gets 1 and the next one
    // 2. Requests answered with an error are in received too and use up a number.
    const int id = static_cast<int>(s_->received.size());
    nlohmann::json answer{{"id", id}, {"status", "queued"}};
    // Only a request that came without a token is given one, so a later run has to bring the token
    // from the first answer.
    if (token.empty()) answer["token"] = std::string(64, 'a');
    // Replaces the whole answer, so an error carries neither an id nor a token.
    if (s_->status >= 400) answer = {{"error", "no"}};
    return HttpReply{true, s_->status, answer.dump()};
  }
  HttpReply get(const std::string&, const std::string&) override { return HttpReply{}; }

 private:
  std::shared_ptr<Shared> s_;
};

class OnlineQueueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A writable array and not a pointer to a literal, because mkdtemp puts the directory's real
    // name in place of the X characters. It returns null on failure, which ends SetUp.
    char pattern[] = "/tmp/online-queue-XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    dir = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  // Each call gives a new queue over the same directory and the same board, which is how a test
  // plays a relaunch. The 20 ms pause is set before the caller can start the queue and keeps the
  // retries short.
  std::unique_ptr<OnlineQueue> make() {
    auto q = std::make_unique<OnlineQueue>(dir, std::make_unique<FakeBoard>(board));
    q->firstPause = std::chrono::milliseconds(20);
    return q;
  }
  // The header line has no rules or commit part and the text has no end line, so makeUpload has to
  // add both. With kills 3 the last line becomes "# end digest ab outcome died floor 0 kills 3",
  // where floor is the value the claim has when nobody sets it.
  PendingRun run(int kills) {
    RunClaim c;
    c.seed = 171;
    c.outcome = "died";
    c.kills = kills;
    c.digest = "ab";
    return makeUpload("morvalen-replay 1 seed 171 floors  7 version 0.1\n# store none\n9 quit\n", c, "r-1");
  }
  std::filesystem::path dir;
  std::shared_ptr<FakeBoard::Shared> board = std::make_shared<FakeBoard::Shared>();
};

}  // namespace

TEST_F(OnlineQueueTest, WithoutAServerNothingIsQueued) {
  auto q = make();
  q->enqueue(run(1));
  EXPECT_TRUE(q->state().pending.empty());
  q->configure("http://127.0.0.1:9", "");
  q->enqueue(run(1));
  EXPECT_TRUE(q->state().pending.empty()) << "a name is needed too";
}

TEST_F(OnlineQueueTest, ARunFinishedOfflineIsKeptAndSentOnceTheBoardIsBack) {
  {
    // The inner scope destroys this queue while its run is still pending, as when the game is
    // closed offline.
    auto q = make();
    q->configure("http://127.0.0.1:9", "Zed");
    q->start();
    q->enqueue(run(3));
    // A board that does not answer ends the wait at once, not after the limit.
    const auto started = std::chrono::steady_clock::now();
    EXPECT_FALSE(q->flush(std::chrono::seconds(20)));
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
    // Waits at most 200 times 10 ms, about two seconds, and stops early once the third attempt is
    // counted.
    for (int i = 0; i < 200 && board->attempts < 3; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_GE(board->attempts, 3) << "tried again after a pause";
  }
  // A later launch still has it, and sends it when the board answers.
  auto q = make();
  // This queue is not configured again, yet it goes on to send under the name "Zed", so server and
  // name come from the directory along with the run.
  ASSERT_EQ(q->state().pending.size(), 1u);
  {
    std::lock_guard lock(board->mutex);
    board->up = true;
  }
  q->start();
  // Asks for an attempt now, so the test doesn't depend on a pause running out.
  q->kick();
  ASSERT_TRUE(q->flush(std::chrono::milliseconds(3000)));
  const OnlineState s = q->state();
  EXPECT_EQ(s.token, std::string(64, 'a'));
  ASSERT_EQ(s.sent.size(), 1u);
  EXPECT_EQ(s.sent[0].id, 1);
  ASSERT_EQ(board->received.size(), 1u);
  EXPECT_EQ(board->received[0]["name"], "Zed");
  EXPECT_EQ(board->received[0]["claim"]["kills"], 3);
  const std::string recording = board->received[0]["recording"];
  EXPECT_NE(recording.find("version 0.1 rules r-1 commit unknown\n"), std::string::npos) << recording;
  EXPECT_NE(recording.find("9 quit\n# end digest ab outcome died floor 0 kills 3\n"), std::string::npos) << recording;
  // The next run goes with the token the board gave.
  q->enqueue(run(4));
  ASSERT_TRUE(q->flush(std::chrono::milliseconds(3000)));
  EXPECT_EQ(board->tokens.back(), std::string(64, 'a'));
  // The newest delivery is at the front of sent: run 2 comes before run 1.
  EXPECT_EQ(q->state().sent.front().id, 2);
}

TEST_F(OnlineQueueTest, ARefusalDropsTheRunAndABusyBoardKeepsIt) {
  auto q = make();
  // The trailing slash has to go, or the address built from it would not match the one that
  // FakeBoard::post expects. normalizeServer gives an empty optional for a bad address, so the
  // result is dereferenced here only because this one is well formed.
  q->configure(*normalizeServer("http://127.0.0.1:9/"), "Zed");
  {
    std::lock_guard lock(board->mutex);
    board->up = true;
    board->status = 503;
  }
  q->start();
  q->enqueue(run(1));
  // The 503 leaves the run pending, so flush() reports false.
  EXPECT_FALSE(q->flush(std::chrono::seconds(20)));
  EXPECT_EQ(q->state().pending.size(), 1u);
  {
    std::lock_guard lock(board->mutex);
    board->status = 403;
  }
  q->kick();
  // True means that nothing is pending any more, not that the board took the run. The 403 dropped
  // it, which is why sent is empty as well.
  EXPECT_TRUE(q->flush(std::chrono::milliseconds(3000)));
  EXPECT_TRUE(q->state().pending.empty());
  EXPECT_TRUE(q->state().sent.empty());
}

// The claim passed in says "running", but the recording's own end line says "quit", and the end
// line wins. The header already names rules and commit, so the "fallback" rules are not used and
// the recording comes out unchanged, byte for byte.
TEST(RunUpload, ARecordersOwnLinesAreKeptAndTheClaimFollowsItsEndLine) {
  RunClaim c;
  c.seed = 9;
  c.outcome = "running";
  c.floor = 2;
  c.kills = 4;
  c.digest = "ab";
  const std::string own =
      "morvalen-replay 1 seed 9 floors  7 version 0.2 rules R-7 commit 1a2b\n# store none\n400 quit\n"
      "# end digest ab outcome quit floor 2 kills 4\n";
  const PendingRun upload = makeUpload(own, c, "fallback");
  EXPECT_EQ(upload.recording, own);
  const auto claim = nlohmann::json::parse(upload.claim);
  EXPECT_EQ(claim["outcome"], "quit");
  EXPECT_EQ(claim["kills"], 4);
  EXPECT_EQ(claim["seed"], 9);
}

TEST(OnlineState, ServerAddressesAndADamagedFile) {
  EXPECT_EQ(normalizeServer("http://board.example:8080/"), "http://board.example:8080");
  EXPECT_EQ(normalizeServer("https://b"), "https://b");
  // In order: no text, a foreign scheme, no host, a space in the host, no scheme, and a query
  // after the path.
  for (const char* bad : {"", "ftp://x", "http://", "http://a b", "board:80", "http://x/?a"})
    EXPECT_FALSE(normalizeServer(bad)) << bad;
  EXPECT_FALSE(OnlineState::fromJson("{not json"));
  OnlineState s;
  s.server = "http://x";
  // A name outside ASCII, and below it a recording that ends in a line break, both have to come
  // through the JSON unchanged.
  s.name = "Zoë";
  s.token = "t";
  s.pending.push_back(PendingRun{"{}", "rec\n"});
  s.sent.push_back(SentRun{7, "queued"});
  const auto back = OnlineState::fromJson(s.toJson());
  ASSERT_TRUE(back);
  EXPECT_EQ(back->name, "Zoë");
  EXPECT_EQ(back->pending[0].recording, "rec\n");
  EXPECT_EQ(back->sent[0].id, 7);
}

// --- Driven from a frame loop, without a thread (the web page) -------------

namespace {

// A transport like the browser's fetch: a request only starts; its answer
// is handed back when the test says so. The blocking calls must never be
// used (they would stop the page).
class AsyncBoard : public Transport {
 public:
  struct Call {
    std::string url;
    std::string body;
    std::string token;
    ReplyHandler done;
  };
  struct Shared {
    std::vector<Call> calls;
    // Index of the oldest call without an answer. Calls are not removed once answered, so a test
    // can still look at them by their number.
    std::size_t answered = 0;
    // Answers the oldest open call.
    void answer(HttpReply reply) {
      ASSERT_LT(answered, calls.size());
      // The handler is moved out and the index advanced before it runs. A handler may start
      // another request, which appends to calls and can move its elements, so running it in place
      // could leave it on freed memory.
      ReplyHandler done = std::move(calls[answered++].done);
      done(std::move(reply));
    }
    std::size_t open() const { return calls.size() - answered; }
  };
  explicit AsyncBoard(std::shared_ptr<Shared> s) : s_(std::move(s)) {}
  // Marks the test as failed but still returns a default reply, so the caller carries on as if the
  // board were offline.
  HttpReply post(const std::string&, const std::string&, const std::string&) override {
    ADD_FAILURE() << "a blocking post on a transport that has only async calls";
    return {};
  }
  HttpReply get(const std::string&, const std::string&) override {
    ADD_FAILURE() << "a blocking get on a transport that has only async calls";
    return {};
  }
  void postAsync(const std::string& url, const std::string& json, const std::string& token,
                 ReplyHandler done) override {
    s_->calls.push_back(Call{url, json, token, std::move(done)});
  }
  void getAsync(const std::string& url, const std::string& token, ReplyHandler done) override {
    s_->calls.push_back(Call{url, {}, token, std::move(done)});
  }
  bool asyncOnly() const override { return true; }

 private:
  std::shared_ptr<Shared> s_;
};

// The answer to a delivered run. As with the other fake, the token is a part that may be missing,
// and a queue that already has one must keep it then.
HttpReply accepted(int id, bool withToken) {
  nlohmann::json answer{{"id", id}, {"status", "queued"}};
  if (withToken) answer["token"] = std::string(64, 'b');
  return HttpReply{true, 202, answer.dump()};
}

// Takes the directory and run() from the base fixture, but its queues are not started, so they
// move only when a test calls poll(), kick() or answer(). The 400 ms first pause leaves room for
// checks on either side of it.
class PolledQueueTest : public OnlineQueueTest {
 protected:
  std::unique_ptr<OnlineQueue> makePolled() {
    auto q = std::make_unique<OnlineQueue>(dir, std::make_unique<AsyncBoard>(calls));
    q->firstPause = std::chrono::milliseconds(400);
    return q;
  }
  std::shared_ptr<AsyncBoard::Shared> calls = std::make_shared<AsyncBoard::Shared>();
};

}  // namespace

TEST_F(PolledQueueTest, OneRequestAtATimeRetriedAfterAGrowingPauseAndKeptInTheFile) {
  using std::chrono::milliseconds;
  auto q = makePolled();
  q->configure("http://127.0.0.1:9", "Zed");
  q->enqueue(run(3));
  q->enqueue(run(4));
  // Times are handed to poll() explicitly, so the test can step past a pause without sleeping.
  auto t = std::chrono::steady_clock::now();
  q->poll(t);
  ASSERT_EQ(calls->open(), 1u) << "the first frame starts sending";
  EXPECT_TRUE(q->sending());
  // Five frames from 0 to 64 ms, all while the first request is open.
  for (int frame = 0; frame < 5; ++frame) q->poll(t + milliseconds(16 * frame));
  EXPECT_EQ(calls->calls.size(), 1u) << "no second request while one is under way";
  EXPECT_EQ(calls->calls[0].url, "http://127.0.0.1:9/api/runs");
  EXPECT_EQ(nlohmann::json::parse(calls->calls[0].body)["claim"]["kills"], 3);

  // Offline: the run stays, and the next attempt waits for the pause.
  t = std::chrono::steady_clock::now();
  // answer() takes no time argument, so t is read just before it as the reference. With a first
  // pause of 400 ms, t + 200 falls inside the pause and t + 450 after it.
  calls->answer(HttpReply{});
  EXPECT_FALSE(q->sending());
  EXPECT_EQ(q->state().pending.size(), 2u);
  q->poll(t + milliseconds(200));
  EXPECT_EQ(calls->open(), 0u) << "tried again before the pause was over";
  q->poll(t + milliseconds(450));
  ASSERT_EQ(calls->open(), 1u) << "tried again once the pause was over";
  // A busy board: the pause doubles.
  t = std::chrono::steady_clock::now();
  calls->answer(HttpReply{true, 503, "{}"});
  // The second pause is 800 ms, so the same 450 ms that was enough after the first failure is too
  // early now.
  q->poll(t + milliseconds(450));
  EXPECT_EQ(calls->open(), 0u) << "the second pause is twice the first";
  // A kick (a new setting, a new run) tries at once.
  q->kick();
  // Only 1 ms after t and well inside the 800 ms, so the request can come only from the kick.
  q->poll(t + milliseconds(1));
  ASSERT_EQ(calls->open(), 1u);

  // Delivered: the board's token is kept and goes with the next run.
  calls->answer(accepted(11, true));
  EXPECT_EQ(q->state().pending.size(), 1u);
  EXPECT_EQ(q->state().token, std::string(64, 'b'));
  q->poll(std::chrono::steady_clock::now());
  ASSERT_EQ(calls->open(), 1u) << "after a delivery the next run goes at once";
  EXPECT_EQ(calls->calls.back().token, std::string(64, 'b'));
  EXPECT_EQ(nlohmann::json::parse(calls->calls.back().body)["claim"]["kills"], 4);
  calls->answer(accepted(12, false));
  q->poll(std::chrono::steady_clock::now());
  EXPECT_EQ(calls->open(), 0u) << "nothing left to send";

  // What a later visit reads.
  q.reset();
  auto again = makePolled();
  const OnlineState s = again->state();
  EXPECT_TRUE(s.pending.empty());
  EXPECT_EQ(s.token, std::string(64, 'b'));
  ASSERT_EQ(s.sent.size(), 2u);
  // Newest first, so 12 stands before 11.
  EXPECT_EQ(s.sent[0].id, 12);
  EXPECT_EQ(s.sent[1].id, 11);
}

TEST_F(PolledQueueTest, AnswersDecideWhetherARunStaysQueued) {
  struct Case {
    HttpReply reply;
    bool stays;
  } cases[] = {
      {HttpReply{}, true},                                 // no answer
      {HttpReply{true, 500, "{}"}, true},                  // the board failed
      {HttpReply{true, 429, "{\"error\":\"slow\"}"}, true},  // too many requests
      {HttpReply{true, 408, "{}"}, true},                  // timed out there
      {HttpReply{true, 400, "{\"error\":\"bad\"}"}, false},  // refused for good
      {HttpReply{true, 403, "{\"error\":\"name\"}"}, false},
      {HttpReply{true, 413, "{}"}, false},
      {accepted(5, true), false},
  };
  for (const Case& c : cases) {
    // Without this the next case would find the run or the token of the one before. The earlier
    // queue is already gone by then, as q ends with each round. calls is shared by the rounds, but
    // each answers its request, so one open call is again the right count.
    std::filesystem::remove(dir / OnlineQueue::kFileName);
    auto q = makePolled();
    q->configure("http://127.0.0.1:9", "Zed");
    q->enqueue(run(1));
    q->poll();
    ASSERT_EQ(calls->open(), 1u);
    calls->answer(c.reply);
    EXPECT_EQ(q->state().pending.size(), c.stays ? 1u : 0u) << "status " << c.reply.status;
    // A second queue reads the file while q is still alive, so the outcome must have been written
    // when the answer came and not only when the queue is destroyed.
    EXPECT_EQ(makePolled()->state().pending.size(), c.stays ? 1u : 0u) << "kept, status " << c.reply.status;
  }
}

TEST_F(PolledQueueTest, AnAnswerAfterTheQueueWentIsDropped) {
  {
    auto q = makePolled();
    q->configure("http://127.0.0.1:9", "Zed");
    q->enqueue(run(2));
    q->poll();
    ASSERT_EQ(calls->open(), 1u);
  }
  calls->answer(accepted(1, true));  // must not touch the queue that is gone
  auto q = makePolled();
  // The late answer said the run was accepted, but nobody was left to note it. The run is still in
  // the file and would be sent once more, and the token in that answer is lost too.
  EXPECT_EQ(q->state().pending.size(), 1u) << "unanswered while it lived: still queued";
  EXPECT_TRUE(q->state().token.empty());
}

TEST_F(PolledQueueTest, TheEveryoneListsComeThroughTheAsyncCallsToo) {
  SharedBoardClient client("http://127.0.0.1:9", std::make_unique<AsyncBoard>(calls));
  // The last field is the number of runs still waiting in the game's queue; it comes back as
  // waiting in the list of own runs.
  client.identity = [] { return SharedBoardClient::Identity{"Zed", std::string(64, 'c'), 2}; };
  using Board = vexlo::plugin_Morvalen::SharedBoardSource::Board;
  using State = vexlo::plugin_Morvalen::SharedBoardList::State;
  client.request(Board::Daily);
  client.request(Board::AllTime);
  // Unlike the queue, the client has two requests open at once. They are answered oldest first, so
  // the first answer belongs to Daily and the second to AllTime.
  ASSERT_EQ(calls->open(), 2u);
  EXPECT_EQ(calls->calls[0].url, "http://127.0.0.1:9/api/top/daily?limit=50");
  EXPECT_EQ(calls->calls[1].url, "http://127.0.0.1:9/api/top/all?limit=50");
  EXPECT_EQ(client.latest(Board::Daily)->state, State::Loading) << "the request returns before its answer";
  calls->answer(HttpReply{true, 200,
                          R"({"runs":[{"id":7,"name":"Zed\u0007","kills":9,"floor":3,"outcome":"died",)"
                          R"("day":"2027-01-04","verified":true}]})"});
  calls->answer(HttpReply{});
  const auto daily = client.latest(Board::Daily);
  ASSERT_EQ(daily->state, State::Ready) << daily->error;
  ASSERT_EQ(daily->rows.size(), 1u);
  EXPECT_EQ(daily->rows[0].id, 7);
  // The control character in the name the board sent is replaced by a question mark.
  EXPECT_EQ(daily->rows[0].name, "Zed?");
  EXPECT_TRUE(daily->rows[0].verified);
  // No answer fails this list only; the daily one, answered before it, stays ready.
  EXPECT_EQ(client.latest(Board::AllTime)->state, State::Failed);

  // This game's own runs go the same way, with its token.
  client.request(Board::Mine);
  ASSERT_EQ(calls->open(), 1u);
  EXPECT_EQ(calls->calls[2].url, "http://127.0.0.1:9/api/players/Zed/runs?limit=50");
  EXPECT_EQ(calls->calls[2].token, std::string(64, 'c'));
  calls->answer(HttpReply{true, 200,
                          R"({"runs":[{"id":8,"name":"Zed","kills":2,"floor":1,"outcome":"died",)"
                          R"("day":"2027-01-04","status":"rejected","reason":"kills: claimed 9, replay 2"}]})"});
  const auto mine = client.latest(Board::Mine);
  ASSERT_EQ(mine->state, State::Ready) << mine->error;
  ASSERT_EQ(mine->rows.size(), 1u);
  EXPECT_EQ(mine->rows[0].status, "rejected");
  EXPECT_EQ(mine->rows[0].reason, "kills: claimed 9, replay 2");
  EXPECT_EQ(mine->waiting, 2) << "the runs its queue still holds";
}
