#pragma once
// The leaderboard window's view of the shared board: fetches the day's and
// the all-time lists and this game's own runs on threads of their own, or
// through the transport's async calls where it has only those (the
// browser); the window only reads the latest answer each frame. It also
// fetches a listed run's recording for "Watch", which it hands to whoever
// plays it in the game (the program's RunWatch).
#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "game/gui/windows/SharedBoardSource.h"
#include "game/online/OnlineQueue.h"

namespace vexlo::online {

class SharedBoardClient : public plugin_Morvalen::SharedBoardSource {
 public:
  // server: "http://host:port".
  SharedBoardClient(std::string server, std::unique_ptr<Transport> transport);
  ~SharedBoardClient() override;

  // Who this game is on the board (its name and token, as the queue keeps
  // them): read at each request for its own runs.
  struct Identity {
    std::string name;
    std::string token;
    int waiting = 0;  // finished runs not sent yet
  };
  std::function<Identity()> identity;
  // A fetched recording to play, with whose run it is; from the fetching
  // thread. None set: watching is off.
  std::function<void(std::string recording, std::string whose)> play;
  // The recording could not be fetched: one line for the player.
  std::function<void(std::string why)> cannotPlay;

  void request(Board board) override;
  std::shared_ptr<const plugin_Morvalen::SharedBoardList> latest(Board board) const override;
  bool watch(long long runId) override;
  // Only with someone to play a fetched recording (the program's RunWatch).
  bool canWatch() const override { return transport_ && play != nullptr; }

  // The list a board's answer holds (exposed for tests).
  static plugin_Morvalen::SharedBoardList parseList(const HttpReply& reply);
  // A name as one path segment of a URL (UTF-8 bytes percent-encoded).
  static std::string pathSegment(const std::string& text);

 private:
  void run(std::function<void()> job);
  // One list from the board: on a thread of its own, or through the
  // transport's async call where it has only those.
  void fetchList(Board board, const std::string& url, const std::string& token, int waiting);

  std::string server_;
  std::shared_ptr<Transport> transport_;
  mutable std::mutex mutex_;
  std::shared_ptr<const plugin_Morvalen::SharedBoardList> lists_[3];
  std::vector<std::thread> threads_;
  // Lives as long as the client: an async answer arriving after it is dropped.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace vexlo::online
