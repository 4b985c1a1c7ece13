#pragma once
// Where the leaderboard window's "Daily (everyone)" and "All time (everyone)"
// lists come from, and "Sent" (the runs this game sent, with what the board
// made of them): the shared board, through whoever the program installs
// (game/online's client on the desktop). None installed: the window shows
// the local runs only. Everything here returns at once; lists arrive later
// and the window asks for them each frame.
#include <memory>
#include <string>
#include <vector>

namespace vexlo::plugin_Morvalen {

struct SharedBoardRow {
  long long id = 0;
  std::string name;
  int kills = 0;
  int floor = 0;
  std::string outcome;
  std::string day;
  bool verified = false;
  // The board's state of the run: "verified" (listed), "queued" (not
  // replayed yet) or "rejected"; only the player's own runs are ever
  // anything but verified, and a rejected one has its reason.
  std::string status = "verified";
  std::string reason;
};

struct SharedBoardList {
  enum class State { Loading, Ready, Failed };
  State state = State::Loading;
  std::string error;  // with Failed: one line for the player
  // Mine: the runs this game has not sent yet (offline, say), which the
  // board cannot list.
  int waiting = 0;
  std::vector<SharedBoardRow> rows;
};

class SharedBoardSource {
 public:
  // Mine: this game's own runs on the board, the newest first.
  enum class Board { Daily, AllTime, Mine };
  virtual ~SharedBoardSource() = default;
  // Starts fetching a list (again); the latest answer replaces the last.
  virtual void request(Board board) = 0;
  // The list as far as it has come; never null after request().
  virtual std::shared_ptr<const SharedBoardList> latest(Board board) const = 0;
  // Plays a listed run again in the game (fetches its recording first, then
  // the program plays it); false when this build cannot.
  virtual bool watch(long long runId) = 0;
  // Whether this build plays listed runs again at all: without it the
  // lists show no "Watch".
  virtual bool canWatch() const { return true; }

  static SharedBoardSource*& installed() {
    static SharedBoardSource* source = nullptr;
    return source;
  }
};

}  // namespace vexlo::plugin_Morvalen
