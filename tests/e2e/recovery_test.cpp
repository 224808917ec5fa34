// A game cut off by a hang-up or a kill is kept beside the save file and
// continued with --resume; the player's own save is never touched by it.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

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

const std::string kLoaded = "Spielstand wurde erfolgreich geladen.";

// The number after the last label in the text, as the game prints it.
long lastValue(const std::string& text, const std::string& label) {
  const std::size_t at = text.rfind(label);
  if (at == std::string::npos) return -1;
  return std::strtol(text.c_str() + at + label.size(), nullptr, 10);
}

// A folder of its own for the save file, so that several runs share it.
class RecoveryTest : public ::testing::Test {
 protected:
  RecoveryTest() {
    char pattern[] = "/tmp/nerok-e2e-recovery-XXXXXX";
    if (::mkdtemp(pattern) == nullptr) throw std::runtime_error("no temporary folder");
    saves = pattern;
  }
  ~RecoveryTest() override {
    fs::permissions(saves, fs::perms::owner_all);
    fs::remove_all(saves);
  }

  Launch launch(std::vector<std::string> arguments = {}, Input input = Input::kTerminal) {
    return {.input = input,
            .saveSetting = save().string(),
            .settings = {"NEROK_SEED=42"},
            .arguments = std::move(arguments)};
  }
  fs::path save() const { return saves / "save.txt"; }
  fs::path recovery() const { return saves / "save.txt.recovery"; }
  void putSave(const char* corpusFile) {
    fs::copy_file(fs::path(NEROK_FUZZ_CORPUS) / "save" / corpusFile, save());
  }

  // Waits for the menu and until the game reads its key.
  static void atMenu(GameRun& game) {
    ASSERT_TRUE(game.waitFor(kCommandMenuEnd));
    ASSERT_TRUE(game.waitUntilReading());
  }
  // From the start menu, "0" continues the save file.
  static void loadSave(GameRun& game) {
    ASSERT_TRUE(game.waitFor(kStartMenuEnd));
    ASSERT_TRUE(game.waitUntilReading());
    game.send("0");
    ASSERT_TRUE(game.waitFor(kLoaded));
  }
  // Charges the shield by 100 from the menu it waits in: a turn, in a fight
  // a round.
  static void chargeShield(GameRun& game) {
    game.send("3");
    ASSERT_TRUE(game.waitFor("transferieren? "));
    game.send("100\r");
    atMenu(game);
  }
  // "8" and "1" at the menu it waits in: the game ends with status 0.
  static void quitWithoutSaving(GameRun& game) {
    game.send("8");
    ASSERT_TRUE(game.waitFor("2 - Nein."));
    ASSERT_TRUE(game.waitUntilReading());
    game.send("1");
    const std::optional<int> status = game.waitExit();
    ASSERT_TRUE(status);
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << *status;
  }
  static void endsBy(GameRun& game, int sig) {
    const auto sent = Clock::now();
    game.signalGame(sig);
    const std::optional<int> status = game.waitExit();
    ASSERT_TRUE(status);
    EXPECT_LT(msSince(sent), 1000) << "ends promptly";
    EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == sig) << *status;
  }

  fs::path saves;
};

