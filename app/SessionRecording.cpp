/*
 * Writes one session's input to a replay file, from header to end line. start() opens the writer
 * and sets the base frame, add() stores events relative to it, and finish() closes the file with
 * the run's result. While recording_ is false, add() and finish() do nothing.
 */
#include "app/SessionRecording.h"

#include "app/BuildInfo.h"
#include "engine/base/FileUtil.h"
#include "engine/base/Log.h"
#include "engine/base/Paths.h"
#include "engine/storage/KeyValueStore.h"
#include "game/run/RunMonitor.h"

std::string endOutcome(const autoplay::RunStatus& run, bool stuck) {
  if (stuck) return "stuck";
  if (run.outcome != autoplay::RunOutcome::Running) return autoplay::outcomeName(run.outcome);
  // Still Running here: a run that never started, or has ended without another outcome, counts as
  // quit.
  return run.started && !run.ended ? "running" : "quit";
}

ReplayHeader sessionHeader(std::uint32_t seed) {
  ReplayHeader header;
  header.seed = seed;
  header.gameVersion = gameVersion();
  header.rules = rulesId();
  header.commit = buildCommit();
  header.store = engine::readFile(engine::paths::dataDir() / "store.dat", engine::KeyValueStore::kMaxFileBytes);
  return header;
}

bool SessionRecording::start(std::uint32_t seed, std::uint64_t baseFrame, std::string* error) {
  recording_ = writer_.open(file_, sessionHeader(seed), error);
  base_ = baseFrame;
  return recording_;
}

void SessionRecording::add(const engine::InputEvent& event) {
  if (!recording_) return;
  engine::InputEvent stamped = event;
  // With base_ 500, frame 512 is stored as 12; frame 498 becomes 0, because the unsigned
  // subtraction would wrap.
  stamped.frame = event.frame >= base_ ? event.frame - base_ : 0;
  writer_.add(stamped);
}

std::optional<ReplayEnd> SessionRecording::finish(std::uint64_t frame, const autoplay::RunMonitor* monitor,
                                                   bool stuck) {
  if (!recording_) return std::nullopt;
  // Cleared before closing, so even a failed close ends the recording.
  recording_ = false;
  ReplayEnd end{"0000000000000000", "quit", 0, 0};
  if (monitor) {
    const autoplay::RunStatus& run = monitor->status();
    writer_.setFloors(run.floorCount);
    end = {monitor->digest(), endOutcome(run, stuck), run.floorReached, run.kills};
  }
  if (!writer_.close(frame >= base_ ? frame - base_ : 0, end)) {
    engine::logError("main", "the recording " + file_.string() + " could not be finished");
    return std::nullopt;
  }
  return end;
}
