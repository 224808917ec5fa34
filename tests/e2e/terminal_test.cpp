// Runs the real game in a pseudo-terminal (or with pipes) and plays it the
// way a player would: single keys, typed lines, Ctrl-C, Ctrl-Z. Every wait
// has a deadline, so a broken game fails the test instead of hanging it.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game_run.h"

namespace nerok_e2e {
namespace {

using namespace std::chrono_literals;

TEST(Terminal, MenusTakeSingleKeysAndTheBannerIsBrightWhiteOnBlue) {
  GameRun game({});
  ASSERT_TRUE(game.waitFor(kStartMenuEnd));
  EXPECT_TRUE(isRaw(game.modes())) << "no line buffering, no echo, signals kept";
  EXPECT_FALSE(isRaw(game.modesBefore()));

  EXPECT_NE(game.output().find("\x1b[94;40mWILLKOMMEN"), std::string::npos) << "light blue";
  EXPECT_NE(game.output().find("\x1b[97;44m" + std::string(74, '>')), std::string::npos);
  EXPECT_NE(game.output().find(std::string(74, '>') + "\x1b[49m\r\n"), std::string::npos)
      << "the blue ends with each line of the banner";

  ASSERT_TRUE(game.waitUntilReading());
  game.send("t");  // no Enter
  ASSERT_TRUE(game.waitFor(kTutorialLine));
  ASSERT_TRUE(game.waitFor(kPressAKey));
  ASSERT_TRUE(game.waitUntilReading());
  game.send("x");
  ASSERT_TRUE(game.waitFor(kStartMenuEnd)) << "back in the start menu after one key";
  EXPECT_EQ(game.output().find('x'), std::string::npos) << "keys are not echoed";
}

TEST(Terminal, SignalsEndTheGameAndGiveTheTerminalBack) {
  struct Case {
    const char* what;
    int signal;
    bool fromKeyboard;  // Ctrl-C typed on the terminal
  };
  const std::vector<Case> cases = {
      {"Ctrl-C", SIGINT, true},
      {"SIGTERM", SIGTERM, false},
      {"SIGHUP", SIGHUP, false},
  };
  for (const Case& c : cases) {
    GameRun game({});
    ASSERT_TRUE(game.waitFor(kStartMenuEnd)) << c.what;
    ASSERT_TRUE(game.waitUntilReading()) << c.what;
    if (c.fromKeyboard) {
      game.send("\x03");
    } else {
      game.signalGame(c.signal);
    }
    std::optional<int> status = game.waitExit();
    ASSERT_TRUE(status) << c.what;
    EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == c.signal)
        << c.what << ": ends by the signal, status " << *status;
    expectModesRestored(game);
    EXPECT_TRUE(endsWith(game.output(), "\x1b[0m")) << c.what << ": colours reset";
  }
}

TEST(Terminal, AKeyDuringAPauseCutsItShortAndTheNextMenuDiscardsIt) {
  // Pauses at a quarter of their length: the 1000 ms pauses of the intro
  // take 250 ms.
  GameRun game({.pauseScale = 0.25});
  ASSERT_TRUE(game.waitFor("WILLKOMMEN"));
  const auto pressed = Clock::now();
  game.send("t");
  ASSERT_TRUE(game.waitFor("ZU"));
  EXPECT_LT(msSince(pressed), 150) << "the pause after WILLKOMMEN ended early";
  ASSERT_TRUE(game.waitFor(std::string(74, '>')));
  EXPECT_GE(msSince(pressed), 240) << "the pause after ZU ran out: the key was noticed already";

  ASSERT_TRUE(game.waitFor(kStartMenuEnd));
  ASSERT_TRUE(game.waitUntilReading());
  // The 't' still waited in the key buffer; the menu dropped it.
  EXPECT_FALSE(game.waitFor(kTutorialLine, 300ms));
  game.send("t");
  EXPECT_TRUE(game.waitFor(kTutorialLine));
}

TEST(Terminal, NewGameWithLineEditingThenQuit) {
  GameRun game({.pauseScale = 0.25});
  ASSERT_TRUE(game.waitFor(kStartMenuEnd));
  ASSERT_TRUE(game.waitUntilReading());
  game.send("1");
  ASSERT_TRUE(game.waitFor("Bestaetigt."));
  // Typed during the pause before "Du startest alleine."; it cuts that pause
  // short, and the 400 ms pause (100 ms here) before the prompt still runs.
  const auto typed = Clock::now();
  game.send("H");
  ASSERT_TRUE(game.waitFor("Du startest alleine."));
  ASSERT_TRUE(game.waitFor("Wie ist dein Name?     Eingabe: "));
  EXPECT_GE(msSince(typed), 80) << "the key came before the prompt";
  ASSERT_TRUE(game.waitFor("H")) << "the early key is the first character";
  game.send("ax\x7fns\r");
  ASSERT_TRUE(game.waitFor("ax\b \bns\x1b[49m\r\n")) << "Backspace erases on screen";

  ASSERT_TRUE(game.waitFor("Du taufst dein Schiff: "));
  game.send("Nerok\r");
  ASSERT_TRUE(game.waitFor("2 - Nein."));
  ASSERT_TRUE(game.waitUntilReading());
  game.send("2");
  ASSERT_TRUE(game.waitFor("Du sitzt alleine in deinem Jaeger, Hans."));
  ASSERT_TRUE(game.waitFor("Du nennst ihn "));
  game.send("Foo");
  ASSERT_TRUE(game.waitFor("Foo"));
  game.send("\x1b");  // alone: an Escape, not the start of a sequence
  ASSERT_TRUE(game.waitFor("\b \b\b \b\b \b")) << "Escape erases the whole line";
  game.send("Kai\r");

  std::string bar;
  for (int i = 0; i < 27; ++i) bar += "\x1b[97;40m" + kLightShade + "\x1b[49m\r\n";
  ASSERT_TRUE(game.waitFor(bar + "\r\n")) << "27 light-shade blocks";
  ASSERT_TRUE(game.waitFor("Turmwaffe: Nein"));
  ASSERT_TRUE(game.waitFor(kPressAKey));
  game.send(" ");
  ASSERT_TRUE(game.waitFor("Kai: Erwarte Befehle.")) << "the officer's name after Escape";
  ASSERT_TRUE(game.waitFor("Waehle deine Handlung."));
  ASSERT_TRUE(game.waitUntilReading());
  game.send("8");
  ASSERT_TRUE(game.waitFor("Moechtest du das Spiel jetzt beenden?"));
  ASSERT_TRUE(game.waitFor("2 - Nein."));
  ASSERT_TRUE(game.waitUntilReading());
  game.send("1");
  ASSERT_TRUE(game.waitFor("Du hast das Spiel beendet."));
  // The final pause takes 1000 ms here; a key ends it at its next step.
  const auto pressed = Clock::now();
  game.send("x");
  std::optional<int> status = game.waitExit();
  EXPECT_LT(msSince(pressed), 600);
  ASSERT_TRUE(status);
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << *status;
  expectModesRestored(game);
  EXPECT_TRUE(endsWith(game.output(), "\x1b[0m"));
  // Intro, banners, menus, typed lines and erasing, the status display: on
  // a light terminal theme text on the terminal's own background could be
  // white on white.
  EXPECT_EQ(backgroundFault(game.output()), "");
}

TEST(Terminal, CtrlZStopsTheGameWithTheTerminalGivenBackAndFgResumesIt) {
  GameRun game({.input = Input::kJobControl});
  ASSERT_TRUE(game.waitFor(kStartMenuEnd));
  ASSERT_TRUE(becomesRaw(game, true));
  ASSERT_TRUE(game.waitUntilReading());
  game.send("\x1a");
  ASSERT_TRUE(game.waitStopped());
  EXPECT_TRUE(becomesRaw(game, false)) << "the shell gets its modes back";
  ASSERT_TRUE(game.waitFor("\x1b[0m")) << "and its colours";
  const std::size_t reset = game.seen();

  game.continueGame();
  EXPECT_TRUE(becomesRaw(game, true)) << "raw again after fg";
  ASSERT_TRUE(game.waitUntilReading());
  game.send("t");
  ASSERT_TRUE(game.waitFor(kTutorialLine));
  const std::size_t colourAgain = game.output().find("\x1b[97;40m", reset);
  EXPECT_LT(colourAgain, game.output().find(kTutorialLine, reset))
      << "the colour is sent again after the stop";

  game.send("\x03");
  std::optional<int> status = game.waitExit();
  ASSERT_TRUE(status);
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 128 + SIGINT) << *status;
  expectModesRestored(game);
}

