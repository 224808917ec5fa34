#include "console/web_console.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <string>
#include <vector>

#include "console/terminal_utf8.h"
#include "console/web_widths.h"

namespace nerok {
namespace {

// A page with a virtual clock. Inputs of the widget (key presses, pastes)
// arrive at fixed times; every wait and everything shown is counted.
class FakePage : public WebPage {
 public:
  FakePage& typeAt(double ms, std::string bytes) {
    script_.push_back({ms, std::move(bytes)});
    return *this;
  }

  void show(std::string_view bytes) override {
    shown += bytes;
    ++shows;
  }
  double nowMs() override { return clock; }
  void waitUntil(double deadlineMs) override {
    ++timedWaits;
    shownBeforeWaits.push_back(shown);
    clock = std::max(clock, deadlineMs);
  }
  void waitForTyping(const WantedInput& wanted) override {
    ++keyWaits;
    shownBeforeWaits.push_back(shown);
    std::string seen = wanted.kind == WantedInput::Kind::kAnyKey   ? "key"
                       : wanted.kind == WantedInput::Kind::kChoice ? "choice"
                                                                   : "line";
    for (std::string_view key : wanted.keys) seen += " " + std::string(key);
    wants.push_back(seen);
    arrive();
    if (!typed_.empty()) return;
    if (script_.empty()) throw InputEnded{};
    clock = std::max(clock, script_.front().ms);
  }
  std::string takeTyped() override {
    arrive();
    if (typed_.empty()) return {};
    std::string out = std::move(typed_.front());
    typed_.pop_front();
    return out;
  }
  int columns() override { return width; }

  int width = 80;
  double clock = 0;
  std::string shown;
  int shows = 0;
  int timedWaits = 0;
  int keyWaits = 0;
  std::vector<std::string> shownBeforeWaits;
  std::vector<std::string> wants;  // what each wait for typing wanted

