#include "driver/fuzz_play.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "console/key_replay.h"
#include "console/scripted_console.h"
#include "driver/game_watch.h"
#include "driver/key_script.h"
#include "game/game.h"
#include "game/random.h"
#include "game/save_file.h"
#include "game/save_store.h"
#include "places.h"
#include "recorded_saves.h"

namespace nerok::fuzz {
namespace {

void removeSaveFile(const std::string& savePath) {
  std::error_code error;
  std::filesystem::remove(savePath, error);
  std::filesystem::remove(temporaryNameFor(savePath), error);
}

// The loads and saves of a recording that holds them, served as a replay
// does; what the replayed game saves also goes to the save file, where the
// watch looks for it.
class ReplayedSaves : public SaveStore {
 public:
  ReplayedSaves(const Recording& recording, const BufferedConsole& console,
                const std::string& savePath)
      : replay_(recording, console), file_(savePath) {}

  std::optional<std::string> read() override { return replay_.read(); }
  bool write(std::string_view contents) override {
    file_.write(contents);
    return replay_.write(contents);
  }

 private:
  SaveReplay replay_;
  SaveFileStore file_;
};

// Runs the program up to limits.maxRuns times, the first time from start and
// then from the intro, while keys are left and no rule is broken. Every run
// saves to savePath, or to saves when given.
void playRuns(ScriptedConsole& console, Random& random, GameWatch& watch, Place start,
              const std::string& savePath, const PlayLimits& limits, PlayReport& report,
              SaveStore* saves = nullptr) {
  for (int run = 0; run < limits.maxRuns; ++run) {
    Game game(console, random);
    game.setSavePath(savePath);
    if (saves != nullptr) game.setSaveStore(*saves);
    watch.startRun(game.state());
    ++report.runs;

    Place current = start;
    bool stopped = false;
    auto stopBefore = [&](Place next) {
      const Place ran = current;
      current = next;
      ++report.visits[static_cast<std::size_t>(ran)];
      ++report.steps;
      watch.afterStep(game.state(), game.finalBattle(), ran, next);
      watch.afterOutput(console.transcript(), ran, next);
      if (ran == Place::Load && next != Place::StartMenu) ++report.continuedLoads;
      if (ran == Place::FinalEnemyPhase && next == Place::FinalPause) ++report.finalDefeats;
      if (ran == Place::Save) {
        if (std::optional<std::string> file = readFile(savePath)) {
          report.savedFiles.push_back(std::move(*file));
        }
      }
      if (limits.keepTranscript) {
        report.transcript += console.transcript();
        report.transcript +=
            std::string("\n<<") + placeName(ran) + " -> " + placeName(next) + ">>\n";
      }
      // The transcript would grow with every step; the rules have seen it.
      console.clearTranscript();
      if (report.steps >= limits.maxSteps) report.stepLimitReached = true;
      stopped = watch.broken() || report.stepLimitReached;
      return stopped;
    };
    std::string endedBy;
    try {
      game.run(placeTable(), start, stopBefore);
    } catch (const InputEnded&) {
      endedBy = "no keys left";
    } catch (const ReplayLeftRecording& left) {
      endedBy = left.what();  // a replayed recording that does not fit the game
    }
    if (!endedBy.empty()) {
      // The player has stopped typing: the program ends where it waits.
      watch.afterOutput(console.transcript(), current, current);
      if (limits.keepTranscript)
        report.transcript += console.transcript() + "\n<<" + endedBy + ">>\n";
      ++report.visits[static_cast<std::size_t>(current)];
      return;
    }
    if (stopped || console.scriptDone()) return;
    start = Place::Intro;
  }
}

std::uint64_t hashOf(std::span<const std::uint8_t> bytes) {
  std::uint64_t hash = 0xcbf29ce484222325ULL;
  for (std::uint8_t b : bytes) hash = (hash ^ b) * 0x100000001b3ULL;
  return hash;
}

// Groups of keys that each try one order, in the command loop or in a fight.
// A group read in the other context still only presses keys.
std::string buildTour() {
  ScriptWriter w(0);
  // First whoever shares the system: people and a conversion from a trader,
  // an honest invitation, goodbye.
  w.keys("k1").keys("415").number(3).keys("411").number(80).line("JA");
  w.keys("91").key(" ").key("0").line("Tschuess");
  for (int round = 0; round < 3; ++round) {
    w.keys("51 ");                                      // status; in a fight via the scan menu
    w.key("3").number(100 + round);                     // shields
    w.key("4");                                         // repair
    w.keys("52");                                       // in a fight: scan the enemy
    w.key("1").number(36927);                           // jump with the override, or attack
    w.key("a");                                         // attack an enemy in the system
    w.keys("1111");                                     // fire
    w.key("6").confirm().number(round == 1 ? -3 : 10);  // board
    w.keys("1213457");                                  // boarding orders
    w.keys("20");                                       // evade, wait
    w.key("9").confirm().keys("2 ");                    // ram, or save and stay
    w.keys("82").number(7).keys("2 ");                  // emergency jump, or stay
    w.keys("7 ");                                       // explanations
    w.keys("k1").keys("12").key("5").line("JA");        // talk: greet, threaten
    w.key("0").line("Tschuess");                        // and say goodbye
    // Talk again: people, a conversion, a gift, a demand, help, an
    // invitation or an ambush; in a fight, a payment for peace.
    w.keys("k1").keys("415").number(2 - round);
    w.keys("41").key(std::string(1, "123"[round])).number(round == 1 ? -40 : 60).line("JA");
    w.keys("43").number(round * 50 - 20).keys("44").line("JA").keys("45");
    w.keys("9").key(round == 1 ? "2" : "1").line("Crew").key(" ");
    w.keys("k13").key(std::string(1, "123"[round])).number(100 * round - 50);
    w.keys("83").keys("2 ");             // pause: save in the fight, stay
    w.keys("200");                       // scan, wait
    w.keys("84");                        // back from the flight menu
    w.key("9").line("nein").keys("2 ");  // ramming refused, or save and stay
  }
  w.keys("81");  // escape, or quit: a second run may load what was saved
  return w.bytes();
}

// Orders for the tail of a tour, drawn at random.
constexpr std::string_view kTailKeys[] = {"0", "1", "2", "3", "4", "5",  "6", "7",
                                          "8", "9", "a", "k", " ", "\r", "J", "A"};

}  // namespace

std::string preparedSaveFile() {
  GameState s;
  s.shipClass = "Kampfschiff";
  s.hull = s.maxHull = 500;
  s.maxHullCheck = 500 + kIntegrityOffset;
  s.shield = 1600;
  s.crew = 140;
  s.energy = 2000;
  s.weaponStrength = 300;
  s.speed = 40;
  s.accuracy = 30;
  s.rechargeRate = 300;
  s.agility = 28;
  s.shipSize = 4;
  s.fleetSize = 1;
  s.dimensionCapsules = 10;
  s.captainName = "Kira";
  s.shipName = "Aurora";
  s.officerName = "Tom";
  s.surroundings = "sicher";
  s.systemScanned = "nein";
  s.shieldsCharged = "nein";
  s.contactMade = "nein";
  s.integrity = "richtig";
  return encodeSaveFile(s);
}

std::int32_t firstJumpNumber(std::uint64_t seed) { return SeededRandom(seed).uniform(1, 100); }

void writeFinalTour(ScriptWriter& w, std::int32_t jumpNumber, std::uint64_t variant) {
  w.key("d");
  if (variant % 4 == 0) {
    w.line("nein");  // called off: the capsules are spent all the same
    return;
  }
  w.line("JA");
  if (variant % 4 == 1) w.line("x");  // no number: guesses 0
  for (std::int32_t low = 1, high = 100;;) {
    const std::int32_t guess = (low + high) / 2;
    w.number(guess);
    if (guess == jumpNumber) break;
    if (guess < jumpNumber) low = guess + 1;
    if (guess > jumpNumber) high = guess - 1;
    if (low > high) break;  // a number beyond the range: the loop never ends
  }
  w.keys("K").keys("k7").keys("8");  // refused
  w.keys("51 ").keys("52");          // status, scan
  w.key("3").number(200);            // shields
  w.key("4");                        // repair
  w.keys("20");                      // evade, wait
  w.key("6").confirm().number(0);    // board, called off at the party size
  w.key("9").line("nein");           // ramming refused
  // Rounds of boarding, fire and waiting until one side is beaten.
  for (int round = 0; round < 8; ++round) {
    w.key("6").confirm().number(variant % 2 == 0 ? 130 : 20).keys("4313");
    w.keys("0101");
  }
  w.key("9").confirm();  // rammed, if it still stands
  w.key(" ");            // after the banner
  w.keys("5 ");          // the bonus in the status
}

const std::string& saveTourScript() {
  static const std::string tour = buildTour();
  return tour;
}

std::string temporarySavePath() {
  static std::filesystem::path folder;
  if (folder.empty()) {
    std::string pattern = (std::filesystem::temp_directory_path() / "nerok-fuzz-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
      throw std::runtime_error("cannot create a temporary folder");
    }
    folder = pattern;
    std::atexit([] {
      std::error_code error;
      std::filesystem::remove_all(folder, error);
    });
  }
  return (folder / "save.txt").string();
}

PlayReport playGame(std::span<const std::uint8_t> input, const std::string& savePath,
                    const PlayLimits& limits) {
  removeSaveFile(savePath);
  ScriptedConsole console;
  const ScriptSummary script = applyScript(input, console);
  SeededRandom random(script.seed);
  GameWatch watch(savePath, true);
  if (script.preparedSave) {
    const std::string prepared = preparedSaveFile();
    if (!replaceFile(savePath, prepared)) {
      PlayReport report;
      report.violations.push_back("the prepared save file could not be written");
      return report;
    }
    watch.expectLoadOf(prepared);
  }
  PlayReport report;
  playRuns(console, random, watch, Place::Intro, savePath, limits, report);
  report.violations = watch.violations();
  return report;
}

PlayReport playRecording(const Recording& recording, const std::string& savePath,
                         const PlayLimits& limits) {
  removeSaveFile(savePath);
  ScriptedConsole console;
  console.replayKeys(recording.keys);
  SeededRandom random(recording.seed);
  // A recording made before loads and saves were recorded plays on the save
  // file, which then holds only what the replayed game saved itself.
  ReplayedSaves saves(recording, console, savePath);
  GameWatch watch(savePath, !recording.recordsFiles());
  PlayReport report;
  // A resumed game began at the loader.
  playRuns(console, random, watch, recording.resumed ? Place::Load : Place::Intro, savePath, limits,
           report, recording.recordsFiles() ? &saves : nullptr);
  report.violations = watch.violations();
  return report;
}

PlayReport playSaveFile(std::span<const std::uint8_t> fileBytes, const std::string& savePath,
                        const PlayLimits& limits) {
  removeSaveFile(savePath);
  PlayReport report;
  if (!replaceFile(savePath, std::string_view(reinterpret_cast<const char*>(fileBytes.data()),
                                              fileBytes.size()))) {
    report.violations.push_back("the save file could not be written for the test");
    return report;
  }
  const std::uint64_t hash = hashOf(fileBytes);
  ScriptedConsole console;
  // A game that can jump to the final battle does so first.
  GameState stored;
  decodeSaveFile(
      std::string_view(reinterpret_cast<const char*>(fileBytes.data()), fileBytes.size()), stored);
  if (stored.dimensionCapsules >= 10 && stored.inCombat == "nein") {
    ScriptWriter finalTour(0);
    writeFinalTour(finalTour, firstJumpNumber(hash), hash >> 32);
    const std::string& bytes = finalTour.bytes();
    applyScript(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()),
                console);
  }
  const std::string& tour = saveTourScript();
  applyScript(std::span(reinterpret_cast<const std::uint8_t*>(tour.data()), tour.size()), console);
  SeededRandom tail(hash ^ 0x5a5a5a5a5a5a5a5aULL);
  for (int i = 0; i < 200; ++i) {
    console.press(kTailKeys[tail.uniform(0, std::size(kTailKeys) - 1)]);
  }
  SeededRandom random(hash);
  GameWatch watch(savePath, false);
  playRuns(console, random, watch, Place::Load, savePath, limits, report);
  report.violations = watch.violations();
  return report;
}

}  // namespace nerok::fuzz
