// Throughput of the game engine on the scripted console, where pauses take
// no real time:
//   RandomGames       whole games from the program start, on keys drawn from
//                     a seeded generator, until the keys run out or the
//                     program ends
//   CommandLoopTurns  one waiting turn of the command loop each: command
//                     menu, order list, waiting, turn start; in German
//                     (english:0), where each text is printed as written,
//                     and in English (english:1), where each is looked up
//                     in the catalog
//
// Run with --benchmark_counters_tabular=true for a readable table.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <string_view>

#include "console/scripted_console.h"
#include "game/game.h"
#include "game/language.h"
#include "game/random.h"
#include "places.h"

namespace {

using nerok::Game;
using nerok::Place;

// A private folder for the save file of the benchmarked games. A folder in
// memory keeps the syncs of a save from dominating the figures.
class SaveFolder {
 public:
  SaveFolder() {
    const std::filesystem::path base = std::filesystem::is_directory("/dev/shm")
                                           ? std::filesystem::path("/dev/shm")
                                           : std::filesystem::temp_directory_path();
    folder_ = base / ("nerok-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder_);
  }
  ~SaveFolder() {
    std::error_code error;
    std::filesystem::remove_all(folder_, error);
  }
  std::string savePath() const { return (folder_ / "save.txt").string(); }

 private:
  std::filesystem::path folder_;
};

// Keys a player might press anywhere: the menu keys, Enter, a key for "go
// on", the confirmation letters and one key no menu takes.
constexpr std::string_view kRandomKeys[] = {"0", "1", "2", "3", "4",  "5", "6", "7", "8",
                                            "9", "a", "k", "t", "\r", " ", "J", "A", "x"};
constexpr int kKeysPerGame = 1000;

void RandomGames(benchmark::State& state) {
  SaveFolder folder;
  std::mt19937_64 keys(12345);
  std::uniform_int_distribution<std::size_t> pick(0, std::size(kRandomKeys) - 1);
  std::int64_t steps = 0;
  std::int64_t gameNumber = 0;
  for (auto _ : state) {
    nerok::ScriptedConsole console;
    for (int i = 0; i < kKeysPerGame; ++i) console.press(kRandomKeys[pick(keys)]);
    nerok::SeededRandom random(static_cast<std::uint64_t>(++gameNumber));
    Game game(console, random);
    game.setSavePath(folder.savePath());
    try {
      game.run(nerok::placeTable(), Place::Intro, [&](Place) {
        ++steps;
        return false;
      });
    } catch (const nerok::InputEnded&) {
      // The keys ran out: the end of this game.
    }
    benchmark::DoNotOptimize(game.state().energy);
  }
  state.counters["games_per_s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["steps_per_s"] =
      benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kIsRate);
}
BENCHMARK(RandomGames)->Unit(benchmark::kMillisecond);

void CommandLoopTurns(benchmark::State& state) {
  if (state.range(0) == 1 &&
      nerok::selectLanguage("en", NEROK_BENCH_LOCALEDIR) != nerok::Language::kEnglish) {
    state.SkipWithError("no English catalog in " NEROK_BENCH_LOCALEDIR);
    return;
  }
  SaveFolder folder;
  nerok::ScriptedConsole console;
  nerok::SeededRandom random(7);
  Game game(console, random);
  game.setSavePath(folder.savePath());
  nerok::GameState& s = game.state();
  // A frigate as a new game leaves it, one jump away from home, where no
  // enemy will ever find it while it waits.
  s.shipClass = "Fregatte";
  s.hull = s.maxHull = 600;
  s.maxHullCheck = 600 + nerok::kIntegrityOffset;
  s.shield = 800;
  s.crew = 100;
  s.energy = 2400;
  s.weaponStrength = 160;
  s.speed = 70;
  s.accuracy = 20;
  s.rechargeRate = 200;
  s.agility = 30;
  s.shipSize = 3;
  s.fleetSize = 1;
  s.captainName = "Kira";
  s.shipName = "Aurora";
  s.officerName = "Tom";
  s.integrity = "richtig";
  s.homeSystem = "";
  s.systemScanned = "nein";
  s.surroundings = "sicher";
  s.threatLevel = -1'000'000'000;

  const auto backAtTheMenu = [](Place next) { return next == Place::CommandMenu; };
  for (auto _ : state) {
    console.press("0");
    game.run(nerok::placeTable(), Place::CommandMenu, backAtTheMenu);
    console.clearTranscript();
  }
  state.counters["turns_per_s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  nerok::selectLanguage("de", "");
}
BENCHMARK(CommandLoopTurns)->ArgName("english")->Arg(0)->Arg(1);

}  // namespace
