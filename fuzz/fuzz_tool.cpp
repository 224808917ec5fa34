// Writes the seed corpora of the fuzzers and replays single inputs without
// the fuzzing engine:
//
//   nerok_fuzz_tool corpus DIR       DIR/game/*.bin key scripts, and every file
//                                    they save as DIR/save/*.txt
//   nerok_fuzz_tool seek [NAME...]   finds for each conversation script (or the
//                                    named ones) the first seed with which it
//                                    shows all it aims at
//   nerok_fuzz_tool game FILE...     plays key scripts, shows where they went
//   nerok_fuzz_tool save FILE...     continues save files the same way
//   (game and save with -v show the transcript of the play as well)
//
// Exits with 1 when a rule of the game watch breaks.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <string_view>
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

// A new game of the research cruiser, jumped with the override value into
// a system whose surroundings depend on the seed.
ScriptWriter& arrive(ScriptWriter& w) { return newGame(w, '2').key("1").number(36927); }

// Key scripts of conversations. Where the game goes depends on chance, so
// each names the texts it must show, and its seed is the first one with
// which it does ("nerok_fuzz_tool seek" finds them again after the game's
// draws have changed).
struct ConversationScript {
  const char* name;
  std::uint64_t seed;
  std::function<void(ScriptWriter&)> write;
  std::vector<std::string_view> aims;
};

