/*
 * Opens a conversation with whatever the surroundings hold. communicationStart turns away a
 * repeated contact, lets a dangerous area betray us to an enemy, sets the contact's profile and
 * clears the once-per-conversation flags, then shows the officer's assessment and asks for
 * confirmation. Confirming costs 5 % of the energy. An uncertain contact then goes through
 * contactResolution, which rolls what it really is, sets its profile again and gives a second
 * assessment.
 */
#include "communication/opening.h"

#include <string_view>

#include "communication/contact_profile.h"
#include "game/language.h"
#include "game/numbers.h"

namespace nerok {
namespace {

// Whether our allies trust us enough to say so; if not, they distrust us a
// little.
void trustRoll(Game& game) {
  GameState& s = game.state();
  Console& console = game.console();
  // allyTrust is compared with a draw from 1 to 100: at 70, draws 1 to 70 pass, so seven times in
  // ten; at 100 or more it always passes, at 0 or below never.
  if (s.allyTrust >= game.random().uniform(1, 100)) {
    console.printLine(s.officerName + tr(": Es scheint ein freundliches Schiff zu sein."));
    return;
  }
  console.printLine(s.officerName +
                    tr(": Es sind unsere Verbuendeten. Allerdings scheinen sie uns derzeit nicht "
                       "zu vertrauen."));
  // Only a failed roll changes state, leaving the contact slightly distrustful.
  s.contactDistrust = Distrust::niedrig;
}

// The officer's view of the contact before the confirmation.
void firstAssessment(Game& game) {
  const GameState& s = game.state();
  Console& console = game.console();
  const std::string& officer = s.officerName;
  // Any other surroundings value prints no assessment.
  if (s.surroundings == "Friedliches Schiff") {
    trustRoll(game);
  } else if (s.surroundings == "unsicher") {
    console.printLine(officer + tr(": Wir wissen nicht wer oder was uns antworten wird."));
  } else if (s.surroundings == "Feindliches Schiff") {
    console.printLine(officer +
                      tr(": Wir wissen nicht wie der Feind reagieren wird. Er koennte uns "
                         "ueberraschend angreifen."));
  } else if (s.surroundings == "Verlassenes Schiff") {
    console.printLine(officer + tr(": Das Schiff ist verlassen."));
    console.printLine(officer + tr(": Wahrscheinlich werden wir keine Antwort bekommen. Das waere "
                                   "Energieverschwendung."));
  } else if (s.surroundings == "Haendler") {
    console.printLine(
        officer + tr(": Es ist ein Handelsschiff. Vielleicht koennen wir einen Handel anfragen."));
  }
}

// The officer's view once an uncertain contact has shown what it is.
void secondAssessment(Game& game) {
  const GameState& s = game.state();
  Console& console = game.console();
  if (s.surroundings == "Friedliches Schiff") {
    trustRoll(game);
  } else if (s.surroundings == "Feindliches Schiff") {
    console.printLine(s.officerName +
                      tr(": Es ist ein Feind. Wir wissen nicht wie er reagieren wird. Er koennte "
                         "uns ueberraschend angreifen."));
  } else {
    console.printLine(
        s.officerName +
        tr(": Es ist ein Handelsschiff. Vielleicht koennen wir einen Handel anfragen."));
  }
}

// The one menu that takes keys typed ahead: keys pressed while the question
// and the assessment were shown count, one by one in the order typed, and
// every key that is no choice is dropped.
std::string takeTypedAheadChoice(Console& console) {
  for (;;) {
    const std::string key = console.pollKey();
    // An empty key means nothing is waiting: the loop waits and polls again, so it returns only on
    // 1, 2 or 0.
    if (key.empty()) {
      console.waitForKey();
    } else if (key == "1" || key == "2" || key == "0") {
      return key;
    }
  }
}

Place backToWhereWeWere(const GameState& s) {
  // Any inCombat value other than ja counts as out of combat.
  return s.inCombat == "ja" ? Place::CombatRoundStart : Place::CommandMenu;
}

}  // namespace

Place communicationStart(Game& game) {
  Console& console = game.console();
  GameState& s = game.state();
  // Once contactMade is ja, a further attempt costs nothing and play returns to where the order
  // came from.
  if (s.contactMade == "ja") {
    console.newLine();
    console.printLine(tr("Wir haben bereits mit ihnen kommuniziert."));
    console.pause(2000);
    console.newLine();
    return backToWhereWeWere(s);
  }
  if (s.surroundings == "Gefahr") {
    // Sixty draws in a hundred bring a fight; otherwise the danger becomes an uncertain contact,
    // resolved after confirmation.
    if (game.random().uniform(1, 100) <= 60) {
      console.newLine();
      console.printLine(tr("Durch unsere Kommunikationsversuche hat uns ein Feind entdeckt."));
      console.printLine(tr("(Druecke eine Taste um fortzufahren)"));
      console.waitForKey();
      return Place::EncounterStart;
    }
    s.surroundings = "unsicher";
  }
  // The profile is set before the safe check, so it is set even when nobody is there.
  setContactProfile(s, ProfileMoment::Opening);
  // Clearing these flags starts a new conversation, in which greeting, trade and crew exchange may
  // each happen once.
  s.greeted = false;
  s.tradeDone = false;
  s.crewExchangeDone = false;
  if (s.surroundings == "sicher") {
    console.pause(1000);
    console.printLine(tr("Hier ist nichts mit dem wir Kontakt aufnehmen koennen."));
    console.pause(1000);
    console.newLine();
    return Place::CommandMenu;
  }

  console.printLine(s.officerName + tr(": Sollen wir wirklich Kontakt aufnehmen? (5% Energie)"));
  console.pause(800);
  firstAssessment(game);
  console.pause(1000);
  console.newLine();
  console.printLine(tr("1 - Ja."));
  console.pause(200);
  console.printLine(tr("2 - Nein."));
  console.pause(400);
  console.newLine();
  console.printLine(tr("Waehle deine Handlung."));
  console.newLine();

  s.answer = takeTypedAheadChoice(console);
  if (s.answer == "2") return backToWhereWeWere(s);
  if (s.answer == "0") return Place::ConnectionMenu;  // hidden: free, and nothing resolved
  // Only a yes reaches this charge.
  s.energy = percentOff(s.energy, 5);
  if (s.surroundings == "unsicher") return Place::ContactResolution;
  console.pause(1000);
  return Place::ConnectionMenu;
}

Place contactResolution(Game& game) {
  GameState& s = game.state();
  // A six-sided roll: 1 to 3 gives an enemy, 4 or 5 a friend, 6 a trader, so an enemy half the
  // time.
  s.systemRoll = game.random().uniform(1, 6);
  if (s.systemRoll <= 3) {
    s.surroundings = "Feindliches Schiff";
  } else if (s.systemRoll <= 5) {
    s.surroundings = "Friedliches Schiff";
  } else {
    s.surroundings = "Haendler";
  }
  // The profile follows the revealed kind and comes before the assessment, whose trust roll may
  // then set the contact's distrust.
  setContactProfile(s, ProfileMoment::Resolved);
  secondAssessment(game);
  game.console().pause(1000);
  return Place::ConnectionMenu;
}

}  // namespace nerok
