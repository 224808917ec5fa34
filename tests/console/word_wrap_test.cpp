/*
 * Checks how the scripted console wraps text to its column width. It covers printed lines, text
 * printed in pieces, waits, and the line editor. Each case starts from a fresh ScriptedConsole,
 * sets the width first and then prints or queues keys. It compares the transcript, in which colour
 * changes appear as {f/b} marks and each line end, given or added by the wrap, appears as '\n'.
 * EditLog overrides the console's erase and backToLineAbove hooks, so the tests can also check
 * where the editor erases and when it climbs back over a wrap.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "console/scripted_console.h"
#include "console/wrapped_text.h"

namespace nerok {
namespace {

// Keys held as std::string so they can sit in the vector<string> key lists beside typed letters
// and go to press like them.
const std::string kEnter(kKeyEnter);
const std::string kBackspace(kKeyBackspace);
const std::string kEscape(kKeyEscape);

TEST(WordWrap, BreaksPrintedLinesAtTheLastBlankThatFits) {
  struct Case {
    const char* what;
    int columns;
    std::function<void(Console&)> print;
    std::string shown;
  };
  // Worked case: at 12 columns "Bitte " takes 6 and "Energie" needs 7 more, 13 in all. So the word
  // goes down while its blank stays at the end of the upper line.
  const std::vector<Case> cases = {
      {"a line that fits exactly", 10, [](Console& c) { c.printLine("Bitte mehr"); },
       "Bitte mehr\n"},
      {"one column over: the word goes down, the blank stays up", 12,
       [](Console& c) { c.printLine("Bitte Energie"); }, "Bitte \nEnergie\n"},
      {"a full line: the blank after it is not shown", 10,
       [](Console& c) { c.printLine("Bitte mehr Energie"); }, "Bitte mehr\nEnergie\n"},
      {"blanks within a line stay as they are", 12,
       [](Console& c) { c.printLine("Crew:  200  und  mehr"); }, "Crew:  200  \nund  mehr\n"},
      {"a word longer than the line is broken at the edge", 10,
       [](Console& c) { c.printLine("Ein Mehrgenerationenschiff."); },
       "Ein \nMehrgenera\ntionenschi\nff.\n"},
      {"a word of exactly the width", 4, [](Console& c) { c.printLine("ab abcd ab"); },
       "ab \nabcd\nab\n"},
      // The sign column of a number is a blank, and what follows the number
      // is part of its word.
      {"a word in several pieces moves as a whole", 10,
       [](Console& c) {
         // "Energie: " uses 9 of 10 columns and "-5%" needs 3, so the three pieces move to the
         // next line together instead of leaving "-" behind.
         c.printText("Energie: ", false);
         c.printNumber(-5, false);
         c.printText("%", true);
       },
       "Energie: \n-5%\n"},
      {"a name and the rest of its sentence", 16,
       [](Console& c) {
         c.printText("Kai", false);
         c.printLine(": Erwarte Befehle.");
       },
       "Kai: Erwarte \nBefehle.\n"},
      {"the column goes on across pieces", 10,
       [](Console& c) {
         // The positive number's blank sign column yields "Crew: 200", which ends at column 9.
         // With the blank after it the line is full, so "und" starts the next line.
         c.printText("Crew:", false);
         c.printNumber(200, false);
         c.printLine(" und mehr");
       },
       "Crew: 200 \nund mehr\n"},
      {"each line begins at column 0", 10,
       [](Console& c) {
         c.printLine("0123456789");
         c.newLine();
         c.printLine("01234 6789");
       },
       "0123456789\n\n01234 6789\n"},
      {"colours take no columns", 10,
       [](Console& c) {
         c.setColour(colour::kLightRed);
         c.printText("01234", false);
         c.setColour(colour::kLightGreen);
         c.printLine(" 6789");
       },
       "{12/0}01234{10/0} 6789\n"},
      {"a colour change inside a word moves down with it", 10,
       [](Console& c) {
         c.printText("Bitte Ene", false);
         c.setColour(colour::kLightRed);
         c.printLine("rgie");
       },
       "Bitte \nEne{12/0}rgie\n"},
      {"a tab runs to the next multiple of 8", 10,
       [](Console& c) {
         // "ab" then a tab reaches column 8 and "cd" ends at 10, so it fits. In "abc\tdefg" the
         // tab also reaches 8, but "defg" would end at 12, so it goes down and the tab stays
         // above.
         c.printLine("ab\tcd");
         c.printLine("abc\tdefg");
       },
       "ab\tcd\nabc\t\ndefg\n"},
      // A sum of coordinates as the jump prints it: numbers in pieces, each
      // with its sign column.
      {"a sum of numbers is not broken beside its signs", 24,
       [](Console& c) {
         // "Zielkoordinaten: " plus the sign column of 7 takes 18 columns. The 16-wide sum would
         // end at 34 of 24, so it goes down whole rather than at a sign-column blank.
         c.printText("Zielkoordinaten: ", false);
         c.printNumber(7, false);
         c.printText(" +", false);
         c.printNumber(512, false);
         c.printText(" -", false);
         c.printNumber(34, false);
         c.printText(" *", false);
         c.printNumber(2, true);
       },
       "Zielkoordinaten:  \n7 + 512 - 34 * 2\n"},
      {"a sum wider than the line is broken at its blanks", 6,
       [](Console& c) { c.printLine("7 + 512 - 34"); }, "7 + \n512 - \n34\n"},
      {"a number before a word still lets the word go down", 10,
       [](Console& c) { c.printLine("Crew: 200 Soldaten"); }, "Crew: 200 \nSoldaten\n"},
      {"a minus between words still breaks", 12,
       [](Console& c) { c.printLine("Schilde - Energie - Crew"); },
       "Schilde - \nEnergie - \nCrew\n"},
      {"a number, a sign and a word may break", 10,
       [](Console& c) { c.printLine("1 - Ja, 2 - Nein"); }, "1 - Ja, 2 \n- Nein\n"},
      {"no width: nothing is wrapped", 0,
       [](Console& c) { c.printLine("Bitte mehr Energie fuer das Mehrgenerationenschiff"); },
       "Bitte mehr Energie fuer das Mehrgenerationenschiff\n"},
  };
  for (const Case& c : cases) {
    ScriptedConsole console;
    // A width of 0 turns wrapping off, as the last case expects.
    console.setColumns(c.columns);
    c.print(console);
    EXPECT_EQ(console.transcript(), c.shown) << c.what;
  }
}

// Each line fits, and the text comes back once the line ends the wrap put
// in are taken out, but for blanks that ran past the edge of a full line.
TEST(WordWrap, AddsOnlyLineEndsAndDropsOnlyBlanksAtThem) {
  // The text mixes double blanks, a tab, a negative number, a word longer than most widths and a
  // closing line end, so every width from 1 to 100 exercises several break rules.
  const std::string text =
      "Dort ist ein scheinbar verlassenes Schiff. Sollen wir versuchen Kontakt aufzunehmen "
      "und es zu entern?  Zweimal  Blank, Zielkoordinaten:\t-5 und ein Mehrgenerationenschiff\n";
  for (int columns = 1; columns <= 100; ++columns) {
    ScriptedConsole console;
    console.setColumns(columns);
    console.printText(text, false);
    // wrapFault returns an empty string when each shown line fits and the transcript differs from
    // the text only by added line ends and by blanks dropped right before them. The message names
    // the width and the transcript.
    EXPECT_EQ(testing::wrapFault(text, console.transcript(), columns), "") << columns << ":\n"
                                                                           << console.transcript();
  }
}

TEST(WordWrap, ShowsTheEndOfAWordBeforeEveryWait) {
  ScriptedConsole console;
  console.setColumns(6);
  console.printText("Ener", false);
  console.pause(100);
  console.printLine("gie und mehr");
  // "Energie" is 7 wide and cannot fit in 6 columns. It is broken at the edge after "gi", so
  // "Ener", shown before the pause, stays on its line.
  EXPECT_EQ(console.timeline(), "Ener[100 ms]gi\ne und \nmehr\n")
      << "shown before the pause; the rest of the word stays on its line as far as it fits";

  console.clearTranscript();
  // The key is queued before the prompt. The transcript must show "Zahl" by the time readChoiceKey
  // takes the key, with no line end added.
  console.press("1");
  console.printText("Zahl", false);
  EXPECT_EQ(console.readChoiceKey({"1"}), "1");
  EXPECT_EQ(console.transcript(), "Zahl");
}

// Logs where the line editor erases and climbs back over a wrap.
class EditLog : public ScriptedConsole {
 public:
  // Each hook call appends "erase column+width, " or "up to column, ", so one string records the
  // editor's whole path.
  std::string log;

 protected:
  // Logs, then defers to the base console so the transcript still changes.
  void erase(std::string_view character, int column, int columns) override {
    log += "erase " + std::to_string(column) + "+" + std::to_string(columns) + ", ";
    ScriptedConsole::erase(character, column, columns);
  }
  // The column is where the cursor lands at the end of the line above.
  void backToLineAbove(int column) override {
    log += "up to " + std::to_string(column) + ", ";
    ScriptedConsole::backToLineAbove(column);
  }
};

// "Name: " takes 6 of 10 columns, so "abcd" fills the line and "e" starts column 0 below.
// Backspacing erases "f" at 1 and "e" at 0, climbs up to column 10 and erases "d" at 9.
TEST(WordWrap, TheLineEditorGoesOnOnTheNextLineAndBackspaceComesBack) {
  struct Case {
    const char* what;
    std::string prompt;
    // Each key list is followed by the Enter pressed in the loop below.
    std::vector<std::string> keys;  // Enter follows
    std::string shown;
    std::string line;
    std::string log;
  };
  const std::vector<Case> cases = {
      {"typing past the edge",
       "Name: ",
       {"a", "b", "c", "d", "e", "f"},
       "Name: abcd\nef\n",
       "abcdef",
       ""},
      {"Backspace back over the wrap, and typing on",
       "Name: ",
       {"a", "b", "c", "d", "e", "f", kBackspace, kBackspace, kBackspace, "X", "Y"},
       "Name: abcX\nY\n",
       "abcXY",
       "erase 1+1, erase 0+1, up to 10, erase 9+1, "},
      {"Backspace just over the wrap: what is typed next goes down again",
       "Name: ",
       {"a", "b", "c", "d", "e", kBackspace, "X", "Y"},
       "Name: abcd\nXY\n",
       "abcdXY",
       "erase 0+1, up to 10, "},
      {"Escape clears a wrapped line",
       "Name: ",
       {"a", "b", "c", "d", "e", kEscape, "Z"},
       "Name: Z\n",
       "Z",
       "erase 0+1, up to 10, erase 9+1, erase 8+1, erase 7+1, erase 6+1, "},
      {"a tab at the edge goes to the next line, eight columns wide",
       "Name: ",
       {"a", "b", "\t", kBackspace},
       "Name: ab\n",
       "ab",
       "erase 0+8, up to 8, "},
      {"a prompt that fills the line: the echo begins the next one",
       "Wie ist dein Name",
       {"a", "b", kBackspace, kBackspace},
       "Wie ist \ndein Name?\n",
       "",
       "erase 1+1, erase 0+1, up to 10, "},
  };
  for (const Case& c : cases) {
    EditLog console;
    console.setColumns(10);
    for (const std::string& key : c.keys) console.press(key);
    console.press(kEnter);
    // The keys are queued before readText runs. The second argument is true when the prompt lacks
    // a trailing blank, and in that case the expected transcript shows a '?' after the prompt.
    EXPECT_EQ(console.readText(c.prompt, c.prompt.back() != ' '), c.line) << c.what;
    EXPECT_EQ(console.transcript(), c.shown) << c.what;
    EXPECT_EQ(console.log, c.log) << c.what;
  }
}

// The line is laid out anew after a stop: the prompt and "abcd", "e" are shown again from column
// 0.
TEST(WordWrap, AfterAStopTheLineIsShownAgainFromTheStartOfALine) {
  EditLog console;
  console.setColumns(10);
  for (const char* key : {"a", "b", "c", "d", "e"}) console.press(key);
  console.stopAndContinue().press(kBackspace).press(kBackspace).press(kEnter);
  EXPECT_EQ(console.readText("Name: ", false), "abc");
  EXPECT_EQ(console.transcript(), "Name: abcd\neName: abc\n");
  // The Backspaces work on the new layout: "e" at column 0, then up to 10 and "d" at 9.
  EXPECT_EQ(console.log, "erase 0+1, up to 10, erase 9+1, ") << "laid out anew after the stop";
}

}  // namespace
}  // namespace nerok
