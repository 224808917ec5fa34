#include "console/key_replay.h"

#include <algorithm>
#include <cmath>

#include "console/console.h"

namespace nerok {
namespace {

// Delays beyond this (over three years) are cut to it, so that no product of
// a recorded time and the pause scale overflows the clock.
constexpr double kLongestDelayNs = 1e17;

std::string kindOf(StepKind kind) { return "a " + std::string(stepKindName(kind)); }

// The recorded time of a key in a step other than a pause, at the pace of
// the replay.
KeyReplay::Nanos delay(std::int64_t ms, double pauseScale) {
  const double ns = static_cast<double>(ms) * 1e6 * pauseScale;
  // rint rather than llround: it needs no maths library in the game.
  return KeyReplay::Nanos(
      static_cast<KeyReplay::Nanos::rep>(std::rint(std::min(ns, kLongestDelayNs))));
}

}  // namespace

void KeyReplay::checkOnPath(const Look& look) const {
  if (done()) return;
  const KeyStep& at = keys_[next_].at;
  if (at.step < look.step) {
    throw ReplayLeftRecording("the replay has left the recorded game: step " +
                              std::to_string(at.step) + " ended before its key at " +
                              std::to_string(at.ms) + " ms came");
  }
  if (at.step == look.step && at.kind != look.kind) {
    throw ReplayLeftRecording("the replay has left the recorded game: step " +
                              std::to_string(at.step) + " is " + kindOf(look.kind) + " here but " +
                              kindOf(at.kind) + " in the recording");
  }
}

std::vector<std::string> KeyReplay::arrivals(const Look& look) {
  checkOnPath(look);
  std::vector<std::string> keys;
  for (; !done() && keys_[next_].at.step == look.step; ++next_) {
    const std::int64_t ms = keys_[next_].at.ms;
    const bool arrived =
        look.kind == StepKind::kPause
            ? ms <= look.pauseMs
            : ms == 0 || (!look.first && look.waited >= delay(ms, look.pauseScale));
    if (!arrived) break;
    keys.push_back(std::move(keys_[next_].key));
  }
  return keys;
}

KeyReplay::Nanos KeyReplay::nextArrival(const Look& look) const {
  checkOnPath(look);
  if (done()) throw InputEnded{};
  const KeyStep& at = keys_[next_].at;
  if (at.step != look.step) {
    throw ReplayLeftRecording("the replay has left the recorded game: step " +
                              std::to_string(look.step) + " (" + kindOf(look.kind) +
                              ") waits for a key, but the recording's next key is in step " +
                              std::to_string(at.step));
  }
  return delay(at.ms, look.pauseScale);
}

}  // namespace nerok