TEST(Terminal, FgShowsTheLineBeingTypedAgain) {
  GameRun game({.input = Input::kJobControl});
  ASSERT_TRUE(game.waitFor(kStartMenuEnd));
  ASSERT_TRUE(game.waitUntilReading());
  game.send("1");
  const std::string prompt = "Wie ist dein Name?     Eingabe: ";
  ASSERT_TRUE(game.waitFor(prompt));
  game.send("Ha");
  ASSERT_TRUE(game.waitFor("Ha"));
  ASSERT_TRUE(game.waitUntilReading());
  game.send("\x1a");
  ASSERT_TRUE(game.waitStopped());
  ASSERT_TRUE(game.waitFor("\x1b[0m"));

  game.continueGame();
  ASSERT_TRUE(game.waitFor(prompt + "Ha")) << "the prompt and the typed letters once more";
  ASSERT_TRUE(game.waitUntilReading());
  game.send("ns\r");
  ASSERT_TRUE(game.waitFor("ns\x1b[49m\r\n"));
  ASSERT_TRUE(game.waitFor("Du taufst dein Schiff: "));
  // Shown once, and once more after the stop: the keys typed after it do
  // not bring the line back again.
  std::size_t prompts = 0;
  for (std::size_t at = 0; (at = game.output().find(prompt, at)) != std::string::npos; ++at)
    ++prompts;
  EXPECT_EQ(prompts, 2u);
}

