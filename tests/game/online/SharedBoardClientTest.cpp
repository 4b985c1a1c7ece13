// The leaderboard's client of the shared board over a board of the test's
// own: "Sent" asks for this game's runs with its token and reads their
// states; "Watch" hands the fetched recording, with whose run it is, to
// whoever plays it, and says so when there is none to fetch.
#include "game/online/SharedBoardClient.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

using namespace vexlo::online;
using vexlo::plugin_Morvalen::SharedBoardList;
using Board = vexlo::plugin_Morvalen::SharedBoardSource::Board;

namespace {

// Answers by what the address contains and notes each get with its token. It blocks like an
// ordinary transport, so the client calls it from its own thread and a test has to wait for the
// result.
class ScriptedBoard : public Transport {
 public:
  // Held by the test as well as by the transport, because the client takes the transport over and
  // the test could not reach it afterwards.
  struct Seen {
    std::mutex mutex;
    std::vector<std::pair<std::string, std::string>> gets;  // url, token
  };
  explicit ScriptedBoard(std::shared_ptr<Seen> seen) : seen_(std::move(seen)) {}
  HttpReply post(const std::string&, const std::string&, const std::string&) override { return HttpReply{}; }
  HttpReply get(const std::string& url, const std::string& token) override {
    {
      std::lock_guard lock(seen_->mutex);
      seen_->gets.emplace_back(url, token);
    }
    // The rows cover the states a run can be in, plus two awkward ones: a reason with a line break
    // in it, and a last row with an unknown status, verified set to true and most of its fields
    // left out.
    if (url.find("/api/players/") != std::string::npos)
      return HttpReply{true, 200,
                       R"({"name": "Zo\u00eb K", "own": true, "runs": [
                           {"id": 9, "name": "Zo\u00eb K", "kills": 4, "floor": 2, "outcome": "died",
                            "day": "2027-01-04", "status": "queued", "verified": false},
                           {"id": 8, "name": "Zo\u00eb K", "kills": 30, "floor": 5, "outcome": "died",
                            "day": "2027-01-04", "status": "rejected", "verified": false,
                            "reason": "kills: claimed 30,\nreplay 3"},
                           {"id": 5, "name": "Zo\u00eb K", "kills": 3, "floor": 1, "outcome": "target",
                            "day": "2027-01-04", "status": "verified", "verified": true},
                           {"id": 4, "name": "Zo\u00eb K", "status": "odd", "verified": true}]})"};
    if (url.find("/api/top/all") != std::string::npos)
      return HttpReply{true, 200, R"({"runs": [{"id": 41, "name": "Zed", "kills": 12, "verified": true}]})"};
    if (url.find("/api/runs/41/recording") != std::string::npos) return HttpReply{true, 200, "the recording\n"};
    // Reached by any other address, such as the recording of run 42.
    return HttpReply{true, 404, R"({"error": "no listed run with that number"})"};
  }

 private:
  std::shared_ptr<Seen> seen_;
};

// Waits for the client's thread to answer.
std::shared_ptr<const SharedBoardList> ready(const SharedBoardClient& client, Board board) {
  // Looks up to 500 times, 2 ms apart, so about a second in all. A list that isn't there yet and
  // one still loading are both waited for. Running out of time gives nullptr, which the callers
  // check before they use the list.
  for (int i = 0; i < 500; ++i) {
    auto list = client.latest(board);
    if (list && list->state != SharedBoardList::State::Loading) return list;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return nullptr;
}

}  // namespace

