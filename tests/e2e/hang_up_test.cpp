// A game that ends without the player's say keeps what "9" would have saved:
// a terminal closed under the shell that started the game, a hang-up sent to
// its whole process group, a kill while the terminal has stopped taking
// output, and the end of piped input.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "game_run.h"

namespace nerok_e2e {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;


// How often the closed terminal is tried; a race shows only in some runs.
// NEROK_STRESS_TRIALS=25 for a stress run.
int trials() {
  const char* wanted = std::getenv("NEROK_STRESS_TRIALS");
  const int count = wanted != nullptr ? std::atoi(wanted) : 0;
  return count > 0 ? count : 3;
}

class HangUpTest : public ::testing::Test {
 protected:
  HangUpTest() {
    char pattern[] = "/tmp/nerok-e2e-hang-up-XXXXXX";
    if (::mkdtemp(pattern) == nullptr) throw std::runtime_error("no temporary folder");
    saves = pattern;
  }
  ~HangUpTest() override { fs::remove_all(saves); }

  Launch launch(Input input) {
    return {.input = input, .saveSetting = save().string(), .settings = {"NEROK_SEED=42"}};
  }
  fs::path save() const { return saves / "save.txt"; }
  fs::path recovery() const { return saves / "save.txt.recovery"; }

  // A new game and one turn after it (the shield charged by 100), back at
  // the command menu, waiting for a key.
  static void playATurn(GameRun& game) {
    playNewGameToCommandMenu(game);
    game.send("3");
    ASSERT_TRUE(game.waitFor("transferieren? "));
    game.send("100\r");
    ASSERT_TRUE(game.waitFor(kCommandMenuEnd));
    ASSERT_TRUE(game.waitUntilReading());
  }

  // What "9" saves after that turn (and a repair after it, when asked),
  // but for the last order it notes (line 45), which is then "9" instead of
  // the order before it: the file every kept game must match. The player's
  // save is left in place.
  std::string savedAfterATurn(bool repaired = false) {
    GameRun game(launch(Input::kTerminal));
    playATurn(game);
    if (repaired) {
      game.send("4");
      EXPECT_TRUE(game.waitFor(kCommandMenuEnd));
      EXPECT_TRUE(game.waitUntilReading());
    }
    game.send("9");
    EXPECT_TRUE(game.waitFor("2 - Nein."));
    EXPECT_TRUE(game.waitUntilReading());
    game.send("1");
    EXPECT_TRUE(game.waitExit());
    EXPECT_FALSE(fs::exists(recovery()));
    const std::string saved = contentsOf(save());
    EXPECT_NE(saved.find("\r\n\"9\"\r\n"), std::string::npos);
    return withLine(saved, 45, repaired ? "\"4\"" : "\"3\"");
  }

  fs::path saves;
};

TEST_F(HangUpTest, EveryWayTheTerminalGoesAwayKeepsTheGameAsNineWouldSaveIt) {
  const std::string expected = savedAfterATurn();
  const std::string playerSave = contentsOf(save());
  struct Case {
    const char* what;
    Input input;
    bool closeTerminal;  // else SIGHUP to the game's process group
    int runs;
  };
  const std::vector<Case> cases = {
      {"the terminal closed under an interactive shell", Input::kInteractiveShell, true, trials()},
      {"the terminal closed, the game leading its session", Input::kTerminal, true, 2},
      {"SIGHUP to the process group under the shell", Input::kInteractiveShell, false, 2},
      {"SIGHUP to the process group, the game leading its session", Input::kTerminal, false, 1},
  };
  for (const Case& c : cases) {
    for (int run = 0; run < c.runs; ++run) {
      SCOPED_TRACE(std::string(c.what) + ", run " + std::to_string(run + 1));
      fs::remove(recovery());
      {
        GameRun game(launch(c.input));
        playATurn(game);
        if (HasFatalFailure()) return;
        if (c.closeTerminal) {
          game.closeTerminal();
        } else {
          game.signalGroup(SIGHUP);
        }
        ASSERT_TRUE(game.waitGameGone());
      }
      EXPECT_EQ(contentsOf(recovery()), expected);
      EXPECT_EQ(contentsOf(save()), playerSave) << "the player's save is never written by it";
      std::vector<fs::path> left(fs::directory_iterator(saves), fs::directory_iterator{});
      std::sort(left.begin(), left.end());
      EXPECT_EQ(left, (std::vector<fs::path>{save(), recovery()})) << "no temporary file";
    }
  }
}

// A newcomer presses Ctrl-S to save: without flow control it reaches the
// game as a key that no menu takes, and the game goes on.
TEST_F(HangUpTest, CtrlSFreezesNothingAndTheTerminalGetsItsFlowControlBack) {
  GameRun game(launch(Input::kTerminal));
  ASSERT_TRUE(game.waitFor(kStartMenuEnd));
  ASSERT_TRUE(game.waitUntilReading());
  EXPECT_TRUE(game.modesBefore().c_iflag & IXON) << "a terminal as the shell leaves it";
  EXPECT_FALSE(game.modes().c_iflag & IXON);
  game.send("\x13");
  ASSERT_TRUE(game.waitUntilReading());
  game.send("t");
  EXPECT_TRUE(game.waitFor(kTutorialLine));
  game.send("\x11");  // Ctrl-Q, which no longer starts anything either
  ASSERT_TRUE(game.waitFor(kPressAKey));
  game.send("\x03");
  ASSERT_TRUE(game.waitExit());
  expectModesRestored(game);
}

// A shutdown sends SIGTERM and, seconds later, SIGKILL. A terminal that has
// stopped taking output (halted by flow control) must not hold the game in a
// write until then.
TEST_F(HangUpTest, SigtermWhileTheOutputIsHaltedStillKeepsTheGameAndEndsSoon) {
  // The game writes what it has to say at its next wait, the command menu
  // after the repair, and stops there.
  const std::string expected = savedAfterATurn(true);
  GameRun game(launch(Input::kTerminal));
  playATurn(game);
  const int side = game.openTerminalSide();
  ASSERT_GE(side, 0);
  ASSERT_EQ(::tcflow(side, TCOOFF), 0);
  game.send("4");  // a repair, and the menu after it, which cannot be shown
  ASSERT_TRUE(game.waitUntilWriting());
  const auto sent = Clock::now();
  game.signalGame(SIGTERM);
  const std::optional<int> status = game.waitExit(3s);
  ::tcflow(side, TCOON);
  ::close(side);
  ASSERT_TRUE(status);
  EXPECT_LT(msSince(sent), 2000);
  EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == SIGTERM) << *status;
  EXPECT_EQ(contentsOf(recovery()), expected);
}

// Piped input that ends keeps a game newer than the save, and says so; a
// game with nothing newer keeps nothing.
TEST_F(HangUpTest, TheEndOfPipedInputKeepsAGameNewerThanTheSave) {
  const std::string expected = savedAfterATurn();
  GameRun game(launch(Input::kPipes));
  playATurn(game);
  game.closeInput();
  const std::optional<int> status = game.waitExit();
  ASSERT_TRUE(status);
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 1) << *status;
  EXPECT_EQ(game.errors(), "nerok: Eingabe beendet.\n" + kKeptNotice + "\n");
  EXPECT_EQ(contentsOf(recovery()), expected);
}

}  // namespace
}  // namespace nerok_e2e