TEST_F(RecoveryTest, AHangUpKeepsTheGameBesideTheSaveAndResumeContinuesIt) {
  std::string saved;
  long energy = -1;
  {
    GameRun game(launch());
    playNewGameToCommandMenu(game);
    game.send("9");
    ASSERT_TRUE(game.waitFor("Spiel wurde gespeichert."));
    ASSERT_TRUE(game.waitFor("2 - Nein."));
    ASSERT_TRUE(game.waitUntilReading());
    saved = contentsOf(save());
    game.send("2");
    ASSERT_TRUE(game.waitFor("Druecke eine Taste"));
    ASSERT_TRUE(game.waitUntilReading());
    game.send(" ");
    atMenu(game);
    chargeShield(game);  // one more turn
    energy = lastValue(plainText(game.output()), "Unsere Energie: ");
    endsBy(game, SIGHUP);
    expectModesRestored(game);
    EXPECT_TRUE(endsWith(game.output(), "\x1b[0m" + kKeptNotice + "\r\n"))
        << "colours reset, then the notice";
  }
  EXPECT_EQ(contentsOf(save()), saved) << "the player's save as \"9\" wrote it";
  ASSERT_TRUE(fs::exists(recovery()));
  EXPECT_NE(contentsOf(recovery()), saved);

  // A plain start names --resume once, before the game's own output, which
  // is what it is without a kept game.
  std::string startWithout;
  {
    fs::rename(recovery(), saves / "aside");
    GameRun game(launch());
    ASSERT_TRUE(game.waitFor(kStartMenuEnd));
    startWithout = game.output().substr(0, game.seen());
    fs::rename(saves / "aside", recovery());
  }
  {
    GameRun game(launch());
    ASSERT_TRUE(game.waitFor(kStartMenuEnd));
    EXPECT_EQ(game.output().substr(0, game.seen()), kKeptNotice + "\r\n" + startWithout);
    game.signalGame(SIGTERM);
    ASSERT_TRUE(game.waitExit());
    EXPECT_TRUE(endsWith(game.output(), "\x1b[0m" + kKeptNotice + "\r\n"))
        << "said again as the last line, after the terminal is given back";
  }
  EXPECT_TRUE(fs::exists(recovery())) << "nothing played, nothing changed";

  // Resumed, recorded: at the later turn, with the same officer.
  const fs::path recording = saves / "resumed.rec";
  Launch resumed = launch({"--resume"});
  resumed.settings.push_back("NEROK_RECORD=" + recording.string());
  {
    GameRun game(resumed);
    ASSERT_TRUE(game.waitFor("Gespeichertes Spiel wird fortgesetzt."));
    ASSERT_TRUE(game.waitFor(kLoaded));
    ASSERT_TRUE(game.waitFor("Kai: Erwarte Befehle."));
    atMenu(game);
    EXPECT_EQ(lastValue(plainText(game.output()), "Unsere Energie: "), energy);
    EXPECT_EQ(game.output().find(kStartMenuEnd), std::string::npos) << "no start menu";
    EXPECT_FALSE(fs::exists(recovery())) << "removed once loaded";
    quitWithoutSaving(game);
  }
  EXPECT_FALSE(fs::exists(recovery())) << "a chosen quit keeps nothing";
  EXPECT_EQ(contentsOf(save()), saved);

  // The recording holds the kept game it loaded and replays from the loader.
  const std::string recorded = contentsOf(recording);
  EXPECT_TRUE(recorded.starts_with("nerok-recording 4\nseed 42\nlanguage de\nresumed\n"))
      << recorded;
  EXPECT_NE(recorded.find(" load "), std::string::npos);
  fs::remove(save());
  {
    GameRun replay({.input = Input::kPipes, .arguments = {"--replay", recording.string()}});
    ASSERT_TRUE(replay.waitFor(kLoaded));
    ASSERT_TRUE(replay.waitFor("Du hast das Spiel beendet."));
    const std::optional<int> status = replay.waitExit();
    ASSERT_TRUE(status);
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << *status << replay.errors();
    EXPECT_EQ(lastValue(replay.output(), "Unsere Energie: "), energy);
  }
  EXPECT_FALSE(fs::exists(save())) << "a replay writes no save file";
}

TEST_F(RecoveryTest, AKillInAFightKeepsTheFight) {
  putSave("save_in_fight_and_load-1.txt");
  const std::string saved = contentsOf(save());
  long shield = -1;
  {
    GameRun game(launch());
    loadSave(game);
    atMenu(game);
    chargeShield(game);  // a round of the fight
    ASSERT_NE(game.output().find("Wie lautet ihr Befehl, Captain"), std::string::npos);
    shield = lastValue(plainText(game.output()), "(Schild: ");
    endsBy(game, SIGTERM);
  }
  EXPECT_EQ(contentsOf(save()), saved);
  ASSERT_TRUE(fs::exists(recovery()));
  {
    GameRun game(launch({"--resume"}));
    ASSERT_TRUE(game.waitFor(kLoaded));
    ASSERT_TRUE(game.waitFor("Tom: Wie lautet ihr Befehl, Captain")) << "in the fight";
    atMenu(game);
    EXPECT_EQ(lastValue(plainText(game.output()), "(Schild: "), shield);
    // Kept again at the next kill, though unchanged since the resume: the
    // file it came from is gone, and the save is older.
    endsBy(game, SIGTERM);
  }
  EXPECT_TRUE(fs::exists(recovery()));
  EXPECT_EQ(contentsOf(save()), saved);
}

TEST_F(RecoveryTest, NothingIsKeptWhereNothingCouldBeSavedOrThePlayerChoseToEnd) {
  struct Case {
    const char* what;
    std::vector<std::string> keys;  // after "5" and its key at the loaded menu
    std::string waitFor;            // before the signal, after the keys
    int signal;                     // 0: Ctrl-C typed
  };
  const std::vector<Case> cases = {
      {"the dimension jump's guessing round",
       {"d", "JA\r"},
       "Sie muessen die entsprechende Sprungzahl",
       SIGHUP},
      {"Ctrl-C at the command menu", {}, "", 0},
  };
  putSave("final-prepared.txt");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(recovery());
    GameRun game(launch());
    loadSave(game);
    atMenu(game);
    game.send("5");  // the menu after it differs: the last answer is stored
    ASSERT_TRUE(game.waitFor(kPressAKey));
    ASSERT_TRUE(game.waitUntilReading());
    game.send(" ");
    atMenu(game);
    for (const std::string& key : c.keys) {
      ASSERT_TRUE(game.waitUntilReading());
      game.send(key);
    }
    ASSERT_TRUE(game.waitFor(c.waitFor));
    ASSERT_TRUE(game.waitUntilReading());
    if (c.signal != 0) {
      endsBy(game, c.signal);
    } else {
      game.send("\x03");
      ASSERT_TRUE(game.waitExit());
    }
    EXPECT_FALSE(fs::exists(recovery()));
  }
}

