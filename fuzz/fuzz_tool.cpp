// Writes the seed corpora of the fuzzers and replays single inputs without
// the fuzzing engine:
//
//   nerok_fuzz_tool corpus DIR       DIR/game/*.bin key scripts, and every file
//                                    they save as DIR/save/*.txt
//   nerok_fuzz_tool game FILE...     plays key scripts, shows where they went
//   nerok_fuzz_tool save FILE...     continues save files the same way
//   (game and save with -v show the transcript of the play as well)
//
// Exits with 1 when a rule of the game watch breaks.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "driver/fuzz_play.h"
#include "driver/game_watch.h"
#include "driver/key_script.h"
#include "game/save_file.h"

namespace {

using nerok::fuzz::PlayReport;
using nerok::fuzz::ScriptWriter;

// A new game of the given class with short names and no turret, up to the
// key that closes the first status display.
ScriptWriter& newGame(ScriptWriter& w, char shipClass) {
  return w.key(std::string(1, shipClass)).line("Kira").line("Aurora").key("2").line("Tom").key(" ");
}

// Jumps with the override value and waits until an enemy finds the ship.
ScriptWriter& jumpAndWait(ScriptWriter& w) { return w.key("1").number(36927).repeat(8, "0"); }

// Seeds with which the final battle's tour ends in a victory and in a defeat.
constexpr std::uint64_t kFinalWonSeed = 26;
constexpr std::uint64_t kFinalLostSeed = 22;

struct SeedScript {
  const char* name;
  std::function<ScriptWriter()> write;
};

// Hand-made key scripts. Each reaches what its name says with its seed; the
// fuzz test of the driver checks that they still do.
const std::vector<SeedScript>& seedScripts() {
  static const std::vector<SeedScript> scripts = {
      {"status_and_quit",
       [] {
         ScriptWriter w(1);
         newGame(w, '2').keys("5 ").keys("3").number(500).keys("4").keys("81");
         return w;
       }},
      {"tutorial_explanations_keys",
       [] {
         ScriptWriter w(2);
         w.key("t").key(" ").key("7");
         // Names typed with Backspace, Escape, arrows, Latin-1 and beyond.
         w.keys("Ki").key("\x7f").keys("ra").key("\r");
         w.keys("Xy").key("\x1b").raw("Aur\xc3\xb6ra \xe2\x98\x85").key("\r");
         w.key("1").raw("\x1b[A\x1b[B").keys("Tom").key("\t").key("\r").key(" ");
         w.keys("7 ").keys("0").keys("2").keys("81");
         return w;
       }},
      {"fight",
       [] {
         ScriptWriter w(3);
         newGame(w, '3');
         jumpAndWait(w).repeat(12, "1").repeat(6, "2").keys("81");
         return w;
       }},
      {"fight_timed_keys",
       [] {
         ScriptWriter w(4);
         newGame(w, '1');
         jumpAndWait(w);
         // Keys that arrive while the game pauses cut the pauses short.
         for (int i = 0; i < 6; ++i) w.keyAfter(900, "1");
         w.repeat(10, "1").keys("81");
         return w;
       }},
      {"boarding",
       [] {
         ScriptWriter w(5);
         newGame(w, '4');
         jumpAndWait(w).key("6").confirm().number(400);
         w.keys("1357").keys("3333").repeat(6, "1").keys("831");
         return w;
       }},
      {"ramming_and_flight",
       [] {
         ScriptWriter w(6);
         newGame(w, '5');
         jumpAndWait(w).key("9").confirm().key("9").line("nein");
         w.keys("84").keys("82").number(1).keys("81");
         return w;
       }},
      {"save_quit_load",
       [] {
         ScriptWriter w(7);
         newGame(w, '7').key("3").number(300).keys("91");
         // The program starts again and continues the saved game.
         w.key("0").keys("5 ").keys("81");
         return w;
       }},
      {"save_in_fight_and_load",
       [] {
         ScriptWriter w(8);
         newGame(w, '8');
         jumpAndWait(w).keys("1").keys("831");
         w.key("0").repeat(6, "1").keys("81");
         return w;
       }},
      {"final_battle_won",
       [] {
         ScriptWriter w(kFinalWonSeed);
         w.preparedSave().key("0");
         nerok::fuzz::writeFinalTour(w, nerok::fuzz::firstJumpNumber(kFinalWonSeed), 2);
         w.keys("91");  // saved with the bonus
         return w;
       }},
      {"final_battle_lost",
       [] {
         ScriptWriter w(kFinalLostSeed);
         w.preparedSave().key("0");
         nerok::fuzz::writeFinalTour(w, nerok::fuzz::firstJumpNumber(kFinalLostSeed), 1);
         return w;
       }},
      {"final_battle_called_off",
       [] {
         ScriptWriter w(12);
         w.preparedSave().key("0");
         nerok::fuzz::writeFinalTour(w, nerok::fuzz::firstJumpNumber(12), 0);
         w.keys("81");
         return w;
       }},
      {"failed_load_then_save",
       [] {
         // No file yet: the load fails and leaves its empty values, then the
         // new game saves them and the next run continues it.
         ScriptWriter w(9);
         w.key("0");
         newGame(w, '6').keys("91");
         w.key("0").keys("2").keys("81");
         return w;
       }},
  };
  return scripts;
}

bool writeFile(const std::filesystem::path& path, const std::string& contents) {
  std::ofstream out(path, std::ios::binary);
  out << contents;
  return static_cast<bool>(out);
}

std::vector<std::uint8_t> readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void show(const std::string& name, const PlayReport& report) {
  std::printf("%s: %d run(s), %zu steps%s, %zu save(s)\n", name.c_str(), report.runs, report.steps,
              report.stepLimitReached ? " (limit)" : "", report.savedFiles.size());
  std::printf("  places:");
  for (int p = 0; p < nerok::kPlaceCount; ++p) {
    if (report.visits[static_cast<std::size_t>(p)] > 0) {
      std::printf(" %s=%zu", nerok::fuzz::placeName(static_cast<nerok::Place>(p)).c_str(),
                  report.visits[static_cast<std::size_t>(p)]);
    }
  }
  std::printf("\n");
  for (const std::string& violation : report.violations) {
    std::printf("  BROKEN: %s\n", violation.c_str());
  }
}

int writeCorpus(const std::filesystem::path& dir) {
  std::filesystem::create_directories(dir / "game");
  std::filesystem::create_directories(dir / "save");
  const std::string savePath = nerok::fuzz::temporarySavePath();
  int broken = 0;
  for (const SeedScript& script : seedScripts()) {
    const std::string bytes = script.write().bytes();
    writeFile(dir / "game" / (std::string(script.name) + ".bin"), bytes);
    const PlayReport report = nerok::fuzz::playGame(
        std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), savePath);
    show(script.name, report);
    broken += report.violations.empty() ? 0 : 1;
    for (std::size_t i = 0; i < report.savedFiles.size(); ++i) {
      writeFile(dir / "save" / (std::string(script.name) + "-" + std::to_string(i + 1) + ".txt"),
                report.savedFiles[i]);
    }
  }
  // Games that can take the dimension jump, for the save fuzzer's final tour:
  // the prepared one, and one whose grown fleet meets a stronger Vernichter.
  const std::string prepared = nerok::fuzz::preparedSaveFile();
  writeFile(dir / "save" / "final-prepared.txt", prepared);
  nerok::GameState grown;
  nerok::decodeSaveFile(prepared, grown);
  grown.fleetSize = 3;
  grown.dimensionCapsules = 20;
  grown.crew = 900;
  writeFile(dir / "save" / "final-fleet-of-three.txt", nerok::encodeSaveFile(grown));
  return broken == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 2 && args[0] == "corpus") return writeCorpus(args[1]);
  if (args.size() >= 2 && (args[0] == "game" || args[0] == "save")) {
    const std::string savePath = nerok::fuzz::temporarySavePath();
    const bool verbose = args[1] == "-v";
    bool broken = false;
    for (std::size_t i = verbose ? 2 : 1; i < args.size(); ++i) {
      const std::vector<std::uint8_t> bytes = readBytes(args[i]);
      nerok::fuzz::PlayLimits limits =
          args[0] == "game" ? nerok::fuzz::PlayLimits{} : nerok::fuzz::kSaveFileLimits;
      limits.keepTranscript = verbose;
      const PlayReport report = args[0] == "game"
                                    ? nerok::fuzz::playGame(bytes, savePath, limits)
                                    : nerok::fuzz::playSaveFile(bytes, savePath, limits);
      if (verbose) std::fwrite(report.transcript.data(), 1, report.transcript.size(), stdout);
      show(args[i], report);
      broken = broken || !report.violations.empty();
    }
    return broken ? 1 : 0;
  }
  std::fprintf(stderr, "usage: nerok_fuzz_tool corpus DIR | game FILE... | save FILE...\n");
  return 2;
}