TEST(Terminal, CtrlZWithoutAShellThatStopsJobsLeavesTheGameRunning) {
  // A session leader's stop signal is discarded by the kernel; the game must
  // take the terminal back at once rather than play on in cooked mode.
  GameRun game({});
  ASSERT_TRUE(game.waitFor(kStartMenuEnd));
  ASSERT_TRUE(game.waitUntilReading());
  game.send("\x1a");
  ASSERT_TRUE(game.waitFor("\x1b[0m"));
  EXPECT_TRUE(becomesRaw(game, true));
  ASSERT_TRUE(game.waitUntilReading());
  game.send("t");
  EXPECT_TRUE(game.waitFor(kTutorialLine));
}

TEST(Terminal, PipedInputIsReadAsItComesAndItsEndEndsTheGame) {
  GameRun game({.input = Input::kPipes});
  ASSERT_TRUE(game.waitFor(kStartMenuEnd));
  ASSERT_TRUE(game.waitUntilReading());
  game.send("t");
  ASSERT_TRUE(game.waitFor(kTutorialLine));
  ASSERT_TRUE(game.waitFor(kPressAKey));
  ASSERT_TRUE(game.waitUntilReading());
  game.send("x");
  ASSERT_TRUE(game.waitFor(kStartMenuEnd));
  ASSERT_TRUE(game.waitUntilReading());

  const auto closed = Clock::now();
  game.closeInput();
  std::optional<int> status = game.waitExit();
  ASSERT_TRUE(status);
  EXPECT_LT(msSince(closed), 500) << "ends promptly at the end of input";
  EXPECT_TRUE(WIFEXITED(*status)) << *status;
  EXPECT_FALSE(game.errors().empty());
  EXPECT_TRUE(endsWith(game.errors(), "\n")) << game.errors();
  EXPECT_EQ(game.output().find('\x1b'), std::string::npos) << "no colour codes into a pipe";
  EXPECT_NE(game.output().find("\n"), std::string::npos);
}

// A setting that holds no value of its kind is named in one line on
// standard error, and the game starts as if it were not set.

TEST(Terminal, AWrongSeedIsNamedOnceAndTheGameStartsAnyway) {
  GameRun game({.input = Input::kPipes, .settings = {"NEROK_SEED=18446744073709551616"}});
  ASSERT_TRUE(game.waitFor(kStartMenuEnd));
  ASSERT_TRUE(game.waitUntilReading());
  game.closeInput();
  std::optional<int> status = game.waitExit();
  ASSERT_TRUE(status);
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 1) << *status;
  EXPECT_EQ(game.errors(),
            "nerok: NEROK_SEED='18446744073709551616' is not a whole number from 0 to "
            "18446744073709551615; using a seed from the clock instead\n"
            "nerok: Eingabe beendet, Spiel nicht gespeichert.\n");
}

TEST(Terminal, AWrongPauseScaleIsNamedOnceAndThePausesKeepTheirLength) {
  GameRun game({.input = Input::kPipes, .settings = {"NEROK_PAUSE_SCALE=1.5x"}});
  ASSERT_TRUE(game.waitFor("WILLKOMMEN"));
  // The pause after it lasts 1000 ms at the normal pace; without waiting,
  // ZU would follow at once.
  EXPECT_FALSE(game.waitFor("ZU", 300ms)) << "the pause after WILLKOMMEN runs";
  game.send("t");
  ASSERT_TRUE(game.waitFor("ZU")) << "a key cuts the pause short";
  // The rest of the intro would take seconds at this pace.
  game.signalGame(SIGTERM);
  std::optional<int> status = game.waitExit();
  ASSERT_TRUE(status);
  EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == SIGTERM) << *status;
  EXPECT_EQ(game.errors(),
            "nerok: NEROK_PAUSE_SCALE='1.5x' is not a number from 0 to 1000; using the normal "
            "pace instead\n");
}

TEST(Terminal, NerokSaveTakesTheSaveFileOutOfTheWorkingDirectory) {
  char pattern[] = "/tmp/nerok-e2e-save-XXXXXX";
  ASSERT_NE(::mkdtemp(pattern), nullptr);
  const std::filesystem::path saves = pattern;
  const std::filesystem::path target = saves / "stand.sav";
  {
    GameRun game({.input = Input::kPipes, .saveSetting = target.string()});
    playNewGameToCommandMenu(game);
    game.send("9");
    ASSERT_TRUE(game.waitFor("Spiel wurde gespeichert."));
    ASSERT_TRUE(game.waitFor("2 - Nein."));
    ASSERT_TRUE(game.waitUntilReading());
    game.send("1");
    std::optional<int> status = game.waitExit();
    ASSERT_TRUE(status);
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << *status;
    EXPECT_FALSE(std::filesystem::exists(game.folder() / "save.txt"));
  }
  std::ifstream saved(target, std::ios::binary);
  std::string contents((std::istreambuf_iterator<char>(saved)), std::istreambuf_iterator<char>());
  EXPECT_NE(contents.find("\"Hans\"\r\n"), std::string::npos) << contents;
  EXPECT_EQ(std::count(contents.begin(), contents.end(), '\n'), 49);
  std::filesystem::remove_all(saves);
}

}  // namespace
}  // namespace nerok_e2e
