// The real game in a pseudo-terminal under different locales and widths:
// the language the settings choose, the character set the game sends, and
// lines broken to the terminal's width as it changes.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <csignal>
#include <string>
#include <vector>

#include "game_run.h"

namespace nerok_e2e {
namespace {

// Each case starts a fresh game with its settings added, waits for the start menu's last line in
// the expected language, and checks that the other language's line never appeared and no "nerok:"
// notice was printed.
TEST(Terminal, TheLanguageSettingsChooseTheStartMenusLanguage) {
  const std::string english = "Choose by pressing the matching key on your keyboard.";
  struct Case {
    std::vector<std::string> settings;  // beside LANG=C.UTF-8 and LC_ALL=C.UTF-8
    bool inEnglish;
  };
  // LANGUAGE=en picks English even beside LC_ALL=C.UTF-8, while an empty LC_ALL= leaves the choice
  // to LANG; the empty case keeps only the base settings and gets German.
  const Case cases[] = {
      {{"LANGUAGE=en"}, true},
      {{"LANG=en_GB.UTF-8", "LC_ALL="}, true},
      {{"LANG=de_DE.UTF-8", "LC_ALL="}, false},
      {{"LC_ALL=C", "LANG=C"}, false},
      {{}, false},
  };
  for (const Case& c : cases) {
    // Joined only to label failure messages with the case's settings.
    std::string settings;
    for (const std::string& s : c.settings) settings += s + " ";
    GameRun game({.settings = c.settings});
    ASSERT_TRUE(game.waitFor(c.inEnglish ? english : kStartMenuEnd)) << settings << game.output();
    EXPECT_EQ(game.output().find(c.inEnglish ? kStartMenuEnd : english), std::string::npos)
        << settings;
    // The title banner is the same in both languages.
    EXPECT_NE(game.output().find(">----NN-----NN-----EEEEEEEE-----RRRRRRR"), std::string::npos)
        << settings;
    EXPECT_EQ(game.output().find("nerok:"), std::string::npos) << settings << game.output();
    // SIGTERM ends the game at the start menu, and waitExit takes its status before the next case
    // starts another game.
    game.signalGame(SIGTERM);
    ASSERT_TRUE(game.waitExit()) << settings;
  }
}

// With pipes the closed input reaches the game as the input's end while it reads at the start
// menu; no game has begun, so the English message must say that nothing was saved.
TEST(Terminal, TheEndOfTheInputIsNamedInEnglishToo) {
  GameRun game({.input = Input::kPipes, .settings = {"LANGUAGE=en"}});
  ASSERT_TRUE(game.waitFor("Choose by pressing the matching key on your keyboard."));
  ASSERT_TRUE(game.waitUntilReading());
  game.closeInput();
  std::optional<int> status = game.waitExit();
  ASSERT_TRUE(status);
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 1) << *status;
  // Compared whole, so no kept-game notice may follow when no game was begun.
  EXPECT_EQ(game.errors(), "nerok: Input ended; the game was not saved.\n");
}

// "t" opens the tutorial, and its long line is looked for in plainText, without control sequences;
// each break leaves the blank before it at the end of the line.
TEST(Terminal, LinesBreakAtABlankToTheWidthOfTheTerminalAsItChanges) {
  struct Case {
    const char* what;
    Input input;
    int resizeTo;  // 0: not resized
    std::string shown;
  };
  // At 80 columns, "das " ends at column 76 and "Spiel" would reach column 81, so it moves down;
  // at 40, "sofort " ends at column 37 and "reagieren," would pass 40.
  const std::vector<Case> cases = {
      {"a pipe: no width, no wrap", Input::kPipes, 0,
       "Sollte das Spiel einmal nicht sofort reagieren, dann druecke so oft bis das Spiel es "
       "tut.\n"},
      {"80 columns", Input::kTerminal, 0,
       "Sollte das Spiel einmal nicht sofort reagieren, dann druecke so oft bis das \n"
       "Spiel es tut.\n"},
      {"narrowed to 40 columns while the game waits", Input::kTerminal, 40,
       "Sollte das Spiel einmal nicht sofort \n"
       "reagieren, dann druecke so oft bis das \n"
       "Spiel es tut.\n"},
  };
  for (const Case& c : cases) {
    GameRun game({.input = c.input});
    ASSERT_TRUE(game.waitFor(kStartMenuEnd)) << c.what;
    ASSERT_TRUE(game.waitUntilReading()) << c.what;
    // The width changes while the game waits at the start menu, so the tutorial must be broken to
    // the new width and not to the one it started with.
    if (c.resizeTo > 0) game.resize(c.resizeTo);
    game.send("t");
    ASSERT_TRUE(game.waitFor(kPressAKey)) << c.what;
    EXPECT_NE(plainText(game.output()).find(c.shown), std::string::npos)
        << c.what << ":\n"
        << plainText(game.output());
  }
}

// The bytes follow the locale's character set; a locale that is not
// installed still names it. Without one the terminal may show nothing
// beyond ASCII: the game's umlauts, a typed one included, and its shade
// blocks then get stand-ins.

TEST(Terminal, TheLocalesCharacterSetDecidesWhatTheGameSends) {
  struct Case {
    const char* what;
    std::vector<std::string> settings;
    std::string typed;  // a name with an umlaut and a Backspace
    std::string echo;
    std::string name;
    std::string shade;
    bool asciiOnly;
  };
  const std::vector<Case> cases = {
      {"the C locale: ASCII",
       {"LC_ALL=C", "LANG=C"},
       "H\xc3\xa4x\x7fns\r",
       "Haex\b \bns",
       "Haens",
       "#",
       true},
      {"a UTF-8 locale that is not installed",
       {"LC_ALL=", "LANG=xx_XX.UTF-8"},
       "H\xc3\xa4x\x7fns\r",
       "H\xc3\xa4x\b \bns",
       "H\xc3\xa4ns",
       kLightShade,
       false},
      {"a Latin-1 locale that is not installed",
       {"LC_ALL=", "LANG=xx_XX.ISO-8859-1"},
       "H\xe4x\x7fns\r",
       "H\xe4x\b \bns",
       "H\xe4ns",
       "#",
       false},
  };
  for (const Case& c : cases) {
    GameRun game({.settings = c.settings});
    ASSERT_TRUE(game.waitFor(kStartMenuEnd)) << c.what;
    ASSERT_TRUE(game.waitUntilReading()) << c.what;
    game.send("1");
    ASSERT_TRUE(game.waitFor("Wie ist dein Name?     Eingabe: ")) << c.what;
    game.send(c.typed);
    // The Backspace comes back as "\b \b", which erases the last character shown, so the stored
    // name keeps only the letters around it.
    ASSERT_TRUE(game.waitFor(c.echo)) << c.what;
    ASSERT_TRUE(game.waitFor("Du taufst dein Schiff: ")) << c.what;
    game.send("Nerok\r");
    ASSERT_TRUE(game.waitFor("2 - Nein.")) << c.what;
    ASSERT_TRUE(game.waitUntilReading()) << c.what;
    game.send("2");
    ASSERT_TRUE(game.waitFor("Du sitzt alleine in deinem Jaeger, " + c.name + ".")) << c.what;
    ASSERT_TRUE(game.waitFor("Du nennst ihn ")) << c.what;
    game.send("Kai\r");
    ASSERT_TRUE(game.waitFor(kPressAKey)) << c.what;
    std::string bar;
    // In plain text the shade column is 27 rows, each holding one shade character and a line end.
    for (int i = 0; i < 27; ++i) bar += c.shade + "\n";
    EXPECT_NE(plainText(game.output()).find(bar), std::string::npos) << c.what;
    // Only the C locale requires every output byte, colour codes included, to stay below 0x80.
    if (c.asciiOnly) {
      const std::string& output = game.output();
      const auto beyond = std::find_if(output.begin(), output.end(), [](char b) {
        return static_cast<unsigned char>(b) >= 0x80;
      });
      EXPECT_EQ(beyond, output.end()) << c.what << ":\n" << plainText(output);
    }
    game.signalGame(SIGTERM);
    ASSERT_TRUE(game.waitExit()) << c.what;
  }
}

}  // namespace
}  // namespace nerok_e2e
