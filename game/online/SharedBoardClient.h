#pragma once
// The leaderboard window's view of the shared board: fetches the day's and
// the all-time lists on a thread of its own, or through the transport's
// async calls where it has only those (the browser); the window only reads
// the latest answer each frame. On the desktop it also plays a listed run
// again by fetching its recording and starting the game on it in a window
// of its own.
#include <atomic>
#include <filesystem>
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
  // server: "http://host:port"; folder: where a watched recording is kept;
  // program: the game to start on it (empty: watching is off).
  SharedBoardClient(std::string server, std::unique_ptr<Transport> transport, std::filesystem::path folder,
                    std::string program);
  ~SharedBoardClient() override;

  void request(Board board) override;
  std::shared_ptr<const plugin_Morvalen::SharedBoardList> latest(Board board) const override;
  bool watch(long long runId) override;

  // The list a board's answer holds (exposed for tests).
  static plugin_Morvalen::SharedBoardList parseList(const HttpReply& reply);

 private:
  void run(std::function<void()> job);

  std::string server_;
  std::shared_ptr<Transport> transport_;
  std::filesystem::path folder_;
  std::string program_;
  mutable std::mutex mutex_;
  std::shared_ptr<const plugin_Morvalen::SharedBoardList> lists_[2];
  std::vector<std::thread> threads_;
  // Lives as long as the client: an async answer arriving after it is dropped.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace vexlo::online
