#include "game/online/OnlineQueue.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <atomic>
#include <filesystem>
#include <mutex>
#include <thread>
#include <nlohmann/json.hpp>

#include "game/online/RunUpload.h"

using namespace vexlo::online;

namespace {

// A board that is down until told otherwise, then answers as the real one.
class FakeBoard : public Transport {
 public:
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
    ++s_->attempts;
    EXPECT_EQ(url, "http://127.0.0.1:9/api/runs");
    if (!s_->up) return HttpReply{};
    s_->received.push_back(nlohmann::json::parse(json));
    s_->tokens.push_back(token);
    const int id = static_cast<int>(s_->received.size());
    nlohmann::json answer{{"id", id}, {"status", "queued"}};
    if (token.empty()) answer["token"] = std::string(64, 'a');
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
    char pattern[] = "/tmp/online-queue-XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    dir = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::unique_ptr<OnlineQueue> make() {
    auto q = std::make_unique<OnlineQueue>(dir, std::make_unique<FakeBoard>(board));
    q->firstPause = std::chrono::milliseconds(20);
    return q;
  }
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
    auto q = make();
    q->configure("http://127.0.0.1:9", "Zed");
    q->start();
    q->enqueue(run(3));
    // A board that does not answer ends the wait at once, not after the limit.
    const auto started = std::chrono::steady_clock::now();
    EXPECT_FALSE(q->flush(std::chrono::seconds(20)));
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
    for (int i = 0; i < 200 && board->attempts < 3; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_GE(board->attempts, 3) << "tried again after a pause";
  }
  // A later launch still has it, and sends it when the board answers.
  auto q = make();
  ASSERT_EQ(q->state().pending.size(), 1u);
  {
    std::lock_guard lock(board->mutex);
    board->up = true;
  }
  q->start();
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
  EXPECT_EQ(q->state().sent.front().id, 2);
}

TEST_F(OnlineQueueTest, ARefusalDropsTheRunAndABusyBoardKeepsIt) {
  auto q = make();
  q->configure(*normalizeServer("http://127.0.0.1:9/"), "Zed");
  {
    std::lock_guard lock(board->mutex);
    board->up = true;
    board->status = 503;
  }
  q->start();
  q->enqueue(run(1));
  EXPECT_FALSE(q->flush(std::chrono::seconds(20)));
  EXPECT_EQ(q->state().pending.size(), 1u);
  {
    std::lock_guard lock(board->mutex);
    board->status = 403;
  }
  q->kick();
  EXPECT_TRUE(q->flush(std::chrono::milliseconds(3000)));
  EXPECT_TRUE(q->state().pending.empty());
  EXPECT_TRUE(q->state().sent.empty());
}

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
  for (const char* bad : {"", "ftp://x", "http://", "http://a b", "board:80", "http://x/?a"})
    EXPECT_FALSE(normalizeServer(bad)) << bad;
  EXPECT_FALSE(OnlineState::fromJson("{not json"));
  OnlineState s;
  s.server = "http://x";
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
