/*
 * Opens the game. It shows the title banner, then runs the start menu, which either picks a
 * starting ship or leads to loading or the tutorial, and then sets up a new game. startMenu copies
 * the chosen row of kShipClasses into the state. newGame then asks for the names and the turret
 * and sets the flags a fresh game starts with. newGame tells the capsule from the fighter by hull,
 * since both rows share the class "jaeger". The banner is built once from kTitleLetters and
 * reused.
 */
#include "game/start_up.h"

#include <string_view>

#include "game/language.h"
#include "game/pacing.h"
#include "game/status_display.h"

namespace nerok {
namespace {

// One starting ship: its key, its line in the start menu, the message that
// confirms it and its values.
struct ShipClass {
  // Matched against state.key after the start menu's choice.
  std::string_view key;
  // menuLine and startMessage are marked with N_ and translated with tr only when printed.
  std::string_view menuLine;
  std::string_view startMessage;
  // The class stored in the state. Rows 1 and 6 share "jaeger", so this alone does not tell the
  // capsule from the fighter.
  std::string_view shipClass;
  // Copied into the state as they stand. The hull also sets maxHull and, shifted by
  // kIntegrityOffset, maxHullCheck.
  std::int32_t hull, shield, crew, energy, weaponStrength, speed, accuracy, rechargeRate, agility,
      shipSize;
};

// The row order is the menu order. Keys must stay unique, since startMenu applies every row whose
// key matches.
constexpr ShipClass kShipClasses[] = {
    {"1", N_("1 - Alleine, in meinem Jaeger. (Schwer)"), N_("Du startest alleine."), "jaeger", 100,
     80, 1, 1000, 60, 20, 20, 40, 64, 1},
    {"2", N_("2 - Als Captain eines Forschungskreuzers. (Leicht/Empfholen)"),
     N_("Du startest mit deiner Crew von 200 Personen."), "forschungskreuzer", 1000, 2000, 200,
     4000, 200, 50, 10, 340, 24, 6},
    {"3", N_("3 - Als Captain eines Kampfschiffes. (Leicht)"),
     N_("Du startest mit deiner Crew von 140 Soldaten."), "Kampfschiff", 500, 1600, 140, 2000, 300,
     40, 30, 300, 28, 4},
    {"4", N_("4 - Als Captain eines Truppentransporters. (Moderat)"),
     N_("Du startest mit deiner Crew von 800 Soldaten."), "Truppentransporter", 300, 1000, 800,
     2000, 80, 60, 10, 240, 40, 3},
    {"5", N_("5 - Als Captain eines Frachters. (Moderat)"),
     N_("Du startest mit deiner Crew von 40 Personen."), "Frachter", 2000, 6, 40, 10000, 40, 48, 8,
     400, 14, 7},
    {"6", N_("6 - Alleine, in einer Rettungskapsel. (Sehr Schwer)"),
     N_("Du startest alleine in einer kleinen Rettungskapsel."), "jaeger", 20, 0, 1, 100, 0, 1, 0,
     5, 80, 1},
    {"7", N_("7 - Als Captain einer Fregatte. (Moderat)"),
     N_("Du startest mit deiner Crew von 100 Personen."), "Fregatte", 600, 800, 100, 2400, 160, 70,
     20, 200, 30, 3},
    {"8", N_("8 - Als Captain eines Mehrgenerationenschiffes. (Moderat)"),
     N_("Du startest mit deiner Crew von 400 Personen."), "Mehrgenerationenschiff", 400, 2000, 400,
     6000, 100, 40, 4, 100, 20, 8},
};

// The rescue capsule is the one class that starts with this hull.
constexpr std::int32_t kCapsuleHull = 20;

// The block letters of the title, nine rows each; blanks become '-'.
constexpr std::string_view kTitleLetters[5][9] = {
    {"NN     NN", "NNN    NN", "NNNN   NN", "NN NN  NN", "NN  NN NN", "NN   NNNN", "NN    NNN",
     "NN     NN", "NN     NN"},
    {"EEEEEEEE", "EE      ", "EE      ", "EE      ", "EEEEEE  ", "EE      ", "EE      ", "EE      ",
     "EEEEEEEE"},
    {"RRRRRRR  ", "RR    RR ", "RR    RR ", "RR    RR ", "RRRRRRR  ", "RR  RR   ", "RR   RR  ",
     "RR    RR ", "RR     RR"},
    {" OOOOOOO ", "OO     OO", "OO     OO", "OO     OO", "OO     OO", "OO     OO", "OO     OO",
     "OO     OO", " OOOOOOO "},
    {"KK     KK", "KK    KK ", "KK   KK  ", "KK  KK   ", "KKKKK    ", "KK  KK   ", "KK   KK  ",
     "KK    KK ", "KK     KK"},
};
constexpr int kBannerMargin = 4;  // '-' before the first and after the last letter
constexpr int kBannerGap = 5;     // '-' between two letters

// Each letter row is 1 + 4 + 44 letter columns + 4 gaps of 5 + 4 + 1 = 74 characters. That matches
// the 74 '>' of the border rows and the 72 '-' framed by '>' in the padding rows.
std::array<std::string, 13> buildBanner() {
  std::array<std::string, 13> lines;
  lines[0] = lines[12] = std::string(74, '>');
  lines[1] = lines[11] = std::string(1, '>').append(72, '-').append(1, '>');
  for (int row = 0; row < 9; ++row) {
    std::string line = std::string(1, '>').append(kBannerMargin, '-');
    for (int letter = 0; letter < 5; ++letter) {
      if (letter > 0) line += std::string(kBannerGap, '-');
      // Each row takes the same row of every letter, so letters of unequal width (E has eight
      // columns) keep their own width.
      for (char c : kTitleLetters[letter][row]) line += c == ' ' ? '-' : c;
    }
    line += std::string(kBannerMargin, '-') + ">";
    lines[static_cast<std::size_t>(row + 2)] = line;
  }
  return lines;
}

void confirmed(Console& console, int pauseMs) {
  console.newLine();
  console.printLine(tr("Bestaetigt."));
  console.pause(pauseMs);
  console.newLine();
}

}  // namespace

// Built on first use in a function-local static, which C++ initializes once; every caller gets the
// same lines.
const std::array<std::string, 13>& titleBanner() {
  static const std::array<std::string, 13> banner = buildBanner();
  return banner;
}

Place intro(Game& game) {
  Console& console = game.console();
  console.pause(1000);
  console.setColour(colour::kLightBlue);
  console.printLine(tr("WILLKOMMEN"));
  console.pause(1000);
  console.printLine(tr("ZU"));
  console.pause(1000);
  emptyLines(console, 4);
  // The banner alone prints on blue; the black background is set back right after it.
  console.setColour(colour::kBrightWhite, colour::kBlue);
  for (const std::string& line : titleBanner()) console.printLine(line);
  console.setColour(colour::kBrightWhite, colour::kBlack);
  console.pause(2000);
  // 43 new lines, 100 ms apart, take about 4.3 seconds.
  for (int i = 0; i < 43; ++i) {
    console.newLine();
    console.pause(100);
  }
  emptyLines(console, 12);
  console.printLine(tr("Druecke Alt+Enter, um in den Vollbild-Modus zu wechseln."));
  console.newLine();
  console.pause(2000);
  console.newLine();
  // The state already holds its program-start values.
  return Place::StartMenu;
}

Place startMenu(Game& game) {
  Console& console = game.console();
  GameState& state = game.state();
  console.printLine(tr("Besiege deine Feinde, ueberlebe, verbessere deine Chancen."));
  console.printLine(tr("Das Weltall steht dir offen und die galaktische Bedrohung vor dir."));
  console.printLine(tr("Entscheide klug."));
  console.newLine();
  console.printLine(tr("Wie moechtest du beginnen?"));
  console.newLine();
  for (const ShipClass& ship : kShipClasses) console.printLine(tr(ship.menuLine));
  console.printLine(tr("0 - Gespeichertes Spiel fortsetzen.(Kommt auf dich an)"));
  console.printLine(tr("T - Tutorial"));
  console.newLine();
  console.printLine(tr("Waehle, indem du die entsprechende Taste auf der Tastatur drueckst."));

  // The tutorial key is listed and compared as lowercase "t", though the menu line shows "T".
  state.key = console.readChoiceKey({"1", "2", "3", "4", "5", "6", "7", "8", "0", "t"});
  if (state.key == "t") return Place::Tutorial;
  if (state.key == "0") return Place::Load;

  // There is no break, so every matching row is applied; with unique keys that is exactly one.
  for (const ShipClass& ship : kShipClasses) {
    if (ship.key != state.key) continue;
    console.newLine();
    console.printLine(tr("Bestaetigt."));
    console.newLine();
    console.pause(1000);
    console.printLine(tr(ship.startMessage));
    state.shipClass = ship.shipClass;
    state.hull = ship.hull;
    state.shield = ship.shield;
    state.crew = ship.crew;
    state.energy = ship.energy;
    state.weaponStrength = ship.weaponStrength;
    state.speed = ship.speed;
    state.accuracy = ship.accuracy;
    state.rechargeRate = ship.rechargeRate;
    state.agility = ship.agility;
    state.shipSize = ship.shipSize;
    state.fleetSize = 1;
    // maxHull starts at the full hull, and maxHullCheck is set together with it, shifted by
    // kIntegrityOffset.
    state.maxHull = ship.hull;
    state.maxHullCheck = ship.hull + kIntegrityOffset;
  }
  // Only keys 1 to 8 reach this point, and each has a row.
  return Place::NewGame;
}

Place tutorial(Game& game) {
  Console& console = game.console();
  showGuide(console, GuideWording::Tutorial);
  return Place::StartMenu;
}

Place newGame(Game& game) {
  Console& console = game.console();
  GameState& state = game.state();
  // Read before anything changes the state. The capsule is known only by its hull. Example: key 6
  // sets hull 20, so capsule is true and fighter false. Key 1 sets hull 100 and class "jaeger", so
  // fighter is true.
  const bool capsule = state.hull == kCapsuleHull;
  const bool fighter = !capsule && state.shipClass == "jaeger";
  // A new game: whatever was kept of another one is not to be offered.
  game.keepNothing();

  console.pause(400);
  console.newLine();
  state.captainName = console.readText(tr("Wie ist dein Name?     Eingabe: "), false);
  confirmed(console, 400);

  if (capsule) {
    state.shipName = console.readText(tr("Du taufst deine Kapsel: "), false);
  } else {
    console.newLine();
    state.shipName = console.readText(tr("Du taufst dein Schiff: "), false);
  }
  confirmed(console, 400);

  // The pod is asked in the same German words; a translation may name the pod.
  console.printLine(
      capsule ? trIn("Rettungskapsel", "Moechtest du dein Schiff mit einer Turmwaffe ausruesten?")
              : tr("Moechtest du dein Schiff mit einer Turmwaffe ausruesten?"));
  console.newLine();
  console.pause(200);
  console.printLine(tr("1 - Ja."));
  console.pause(200);
  console.printLine(tr("2 - Nein."));
  console.newLine();
  state.key = console.readChoiceKey({"1", "2"});
  // turret stores the answer as 1 or 0, while state.key keeps the raw "1" or "2".
  state.turret = state.key == "1" ? 1 : 0;
  console.printLine(tr("Bestaetigt."));
  console.pause(400);
  console.newLine();

  // A translation must keep {captain} so that fill can put the name in.
  const std::string where = capsule   ? tr("Du sitzt in der kleinen Kapsel, {captain}.")
                            : fighter ? tr("Du sitzt alleine in deinem Jaeger, {captain}.")
                                      : tr("Du sitzt auf der Bruecke deines Schiffs, {captain}.");
  const std::string prompt =
      capsule   ? tr("Dein Bordcomputer ist dein einziger Begleiter. Sein Name ist ")
      : fighter ? tr("Dein Bordcomputer ist dein einziger Begleiter. Du nennst ihn ")
                : tr("Neben dir siehst du deinen ersten Offizier. Sein Name ist ");
  console.printLine(fill(where, {{"captain", state.captainName}}));
  console.pause(1000);
  state.officerName = console.readText(prompt, false);
  console.newLine();

  // A fresh game must carry "richtig", or a later load of its save would be refused.
  state.integrity = "richtig";
  state.homeSystem = "ja";
  state.systemScanned = "ja";
  state.surroundings = "sicher";

  // The progress bar: a column of light-shade blocks.
  for (int i = 0; i < 27; ++i) {
    console.pause(100);
    console.printLine("\xB0");
  }
  console.newLine();

  showStatus(game);
  emptyLines(console, 2);
  return Place::CommandMenu;
}

}  // namespace nerok
