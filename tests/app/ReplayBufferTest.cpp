// The web page's recording in memory is the desktop's file, byte for byte,
// had the session ended at the frame it is finished at.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "app/Replay.h"
#include "engine/base/FileUtil.h"

namespace {

// Parses a short script whose events fall at frames 3, 5, 40, 41 and 60. A script that fails to
// parse marks the test as failed and gives an empty list, so callers can loop over the result
// without a check of their own.
std::vector<engine::InputEvent> session() {
  const char* script = "3 down 0 120 88\n5 up 0 120 88\n40 key down 32\n41 key up 32\n60 text 34\n";
  std::string error;
  auto events = engine::InputScript::parse(script, &error);
  EXPECT_TRUE(events) << error;
  return events ? *events : std::vector<engine::InputEvent>{};
}

}  // namespace

TEST(ReplayBuffer, FinishedAtAFrameIsWhatTheWriterLeavesThere) {
  char pattern[] = "/tmp/replay-buffer-XXXXXX";
  // mkdtemp writes the folder's real name over the X's, so pattern must be a writable array and is
  // a usable path only after this call.
  ASSERT_TRUE(mkdtemp(pattern));
  const std::filesystem::path dir = pattern;
  ReplayHeader header;
  header.seed = 4243;
  header.gameVersion = "0.2.0";
  header.rules = "0.2.0-0123456789abcdef";
  header.commit = "unknown";
  const ReplayEnd end{"00ff00ff00ff00ff", "died", 3, 7};
  for (const bool withStore : {false, true}) {
    for (const int floors : {0, 7, 12}) {
      // The length is given because the value is bytes, not text: six characters, a newline and
      // two unprintable bytes make 9. They show that the store's content cannot upset the lines
      // around it.
      header.store = withStore ? std::optional<std::string>(std::string("gold=5\n\x01\xff", 9)) : std::nullopt;
      ReplayWriter writer;
      ReplayBuffer buffer;
      std::string error;
      // Every round opens the same path, so the byte comparison below also needs open to start the
      // file afresh.
      ASSERT_TRUE(writer.open(dir / "r.replay", header, &error)) << error;
      buffer.open(header);
      for (const engine::InputEvent& e : session()) {
        writer.add(e);
        buffer.add(e);
      }
      // A copy taken mid-way leaves the buffer as it was.
      const std::string early = buffer.finished(20, end, floors);
      // The writer is told the floors before it closes, while the buffer takes them as an argument
      // of finished.
      writer.setFloors(floors);
      ASSERT_TRUE(writer.close(90, end));
      const std::string written = *engine::readFile(dir / "r.replay", 1 << 20);
      EXPECT_EQ(buffer.finished(90, end, floors), written) << "store " << withStore << ", floors " << floors;
      // The early copy, finished at frame 20, must differ from the one finished at 90; otherwise
      // the frame passed to finished would have no effect.
      EXPECT_NE(early, written);
      const auto back = parseReplay(written, &error);
      ASSERT_TRUE(back) << error;
      EXPECT_EQ(back->header.seed, 4243u);
      EXPECT_EQ(back->header.floors, floors);
      EXPECT_EQ(back->header.store, header.store);
      ASSERT_TRUE(back->end);
      EXPECT_EQ(back->end->digest, end.digest);
      // session() holds no quit event. The one read back here comes from closing at frame 90.
      EXPECT_EQ(back->events.back().kind, engine::InputEvent::Kind::Quit);
      EXPECT_EQ(back->events.back().frame, 90u);
    }
  }
  std::filesystem::remove_all(dir);
}

TEST(ReplayBuffer, ASessionRecordedAgainFromALaterFrameCountsItsFramesFromThere) {
  ReplayHeader header;
  header.seed = 99;
  header.gameVersion = "0.2.0";
  header.rules = "0.2.0-0123456789abcdef";
  header.commit = "unknown";
  const ReplayEnd end{"00ff00ff00ff00ff", "quit", 1, 0};
  ReplayBuffer fromZero;
  ReplayBuffer later;
  fromZero.open(header);
  // The second argument is the frame that counts as 0 in this recording.
  later.open(header, 1000);
  for (engine::InputEvent e : session()) {
    fromZero.add(e);
    // The loop variable is a copy, and it is shifted only after fromZero has taken it, so the two
    // buffers get the same events 1000 frames apart.
    e.frame += 1000;  // the same input, a watched run later
    later.add(e);
  }
  EXPECT_EQ(later.finished(1090, end, 6), fromZero.finished(90, end, 6));
  std::string error;
  const auto back = parseReplay(later.finished(1090, end, 6), &error);
  ASSERT_TRUE(back) << error;
  // The first event was added at 1003 and is stored as 1003 - 1000 = 3; the quit at 1090 becomes
  // 90 in the same way.
  EXPECT_EQ(back->events.front().frame, 3u);
  EXPECT_EQ(back->events.back().frame, 90u);

  // Closed: nothing more is recorded, and there is nothing to finish.
  later.close();
  EXPECT_FALSE(later.isOpen());
  EXPECT_EQ(later.finished(1200, end, 6), "");
}
