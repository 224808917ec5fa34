// The committed seed inputs of both fuzzers, played through the fuzz driver:
// none breaks a rule of the game watch, and together the key scripts still
// reach the parts of the game they were written for.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "console/recording.h"
#include "driver/fuzz_play.h"
#include "driver/game_watch.h"
#include "game/save_file.h"

namespace nerok::fuzz {
namespace {

namespace fs = std::filesystem;

// Lists the regular files of one corpus folder under `NEROK_FUZZ_CORPUS` and skips subfolders.
// Sorting makes the play order, and so the shared save file's history, the same on every run.
std::vector<fs::path> inputsIn(const std::string& folder) {
  std::vector<fs::path> files;
  for (const fs::directory_entry& entry :
       fs::directory_iterator(fs::path(NEROK_FUZZ_CORPUS) / folder)) {
    if (entry.is_regular_file()) files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

// Reads in binary mode so bytes such as '\r' reach the driver unchanged; both fuzzers take raw
// bytes.
std::vector<std::uint8_t> bytesOf(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// One violation per line, so a failing expectation prints every broken rule, and "" means none.
std::string violationsOf(const PlayReport& report) {
  std::string text;
  for (const std::string& v : report.violations) text += v + "\n";
  return text;
}

// The game corpus is judged as a whole: each input must break no rule and finish before the step
// limit. Only the sums over all inputs have to reach each listed place and the minimum counts of
// saves, continued loads and final defeats.
TEST(FuzzCorpusTest, KeyScriptsKeepEveryRuleAndReachTheirParts) {
  const std::string savePath = temporarySavePath();
  // Indexed by `Place` cast to `size_t`. The braces zero every one of the `kPlaceCount` counters
  // before the per-input visits are added.
  std::array<std::size_t, kPlaceCount> visits{};
  std::size_t saves = 0;
  std::size_t continuedLoads = 0;
  std::size_t finalDefeats = 0;
  const std::vector<fs::path> inputs = inputsIn("game");
  ASSERT_FALSE(inputs.empty());
  for (const fs::path& input : inputs) {
    // Names the input file in any failure raised inside this loop pass.
    SCOPED_TRACE(input.filename().string());
    const PlayReport report = playGame(bytesOf(input), savePath);
    EXPECT_EQ(violationsOf(report), "");
    // A report that hit the step limit means the script did not end by itself. That is treated as
    // a failure even when no rule broke.
    EXPECT_FALSE(report.stepLimitReached);
    for (std::size_t p = 0; p < visits.size(); ++p) visits[p] += report.visits[p];
    saves += report.savedFiles.size();
    continuedLoads += report.continuedLoads;
    finalDefeats += report.finalDefeats;
  }
  for (Place part : {Place::Tutorial,
                     Place::Explanations,
                     Place::Repair,
                     Place::ShieldRecharge,
                     Place::Waiting,
                     Place::JumpConfirmation,
                     Place::SystemScan,
                     Place::EncounterStart,
                     Place::FightEnd,
                     Place::Boarding,
                     Place::Ramming,
                     Place::FlightMenu,
                     Place::StatusScanMenu,
                     Place::QuitPrompt,
                     Place::DimensionJump,
                     Place::FinalBattleOpening,
                     Place::FinalCombatMenu,
                     Place::FinalEnemyPhase,
                     Place::Victory,
                     Place::CommunicationStart,
                     Place::ContactResolution,
                     Place::ConnectionMenu,
                     Place::Greeting,
                     Place::Compliment,
                     Place::Malice,
                     Place::Threats,
                     Place::Peace,
                     Place::Hostility,
                     Place::Farewell,
                     Place::FarewellInFight,
                     Place::RequestMenu,
                     Place::TradeMenu,
                     Place::Invitation,
                     Place::Pacification}) {
    // `placeName` prints which part went unreached, since a bare enum number would be hard to
    // read.
    EXPECT_GT(visits[static_cast<std::size_t>(part)], 0u) << placeName(part);
  }
  // These are floors over the whole corpus. One input that saves three times meets the first as
  // well as three inputs that save once each.
  EXPECT_GE(saves, 3u);
  EXPECT_GE(continuedLoads, 2u);
  EXPECT_GE(finalDefeats, 1u);
}

// Each save input is decoded only to classify it and then played from its raw bytes. The corpus
// must include at least one save in a fight, one marked with integrity "falsch" and one with 10 or
// more capsules.
TEST(FuzzCorpusTest, SaveFilesKeepEveryRule) {
  const std::string savePath = temporarySavePath();
  const std::vector<fs::path> inputs = inputsIn("save");
  ASSERT_FALSE(inputs.empty());
  bool someInFight = false;
  bool someMarked = false;
  bool someCanJump = false;
  for (const fs::path& input : inputs) {
    SCOPED_TRACE(input.filename().string());
    const std::vector<std::uint8_t> bytes = bytesOf(input);
    GameState stored;
    // Decoding here only fills `stored` for the checks below; `playSaveFile` gets the untouched
    // bytes.
    decodeSaveFile(std::string(bytes.begin(), bytes.end()), stored);
    someInFight = someInFight || stored.inCombat == "ja";
    someCanJump = someCanJump || stored.dimensionCapsules >= 10;
    const PlayReport report = playSaveFile(bytes, savePath);
    EXPECT_EQ(violationsOf(report), "");
    // A game saved after the farewell that marks it is never continued.
    const bool marked = stored.integrity == "falsch";
    someMarked = someMarked || marked;
    // The integrity mark decides the count. A file marked "falsch" must give zero continued loads,
    // and any other file at least one.
    if (marked) {
      EXPECT_EQ(report.continuedLoads, 0u);
    } else {
      EXPECT_GT(report.continuedLoads, 0u);
    }
  }
  EXPECT_TRUE(someInFight);
  EXPECT_TRUE(someMarked);
  EXPECT_TRUE(someCanJump);
}

// The recordings read, and replay within every rule; those made in play
// (new_game_*, continued_game_*, resumed_game_*) still take their recorded
// path to its end.
TEST(FuzzCorpusTest, RecordingsReplayWithinTheRules) {
  // All replays share one save path, and `keepTranscript` is turned on so the transcript can be
  // searched for the off-path message.
  const std::string savePath = temporarySavePath();
  const std::vector<fs::path> inputs = inputsIn("replay");
  ASSERT_FALSE(inputs.empty());
  for (const fs::path& input : inputs) {
    SCOPED_TRACE(input.filename().string());
    const std::vector<std::uint8_t> bytes = bytesOf(input);
    const Recording recording = parseRecording(std::string(bytes.begin(), bytes.end()));
    PlayLimits limits;
    limits.keepTranscript = true;
    const PlayReport report = playRecording(recording, savePath, limits);
    EXPECT_EQ(violationsOf(report), "");
    EXPECT_FALSE(report.stepLimitReached);
    const std::string name = input.filename().string();
    // Only recordings whose file names start with the three prefixes must follow their recorded
    // path. For them the transcript must not say it left the game, and CommandMenu must be visited
    // more than once.
    if (name.starts_with("new_game") || name.starts_with("continued_game") ||
        name.starts_with("resumed_game")) {
      EXPECT_EQ(report.transcript.find("left the recorded game"), std::string::npos);
      EXPECT_GT(report.visitsOf(Place::CommandMenu), 1u);
    }
  }
}

}  // namespace
}  // namespace nerok::fuzz
