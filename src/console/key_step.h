#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace nerok {

// The console operations that look at the key buffer. Each call of one of
// them is a step; prints and pauses shorter than 100 ms are none.
enum class StepKind { kPause, kWait, kPoll, kChoice, kLine };

inline constexpr std::array<std::string_view, 5> kStepKindNames = {"pause", "wait", "poll",
                                                                   "choice", "line"};

inline std::string_view stepKindName(StepKind kind) {
  return kStepKindNames[static_cast<std::size_t>(kind)];
}

// Where a key entered the key buffer: in which step (counted from 1 at the
// program start) and how far into it, in ms. In a pause that is the pause's
// own position, whatever the pause scale; in the other steps the time waited.
// 0 means the step's first look at the keys (keys typed before it), and only
// that: a key that came in at any later look counts at least 1 ms.
struct KeyStep {
  std::uint64_t step = 0;
  StepKind kind = StepKind::kPause;
  std::int64_t ms = 0;

  bool operator==(const KeyStep&) const = default;
};

struct RecordedKey {
  KeyStep at;
  std::string key;

  bool operator==(const RecordedKey&) const = default;
};

}  // namespace nerok