const std::vector<ConversationScript>& conversationScripts() {
  static const std::vector<ConversationScript> scripts = {
      {"talk_nobody_there",
       1,
       [](ScriptWriter& w) { arrive(w).keys("k").keys("81"); },
       {"Daten: sicher\n", "Hier ist nichts mit dem wir Kontakt aufnehmen koennen."}},
      {"talk_danger_discovers_us",
       6,
       [](ScriptWriter& w) { arrive(w).keys("k ").repeat(6, "1").keys("81"); },
       {"Daten: Gefahr\n", "Durch unsere Kommunikationsversuche hat uns ein Feind entdeckt."}},
      {"talk_danger_passes_and_resolves",
       72,
       [](ScriptWriter& w) {
         arrive(w).keys("k1").keys("11").line("Kira").key("0").line("Lebt wohl").keys("k81");
       },
       {"Daten: Gefahr\n", "Tom: Wir wissen nicht wer oder was uns antworten wird.",
        "Tom: Es ist ein Feind.", "Sprich weiter.",
        "Sie erwidern: ", "Wir haben bereits mit ihnen kommuniziert."}},
      {"talk_threats_out_of_and_in_a_fight",
       2,
       [](ScriptWriter& w) {
         arrive(w).keys("k1").key("5").line("JA");
         w.keys("k1").key("2").line("JA").keys("k10").keys("81");
       },
       {"Daten: unsicher\n", "Sie scheinen wuetend zu sein.",
        "Sie wollen nichts weiter mit uns zu tun haben.", "Verbindung aktiv:\n\n\n1 - Begruessung",
        "Der Gegner erkennt unsere Ueberlegenheit und stoppt den Angriff."}},
      {"talk_enemy_ship_in_a_fight",
       8,
       [](ScriptWriter& w) {
         // Greeted, refused peace, then goodbye.
         arrive(w).keys("a").keys("k114").keys("k133").keys("k10").keys("81");
       },
       {"Daten: Feindliches Schiff\n", "Wir lassen uns nicht von euch einschuechtern.",
        "Sollen wir ihm die Energie geben?", "Sie verabschieden sich ebenfalls."}},
      {"talk_friend_every_option",
       21,
       [](ScriptWriter& w) {
         arrive(w).keys("k1").keys("16").key("2").line("Schoene Schilde").keys("31");
         w.keys("40").keys("78").keys("90").keys("1").key("0").line("").keys("k81");
       },
       {"Daten: Friedliches Schiff\n", "Toll, dass ihr hier seid.", "Wir sehen das als Kompliment.",
        "Immerhin begruessen sie unsere Ehrlichkeit", "Momentan sind alle friedlich.",
        "Sei nicht gemein.", "Wir haben sie bereits begruesst.",
        "Sie scheinen von deinem Schweigen beleidigt zu sein.",
        "Wir haben bereits mit ihnen kommuniziert."}},
      {"talk_trader_hidden_farewell",
       13,
       [](ScriptWriter& w) {
         arrive(w).keys("k1").keys("15").key("0").line("zuvielgeschummel").keys("91");
         // The next run cannot continue that save.
         w.key("0");
       },
       {"Daten: Haendler\n", "Warum versucht ihr uns zu beruhigen?", "Halb so wild.",
        "Es ist kein Spielstand vorhanden"}},
      {"talk_abandoned_ship_salvaged",
       61,
       [](ScriptWriter& w) { arrive(w).keys("k0").key("2").line("Hallo").keys("1").keys("81"); },
       {"Daten: Verlassenes Schiff\n", "Keine Antwort.",
        "Wir haben keine Antwort bekommen, doch konnten wir etwas im Schiff orten und bergen."}},
      {"talk_abandoned_ship_occupied",
       3,
       [](ScriptWriter& w) {
         arrive(w).keys("k1").keys("1").keys("12").keys("32").key("0").line("Bis bald");
         w.keys("81");
       },
       {"Daten: Verlassenes Schiff\n", "Was gibt es?", "Sie erwidern: "}},
      {"talk_uncertain_for_free_hostile_greeting",
       2,
       [](ScriptWriter& w) { arrive(w).keys("k0").keys("13").key("0").line("Adieu").keys("81"); },
       {"Daten: unsicher\n", "Das werden sie bereuen.", "Sie erwidern: "}},
      // Requests and trade offers.
      {"trade_weapons_and_people",
       13,
       [](ScriptWriter& w) {
         arrive(w).keys("k1").keys("410");               // the trade menu, left at once
         w.keys("415").number(3).keys("415").number(4);  // people, twice
         w.keys("415").number(999999).keys("415").number(-4);
         w.keys("411").number(100).line("JA");               // stronger weapons
         w.keys("41").key("0").line("Tschuess").keys("81");  // no second trade
       },
       {"Daten: Haendler\n", "Handel abgebrochen.", "Transfer erfolgreich.",
        "Dafuer hast du nicht genuegend Energie.", "Umbau erfolgreich.",
        "Wir koennen keine Ressourcen mehr eruebrigen."}},
      {"trade_speed_fails",
       18,
       [](ScriptWriter& w) {
         arrive(w).keys("k1").keys("412").number(99999999);  // more than we have
         w.key("2").number(200).line("JA").key("0").line("Tschuess").keys("81");
       },
       {"Daten: Haendler\n", "Soviel steht uns nicht zur Verfuegung.", "Umbau fehlgeschlagen.",
        "Unsere Huelle wurde um"}},
      {"trade_agility_hidden_word",
       13,
       [](ScriptWriter& w) {
         arrive(w).keys("k1").keys("413").number(50).line("marigold").number(7);
         w.key("0").line("zuvielgeschummel").keys("81");
       },
       {"Daten: Haendler\n", "Woher kanntest du den Befehl?", "Halb so wild."}},
      {"trade_turret_and_requests",
       13,
       [](ScriptWriter& w) {
         arrive(w).keys("k1").keys("414").line("JA");
         w.keys("42").keys("43").number(-5).keys("43").number(99999999).keys("43").number(500);
         w.keys("45").keys("44").line("nein").keys("44").line("JA").keys("40");
         w.key("0").line("Tschuess").keys("81");
       },
       {"Daten: Haendler\n", "Umbau erfolgreich.", "Kein Interesse.", "So viel besitzen wir nicht.",
        "Danke fuer die kleine Spende.", "Wir werden ihnen nichts geben.",
        "Wir lassen uns nicht einschuechtern und werden ihnen bestimmt nichts umsonst geben."}},
      {"trade_reactor_fails",
       18,
       [](ScriptWriter& w) {
         arrive(w).keys("k1").keys("416").line("nein").keys("416").line("JA");
         w.key("0").line("Tschuess").keys("81");
       },
       {"Daten: Haendler\n", "Vorgang abgebrochen.",
        "Umbau fehlgeschlagen. Du bekommst zumindest deine Energie zurueck."}},
      {"trade_reactor_improved",
       13,
       [](ScriptWriter& w) {
         arrive(w).keys("k1").keys("416").line("JA").key("0").line("Tschuess").keys("81");
       },
       {"Daten: Haendler\n", "Umbau erfolgreich."}},
      {"trade_fighter_no_room",
       13,
       [](ScriptWriter& w) {
         newGame(w, '1').key("1").number(36927);
         w.keys("k1").keys("9").keys("415").key("0").line("Tschuess").keys("81");
       },
       {"Daten: Haendler\n", "Auf unser Schiff kann man niemanden einladen.",
        "Guter Scherz. Bei dir passt niemand mehr rein."}},
      {"friend_requests_and_visit",
       21,
       [](ScriptWriter& w) {
         arrive(w).keys("k1").keys("42").keys("42").keys("43").number(200).keys("45");
         w.keys("91").key(" ").keys("91").key(" ").keys("44").line("JA");
         w.key("0").line("Tschuess").keys("81");
       },
       {"Daten: Friedliches Schiff\n", "Gerne. Das wird unsere Beziehung zueinander verbessern.",
        "Das haben wir doch bereits getan.", "Danke sehr, Freund.",
        "Wir werden ihnen nichts geben.", "Die andere Crew tauscht sich mit der unseren aus",
        "Ich dachte wir waeren Freunde."}},
      {"friend_helps_then_ambushed",
       21,
       [](ScriptWriter& w) {
         arrive(w).keys("k1").keys("42");
         for (int i = 0; i < 5; ++i) w.keys("43").number(150);
         w.keys("45").keys("92").line("Captain ").keys("92").line("captain").keys("81");
       },
       {"Daten: Friedliches Schiff\n", "Natuerlich helfen wir ihnen.", "Sie uebertragen uns",
        "Gut, wir planen also keinen Hinterhalt.",
        "Als sie an Bord kommen nehmen wir ihren Captain gefangen.", "Alarmstufe Rot."}},
      {"ambush_detected",
       18,
       [](ScriptWriter& w) { arrive(w).keys("k1").keys("15").keys("92").line("CREW").keys("81"); },
       {"Daten: Haendler\n", "Euer Verhalten ist verdaechtig.",
        "Sie haben unseren Hinterhalt erahnt und ihn abgewehrt.",
        "Als sie an Bord kommen eroeffnen wir das Feuer auf sie."}},
      {"ambush_sabotage",
       21,
       [](ScriptWriter& w) {
         arrive(w).keys("k1").keys("90").keys("92").line("schiff").keys("81");
       },
       {"Daten: Friedliches Schiff\n", "Wir schicken ein Sabotageteam auf ihr Schiff."}},
      {"enemy_betrays_visit",
       244,
       [](ScriptWriter& w) {
         arrive(w).keys("k1").keys("9").keys("11").line("Kira").keys("91").keys("81");
       },
       {"Daten: Gefahr\n", "Tom: Es ist ein Feind.",
        "Sie wollen bestimmt nicht an Bord kommen. Zumindest nicht friedlich.", "Aber wir kommen.",
        "Sie versuchen das Schiff zu entern. Das ist unser Verderben.", "Alarmstufe Rot."}},
      {"enemy_demand_refused",
       72,
       [](ScriptWriter& w) { arrive(w).keys("k1").keys("44").line("JA").keys("81"); },
       {"Daten: Gefahr\n", "Tom: Es ist ein Feind.", "Das lassen wir uns nicht bieten."}},
      {"uncertain_will_not_come",
       2,
       [](ScriptWriter& w) { arrive(w).keys("k0").keys("91").key("0").line("Adieu").keys("81"); },
       {"Daten: unsicher\n", "Deshalb kommen wir auch nicht."}},
      // Pacification in a fight, from the stores and from the shields.
      {"pacify_from_stores",
       8,
       [](ScriptWriter& w) {
         arrive(w).keys("a").keys("k13").key("1").number(1);
         w.keys("k13").key("1").number(1900).key("0").line("Frieden").keys("81");
       },
       {"Daten: Feindliches Schiff\n", "Der Gegner ist unzufrieden mit der uebertragenen Menge.",
        "Er laesst sich auf ein Gespraech mit uns ein.", "Sie erwidern: "}},
      {"pacify_from_shields",
       8,
       [](ScriptWriter& w) {
         arrive(w).keys("a").keys("k13").key("3");  // refused: the fight goes on
         w.keys("k13").key("2").number(99999).number(-5);
         w.keys("k13").key("2").number(1500).keys("9").key("0").line("Frieden").keys("81");
       },
       {"Daten: Feindliches Schiff\n", "Soviel steht uns nicht zur Verfuegung.",
        "Unsere Schilde:", "Der Gegner ist unzufrieden mit der uebertragenen Menge.",
        "Er laesst sich auf ein Gespraech mit uns ein."}},
  };
  return scripts;
}

