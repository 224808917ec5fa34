#include "console/web_console.h"

#include <cmath>

#include "console/web_widths.h"

namespace nerok {
namespace {

// Output gathered beyond this is handed over at once, so that a long run of
// text without a wait does not pile up.
constexpr std::size_t kFlushSize = 16 * 1024;

constexpr double kNanosPerMs = 1e6;

// A run of this many line ends (a screen being emptied, as after the intro's
// title) is handed over at once, and again after as many more: the page may
// change the terminal's font while the screen is empty, and the text after
// the run is then wrapped for the new width.
constexpr int kEmptyRun = 8;

}  // namespace

WebConsole::WebConsole(WebPage& page) : page_(page) {}

WebConsole::~WebConsole() { flush(); }

void WebConsole::flush() {
  flushOutput();
  showPending();
}

void WebConsole::showPending() {
  if (pending_.empty()) return;
  page_.show(pending_);
  pending_.clear();
}

void WebConsole::write(std::string_view text) {
  if (keyWasTaken_ && !text.empty()) {
    pending_ += kKeyTakenMark;
    keyWasTaken_ = false;
  }
  pending_ += output_.text(text);
  const int before = lineEnds_;
  for (const char c : text) {
    if (c == '\n') {
      ++lineEnds_;
    } else if (c != '\r') {
      lineEnds_ = 0;
    }
  }
  if (pending_.size() >= kFlushSize || lineEnds_ / kEmptyRun > before / kEmptyRun) showPending();
}

void WebConsole::erase(std::string_view, int column, int columns) {
  pending_ += output_.erase(column, columns, page_.columns());
}

void WebConsole::backToLineAbove(int column) { pending_ += output_.backToLineAbove(column); }

int WebConsole::columns() { return page_.columns(); }

int WebConsole::columnsOf(std::string_view character) { return webColumnsOf(character); }

void WebConsole::showColour(int foreground, int background) {
  output_.setColour(foreground, background);
}

BufferedConsole::Nanos WebConsole::now() {
  return Nanos(static_cast<Nanos::rep>(std::llround(page_.nowMs() * kNanosPerMs)));
}

void WebConsole::sleepUntil(Nanos deadline) {
  showPending();
  page_.waitUntil(static_cast<double>(deadline.count()) / kNanosPerMs);
}

void WebConsole::pumpKeys() {
  for (std::string typed = page_.takeTyped(); !typed.empty(); typed = page_.takeTyped()) {
    for (std::string& key : decoder_.feed(typed)) enqueueKey(std::move(key));
    // Each input is whole, escape sequences included: an Escape left at its
    // end is the Escape key itself, not the start of the next input.
    for (std::string& key : decoder_.flush()) enqueueKey(std::move(key));
  }
}

void WebConsole::awaitInput(const WantedInput& wanted) {
  showPending();
  page_.waitForTyping(wanted);
}

void WebConsole::keyTaken() { keyWasTaken_ = true; }

}  // namespace nerok
