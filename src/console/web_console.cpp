#include "console/web_console.h"

#include <cmath>

#include "console/terminal_utf8.h"

namespace nerok {
namespace {

// Output gathered beyond this is handed over at once, so that a long run of
// text without a wait does not pile up.
constexpr std::size_t kFlushSize = 16 * 1024;

constexpr double kNanosPerMs = 1e6;

// The ranges of characters that a terminal draws two columns wide: the East
// Asian wide and full-width blocks and the pictographs.
struct WideRange {
  char32_t first, last;
};
constexpr WideRange kWideRanges[] = {
    {0x1100, 0x115f},   {0x2e80, 0x303e},   {0x3041, 0x33ff},   {0x3400, 0x4dbf},
    {0x4e00, 0x9fff},   {0xa000, 0xa4cf},   {0xac00, 0xd7a3},   {0xf900, 0xfaff},
    {0xfe30, 0xfe4f},   {0xff00, 0xff60},   {0xffe0, 0xffe6},   {0x1f300, 0x1f64f},
    {0x1f900, 0x1f9ff}, {0x20000, 0x2fffd}, {0x30000, 0x3fffd},
};

}  // namespace

int webColumnsOf(std::string_view character) {
  if (character.size() < 2 || character[0] != kForeignCharMark) return 1;
  const Utf8Char c = decodeUtf8(character.substr(1));
  if (c.kind != Utf8Char::Kind::kChar) return 1;
  for (const WideRange& range : kWideRanges) {
    if (c.code >= range.first && c.code <= range.last) return 2;
  }
  return 1;
}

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
  if (pending_.size() >= kFlushSize) showPending();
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