ScriptWriter conversation(const ConversationScript& script, std::uint64_t seed) {
  ScriptWriter w(seed);
  script.write(w);
  return w;
}

// Whether the play shows every aim of the script and keeps every rule.
bool reachesItsAims(const ConversationScript& script, std::uint64_t seed,
                    const std::string& savePath) {
  const std::string bytes = conversation(script, seed).bytes();
  nerok::fuzz::PlayLimits limits;
  limits.keepTranscript = true;
  const PlayReport report = nerok::fuzz::playGame(
      std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), savePath,
      limits);
  if (!report.violations.empty() || report.stepLimitReached) return false;
  for (std::string_view aim : script.aims) {
    if (report.transcript.find(aim) == std::string::npos) return false;
  }
  return true;
}

int seekSeeds(const std::vector<std::string>& names) {
  const std::string savePath = nerok::fuzz::temporarySavePath();
  int missing = 0;
  for (const ConversationScript& script : conversationScripts()) {
    if (!names.empty() && std::find(names.begin(), names.end(), script.name) == names.end()) {
      continue;
    }
    std::uint64_t seed = 1;
    while (seed <= 100000 && !reachesItsAims(script, seed, savePath)) ++seed;
    if (seed > 100000) {
      std::printf("%s: no seed up to 100000\n", script.name);
      ++missing;
    } else {
      std::printf("%s: %llu%s\n", script.name, static_cast<unsigned long long>(seed),
                  seed == script.seed ? "" : " (changed)");
    }
  }
  return missing == 0 ? 0 : 1;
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
  std::vector<std::pair<std::string, std::string>> inputs;
  for (const SeedScript& script : seedScripts())
    inputs.emplace_back(script.name, script.write().bytes());
  for (const ConversationScript& script : conversationScripts()) {
    inputs.emplace_back(script.name, conversation(script, script.seed).bytes());
    if (!reachesItsAims(script, script.seed, savePath)) {
      std::printf("%s: misses its aims with seed %llu\n", script.name,
                  static_cast<unsigned long long>(script.seed));
      ++broken;
    }
  }
  for (const auto& [name, bytes] : inputs) {
    writeFile(dir / "game" / (name + ".bin"), bytes);
    const PlayReport report = nerok::fuzz::playGame(
        std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), savePath);
    show(name, report);
    broken += report.violations.empty() ? 0 : 1;
    for (std::size_t i = 0; i < report.savedFiles.size(); ++i) {
      writeFile(dir / "save" / (name + "-" + std::to_string(i + 1) + ".txt"), report.savedFiles[i]);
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
  // Games with a trader and a friendly ship in the system, for the save
  // fuzzer's conversation at the start of its tour.
  for (const char* surroundings : {"Haendler", "Friedliches Schiff"}) {
    nerok::GameState met;
    nerok::decodeSaveFile(prepared, met);
    met.dimensionCapsules = 0;
    met.surroundings = surroundings;
    const std::string name = met.surroundings == "Haendler" ? "trader" : "friend";
    writeFile(dir / "save" / ("met-" + name + ".txt"), nerok::encodeSaveFile(met));
  }
  return broken == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 2 && args[0] == "corpus") return writeCorpus(args[1]);
  if (!args.empty() && args[0] == "seek") return seekSeeds({args.begin() + 1, args.end()});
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
  std::fprintf(
      stderr, "usage: nerok_fuzz_tool corpus DIR | seek [NAME...] | game FILE... | save FILE...\n");
  return 2;
}
