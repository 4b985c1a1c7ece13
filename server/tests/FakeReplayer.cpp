// A stand-in for the game's replayer in the board's tests: it answers
// --version and "--headless --replay FILE --json --digest" the way the game
// does, trusting the recording's footer for what the run came to, so that the
// queue can be tested without replaying real runs. Lines starting with
// "# fake " in a recording make it misbehave:
//   sleep-ms N   take N milliseconds      hang        never finish
//   crash        abort                    spew        print without end
//   events-changed  the events do not lead to the footer's digest (status 4)
//   kills N      report N kills           memory      grab memory until refused
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {
constexpr const char* kRules = "fake-1";
}

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 1 && args[0] == "--version") {
    std::printf("morvalen 0.0-fake rules %s commit unknown\n", kRules);
    return 0;
  }
  std::string file;
  for (std::size_t i = 0; i + 1 < args.size(); ++i)
    if (args[i] == "--replay") file = args[i + 1];
  std::ifstream in(file);
  if (!in) return 2;
  std::string first;
  std::getline(in, first);
  std::istringstream words(first);
  std::string word, rules, seed = "null";
  while (words >> word) {
    if (word == "rules") words >> rules;
    if (word == "seed") words >> seed;
  }
  if (rules != kRules) {
    std::fprintf(stderr, "morvalen: recorded with rules %s, this build plays %s\n", rules.c_str(), kRules);
    return 3;
  }
  std::string digest = "0", outcome = "running", line;
  int floor = 0, kills = -1, fakeKills = -1;
  bool changed = false;
  while (std::getline(in, line)) {
    std::istringstream w(line);
    std::string hash, tag;
    w >> hash >> tag;
    if (hash != "#") continue;
    if (tag == "end") {
      std::string k;
      w >> k >> digest >> k >> outcome >> k >> floor >> k >> kills;
    } else if (tag == "fake") {
      std::string what;
      w >> what;
      if (what == "sleep-ms") {
        int ms = 0;
        w >> ms;
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
      } else if (what == "hang") {
        for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));
      } else if (what == "crash") {
        std::abort();
      } else if (what == "spew") {
        for (;;) std::fputs("{\"spew\": \"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\"}\n", stdout);
      } else if (what == "memory") {
        std::vector<char*> blocks;
        for (;;) {
          char* block = static_cast<char*>(std::malloc(64 << 20));
          if (!block) return 1;
          std::memset(block, 1, 64 << 20);
          blocks.push_back(block);
        }
      } else if (what == "events-changed") {
        changed = true;
      } else if (what == "kills") {
        w >> fakeKills;
      }
    }
  }
  if (changed) {
    std::fprintf(stderr, "morvalen: the replay's final digest differs from the recording's\n");
    return 4;
  }
  if (fakeKills >= 0) kills = fakeKills;
  std::printf("morvalen: ran 100 frames headless\n");
  std::printf(
      "{\"seed\": %s, \"outcome\": \"%s\", \"floor\": %d, \"kills\": %d, \"gold\": 0, \"digest\": \"%s\", "
      "\"rules\": \"%s\", \"replay_digest_ok\": true}\n",
      seed.c_str(), outcome.c_str(), floor, kills < 0 ? 0 : kills, digest.c_str(), kRules);
  return 0;
}