// A kept file that "0" would answer by saving at once, over the player's
// save, is refused as much as one the loader refuses; each is set aside
// under a name of its own.
TEST_F(RecoveryTest, ResumeWithoutAGameItCanContinueEndsWithStatusOne) {
  putSave("met-trader.txt");
  const std::string saved = contentsOf(save());
  const std::string bad = recovery().string() + ".bad";
  struct Case {
    const char* what;
    std::optional<std::string> recoveryContents;  // nothing: no file
    std::string error;
  };
  const auto refused = [&](const std::string& aside) {
    return "nerok: Das unterbrochene Spiel in " + recovery().string() +
           " kann nicht fortgesetzt werden; es wurde als " + aside + " beiseitegelegt.\n";
  };
  const std::vector<Case> cases = {
      {"no recovery file", std::nullopt,
       "nerok: Es wurde kein unterbrochenes Spiel aufbewahrt (" + recovery().string() +
           " fehlt).\n"},
      {"one the loader refuses", "kaputt\r\n", refused(bad)},
      {"a fight word that \"0\" would save at once", withLine(saved, 22, "\"Ja\""),
       refused(bad + ".2")},
      {"the last line missing", withLine(saved, 49, nullptr), refused(bad + ".3")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.recoveryContents) std::ofstream(recovery(), std::ios::binary) << *c.recoveryContents;
    GameRun game(launch({"--resume"}, Input::kPipes));
    const std::optional<int> status = game.waitExit();
    ASSERT_TRUE(status);
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 1) << *status;
    EXPECT_EQ(game.errors(), c.error);
    EXPECT_EQ(game.output(), "") << "no game started";
    EXPECT_FALSE(fs::exists(recovery()));
    EXPECT_EQ(contentsOf(save()), saved);
  }
  EXPECT_EQ(contentsOf(bad), "kaputt\r\n") << "not replaced by a later one";
  EXPECT_EQ(contentsOf(bad + ".2"), withLine(saved, 22, "\"Ja\""));
  EXPECT_EQ(contentsOf(bad + ".3"), withLine(saved, 49, nullptr));
}

// In a folder the game cannot change, a resumed game's file stays: the
// player is told at the end, rather than offered that older game again.
TEST_F(RecoveryTest, AResumedGameWhoseFileCannotBeRemovedIsNamedAtTheEnd) {
  putSave("met-trader.txt");
  fs::copy_file(save(), recovery());
  fs::permissions(saves, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                             fs::perms::group_exec | fs::perms::others_read |
                             fs::perms::others_exec);
  Launch resumed = launch({"--resume"});
  resumed.unprivileged = true;
  GameRun game(resumed);
  ASSERT_TRUE(game.waitFor(kLoaded));
  atMenu(game);
  quitWithoutSaving(game);
  EXPECT_TRUE(endsWith(game.output(), "nerok: " + recovery().string() +
                                          " konnte nicht entfernt werden; darin bleibt das "
                                          "fortgesetzte Spiel, wie es abgebrochen wurde.\r\n"))
      << game.output().substr(game.output().size() - 200);
}

TEST_F(RecoveryTest, AReadOnlyFolderStillEndsPromptlyAndLeavesTheSaveAlone) {
  putSave("met-trader.txt");
  const std::string saved = contentsOf(save());
  fs::permissions(save(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  fs::permissions(saves, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                             fs::perms::group_exec | fs::perms::others_read |
                             fs::perms::others_exec);
  Launch readOnly = launch({}, Input::kTerminal);
  readOnly.unprivileged = true;
  GameRun game(readOnly);
  loadSave(game);
  atMenu(game);
  chargeShield(game);
  endsBy(game, SIGHUP);
  expectModesRestored(game);
  EXPECT_NE(game.output().find("Das unterbrochene Spiel konnte nicht in " + recovery().string() +
                               " aufbewahrt werden."),
            std::string::npos);
  EXPECT_EQ(contentsOf(save()), saved);
  EXPECT_EQ(std::vector<fs::path>(fs::directory_iterator(saves), fs::directory_iterator()),
            std::vector<fs::path>{save()})
      << "nothing beside it";
}

}  // namespace
}  // namespace nerok_e2e
