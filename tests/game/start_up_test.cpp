/*
 * Tests the game's start-up path: the timed intro and its title banner, the start menu's key
 * handling, the tutorial, and new-game creation for every ship class up to the command menu, plus
 * the status listing. Each GameTest case first queues key presses and typed lines on the fixture's
 * console. It then drives the places either one at a time with step or with runUntil, which runs
 * on until one of the listed places is reached. Results are read from output(), from the timeline,
 * where pauses show as bracketed milliseconds, and from the fields of state.
 */
#include "game/start_up.h"

#include <gtest/gtest.h>

#include "console/line_fields.h"
#include "game/status_display.h"
#include "game_fixture.h"

namespace nerok::testing {
namespace {

// The start-menu text exactly as the menu place prints it; in the rescue-capsule run it opens the
// timeline with no pause before it.
const std::string kStartMenu =
    "Besiege deine Feinde, ueberlebe, verbessere deine Chancen.\n"
    "Das Weltall steht dir offen und die galaktische Bedrohung vor dir.\n"
    "Entscheide klug.\n"
    "\n"
    "Wie moechtest du beginnen?\n"
    "\n"
    "1 - Alleine, in meinem Jaeger. (Schwer)\n"
    "2 - Als Captain eines Forschungskreuzers. (Leicht/Empfholen)\n"
    "3 - Als Captain eines Kampfschiffes. (Leicht)\n"
    "4 - Als Captain eines Truppentransporters. (Moderat)\n"
    "5 - Als Captain eines Frachters. (Moderat)\n"
    "6 - Alleine, in einer Rettungskapsel. (Sehr Schwer)\n"
    "7 - Als Captain einer Fregatte. (Moderat)\n"
    "8 - Als Captain eines Mehrgenerationenschiffes. (Moderat)\n"
    "0 - Gespeichertes Spiel fortsetzen.(Kommt auf dich an)\n"
    "T - Tutorial\n"
    "\n"
    "Waehle, indem du die entsprechende Taste auf der Tastatur drueckst.\n";

using StartUpTest = GameTest;

TEST_F(StartUpTest, IntroShowsTheWordsTheBannerAndTheHintThenTheStartMenu) {
  // The intro needs no key: one step runs all of it and hands over to the start menu.
  EXPECT_EQ(step(Place::Intro), Place::StartMenu);
  std::string banner;
  for (const std::string& line : titleBanner()) banner += line + "\n";
  // The two words, four blank lines, the banner with one newline per line, then 55 blank lines
  // before the full-screen hint.
  EXPECT_EQ(output(), "{9/0}WILLKOMMEN\nZU\n\n\n\n\n{15/1}" + banner + "{15/0}" +
                          std::string(55, '\n') +
                          "Druecke Alt+Enter, um in den Vollbild-Modus zu wechseln.\n\n\n");
  // 3 x 1000 + 2000 + 43 x 100 + 2000 ms of pauses, no key pressed.
  EXPECT_EQ(console.nowMs(), 11300);
  std::string run;
  // Builds the 43 paced blank lines, each printed after a 100 ms pause.
  for (int i = 0; i < 43; ++i) run += "\n[100 ms]";
  EXPECT_NE(console.timeline().find("{15/0}[2000 ms]" + run + std::string(12, '\n') + "Druecke"),
            std::string::npos);
  // rfind with position 0 tests for a prefix: each of the first three lines is printed after a
  // one-second pause.
  EXPECT_EQ(console.timeline().rfind("[1000 ms]{9/0}WILLKOMMEN\n[1000 ms]ZU\n[1000 ms]\n", 0), 0u);
  // The values the state holds after the intro; the tutorial test checks that they are still the
  // same afterwards.
  EXPECT_EQ(state.allyTrust, 90);
  EXPECT_EQ(state.inCombat, "nein");
}

TEST(TitleBanner, SpellsTheTitleInBlockCapitalsInsideItsFrame) {
  const auto& lines = titleBanner();
  // The banner has 13 lines of 74 characters each: rows 0 and 12 are all '>', rows 1 and 11 are a
  // dashed rule between two '>', and rows 2 to 10 carry the letters.
  for (const std::string& line : lines) EXPECT_EQ(line.size(), 74u) << line;
  EXPECT_EQ(lines[0], std::string(74, '>'));
  EXPECT_EQ(lines[12], lines[0]);
  EXPECT_EQ(lines[1], ">" + std::string(72, '-') + ">");
  EXPECT_EQ(lines[11], lines[1]);
  // Reading the letter rows column by column, the capitals come in the order
  // of the title, each letter built from its own capital only.
  std::string order;
  // Columns 1 to 72 are the inside of the frame, whose '>' characters sit at columns 0 and 73.
  for (std::size_t column = 1; column < 73; ++column) {
    // The capital met so far in this column; '-' means none yet.
    char seen = '-';
    for (std::size_t row = 2; row <= 10; ++row) {
      EXPECT_EQ(lines[row].front(), '>');
      EXPECT_EQ(lines[row].back(), '>');
      char c = lines[row][column];
      // ASSERT stops the test at the first stray character, because a letter cell may only be '-'
      // or one of the title's capitals.
      ASSERT_TRUE(c == '-' || std::string("NEROK").find(c) != std::string::npos) << c;
      if (c != '-') {
        if (seen != '-') {
          // Two different capitals in one column would mean that two letters overlap.
          EXPECT_EQ(c, seen) << "two letters share column " << column;
        }
        seen = c;
      }
    }
    // Neighbouring columns of one letter count once, so columns N N - E E add "NE" and not "NNEE".
    if (seen != '-' && (order.empty() || order.back() != seen)) order += seen;
  }
  EXPECT_EQ(order, "NEROK");
  // Only the top letter row is checked for the blank margin on each side.
  EXPECT_EQ(lines[2][1], '-') << "margin before the first letter";
  EXPECT_EQ(lines[2][72], '-') << "margin after the last letter";
}

TEST_F(StartUpTest, StartMenuIgnoresKeysThatAreNoChoiceAndUpperCaseT) {
  // "T", "9" and "x" are no choices; only the lower-case "t" picks the tutorial.
  console.press("T").press("9").press("x").press("t");
  EXPECT_EQ(runUntil(Place::StartMenu, {Place::Tutorial}), Place::Tutorial);
  // The output is the menu exactly once, so a rejected key prints nothing and does not redraw the
  // menu.
  EXPECT_EQ(output(), kStartMenu);
  // key keeps the last key that was read, the accepted "t".
  EXPECT_EQ(state.key, "t");
}

TEST_F(StartUpTest, StartMenuKeyZeroLoads) {
  // The key "0" chooses to continue a saved game.
  console.press("0");
  EXPECT_EQ(step(Place::StartMenu), Place::Load);
}

TEST_F(StartUpTest, TutorialReturnsToTheStartMenuWithoutTouchingTheState) {
  // Any key, here a space, answers the tutorial's closing prompt.
  console.press(" ");
  EXPECT_EQ(step(Place::Tutorial), Place::StartMenu);
  // The tutorial opens with a one-second pause before its first line.
  EXPECT_EQ(console.timeline().substr(0, 9), "[1000 ms]");
  // A two-second pause comes after the farewell line, then four blank lines and the key prompt.
  EXPECT_NE(console.timeline().find("Viel Spass mit Nerok.\n[2000 ms]\n\n\n\nDruecke"),
            std::string::npos);
  EXPECT_EQ(output(),
            "\n"
            "Druecke die entsprechenden Tasten auf deiner Tastatur um Aktionen "
            "auszufuehren/zu befehligen.\n"
            "Sollte das Spiel einmal nicht sofort reagieren, dann druecke so oft bis das Spiel "
            "es tut.\n"
            "Individuelle Eingaben bestaetigst du mit der Enter-Taste.\n"
            "Ansonsten ist alles ziemlich selbsterklaerend:\n"
            "Besiege die Feinde.\n"
            "Sammle 10+ Dimensionskapseln und setze sie ein.\n"
            "Bereite dich gut vor und entscheide so gut es geht.\n"
            "\n"
            "Viel Spass mit Nerok.\n"
            "\n\n\n\n"
            "Druecke eine Taste um fortzufahren.\n" +
                std::string(32, '\n'));
  // The tutorial leaves these two values as the intro set them.
  EXPECT_EQ(state.allyTrust, 90);
  EXPECT_EQ(state.inCombat, "nein");
}

TEST_F(StartUpTest, RescueCapsuleWithTurretFromMenuToCommandMenu) {
  // Key 6 is the rescue capsule, "1" answers yes to the turret question, and the final space
  // answers the closing key prompt.
  console.press("6").typeLine("Ada").typeLine("Nussschale").press("1").typeLine("Max").press(" ");
  EXPECT_EQ(runUntil(Place::StartMenu, {Place::CommandMenu}), Place::CommandMenu);
  std::string progress;
  // 27 progress lines, each printed after a 100 ms pause.
  for (int i = 0; i < 27; ++i) progress += "[100 ms]\xB0\n";
  // The whole timeline from the menu on; each typed line is echoed after its prompt, and every
  // confirmation is followed by a 400 ms pause.
  EXPECT_EQ(console.timeline(),
            kStartMenu +
                "\nBestaetigt.\n\n[1000 ms]"
                "Du startest alleine in einer kleinen Rettungskapsel.\n"
                "[400 ms]\n"
                "Wie ist dein Name?     Eingabe: Ada\n"
                "\nBestaetigt.\n[400 ms]\n"
                "Du taufst deine Kapsel: Nussschale\n"
                "\nBestaetigt.\n[400 ms]\n"
                "Moechtest du dein Schiff mit einer Turmwaffe ausruesten?\n"
                "\n[200 ms]"
                "1 - Ja.\n[200 ms]"
                "2 - Nein.\n"
                "\n"
                "Bestaetigt.\n[400 ms]\n"
                "Du sitzt in der kleinen Kapsel, Ada.\n[1000 ms]"
                "Dein Bordcomputer ist dein einziger Begleiter. Sein Name ist Max\n"
                "\n" +
                progress +
                "\n"
                "Anzahl der Schiffe in unserer Flotte:  1\n"
                "\n[400 ms]"
                "Schiffsstatus:\n"
                "\n[200 ms]"
                "Schiffsgroesse:  1\n[200 ms]"
                "Geschwindigkeit:  1\n[200 ms]"
                "Wendigkeit:  80\n[200 ms]"
                "Turmwaffe: Ja\n[200 ms]"
                "Waffenstaerke:  0\n[200 ms]"
                "Zielgenauigkeit:  0 + 50\n[200 ms]"
                "Huelle:  20\n[200 ms]"
                "Schild:  0\n[200 ms]"
                "Energie:  100\n[200 ms]"
                "Aufladerate:  5\n[200 ms]"
                "Crew:  1\n[1000 ms]"
                "\n\n"
                "Druecke eine Taste um fortzufahren.\n"
                "\n\n");
  // The capsule is stored under the same class name as the hunter on key 1; only its values and
  // texts differ.
  EXPECT_EQ(state.shipClass, "jaeger");
  // Answering "1" to the turret question stores 1, and the status list then shows "Turmwaffe: Ja"
  // with an aim of 50 as its second term.
  EXPECT_EQ(state.turret, 1);
  EXPECT_EQ(state.captainName, "Ada");
  EXPECT_EQ(state.shipName, "Nussschale");
  EXPECT_EQ(state.officerName, "Max");
  // The last keypress, the space for the key prompt, does not overwrite key, which still holds the
  // turret answer.
  EXPECT_EQ(state.key, "1");
}

// The expected start of one menu key: the class name, the ship's starting values, and the texts
// that stand before the names the player types.
struct ClassCase {
  std::string key;
  std::string shipClass;
  std::int32_t hull, shield, crew, energy, weaponStrength, speed, accuracy, rechargeRate, agility,
      shipSize;
  std::string startMessage;
  std::string shipPrompt;  // with what comes before it
  std::string where;
  std::string officerPrompt;
};

// Runs the same new game once for each ClassCase listed in INSTANTIATE_TEST_SUITE_P below.
class NewGameClassTest : public GameTest, public ::testing::WithParamInterface<ClassCase> {};

TEST_P(NewGameClassTest, FillsTheShipFromItsClassAndAsksTheClassesQuestions) {
  const ClassCase& c = GetParam();
  // Every run answers "2", so no turret is fitted and the status list shows the ship's own aim.
  console.press(c.key).typeLine("Kira").typeLine("Aurora").press("2").typeLine("Tom").press(" ");
  ASSERT_EQ(runUntil(Place::StartMenu, {Place::CommandMenu}), Place::CommandMenu);
  EXPECT_EQ(state.shipClass, c.shipClass);
  EXPECT_EQ(state.hull, c.hull);
  EXPECT_EQ(state.maxHull, c.hull);
  // maxHullCheck is kept kIntegrityOffset above the starting hull, for example 1000 plus
  // kIntegrityOffset for the research cruiser.
  EXPECT_EQ(state.maxHullCheck, c.hull + kIntegrityOffset);
  EXPECT_EQ(state.shield, c.shield);
  EXPECT_EQ(state.crew, c.crew);
  EXPECT_EQ(state.energy, c.energy);
  EXPECT_EQ(state.weaponStrength, c.weaponStrength);
  EXPECT_EQ(state.speed, c.speed);
  EXPECT_EQ(state.accuracy, c.accuracy);
  EXPECT_EQ(state.rechargeRate, c.rechargeRate);
  EXPECT_EQ(state.agility, c.agility);
  EXPECT_EQ(state.shipSize, c.shipSize);
  EXPECT_EQ(state.fleetSize, 1);
  EXPECT_EQ(state.turret, 0);
  EXPECT_EQ(state.integrity, "richtig");
  EXPECT_EQ(state.homeSystem, "ja");
  EXPECT_EQ(state.systemScanned, "ja");
  EXPECT_EQ(state.surroundings, "sicher");
  EXPECT_EQ(state.dimensionCapsules, 0);
  EXPECT_EQ(state.allyTrust, 90);
  const std::string out = output();
  EXPECT_NE(out.find("\nBestaetigt.\n\n" + c.startMessage + "\n"), std::string::npos);
  EXPECT_NE(out.find("\nBestaetigt.\n\n" + c.shipPrompt + "Aurora\n"), std::string::npos);
  // The sentence naming the captain ends in a full stop, and the officer's name follows its prompt
  // on the next line.
  EXPECT_NE(out.find("\n" + c.where + "Kira.\n" + c.officerPrompt + "Tom\n\n"), std::string::npos);
  EXPECT_NE(out.find("Turmwaffe: Nein\n"), std::string::npos);
  // Without a turret the aim line shows accuracy and agility, each one formatted by signColumn.
  EXPECT_NE(
      out.find("Zielgenauigkeit: " + signColumn(c.accuracy) + " + " + signColumn(c.agility) + "\n"),
      std::string::npos);
}

class StatusDisplayTest : public GameTest {
 protected:
  // Every status case starts from the research cruiser: accuracy 10, agility 24.
  void SetUp() override { researchCruiser(); }
};

TEST_F(StatusDisplayTest, OnlyAFittedTurretShowsAsOneAndAimsByItself) {
  struct Case {
    std::int32_t turret;
    std::string turretLine, aimLine;
  };
  // Accuracy 10, agility 24.
  for (const Case& c : {Case{1, "Turmwaffe: Ja", "Zielgenauigkeit:  10 + 50"},
                        Case{0, "Turmwaffe: Nein", "Zielgenauigkeit:  10 +  24"},
                        Case{2, "Turmwaffe: Nein", "Zielgenauigkeit:  10 +  24"},
                        Case{-1, "Turmwaffe: Nein", "Zielgenauigkeit:  10 +  24"}}) {
    // Only the value 1 counts as a fitted turret; 0, 2 and -1 all show "Nein" and aim with the
    // agility of 24.
    state.turret = c.turret;
    // Cleared on each pass so that each case's output is checked on its own.
    console.clearTranscript();
    // Queued for the wait at the end of the list, which scriptDone then shows was consumed.
    console.press(" ");
    showStatus(game);
    const std::string out = output();
    EXPECT_NE(out.find("\n" + c.turretLine + "\n"), std::string::npos) << c.turret;
    EXPECT_NE(out.find("\n" + c.aimLine + "\n"), std::string::npos) << c.turret;
    EXPECT_TRUE(console.scriptDone()) << "the list ends with a wait for a key";
  }
}

// Texts shared by the crewed ships; kShip includes the blank line that comes before the ship
// prompt.
const std::string kShip = "\nDu taufst dein Schiff: ";
const std::string kBridge = "Du sitzt auf der Bruecke deines Schiffs, ";
const std::string kOfficer = "Neben dir siehst du deinen ersten Offizier. Sein Name ist ";

// One case for each menu key from 1 to 8, named "Key1" to "Key8"; key 6 brings the capsule's own
// texts.
INSTANTIATE_TEST_SUITE_P(
    EveryStartingShip, NewGameClassTest,
    ::testing::Values(
        ClassCase{"1", "jaeger", 100, 80, 1, 1000, 60, 20, 20, 40, 64, 1, "Du startest alleine.",
                  kShip, "Du sitzt alleine in deinem Jaeger, ",
                  "Dein Bordcomputer ist dein einziger Begleiter. Du nennst ihn "},
        ClassCase{"2", "forschungskreuzer", 1000, 2000, 200, 4000, 200, 50, 10, 340, 24, 6,
                  "Du startest mit deiner Crew von 200 Personen.", kShip, kBridge, kOfficer},
        ClassCase{"3", "Kampfschiff", 500, 1600, 140, 2000, 300, 40, 30, 300, 28, 4,
                  "Du startest mit deiner Crew von 140 Soldaten.", kShip, kBridge, kOfficer},
        ClassCase{"4", "Truppentransporter", 300, 1000, 800, 2000, 80, 60, 10, 240, 40, 3,
                  "Du startest mit deiner Crew von 800 Soldaten.", kShip, kBridge, kOfficer},
        ClassCase{"5", "Frachter", 2000, 6, 40, 10000, 40, 48, 8, 400, 14, 7,
                  "Du startest mit deiner Crew von 40 Personen.", kShip, kBridge, kOfficer},
        ClassCase{"6", "jaeger", 20, 0, 1, 100, 0, 1, 0, 5, 80, 1,
                  "Du startest alleine in einer kleinen Rettungskapsel.",
                  "Du taufst deine Kapsel: ", "Du sitzt in der kleinen Kapsel, ",
                  "Dein Bordcomputer ist dein einziger Begleiter. Sein Name ist "},
        ClassCase{"7", "Fregatte", 600, 800, 100, 2400, 160, 70, 20, 200, 30, 3,
                  "Du startest mit deiner Crew von 100 Personen.", kShip, kBridge, kOfficer},
        ClassCase{"8", "Mehrgenerationenschiff", 400, 2000, 400, 6000, 100, 40, 4, 100, 20, 8,
                  "Du startest mit deiner Crew von 400 Personen.", kShip, kBridge, kOfficer}),
    [](const auto& info) { return "Key" + info.param.key; });

TEST_F(StartUpTest, NamesMayBeEmptyOrCutAtTheirComma) {
  // Key 2 with an empty captain name, a ship name that contains a comma, a turret, and an empty
  // officer name.
  console.press("2").typeLine("").typeLine("Aurora, die Zweite").press("1").typeLine("").press(" ");
  ASSERT_EQ(runUntil(Place::StartMenu, {Place::CommandMenu}), Place::CommandMenu);
  EXPECT_EQ(state.captainName, "");
  // The name is cut at its first comma, so "Aurora, die Zweite" is stored as "Aurora".
  EXPECT_EQ(state.shipName, "Aurora");
  EXPECT_EQ(state.officerName, "");
  // With an empty captain name the bridge sentence ends in ", ."
  EXPECT_NE(output().find("Du sitzt auf der Bruecke deines Schiffs, .\n"), std::string::npos);
  // The officer's spoken lines then begin with the colon.
  console.clearTranscript();
  step(Place::CommandMenu);
  // Past the first six characters of the output, the officer's line begins with the colon because
  // the officer name is empty.
  EXPECT_EQ(output().substr(6, 45), ": Was sollen wir als naechstes tun, Captain?\n");
}

// A new game sets only its own values; the rest is as the program holds it
// (a refused load no longer leaves anything there: see SaveGameTest).
TEST_F(StartUpTest, NewGameKeepsTheValuesItDoesNotSet) {
  // Preset values that a new game does not set, so they must come through unchanged.
  state.allyTrust = 0;
  state.inCombat = "";
  state.dimensionCapsules = 3;
  console.press("1").typeLine("A").typeLine("B").press("2").typeLine("C").press(" ");
  ASSERT_EQ(runUntil(Place::StartMenu, {Place::CommandMenu}), Place::CommandMenu);
  EXPECT_EQ(state.allyTrust, 0);
  EXPECT_EQ(state.inCombat, "");
  EXPECT_EQ(state.dimensionCapsules, 3);
}

}  // namespace
}  // namespace nerok::testing
