#pragma once

#include <chrono>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

#include "console/key_step.h"

namespace nerok {

// Thrown when a replayed game no longer takes the recorded path: a step is
// another operation than in the recording, a step ended before its key came,
// or the game waits in a step that the recording has no key for while keys
// of later steps are left.
class ReplayLeftRecording : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Hands out recorded keys in the steps where they arrived when the game was
// recorded, so that every pause, wait and read sees the keys it saw then.
// In a pause a key arrives at the first look at or after its position; in
// the other steps at the first look (its 0 ms) or once the recorded time,
// times the pause scale, has passed.
class KeyReplay {
 public:
  using Nanos = std::chrono::nanoseconds;

  // One look at the key buffer.
  struct Look {
    std::uint64_t step = 0;
    StepKind kind = StepKind::kPause;
    bool first = true;         // the step's first look
    std::int64_t pauseMs = 0;  // in a pause: how far into it
    Nanos waited{0};           // in the other steps: the time since the step began
    double pauseScale = 1;     // the pace of the replay
  };

  explicit KeyReplay(std::vector<RecordedKey> keys) : keys_(std::move(keys)) {}

  // The keys that arrive at this look, in order.
  std::vector<std::string> arrivals(const Look& look);

  // For a step that waits for a key: how long after the step's start its
  // next key arrives. Throws InputEnded when the recording has no key left,
  // ReplayLeftRecording when the next key belongs to a later step.
  Nanos nextArrival(const Look& look) const;

  bool done() const { return next_ == keys_.size(); }

 private:
  void checkOnPath(const Look& look) const;

  std::vector<RecordedKey> keys_;
  std::size_t next_ = 0;
};

}  // namespace nerok