TEST(SharedBoardClient, SentAsksForThisGamesRunsWithItsTokenAndReadsTheirStates) {
  auto seen = std::make_shared<ScriptedBoard::Seen>();
  SharedBoardClient client("http://127.0.0.1:9", std::make_unique<ScriptedBoard>(seen));
  // Before the board gave this game a token, nothing of it is there.
  client.identity = [] { return SharedBoardClient::Identity{"Zo\xc3\xab K", "", 1}; };
  client.request(Board::Mine);
  auto none = ready(client, Board::Mine);
  ASSERT_TRUE(none);
  EXPECT_EQ(none->state, SharedBoardList::State::Ready);
  EXPECT_TRUE(none->rows.empty());
  EXPECT_EQ(none->waiting, 1) << "the run finished offline";
  // Without a token the client answers from what it has and sends no request at all.
  EXPECT_TRUE(seen->gets.empty());

  // The third field is left out here, and the list then reports 0 runs waiting.
  client.identity = [] { return SharedBoardClient::Identity{"Zo\xc3\xab K", std::string(64, 'b')}; };
  client.request(Board::Mine);
  // The earlier, empty list was already ready. request() therefore has to set it back to loading
  // before it returns, or this would pick up the old answer.
  auto mine = ready(client, Board::Mine);
  ASSERT_TRUE(mine);
  ASSERT_EQ(seen->gets.size(), 1u);
  // The name goes into the path percent-encoded byte by byte: the two UTF-8 bytes of the accented
  // letter become %C3%AB and the space becomes %20.
  EXPECT_EQ(seen->gets[0].first, "http://127.0.0.1:9/api/players/Zo%C3%AB%20K/runs?limit=50");
  EXPECT_EQ(seen->gets[0].second, std::string(64, 'b'));
  ASSERT_EQ(mine->rows.size(), 4u);
  EXPECT_EQ(mine->waiting, 0);
  EXPECT_EQ(mine->rows[0].status, "queued");
  EXPECT_FALSE(mine->rows[0].verified);
  EXPECT_EQ(mine->rows[1].status, "rejected");
  EXPECT_EQ(mine->rows[1].reason, "kills: claimed 30,?replay 3") << "no control characters on the screen";
  EXPECT_EQ(mine->rows[2].status, "verified");
  EXPECT_TRUE(mine->rows[2].verified);
  EXPECT_EQ(mine->rows[3].status, "queued") << "a state this game does not know is not shown as verified";
  EXPECT_FALSE(mine->rows[3].verified);

  // The everyone-lists go without the token.
  client.request(Board::AllTime);
  ASSERT_TRUE(ready(client, Board::AllTime));
  EXPECT_EQ(seen->gets.back(), std::make_pair(std::string("http://127.0.0.1:9/api/top/all?limit=50"), std::string()));
}

TEST(SharedBoardClient, WatchHandsTheRecordingOverOrSaysWhyNot) {
  auto seen = std::make_shared<ScriptedBoard::Seen>();
  SharedBoardClient client("http://127.0.0.1:9", std::make_unique<ScriptedBoard>(seen));
  EXPECT_FALSE(client.watch(41)) << "nobody to play it";
  std::mutex mutex;
  std::condition_variable cv;
  std::vector<std::string> played, refused;
  // Called from the client's thread, so the vectors are changed under the mutex and the waiting
  // test is woken after each entry.
  client.play = [&](std::string recording, std::string whose) {
    std::lock_guard lock(mutex);
    played.push_back(whose + ": " + recording);
    cv.notify_all();
  };
  client.cannotPlay = [&](std::string why) {
    std::lock_guard lock(mutex);
    refused.push_back(why);
    cv.notify_all();
  };
  // The recording's answer holds no name, so the "Zed" given to play has to come from the row with
  // id 41, which this request loads.
  client.request(Board::AllTime);
  ASSERT_TRUE(ready(client, Board::AllTime));
  ASSERT_TRUE(client.watch(41));
  // Run 42 is in no list, yet watch() accepts it. That it can't be had shows only when the board
  // answers 404, and this arrives through cannotPlay.
  ASSERT_TRUE(client.watch(42));
  std::unique_lock lock(mutex);
  // Either callback may come first, so the wait counts both together. It lets go of the mutex
  // while waiting, which the callbacks need. If five seconds pass, the comparisons below fail.
  cv.wait_for(lock, std::chrono::seconds(5), [&] { return played.size() + refused.size() == 2; });
  EXPECT_EQ(played, std::vector<std::string>{"Zed: the recording\n"});
  EXPECT_EQ(refused, std::vector<std::string>{"The board has no such run to watch."});
}
