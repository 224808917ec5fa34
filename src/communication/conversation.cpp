/*
 * Runs the conversation options that end in one reply: compliment, malice, threats, peace, the
 * hostility prompt and both farewells. Each reads the player's input, changes the contact's temper
 * or the ship's trust in GameState, prints the result and returns the next Place. Most go back to
 * the connection menu. A threat in a fight may end or continue the fight, and a farewell closes
 * the contact and starts a new turn.
 */
#include "communication/conversation.h"

#include <string_view>

#include "communication/contact_voice.h"
#include "game/language.h"
#include "game/numbers.h"
#include "game/pacing.h"

namespace nerok {
namespace {

// Typed at the farewell, this ends every hope of continuing the game from a
// save: a way for a player who cheated to mark the game as such.
constexpr std::string_view kConfession = "zuvielgeschummel";

// How a compliment lands depends on how much the contact distrusts us.
void complimentLands(Console& console, GameState& s) {
  // Only distrust chooses the reply. The typed compliment is kept in answer but is not read here.
  switch (s.contactDistrust) {
    case Distrust::keins:
      contactSays(console, tr("Wir sehen das als Kompliment."));
      s.contactHostility = Hostility::keine;
      break;
    case Distrust::niedrig:
      contactSays(
          console,
          tr("Wirs sind uns nicht sicher, aber wir vermuten, dass dies ein Kompliment ist."));
      // With little distrust, hostility niedrig falls to keine, but any other level becomes
      // niedrig, so a contact at keine grows slightly hostile.
      s.contactHostility =
          s.contactHostility == Hostility::niedrig ? Hostility::keine : Hostility::niedrig;
      break;
    case Distrust::mittel:
      contactSays(console, tr("Wir bezweifeln, dass dies als Kompliment gemeint ist."));
      // mittel climbs to hoch; every other level, hoch included, is set to mittel.
      s.contactHostility =
          s.contactHostility == Hostility::mittel ? Hostility::hoch : Hostility::mittel;
      break;
    case Distrust::hoch:
      contactSays(console, tr("Das koennen sie sich sparen."));
      s.contactHostility = Hostility::hoch;
      // Readiness mittel climbs to hoch; hoch and keine both end at mittel.
      s.contactFightReadiness = s.contactFightReadiness == FightReadiness::mittel
                                    ? FightReadiness::hoch
                                    : FightReadiness::mittel;
      break;
  }
}

// A threat in a fight: a fearful enemy retreats, a weaker one stops its
// attack, any other is provoked, loses half its fear and fights on.
Place threatInFight(Game& game) {
  Console& console = game.console();
  GameState& s = game.state();
  // The fear works as the retreat chance in percent. A fear of 30 wins on draws 1 to 30, about
  // three times in ten, and a fear of 100 or more always wins.
  if (s.enemyFear >= game.random().uniform(1, 100)) {
    console.newLine();
    console.printLine(tr("Der Gegner hat offenbar zu viel Angst und zieht sich zurueck."));
    s.inCombat = "nein";
    s.surroundings = "sicher";
    return Place::TurnStart;
  }
  // Any one sign of weakness is enough: their hull within our weapon's reach, their hull no more
  // than ours, or their weapon no more than a quarter of our shield. For example, a weapon of 10
  // is enough against a shield of 40.
  if (s.enemyHull <= s.weaponStrength || s.enemyHull <= s.hull || s.enemyWeapon <= s.shield / 4.0) {
    s.enemyFear = addSat(s.enemyFear, 10);
    console.newLine();
    console.printLine(tr("Der Gegner erkennt unsere Ueberlegenheit und stoppt den Angriff."));
    console.pause(1000);
    console.newLine();
    s.inCombat = "nein";
    return Place::CommandMenu;
  }
  // A fear of 30 becomes 15, so each further threat makes a retreat less likely.
  s.enemyFear = roundStore(s.enemyFear / 2.0);
  s.contactHostility = Hostility::hoch;
  return Place::EnemyPhase;
}

}  // namespace

Place compliment(Game& game) {
  if (noAnswer(game)) return Place::ConnectionMenu;
  Console& console = game.console();
  GameState& s = game.state();
  s.answer = console.readText(tr("Was moechtet ihr ihnen Nettes sagen?"), false);
  console.newLine();
  console.printLine(tr("Bestaetigt."));
  console.pause(1000);
  console.newLine();
  complimentLands(console, s);
  return Place::ConnectionMenu;
}

Place malice(Game& game) {
  Console& console = game.console();
  GameState& s = game.state();
  console.printLine(tr("Sind sie sich sicher?"));
  console.newLine();
  console.printLine(tr("1 - Ja."));
  console.pause(200);
  console.printLine(tr("2 - Nein."));
  emptyLines(console, 2);
  console.printLine(tr("Waehle deine Handlung."));
  console.newLine();
  s.answer = console.readChoiceKey({"1", "2"});
  // The abandoned ship is checked only after the confirmation, so its 'no answer' follows the
  // player's choice either way. Answering 2 elsewhere prints only the acknowledgement.
  if (s.answer == "2" || s.surroundings == "Verlassenes Schiff") {
    console.printLine(tr("Bestaetigt."));
    noAnswer(game);
    return Place::ConnectionMenu;
  }
  // The German acknowledges the order twice before the insult; a message
  // of its own lets a translation say it once.
  console.printLine(tr("Bestaetigt.\nBestaetigt."));
  console.pause(2000);
  console.newLine();
  console.printLine(tr("Sie sind eindeutig beleidigt und wuetend."));
  console.pause(800);
  console.printLine(tr("Immerhin begruessen sie unsere Ehrlichkeit....irgendwie."));
  console.pause(2000);
  return Place::ConnectionMenu;
}

Place threats(Game& game) {
  Console& console = game.console();
  GameState& s = game.state();
  console.newLine();
  console.printLine(tr("Wenn sie sich sicher sind, dann bestaetigen sie mit 'JA'."));
  s.answer = console.readText(tr("Antwort: "), true);
  // The expected word is translated too, so the check follows the player's language.
  if (s.answer != tr("JA")) {
    console.newLine();
    console.printLine(tr("Vorgang abgebrochen."));
    return Place::ConnectionMenu;
  }
  if (noAnswer(game)) return Place::ConnectionMenu;
  if (s.inCombat == "ja") return threatInFight(game);
  // Outside a fight the contact is only angered; the connection menu's
  // refusal then starts the fight.
  console.newLine();
  console.printLine(tr("Sie scheinen wuetend zu sein."));
  s.contactHostility = Hostility::hoch;
  s.contactDistrust = Distrust::hoch;
  s.contactFightReadiness = FightReadiness::hoch;
  return Place::ConnectionMenu;
}

Place peace(Game& game) {
  if (noAnswer(game)) return Place::ConnectionMenu;
  // In a fight, peace is negotiated at Pacification; outside one, nothing changes.
  if (game.state().inCombat == "ja") return Place::Pacification;
  Console& console = game.console();
  console.pause(1000);
  console.newLine();
  console.printLine(tr("Momentan sind alle friedlich."));
  return Place::ConnectionMenu;
}

Place hostility(Game& game) {
  Console& console = game.console();
  emptyLines(console, 4);
  console.printLine(tr("Sei nicht gemein."));
  emptyLines(console, 4);
  console.pause(1000);
  return Place::ConnectionMenu;
}

Place farewell(Game& game) {
  Console& console = game.console();
  GameState& s = game.state();
  console.newLine();
  s.answer = console.readText(tr("Deine Verabschiedung: "), false);
  console.pause(1000);
  console.newLine();
  // Only an exact match, in lower case, marks integrity 'falsch'. The contact then gives a fixed
  // reply instead of echoing the typed line.
  if (s.answer == kConfession) {
    s.integrity = "falsch";
    contactSays(console, tr("Halb so wild. Du kannst ja von vorne anfangen."));
    console.pause(1000);
  } else if (s.answer.empty()) {
    console.pause(800);
    contactSays(console, tr("Sie scheinen von deinem Schweigen beleidigt zu sein."));
    // Silence costs a peaceful ship 5 points of trust; other contacts only take offence.
    if (s.surroundings == "Friedliches Schiff") s.allyTrust = subSat(s.allyTrust, 5);
    console.pause(1000);
  } else {
    console.printLine(tr("Sie erwidern: "));
    console.pause(800);
    contactSays(console, s.answer);
    console.pause(1000);
  }
  console.newLine();
  // Every branch ends with the contact marked as made and the turn moving on.
  s.contactMade = "ja";
  return Place::TurnStart;
}

Place farewellInFight(Game& game) {
  Console& console = game.console();
  console.pause(1000);
  console.printLine(tr("Sie verabschieden sich ebenfalls."));
  // The fight state is left unchanged; only the command menu follows.
  return Place::CommandMenu;
}

}  // namespace nerok
