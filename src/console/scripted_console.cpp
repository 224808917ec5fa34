/*
 * Plays a scripted game with no real terminal, keeping keys in two queues: onDemand_ yields one
 * entry per awaitInput, and timed_, sorted by virtual time, is released by pumpKeys once clock_
 * reaches an entry's time. Output goes to transcript_ and timeline_ together through record. erase
 * and backToLineAbove trim the same tail from both, while pause adds its length to timeline_
 * alone. clock_ only moves forward, through sleepUntil and awaitInput, and both take the maximum.
 */
#include "console/scripted_console.h"

#include <algorithm>
#include <utility>

namespace nerok {
namespace {

// Stands in the keys on demand for a stop and continue; no key is this long.
const std::string kStopAndContinue = "\x1b[stop and continue]";

}  // namespace

ScriptedConsole& ScriptedConsole::press(std::string_view key) {
  onDemand_.emplace_back(key);
  return *this;
}

ScriptedConsole& ScriptedConsole::typeLine(std::string_view text) {
  for (char c : text) onDemand_.emplace_back(1, c);
  onDemand_.emplace_back(kKeyEnter);
  return *this;
}

ScriptedConsole& ScriptedConsole::pressAt(std::int64_t ms, std::string_view key) {
  // 250 ms becomes 250,000,000 ns here.
  TimedKey entry{Nanos(ms * 1'000'000), std::string(key)};
  // upper_bound puts the entry after any others with the same time, so keys given for one moment
  // come out in the order they were added.
  auto pos = std::upper_bound(timed_.begin(), timed_.end(), entry.at,
                              [](Nanos at, const TimedKey& k) { return at < k.at; });
  timed_.insert(pos, std::move(entry));
  return *this;
}

ScriptedConsole& ScriptedConsole::stopAndContinue() {
  onDemand_.push_back(kStopAndContinue);
  return *this;
}

bool ScriptedConsole::takeLineLost() { return std::exchange(lineLost_, false); }

void ScriptedConsole::clearTranscript() {
  transcript_.clear();
  timeline_.clear();
}

void ScriptedConsole::record(std::string_view text) {
  transcript_ += text;
  timeline_ += text;
}

void ScriptedConsole::write(std::string_view text) { record(text); }

void ScriptedConsole::erase(std::string_view character, int, int) {
  // The typed character is the last thing written.
  transcript_.resize(transcript_.size() - character.size());
  timeline_.resize(timeline_.size() - character.size());
}

void ScriptedConsole::backToLineAbove(int) {
  // The line end the wrap put in is the last thing written.
  transcript_.pop_back();
  timeline_.pop_back();
}

void ScriptedConsole::showColour(int foreground, int background) {
  // Only a change is marked: showColour(7, 0) twice records "{7/0}" once.
  if (foreground == foreground_ && background == background_) return;
  foreground_ = foreground;
  background_ = background;
  std::string mark = "{";
  mark.append(std::to_string(foreground)).append("/").append(std::to_string(background));
  record(mark.append("}"));
}

void ScriptedConsole::pause(int ms) {
  // Flushing first keeps earlier text ahead of the pause mark in timeline_.
  flushOutput();  // what the game showed before the pause began
  if (ms > 0) timeline_.append("[").append(std::to_string(ms)).append(" ms]");
  BufferedConsole::pause(ms);
}

void ScriptedConsole::sleepUntil(Nanos deadline) { clock_ = std::max(clock_, deadline); }

void ScriptedConsole::pumpKeys() {
  while (!timed_.empty() && timed_.front().at <= clock_) {
    enqueueKey(std::move(timed_.front().key));
    timed_.pop_front();
  }
}

void ScriptedConsole::awaitInput(const WantedInput& /*wanted*/) {
  if (!onDemand_.empty()) {
    // The marker becomes no key; it only sets lineLost_ for takeLineLost to report once.
    if (onDemand_.front() == kStopAndContinue) {
      lineLost_ = true;
    } else {
      enqueueKey(std::move(onDemand_.front()));
    }
    onDemand_.pop_front();
  } else if (!timed_.empty()) {
    // With nothing on demand, the wait jumps the clock to the next timed key so that the following
    // pumpKeys delivers it.
    clock_ = std::max(clock_, timed_.front().at);
  } else {
    throw InputEnded{};
  }
}

}  // namespace nerok
