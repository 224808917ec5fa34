/*
 * Tests the shared console layer through ScriptedConsole, which scripts keys at set milliseconds
 * and keeps a virtual clock and a transcript of what was written, and through CountingConsole,
 * which only counts clock reads, waits and looks for keys. Pauses of at least 100 ms check at
 * their start and at 50 ms steps for a key that no pause has noticed yet. Such a key is marked as
 * noticed, ends that pause and stays in the buffer. Later reads treat that mark differently:
 * choice keys drop such a key, line input keeps it.
 */
#include "console/buffered_console.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "console/scripted_console.h"

namespace nerok {
namespace {

// Named key strings, so the cases can mix them with ordinary characters.
const std::string kEnter(kKeyEnter);
const std::string kBackspace(kKeyBackspace);
const std::string kEscape(kKeyEscape);

// A key and the virtual millisecond at which it arrives.
struct TimedKey {
  std::int64_t ms;
  const char* key;
};

TEST(BufferedConsolePause, AKeyEndsOnlyThePauseThatNoticesIt) {
  struct Case {
    const char* what;
    std::vector<TimedKey> keys;
    std::vector<int> pauses;
    std::int64_t endMs;
  };
  // Worked case, key at 1010: the first pause runs 0 to 1000, the second notices the key at its
  // 1050 step, and the third runs out, ending at 2050.
  const std::vector<Case> cases = {
      {"no key: every pause runs out", {}, {1000, 1000, 100, 40}, 2140},
      // The first pause notices the key at its 50 ms step; the others run out.
      {"key during the first of three long pauses", {{10, "x"}}, {1000, 1000, 1000}, 2050},
      {"key during the second long pause", {{1010, "x"}}, {1000, 1000, 1000}, 2050},
      {"key before the pause ends it at its start", {{0, "x"}}, {1000, 1000}, 1000},
      // A 100 ms pause tests only at its start; the key then ends the next one.
      {"key during a 100 ms pause", {{10, "x"}}, {100, 100, 100}, 200},
      {"key during a short pause ends the long one after it", {{10, "x"}}, {99, 1000}, 99},
      {"short pauses never end early", {{0, "x"}}, {99, 50, 1}, 150},
      // The last 50 ms always run out: a key then is noticed by the next pause.
      {"key in the last 50 ms", {{960, "x"}}, {1000, 1000}, 1000},
      {"two keys, two pauses cut short", {{10, "x"}, {60, "y"}}, {1000, 1000, 1000}, 1100},
  };
  // Each case starts from a fresh console, so keys and the clock never carry over between cases.
  for (const Case& c : cases) {
    ScriptedConsole console;
    for (const TimedKey& k : c.keys) console.pressAt(k.ms, k.key);
    for (int ms : c.pauses) console.pause(ms);
    EXPECT_EQ(console.nowMs(), c.endMs) << c.what;
    // The pauses leave every key in the buffer.
    for (const TimedKey& k : c.keys) EXPECT_EQ(console.pollKey(), k.key) << c.what;
    // An empty string means no key is left after the buffered ones.
    EXPECT_EQ(console.pollKey(), "") << c.what;
  }
}

// The key is read out of the buffer before the second pause, so that pause finds nothing and runs
// its full 100 ms: 100 + 100 = 200.
TEST(BufferedConsolePause, AKeyTakenByAReadNoLongerEndsAPause) {
  ScriptedConsole console;
  console.pressAt(10, "x");
  console.pause(100);
  EXPECT_EQ(console.pollKey(), "x");
  console.pause(100);
  EXPECT_EQ(console.nowMs(), 200);
}

// At scale 0.5 the steps shrink to 25 ms: the first pause ends at 25, the second runs 500, so 25 +
// 500 = 525.
TEST(BufferedConsolePause, ScaleChangesTheLengthButNotWhichPauseTheKeyEnds) {
  ScriptedConsole console;
  console.setPauseScale(0.5);
  console.pressAt(10, "x");
  console.pause(1000);  // noticed at its first step, 25 ms in
  console.pause(1000);
  EXPECT_EQ(console.nowMs(), 525);
}

// A device that only counts what the console asks of it. The keys in
// arriving enter the buffer at the next look for keys.
class CountingConsole : public BufferedConsole {
 public:
  // Keys pushed here reach the buffer only through pumpKeys, so a test can control when a pause
  // can see them.
  std::vector<std::string> arriving;
  int clockReads = 0;
  int waits = 0;
  int keyLooks = 0;

