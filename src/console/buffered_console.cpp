#include "console/buffered_console.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "console/line_fields.h"

namespace nerok {
namespace {

constexpr int kStepMs = 50;
constexpr int kShortPauseMs = 100;  // shorter pauses ignore keys

// A key that the line editor inserts: a printable Latin-1 character, a tab,
// or a character typed outside Latin-1.
bool isTypable(const std::string& key) {
  if (key.empty()) return false;
  auto first = static_cast<unsigned char>(key[0]);
  if (first == static_cast<unsigned char>(kForeignCharMark)) return key.size() > 1;
  if (key.size() != 1) return false;
  return first == '\t' || (first >= 0x20 && first < 0x7f) || first >= 0xa0;
}

}  // namespace

void BufferedConsole::replayKeys(std::vector<RecordedKey> keys) {
  replay_ = std::make_unique<KeyReplay>(std::move(keys));
}

void BufferedConsole::beginStep(StepKind kind, bool timed) {
  flushOutput();
  ++step_;
  stepKind_ = kind;
  stepStart_ = timed ? now() : Nanos{0};
  looks_ = 0;
  pauseMs_ = 0;
}

KeyStep BufferedConsole::arrivalNow(bool firstLook, std::int64_t pauseMs) {
  KeyStep at{step_, stepKind_, 0};
  if (stepKind_ == StepKind::kPause) {
    at.ms = pauseMs;
  } else if (!firstLook) {
    const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(now() - stepStart_);
    at.ms = std::max<std::int64_t>(1, waited.count());
  }
  return at;
}

void BufferedConsole::lookForKeys(std::int64_t pauseMs) {
  const bool first = looks_++ == 0;
  pauseMs_ = pauseMs;
  lookAt_ = arrivalNow(first, pauseMs);
  looking_ = true;
  pumpKeys();
  looking_ = false;
  if (replay_) {
    for (std::string& key : replay_->arrivals(replayLook(first))) {
      admitKey(std::move(key), lookAt_);
    }
  }
}

KeyReplay::Look BufferedConsole::replayLook(bool first) {
  return {step_, stepKind_, first, pauseMs_, now() - stepStart_, pauseScale_};
}

void BufferedConsole::awaitKeys(const WantedInput& wanted) {
  if (!replay_) {
    awaitInput(wanted);
    return;
  }
  sleepUntil(stepStart_ + replay_->nextArrival(replayLook(looks_ == 0)));
}

void BufferedConsole::enqueueKey(std::string key) {
  if (replay_) return;  // a replay takes no keys from the player
  // A device may also hand in keys while it waits for input, between looks.
  admitKey(std::move(key), looking_ ? lookAt_ : arrivalNow(false, pauseMs_));
}

void BufferedConsole::admitKey(std::string key, const KeyStep& at) {
  if (keyListener_) keyListener_(RecordedKey{at, key});
  keys_.push_back(std::move(key));
  newKeyMark_ = true;
}

void BufferedConsole::flushOutput() {
  wrap_.setWidth(columns());
  wrap_.flush();
}

void BufferedConsole::printText(std::string_view text, bool endLine) {
  wrap_.setWidth(columns());
  wrap_.print(text);
  if (endLine) wrap_.print("\n");
}

void BufferedConsole::printNumber(std::int32_t value, bool endLine) {
  printText(signColumn(value), endLine);
}

void BufferedConsole::newLine() { printText({}, true); }

void BufferedConsole::setColour(int foreground) { setColour(foreground, background_); }

void BufferedConsole::setColour(int foreground, int background) {
  background_ = background & 15;
  wrap_.colour(foreground & 15, background_);
}

void BufferedConsole::pause(int ms) {
  if (ms <= 0) return;
  flushOutput();
  if (pauseScale_ == 0 && !replay_) {
    // No time passes, so every step would begin at the same instant: the
    // test at the first step stands for all of them, and there is neither
    // a clock to read nor a wait. A replay goes through the steps all the
    // same, since its keys arrive at their recorded points of the pause.
    if (ms >= kShortPauseMs) {
      beginStep(StepKind::kPause, false);
      lookForKeys(0);
      newKeyMark_ = false;
    }
    return;
  }
  // A new scale set during the pause counts from the next pause on.
  const double scale = pauseScale_;
  const Nanos start = now();
  auto at = [&](int logicalMs) {
    return start + Nanos(static_cast<Nanos::rep>(std::rint(logicalMs * 1e6 * scale)));
  };
  if (ms >= kShortPauseMs) {
    beginStep(StepKind::kPause);
    // Before each 50 ms step, while more than 50 ms remain, a new key ends
    // the pause. Each step ends at a fixed offset from the start, so the
    // overshoot of one wait does not add up over the steps.
    for (int elapsed = 0; ms - elapsed > kStepMs; elapsed += kStepMs) {
      lookForKeys(elapsed);
      if (newKeyMark_) {
        newKeyMark_ = false;
        return;
      }
      sleepUntil(at(elapsed + kStepMs));
    }
  }
  sleepUntil(at(ms));
}

void BufferedConsole::waitForKey() {
  beginStep(StepKind::kWait);
  for (;;) {
    lookForKeys();
    if (newKeyMark_) {
      newKeyMark_ = false;
      keyTaken();
      return;
    }
    awaitKeys({});
  }
}

std::string BufferedConsole::pollKey() {
  beginStep(StepKind::kPoll);
  std::string key = takeKey();
  if (!key.empty()) keyTaken();
  return key;
}

std::string BufferedConsole::takeKey() {
  lookForKeys();
  if (keys_.empty()) return {};
  std::string key = std::move(keys_.front());
  keys_.pop_front();
  newKeyMark_ = false;
  return key;
}

std::string BufferedConsole::nextKey(const WantedInput& wanted) {
  for (;;) {
    std::string key = takeKey();
    if (!key.empty()) return key;
    awaitKeys(wanted);
  }
}

std::string BufferedConsole::readChoiceKey(const std::vector<std::string_view>& choices) {
  beginStep(StepKind::kChoice);
  lookForKeys();
  keys_.clear();
  newKeyMark_ = false;
  const WantedInput wanted{WantedInput::Kind::kChoice, choices};
  for (;;) {
    std::string key = nextKey(wanted);
    for (std::string_view choice : choices) {
      if (key == choice) {
        keyTaken();
        return key;
      }
    }
  }
}

std::string BufferedConsole::readLine(std::string_view prompt, bool questionMark) {
  beginStep(StepKind::kLine);
  takeLineLost();  // a stop before this line has nothing of it to show again
  auto showPrompt = [&] {
    printText(prompt, false);
    if (questionMark) printText("? ", false);
    flushOutput();
  };
  // Each character typed, and where the echo put it.
  struct Typed {
    std::string key;
    WordWrap::Echo shown;
  };
  std::vector<Typed> typed;
  auto echo = [&](std::string_view key) {
    wrap_.setWidth(columns());
    return wrap_.echo(key);
  };
  auto eraseLast = [&] {
    // A character of no columns (a combining mark) is drawn in the cell of
    // the character before it: it goes together with that character, as
    // the player sees them as one.
    while (typed.size() > 1 && typed.back().shown.columns == 0) typed.pop_back();
    const Typed& last = typed.back();
    erase(last.key, last.shown.column, last.shown.columns);
    wrap_.backTo(last.shown.column);
    if (last.shown.brokeLine) {
      backToLineAbove(last.shown.columnAbove);
      wrap_.backTo(last.shown.columnAbove);
    }
    typed.pop_back();
  };
  showPrompt();
  for (;;) {
    std::string key = takeKey();
    if (takeLineLost()) {
      // Back from a stop: the prompt and what was typed so far, once more,
      // from the start of a line.
      wrap_.startOfLine();
      showPrompt();
      for (Typed& c : typed) c.shown = echo(c.key);
    }
    if (key.empty()) {
      awaitKeys({WantedInput::Kind::kLine, {}});
      continue;
    }
    if (key == kKeyEnter || key == "\n") break;
    if (key == kKeyBackspace || key == "\b") {
      if (!typed.empty()) eraseLast();
    } else if (key == kKeyEscape) {
      while (!typed.empty()) eraseLast();
    } else if (isTypable(key) && typed.size() < kMaxLineLength) {
      // A character of no columns is drawn in the cell before it, so it
      // needs a character of the line there: not the prompt's, nor a tab,
      // which leaves its cells empty.
      if (columnsOf(key) == 0 && (typed.empty() || typed.back().key == "\t")) continue;
      const WordWrap::Echo shown = echo(key);
      typed.push_back({std::move(key), shown});
    }
  }
  printText({}, true);
  keyTaken();
  std::string line;
  for (const Typed& c : typed) line += c.key;
  return line;
}

std::int32_t BufferedConsole::readNumber(std::string_view prompt, bool questionMark) {
  return parseNumberField(readLine(prompt, questionMark));
}

std::string BufferedConsole::readText(std::string_view prompt, bool questionMark) {
  return parseTextField(readLine(prompt, questionMark));
}

}  // namespace nerok