 private:
  struct Typing {
    double ms;
    std::string bytes;
  };
  void arrive() {
    while (!script_.empty() && script_.front().ms <= clock) {
      typed_.push_back(std::move(script_.front().bytes));
      script_.pop_front();
    }
  }
  std::deque<Typing> script_;
  std::deque<std::string> typed_;  // one entry per input of the widget
};

std::vector<std::string> bufferedKeys(WebConsole& console) {
  std::vector<std::string> keys;
  for (std::string key = console.pollKey(); !key.empty(); key = console.pollKey()) {
    keys.push_back(key);
  }
  return keys;
}

TEST(WebConsoleKeys, TheWidgetsInputBecomesTheTerminalsKeys) {
  struct Case {
    const char* what;
    std::vector<std::string> onData;  // one entry per input event of the widget
    std::vector<std::string> keys;
  };
  const std::vector<Case> cases = {
      {"Enter is a carriage return", {"\r"}, {"\r"}},
      {"Backspace is DEL", {"\x7f"}, {"\x7f"}},
      {"a lone Escape is the Escape key at once", {"\x1b"}, {"\x1b"}},
      {"an arrow is one key", {"\x1b[A", "\x1bOB"}, {"\x1b[A", "\x1bOB"}},
      {"Escape then a letter in two inputs stay two keys", {"\x1b", "x"}, {"\x1b", "x"}},
      {"Alt with a letter is one input and one key", {"\x1bx"}, {"\x1bx"}},
      {"Latin-1 letters typed as UTF-8", {"\xc3\xa4\xc3\x9f"}, {"\xe4", "\xdf"}},
      {"a character outside Latin-1 keeps its UTF-8", {"\xe2\x82\xac"}, {"\x80\xe2\x82\xac"}},
      {"pasted text counts as typed",
       {"Kai\rNova\r"},
       {"K", "a", "i", "\r", "N", "o", "v", "a", "\r"}},
  };
  for (const Case& c : cases) {
    FakePage page;
    for (const std::string& data : c.onData) page.typeAt(0, data);
    WebConsole console(page);
    EXPECT_EQ(bufferedKeys(console), c.keys) << c.what;
  }
}

TEST(WebConsoleKeys, ALongPasteArrivesWhole) {
  FakePage page;
  std::string paste;
  for (int i = 0; i < 3000; ++i) paste += "\xc3\xa4";
  page.typeAt(0, paste);
  WebConsole console(page);
  const std::vector<std::string> keys = bufferedKeys(console);
  EXPECT_EQ(keys, std::vector<std::string>(3000, "\xe4"));
}

TEST(WebConsoleOutput, ShowsLatin1AsUtf8WithColoursAndOnlyWhenItWaits) {
  FakePage page;
  page.typeAt(10, "x");
  WebConsole console(page);
  console.setColour(colour::kLightGreen);
  console.printText("Gr\xfc\xdf", true);
  console.printText("\xb0", false);
  EXPECT_EQ(page.shows, 0) << "gathered until the game waits";
  console.waitForKey();
  EXPECT_EQ(page.shownBeforeWaits.at(0),
            "\x1b[92;40mGr\xc3\xbc\xc3\x9f\x1b[49m\n\x1b[92;40m\xe2\x96\x91");
}

// The page changes its font while a run of empty lines empties the screen
// (after the intro's title): the run reaches it before the text after it,
// which is then wrapped for the new width.
class NarrowingPage : public FakePage {
 public:
  void show(std::string_view bytes) override {
    FakePage::show(bytes);
    if (bytes.find(std::string(8, '\n')) != std::string_view::npos) width = 10;
  }
};

TEST(WebConsoleOutput, ARunOfEmptyLinesReachesThePageBeforeTheTextAfterIt) {
  NarrowingPage page;
  WebConsole console(page);
  console.printText("Titel", false);
  for (int i = 0; i < 7; ++i) console.newLine();
  EXPECT_EQ(page.shows, 0) << "a short run waits as all text does";
  console.newLine();
  EXPECT_EQ(page.shows, 1);
  EXPECT_EQ(page.shown, "Titel" + std::string(8, '\n'));
  console.printText("eins zwei drei", true);
  console.flush();
  EXPECT_EQ(page.shown.substr(13), "eins zwei \ndrei\n") << "wrapped at the new width";
}

TEST(WebConsoleLineEditor, EditsTheLineInTheWidget) {
  struct Case {
    const char* what;
    std::vector<std::string> typed;  // one entry per input of the widget
    std::string line;
    std::string echo;  // after the prompt
  };
  const std::vector<Case> cases = {
      {"Backspace takes the last character",
       {"K", "a", "x", "\x7f", "i", "\r"},
       "Kai",
       "Kax\b \bi\n"},
      {"Escape takes the whole line",
       {"Nov", "\x1b", "Kai", "\r"},
       "Kai",
       "Nov\b \b\b \b\b \bKai\n"},
      {"a wide character is erased over two columns",
       {"\xe6\x98\x9f", "\x7f", "\r"},
       "",
       "\xe6\x98\x9f\b\b  \b\b\n"},
  };
  for (const Case& c : cases) {
    FakePage page;
    for (const std::string& input : c.typed) page.typeAt(10, input);
    WebConsole console(page);
    EXPECT_EQ(console.readText("Name: ", false), c.line) << c.what;
    console.flush();
    EXPECT_EQ(page.shown, "Name: " + c.echo) << c.what;
  }
}

// A character outside Latin-1 as the line editor gets it.
std::string foreign(char32_t code) { return kForeignCharMark + encodeUtf8(code); }

TEST(WebColumns, AreTheColumnsTheWidgetDrawsWithUnicode11) {
  struct Case {
    const char* what;
    char32_t code;
    int columns;
  };
  const std::vector<Case> cases = {
      {"a letter outside Latin-1", 0x0153, 1},
      {"an emoji", 0x1f600, 2},
      {"a combining acute accent", 0x0301, 0},
      {"a zero-width joiner", 0x200d, 0},
      {"a variation selector", 0xfe0f, 0},
      {"a combining mark above the Basic Multilingual Plane", 0xe0100, 0},
      {"a CJK ideograph", 0x661f, 2},
      {"an ideograph above the Basic Multilingual Plane", 0x20000, 2},
      // Pictographs: most of U+1F300-1F64F and U+1F900-1F9FF, not all.
      {"the first pictograph of the weather block", 0x1f300, 2},
      {"a thermometer, narrow", 0x1f321, 1},
      {"the last emoticon", 0x1f64f, 2},
      {"after the emoticons", 0x1f650, 1},
      {"the first supplemental symbol, narrow", 0x1f900, 1},
      {"the first wide supplemental pictograph", 0x1f90d, 2},
      {"a face that came after Unicode 11, narrow", 0x1f972, 1},
      {"the last supplemental pictograph", 0x1f9ff, 2},
      // The hexagrams lie between two wide blocks but are narrow.
      {"the last of CJK extension A", 0x4dbf, 2},
      {"the first hexagram", 0x4dc0, 1},
      {"the last hexagram", 0x4dff, 1},
      {"the first unified ideograph", 0x4e00, 2},
      // Vertical forms and small forms are wide, their gaps narrow.
      {"the first vertical form", 0xfe10, 2},
      {"the last vertical form", 0xfe19, 2},
      {"after the vertical forms", 0xfe1a, 1},
      {"the first small form", 0xfe50, 2},
      {"a gap in the small forms", 0xfe53, 1},
      {"the small ampersand", 0xfe60, 2},
      {"a gap after the small forms", 0xfe67, 1},
      {"the last small form", 0xfe6b, 2},
      {"after the small forms", 0xfe6f, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(webColumnsOf(foreign(c.code)), c.columns) << c.what;
  }
  EXPECT_EQ(webColumnsOf("\xe9"), 1) << "a Latin-1 letter";
}

// Characters as the widget hands them over (UTF-8).
const std::string grin = "\xf0\x9f\x98\x80";         // U+1F600, an emoji
const std::string acute = "\xcc\x81";                // U+0301, a combining mark
const std::string star = "\xe6\x98\x9f";             // U+661F, CJK
const std::string thermometer = "\xf0\x9f\x8c\xa1";  // U+1F321, a narrow pictograph
const std::string hexagram = "\xe4\xb7\x80";         // U+4DC0
const std::string comma = "\xef\xb8\x90";            // U+FE10, a vertical form
const std::string small = "\xef\xb9\x90";            // U+FE50, a small form

// What the widget shows after "Name: " when each entry is one input, and
// the line the game gets.
struct Typing {
  const char* what;
  std::vector<std::string> typed;
  std::string line;
  std::string echo;
};

void expectTyping(const std::vector<Typing>& cases, int width) {
  for (const Typing& c : cases) {
    FakePage page;
    page.width = width;
    for (const std::string& input : c.typed) page.typeAt(10, input);
    WebConsole console(page);
    EXPECT_EQ(console.readText("Name: ", false), c.line) << c.what;
    console.flush();
    EXPECT_EQ(page.shown, "Name: " + c.echo) << c.what;
  }
}

TEST(WebConsoleLineEditor, BackspaceErasesEachCharacterOverTheColumnsTheWidgetDrewIt) {
  const std::vector<Typing> cases = {
      {"an emoji", {"Kirk", grin, "\x7f", "\r"}, "Kirk", "Kirk" + grin + "\b\b  \b\b\n"},
      {"a combining mark goes with its letter",
       {"K", "e", acute, "\x7f", "\r"},
       "K",
       "Ke" + acute + "\b \b\n"},
      {"a combining mark stays in the line",
       {"e", acute, "\r"},
       "e" + foreign(0x301),
       "e" + acute + "\n"},
      {"a CJK character", {"K", star, "\x7f", "\r"}, "K", "K" + star + "\b\b  \b\b\n"},
      {"a narrow pictograph", {"K", thermometer, "\x7f", "\r"}, "K", "K" + thermometer + "\b \b\n"},
      {"a hexagram", {"K", hexagram, "\x7f", "\r"}, "K", "K" + hexagram + "\b \b\n"},
      {"a vertical form", {"K", comma, "\x7f", "\r"}, "K", "K" + comma + "\b\b  \b\b\n"},
      {"a small form", {"K", small, "\x7f", "\r"}, "K", "K" + small + "\b\b  \b\b\n"},
      {"Escape takes the marks with the line",
       {"e", acute, "x", "\x1b", "\r"},
       "",
       "e" + acute + "x\b \b\b \b\n"},
      // With nothing of the line before it, a mark would be drawn in the
      // prompt's cell, or in no cell after a tab.
      {"a mark at the start of the line is not taken", {acute, "K", "\r"}, "K", "K\n"},
      {"a mark after a tab is not taken", {"K", "\t", acute, "\r"}, "K\t", "K\t\n"},
  };
  expectTyping(cases, 80);
}

TEST(WebConsoleLineEditor, ACharacterThatDoesNotFitWrapsAndItsEraseGoesBackUp) {
  // Ten columns: "Name: " and three letters leave one column free. The
  // "!" after each erase shows where the cursor went back to.
  const std::string backUp = "\x1b[A\x1b[10G";
  const std::vector<Typing> cases = {
      {"an emoji",
       {"abc", grin, "\x7f", "!", "\r"},
       "abc!",
       "abc\n" + grin + "\b\b  \b\b" + backUp + "!\n"},
      {"a CJK character",
       {"abc", star, "\x7f", "!", "\r"},
       "abc!",
       "abc\n" + star + "\b\b  \b\b" + backUp + "!\n"},
      {"a vertical form",
       {"abc", comma, "\x7f", "!", "\r"},
       "abc!",
       "abc\n" + comma + "\b\b  \b\b" + backUp + "!\n"},
      {"a hexagram fits the last column",
       {"abc", hexagram, "\x7f", "!", "\r"},
       "abc!",
       "abc" + hexagram + "\x1b[10G \x1b[10G!\n"},
      {"a mark on the last column never wraps",
       {"abc", "e", acute, "\x7f", "!", "\r"},
       "abc!",
       "abce" + acute + "\x1b[10G \x1b[10G!\n"},
      {"a mark after a wrapped letter",
       {"abcd", "e", acute, "\x7f", "!", "\r"},
       "abcd!",
       "abcd\ne" + acute + "\b \b\x1b[A\x1b[11G\n!\n"},
  };
  expectTyping(cases, 10);
}

TEST(WebConsoleWaits, AWaitForAKeyIsOneWaitOfThePageHoweverLongItTakes) {
  FakePage page;
  page.typeAt(60'000, "1");
  WebConsole console(page);
  console.printLine("Wie moechtest du beginnen?");
  EXPECT_EQ(console.readChoiceKey({"1", "2"}), "1");
  EXPECT_EQ(page.keyWaits, 1);
  EXPECT_EQ(page.timedWaits, 0);
  EXPECT_EQ(page.shownBeforeWaits.at(0), "Wie moechtest du beginnen?\n") << "shown before it";
}

TEST(WebConsoleWaits, PausesRunOnThePagesClockAndAKeyCutsThemShort) {
  struct Case {
    const char* what;
    double keyAtMs;  // negative: no key
    int pauseMs;
    double endMs;
  };
  const std::vector<Case> cases = {
      {"no key: the whole pause", -1, 1000, 1000},
      {"a key is noticed at the next 50 ms step", 120, 1000, 150},
      {"a short pause is never cut", 10, 99, 99},
  };
  for (const Case& c : cases) {
    FakePage page;
    page.clock = 5000;  // the page's clock does not start at 0
    if (c.keyAtMs >= 0) page.typeAt(5000 + c.keyAtMs, "x");
    WebConsole console(page);
    console.pause(c.pauseMs);
    EXPECT_DOUBLE_EQ(page.clock - 5000, c.endMs) << c.what;
    EXPECT_EQ(page.keyWaits, 0) << c.what;
  }
}

TEST(WebConsoleWaits, ThePageLearnsWhatTheGameWaitsForAndWhereTheAnswerBegins) {
  const std::string mark(kKeyTakenMark);
  FakePage page;
  page.typeAt(10, "x").typeAt(20, "2").typeAt(30, " ").typeAt(40, "Kai\r").typeAt(50, "y");
  WebConsole console(page);
  console.printLine("1 - Ja.");
  console.printLine("2 - Nein.");
  EXPECT_EQ(console.readChoiceKey({"1", "2"}), "2");  // the x is no choice
  console.printText("Druecke eine Taste", false);
  console.waitForKey();
  console.newLine();
  EXPECT_EQ(console.readText("Name: ", false), "Kai");
  console.pause(200);  // a key that cuts a pause short is not taken
  console.printLine("K - Kommunikation starten.");
  console.flush();
  EXPECT_EQ(page.wants, (std::vector<std::string>{"choice 1 2", "choice 1 2", "key", "line"}));
  // One mark before the text that follows each answer, none for the x
  // that was dropped, and none while nothing follows. (The Space that
  // ended the wait for any key stays buffered, and the line editor takes
  // it as typed first.)
  EXPECT_EQ(page.shown, "1 - Ja.\n2 - Nein.\n" + mark + "Druecke eine Taste" + mark +
                            "\nName:  Kai\n" + mark + "K - Kommunikation starten.\n");
}

}  // namespace
}  // namespace nerok
