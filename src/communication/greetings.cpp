/*
 * Runs the one greeting a contact allows and the six kinds the player can pick from. greeting
 * first diverts an abandoned ship and refuses a second greeting. It then marks the contact as
 * greeted and runs the kind chosen from kKinds. Each kind adjusts the contact's temper in
 * GameState and returns the connection menu or a place where the enemy fires or a fight begins.
 */
#include "communication/greetings.h"

#include <string_view>

#include "communication/contact_voice.h"
#include "communication/option_menu.h"
#include "game/language.h"
#include "game/numbers.h"

namespace nerok {
namespace {

bool inFight(const GameState& s) { return s.inCombat == "ja"; }

// Where a greeting that angers the contact leads: in a fight the enemy fires
// at once, outside one a fight begins.
Place attacked(const GameState& s) {
  // The enemy phase continues the running fight; EncounterStart opens a new one.
  return inFight(s) ? Place::EnemyPhase : Place::EncounterStart;
}

void confirmed(Console& console) { console.printLine(tr("Bestaetigt.")); }

void answerHeader(Console& console) {
  console.pause(800);
  console.newLine();
  console.printLine(tr("Sie antworten:"));
  console.newLine();
}

// In a fight a contact that is at all ready to fight does not talk. The
// caller then goes to the enemy phase.
bool refusesInFight(Game& game) {
  const GameState& s = game.state();
  // Any readiness above keine refuses, mittel included. Outside a fight, nobody refuses here.
  if (!inFight(s) || s.contactFightReadiness == FightReadiness::keine) return false;
  game.console().pause(800);
  contactSays(game.console(), tr("Wir haben gerade kein Interesse an einem Gespraech."));
  return true;
}

void tradersQuestion(Game& game) {
  if (game.state().contactRole == ContactRole::haendler)
    contactSays(game.console(), tr("Ihr moechtet handeln?"));
}

// In a fight a contact that listens holds its fire; the fight goes on in the
// short menu.
void attackPause(Game& game) {
  if (!inFight(game.state())) return;
  contactSays(game.console(), tr("Gut, wir pausieren unseren Angriff."));
  game.console().pause(800);
}

// Distrust that a greeting raises: a little becomes some, more becomes all.
Distrust raised(Distrust d) {
  // keins and niedrig become mittel; mittel and hoch become hoch.
  return d == Distrust::keins || d == Distrust::niedrig ? Distrust::mittel : Distrust::hoch;
}

Place niceGreeting(Game& game) {
  Console& console = game.console();
  GameState& s = game.state();
  confirmed(console);
  // Hostility changes before the refusal test below, so a contact that refuses in a fight keeps
  // the softened values. hoch drops to mittel with distrust mittel, and niedrig drops to keine.
  if (s.contactHostility == Hostility::hoch || s.contactHostility == Hostility::mittel) {
    s.contactHostility = Hostility::mittel;
    s.contactDistrust = Distrust::mittel;
  } else if (s.contactHostility == Hostility::niedrig) {
    s.contactHostility = Hostility::keine;
  }
  answerHeader(console);
  if (refusesInFight(game)) return Place::EnemyPhase;
  tradersQuestion(game);
  console.pause(800);
  // mittel here includes a contact that was hoch a moment ago. Only then is the name asked and
  // distrust lowered to niedrig.
  if (s.contactHostility == Hostility::mittel) {
    attackPause(game);
    // Nobody the ship meets knows the captain's name, so the name typed here
    // is taken at its word.
    s.claimedName = contactAsks(console, tr("Wer bist du? (achte auf Gross-/Kleinschreibung)"),
                                tr("Sprich weiter."));
    s.contactDistrust = Distrust::niedrig;
    console.pause(1000);
  } else {
    contactSays(console, s.contactHelpfulness == Helpfulness::hoch
                             ? tr("Wie koennen wir ihnen Helfen?")
                             : tr("Was moechtest du?"));
    console.newLine();
  }
  return Place::ConnectionMenu;
}

Place neutralGreeting(Game& game) {
  Console& console = game.console();
  GameState& s = game.state();
  confirmed(console);
  // Distrust falls before the answer, so even a refusal in a fight leaves it at niedrig.
  if (s.contactDistrust == Distrust::mittel || s.contactDistrust == Distrust::hoch)
    s.contactDistrust = Distrust::niedrig;
  answerHeader(console);
  if (refusesInFight(game)) return Place::EnemyPhase;
  tradersQuestion(game);
  // A calm contact becomes at least mittel helpful; hoch is never lowered.
  if ((s.contactHostility == Hostility::niedrig || s.contactHostility == Hostility::keine) &&
      s.contactHelpfulness != Helpfulness::hoch)
    s.contactHelpfulness = Helpfulness::mittel;
  attackPause(game);
  console.printLine(tr("Was gibt es?"));  // said in the current colour
  return Place::ConnectionMenu;
}

Place hostileGreeting(Game& game) {
  Console& console = game.console();
  GameState& s = game.state();
  // Trust falls by 2 before the refusal test, so it is lost even when the contact will not talk.
  // Unlike the first two kinds, this one prints no acknowledgement.
  if (s.surroundings == "Friedliches Schiff") s.allyTrust = subSat(s.allyTrust, 2);
  s.contactHostility =
      s.contactHostility == Hostility::keine || s.contactHostility == Hostility::niedrig
          ? Hostility::mittel
          : Hostility::hoch;
  if (refusesInFight(game)) return Place::EnemyPhase;
  attackPause(game);
  contactSays(console, tr("Das werden sie bereuen."));
  console.pause(400);
  contactSays(console, tr("Womit belaestigen sie uns?"));
  return Place::ConnectionMenu;
}

Place intimidatingGreeting(Game& game) {
  Console& console = game.console();
  GameState& s = game.state();
  // A fully ready contact is checked first and always attacks. This kind never calls
  // refusesInFight, so in a fight a contact at mittel readiness may still give in below.
  if (s.contactFightReadiness == FightReadiness::hoch) {
    contactSays(console, tr("Wir lassen uns nicht von euch einschuechtern."));
    console.pause(1000);
    console.newLine();
    s.contactHostility = Hostility::hoch;
    s.contactDistrust = raised(s.contactDistrust);
    console.pause(1000);
    console.printLine(s.officerName + tr(": Sie greifen uns an."));
    return attacked(s);
  }
  // A fearful enemy, or a lone ship our weapon could destroy with one hit,
  // gives in.
  if (s.enemyFear >= 20 || (s.enemyHull <= s.weaponStrength && s.enemyCount == 1)) {
    s.contactFightReadiness = FightReadiness::keine;
    console.pause(800);
    contactSays(console, tr("Wir hoeren sie an."));
    return Place::ConnectionMenu;
  }
  contactSays(console, tr("Das lassen wir uns sicher nicht gefallen."));
  return attacked(s);
}

Place calmingGreeting(Game& game) {
  Console& console = game.console();
  GameState& s = game.state();
  // Only a contact at hoch hostility and hoch readiness is offered the chance. Its readiness and
  // distrust drop to mittel even if it then lies.
  if (s.contactHostility == Hostility::hoch && s.contactFightReadiness == FightReadiness::hoch) {
    s.contactFightReadiness = FightReadiness::mittel;
    s.contactDistrust = Distrust::mittel;
    contactSays(console, tr("Wir sind geneigt euch eine Chance zu geben."));
    console.pause(800);
    contactSays(console, tr("Sprecht."));
    // Only a contact that fears us enough keeps its word.
    if (s.enemyFear > 8) return Place::ConnectionMenu;
    console.pause(800);
    console.newLine();
    console.printLine(s.officerName + tr(": Sie haben uns angelogen und greifen uns trotzdem an."));
    // A fear of 8 or less breaks the word. In a fight the enemy fires at once; outside one it arms
    // and a fight begins.
    if (inFight(s)) return Place::EnemyPhase;
    console.pause(800);
    console.printLine(tr("Sie aktivieren ihre Waffen."));
    return Place::EncounterStart;
  }
  if (refusesInFight(game)) return Place::EnemyPhase;
  if (s.contactHostility == Hostility::mittel) {
    contactSays(console, tr("Ihr braucht uns nicht beruhigen."));
    return Place::ConnectionMenu;
  }
  // Every other level lands here, including hoch hostility with readiness below hoch, and the
  // needless calming raises distrust.
  contactSays(console, tr("Warum versucht ihr uns zu beruhigen? Wir sind euch wohl gesonnen."));
  console.pause(800);
  contactSays(console, tr("Euer Verhalten ist verdaechtig."));
  s.contactDistrust = raised(s.contactDistrust);
  return Place::ConnectionMenu;
}

Place friendlyGreeting(Game& game) {
  Console& console = game.console();
  GameState& s = game.state();
  if (refusesInFight(game)) return Place::EnemyPhase;
  // The checks run in order: any open hostility first, then a trader, then full trust. Only the
  // last branch greets the captain by name.
  if (s.contactHostility == Hostility::mittel || s.contactHostility == Hostility::hoch) {
    contactSays(console, tr("Wir sind keine Freunde."));
    s.contactDistrust = Distrust::hoch;
  } else if (s.contactRole == ContactRole::haendler) {
    contactSays(console, tr("Wir wollen handeln und keine Freundschaften schliessen."));
  } else if (s.contactDistrust == Distrust::keins) {
    contactSays(console, tr("Toll, dass ihr hier seid."));
    s.contactHostility = Hostility::keine;
  } else {
    contactSays(console, fill(tr("Hallo, {captain}."), {{"captain", s.captainName}}));
    console.pause(400);
    contactSays(console, tr("Schoen euch zu sehen."));
  }
  return Place::ConnectionMenu;
}

// The six kinds, in the order of the greeting menu.
struct Kind {
  std::string_view key;
  std::string_view text;
  Place (*run)(Game&);
};

// The key is what the player presses. Once the row is chosen, run is called with the same game.
constexpr Kind kKinds[] = {
    {"1", N_("1 - Nette Begruessung."), niceGreeting},
    {"2", N_("2 - Neutrale Begruessung."), neutralGreeting},
    {"3", N_("3 - Anfeindende Begruessung."), hostileGreeting},
    {"4", N_("4 - Einschuechternde Begruessung."), intimidatingGreeting},
    {"5", N_("5 - Beruhigende Begruessung."), calmingGreeting},
    {"6", N_("6 - Freundschaftliche Begruessung."), friendlyGreeting},
};

// Greeting an abandoned ship: two times in three somebody is aboard after
// all, otherwise there is something to salvage.
Place examineAbandonedShip(Game& game) {
  Console& console = game.console();
  GameState& s = game.state();
  // Draws 2 and 3 turn the ship into an uncertain contact that is resolved next; only a 1 leads to
  // salvage.
  if (game.random().uniform(1, 3) != 1) {
    s.surroundings = "unsicher";
    return Place::ContactResolution;
  }
  confirmed(console);
  console.pause(1000);
  console.newLine();
  console.printLine(
      tr("Wir haben keine Antwort bekommen, doch konnten wir etwas im Schiff orten und bergen."));
  console.pause(2000);
  s.contactMade = "ja";
  return Place::PartsFind;
}

}  // namespace

Place greeting(Game& game) {
  Console& console = game.console();
  GameState& s = game.state();
  // Greeting an abandoned ship never sets greeted, so after a salvage or a resolution the contact
  // can still be greeted.
  if (s.surroundings == "Verlassenes Schiff") return examineAbandonedShip(game);
  if (s.greeted) {
    console.newLine();
    console.printLine(tr("Wir haben sie bereits begruesst."));
    console.newLine();
    console.pause(1000);
    return Place::ConnectionMenu;
  }
  // Set before the kind is chosen, so the greeting counts as used even when the contact refuses or
  // attacks.
  s.greeted = true;
  console.newLine();
  return chooseOption(game, kKinds).run(game);
}

}  // namespace nerok