 protected:
  void write(std::string_view) override {}
  void erase(std::string_view, int, int) override {}
  void backToLineAbove(int) override {}
  void showColour(int, int) override {}
  Nanos now() override {
    ++clockReads;
    return Nanos(0);
  }
  void sleepUntil(Nanos) override { ++waits; }
  void pumpKeys() override {
    ++keyLooks;
    // Each string is moved out, so the list is cleared afterwards rather than left holding
    // moved-from entries.
    for (std::string& key : arriving) enqueueKey(std::move(key));
    arriving.clear();
  }
  // Throwing here shows that a wait got as far as blocking on the device; no key can ever come.
  void awaitInput(const WantedInput& /*wanted*/) override { throw InputEnded{}; }
};

// On the terminal every clock read, wait and look for keys is a system call.
TEST(BufferedConsolePause, AtScaleZeroAPauseOnlyLooksForKeysAndStillNoticesThem) {
  struct Case {
    const char* what;
    int ms;
    int keyLooks;
    bool noticed;  // the pause cleared the new-key mark of the key
  };
  const std::vector<Case> cases = {
      {"4000 ms", 4000, 1, true},
      {"100 ms", 100, 1, true},
      {"99 ms: no key ends it", 99, 0, false},
      {"0 ms", 0, 0, false},
  };
  for (const Case& c : cases) {
    CountingConsole console;
    // Scale zero makes every pause last no time, yet a pause of 100 ms or more still takes one
    // look for keys.
    console.setPauseScale(0);
    console.arriving.push_back("x");
    console.pause(c.ms);
    EXPECT_EQ(console.clockReads, 0) << c.what;
    EXPECT_EQ(console.waits, 0) << c.what;
    EXPECT_EQ(console.keyLooks, c.keyLooks) << c.what;
    // A key that a pause noticed does not end a wait for a key; the wait then
    // finds no other key coming.
    if (c.noticed) {
      EXPECT_THROW(console.waitForKey(), InputEnded) << c.what;
    } else {
      EXPECT_NO_THROW(console.waitForKey()) << c.what;
    }
    EXPECT_EQ(console.pollKey(), "x") << c.what << ": the key stays in the buffer";
  }
}

// Under 100 ms a pause checks for no key, so the key stays new and the wait returns without moving
// the clock.
TEST(BufferedConsoleWaitForKey, ReturnsAtOnceForAKeyNotYetNoticedAndLeavesItBuffered) {
  ScriptedConsole console;
  console.pressAt(10, "x");
  console.pause(50);  // too short to notice the key
  console.waitForKey();
  EXPECT_EQ(console.nowMs(), 50);
  EXPECT_EQ(console.pollKey(), "x");
}

TEST(BufferedConsoleWaitForKey, WaitsForANewKeyWhenThePauseNoticedTheOldOne) {
  ScriptedConsole console;
  console.pressAt(10, "x").pressAt(3000, "y");
  // The pause notices x at 50 ms; the wait then ignores x and runs until y arrives at 3000.
  console.pause(1000);
  console.waitForKey();
  EXPECT_EQ(console.nowMs(), 3000);
  EXPECT_EQ(console.pollKey(), "x");
  EXPECT_EQ(console.pollKey(), "y");
}

TEST(BufferedConsoleChoiceKey, IgnoresKeysThatAreNoChoice) {
  struct Case {
    const char* what;
    std::vector<std::string> keys;
    std::vector<std::string_view> choices;
    std::string chosen;
  };
  // Each case must use up every scripted key, so the keys that are no choice are read and dropped.
  const std::vector<Case> cases = {
      {"digits and a letter", {"3", "x", "2"}, {"1", "2"}, "2"},
      {"upper case is no choice", {"T", "t"}, {"1", "t"}, "t"},
      {"keys without a character are no choice", {"\x1b[A", kEscape, kEnter, "1"}, {"1"}, "1"},
  };
  for (const Case& c : cases) {
    ScriptedConsole console;
    for (const std::string& key : c.keys) console.press(key);
    EXPECT_EQ(console.readChoiceKey(c.choices), c.chosen) << c.what;
    EXPECT_TRUE(console.scriptDone()) << c.what;
  }
}

// The pause noticed the 1, so the menu drops it even though 1 is a choice, and takes the 2 pressed
// after it.
TEST(BufferedConsoleChoiceKey, DiscardsAKeyPressedDuringThePauseBeforeTheMenu) {
  ScriptedConsole console;
  console.pressAt(10, "1").press("2");
  console.pause(1000);
  EXPECT_EQ(console.nowMs(), 50) << "the key cut the pause short";
  EXPECT_EQ(console.readChoiceKey({"1", "2"}), "2");
}

// Unlike a choice key, a key noticed by a pause is kept as the first character of a line.
TEST(BufferedConsoleLineInput, AKeyPressedBeforeThePromptIsTheFirstCharacter) {
  ScriptedConsole console;
  console.pressAt(10, "H").typeLine("ans");
  console.pause(1000);
  console.printText("Wie ist dein Name?     Eingabe: ", false);
  EXPECT_EQ(console.readText("", false), "Hans");
  EXPECT_EQ(console.transcript(), "Wie ist dein Name?     Eingabe: Hans\n");
}

TEST(BufferedConsoleLineInput, AKeyThatEndedAWaitForKeyIsTheFirstKeystroke) {
  ScriptedConsole console;
  console.press(kEnter).typeLine("5");
  console.waitForKey();
  // The empty line reads as 0; the next line is read separately.
  EXPECT_EQ(console.readNumber("", false), 0) << "Enter ended the line at once";
  EXPECT_EQ(console.readNumber("", false), 5);
}

// With the question-mark flag, "? " follows the prompt, even when the prompt is empty.
TEST(BufferedConsoleLineInput, PrintsThePromptAndTheQuestionMark) {
  ScriptedConsole console;
  console.typeLine("7").typeLine("Kai");
  EXPECT_EQ(console.readNumber("Wie viel", true), 7);
  EXPECT_EQ(console.readText("", true), "Kai");
  EXPECT_EQ(console.transcript(), "Wie viel? 7\n? Kai\n");
}

TEST(BufferedConsoleLineInput, ReadNumberTakesTheFirstField) {
  struct Case {
    std::string line;
    std::int32_t value;
  };
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
  // Halves round to the even number (2.5 to 2, 3.5 to 4), e and D both mark an exponent, values
  // beyond the int32 range clamp to its ends, and a comma before any digit gives 0.
  const std::vector<Case> cases = {
      {"  42, 7", 42},
      {"-17", -17},
      {"abc", 0},
      {"", 0},
      {"9.5", 10},
      {"2.5", 2},
      {"3.5", 4},
      {"12abc", 12},
      {"\t8 9", 8},
      {"+5", 5},
      {"1e3", 1000},
      {"2D2", 200},
      {"99999999999", kMax},
      {"-99999999999", kMin},
      {"2147483647", kMax},
      {"1e20", kMax},
      {" ,5", 0},
  };
  for (const Case& c : cases) {
    ScriptedConsole console;
    console.typeLine(c.line);
    EXPECT_EQ(console.readNumber("", false), c.value) << "'" << c.line << "'";
    EXPECT_EQ(console.transcript(), c.line + "\n") << "echo of '" << c.line << "'";
  }
}

// Leading blanks are skipped and trailing ones kept; only a quote at the start lets a comma
// through, and a quote that is never closed runs to the end of the line.
TEST(BufferedConsoleLineInput, ReadTextEndsAtACommaOrRunsBetweenQuotes) {
  struct Case {
    std::string line;
    std::string text;
  };
  const std::vector<Case> cases = {
      {"  Hans Meier, der Zweite", "Hans Meier"},
      {"Hans ", "Hans "},
      {"\"a, b\" rest", "a, b"},
      {"", ""},
      {"Ka\"i", "Ka\"i"},
      {"\"offen, ohne Ende", "offen, ohne Ende"},
      {",Kai", ""},
  };
  for (const Case& c : cases) {
    ScriptedConsole console;
    console.typeLine(c.line);
    EXPECT_EQ(console.readText("", false), c.text) << "'" << c.line << "'";
  }
}

TEST(BufferedConsoleLineInput, EditsTheLineWithBackspaceAndEscape) {
  struct Case {
    const char* what;
    std::vector<std::string> keys;  // Enter follows
    std::string line;
  };
  // A four-byte key that counts as one character when it is edited.
  const std::string euro = "\x80\xe2\x82\xac";
  const std::vector<Case> cases = {
      {"Backspace deletes the last character", {"a", "b", kBackspace, "c"}, "ac"},
      {"Ctrl-H works as Backspace", {"a", "b", "\b", "c"}, "ac"},
      {"Backspace on an empty line does nothing", {kBackspace, kBackspace, "a"}, "a"},
      {"Escape clears the whole line", {"a", "b", kEscape, "c"}, "c"},
      {"Backspace deletes a foreign character as a whole", {"a", euro, kBackspace, "b"}, "ab"},
      {"a foreign character is kept as typed", {euro, "5"}, euro + "5"},
      {"keys without a character are not inserted", {"a", "\x1b[D", "\x1b[3~", "b"}, "ab"},
      {"tabs are typed", {"a", "\t", "b"}, "a\tb"},
  };
  for (const Case& c : cases) {
    ScriptedConsole console;
    for (const std::string& key : c.keys) console.press(key);
    console.press(kEnter);
    EXPECT_EQ(console.readText("> ", false), c.line) << c.what;
    // What is on screen matches the line: every erase removed what it should.
    EXPECT_EQ(console.transcript(), "> " + c.line + "\n") << c.what;
  }
}

TEST(BufferedConsoleLineInput, AStopAndContinueShowsThePromptAndTheTypedLineAgain) {
  ScriptedConsole console;
  console.press("H").press("a").stopAndContinue().press("n").press("s").press(kEnter);
  EXPECT_EQ(console.readText("Name", true), "Hans");
  // The stop reprints the prompt and the part typed so far, and typing then goes on from there.
  EXPECT_EQ(console.transcript(), "Name? HaName? Hans\n");

  // A stop while no line is typed: the next line starts as usual, once.
  console.clearTranscript();
  // The x is no choice and is dropped before the 1; the stop happened with no line open, so the
  // number prompt is printed only once.
  console.press("x").stopAndContinue().press("1").typeLine("7");
  EXPECT_EQ(console.readChoiceKey({"1"}), "1");
  EXPECT_EQ(console.readNumber("Zahl: ", false), 7);
  EXPECT_EQ(console.transcript(), "Zahl: 7\n");
}

// Characters beyond kMaxLineLength are dropped, not carried into the next read.
TEST(BufferedConsoleLineInput, AcceptsAtMostTheLongestLine) {
  ScriptedConsole console;
  console.typeLine(std::string(BufferedConsole::kMaxLineLength + 5, 'x'));
  EXPECT_EQ(console.readText("", false), std::string(BufferedConsole::kMaxLineLength, 'x'));
}

TEST(BufferedConsolePrint, NumbersHaveASignColumn) {
  struct Case {
    std::int32_t value;
    const char* shown;
  };
  const std::vector<Case> cases = {
      {0, " 0"},
      {-1, "-1"},
      {200, " 200"},
      {std::numeric_limits<std::int32_t>::min(), "-2147483648"},
      {std::numeric_limits<std::int32_t>::max(), " 2147483647"},
  };
  for (const Case& c : cases) {
    ScriptedConsole console;
    console.printText("Crew:", false);
    console.printNumber(c.value, false);
    // A blank stands in the sign column for zero and positive values; the true flag ends the line
    // after the second number.
    console.printNumber(c.value, true);
    EXPECT_EQ(console.transcript(), std::string("Crew:") + c.shown + c.shown + "\n");
  }
}

TEST(BufferedConsoleColour, OneColourKeepsTheLastBackground) {
  ScriptedConsole console;
  console.setColour(9);
  EXPECT_EQ(console.background(), 0) << "the background starts as black";
  // Giving both colours sets a new background that later one-colour calls keep; the transcript
  // records each change as {foreground/background}.
  console.setColour(15, 1);
  console.setColour(12);
  EXPECT_EQ(console.foreground(), 12);
  EXPECT_EQ(console.background(), 1);
  console.setColour(15, 0);
  console.setColour(10);
  EXPECT_EQ(console.transcript(), "{9/0}{15/1}{12/1}{15/0}{10/0}");
}

}  // namespace
}  // namespace nerok
