#include "communication/invitation.h"

#include <cstdint>
#include <string>
#include <string_view>

#include "communication/ambush.h"
#include "communication/contact_voice.h"
#include "game/language.h"
#include "game/numbers.h"

namespace nerok {
namespace {

constexpr std::string_view kHonest = "1";
constexpr std::string_view kAmbush = "2";
constexpr std::string_view kSomethingElse = "0";

void showMenu(Console& console) {
  console.newLine();
  console.printLine(tr("1 - Diplomatisch sein."));
  console.pause(200);
  console.printLine(tr("2 - Hinterhalt planen."));
  console.pause(200);
  console.printLine(tr("0 - Etwas anderes tun."));
  console.pause(400);
  console.newLine();
  console.printLine(tr("Waehle deine Handlung."));
  console.newLine();
}

// The contact's answer to either kind of invitation; true when it comes. A
// contact of middle hostility hesitates and comes only if it trusts us
// enough; a less hostile one comes at once.
bool theyCome(Game& game, std::string_view kind) {
  Console& console = game.console();
  const GameState& s = game.state();
  if (s.contactHostility != Hostility::mittel) {
    // Agreeing to a visit that hides an ambush is shown without the
    // contact's colour.
    if (kind == kHonest) {
      contactSays(console, tr("Gut, wir kommen an Bord."));
    } else {
      console.printLine(tr("Gut, wir kommen an Bord."));
    }
    return true;
  }
  contactSays(console, tr("Wir wuerden nur ungern kommen."));
  console.pause(800);
  contactSays(console, ".");
  console.pause(800);
  contactSays(console, ".");
  if (kind == kHonest) console.pause(1000);
  if (s.contactDistrust == Distrust::mittel || s.contactDistrust == Distrust::hoch) {
    contactSays(console, tr("Deshalb kommen wir auch nicht."));
    return false;
  }
  contactSays(console, tr("Aber wir kommen."));
  return true;
}

void docking(Console& console, const GameState& s) {
  console.pause(1000);
  console.newLine();
  console.printLine(s.officerName + tr(": Sie kommen gleich an Bord."));
  console.pause(1000);
  console.printLine(".");
  console.pause(800);
  console.printLine(".");
  console.pause(800);
  console.printLine(s.officerName + tr(": Sie haben angedockt."));
  console.pause(1000);
}

// The chance in per cent that a guest uses the visit to board the ship: only
// a contact that is still somewhat hostile and ready to fight tries it.
std::int32_t treacheryChance(const GameState& s) {
  if (s.contactHostility != Hostility::mittel) return 0;
  if (s.contactFightReadiness == FightReadiness::mittel) return 10;
  if (s.contactFightReadiness == FightReadiness::hoch) return 15;
  return 0;
}

// The guests fall upon our crew, then cast off and attack: a fight of its
// own that begins with a fresh formation. A crew wiped out here is lost in
// that fight's first enemy phase.
Place treachery(Game& game) {
  Console& console = game.console();
  GameState& s = game.state();
  console.printLine(tr("Sie versuchen das Schiff zu entern. Das ist unser Verderben."));
  s.crew = subSat(s.crew, s.enemyCrew);
  console.pause(2000);
  s.enemyCrew = roundStore(s.enemyCrew / 2.0);
  console.printLine(tr("Unsere Crew wird abgeschlachtet."));
  console.pause(2000);
  console.printLine(tr("Sie docken ab und greifen an."));
  return Place::EncounterStart;
}

// After a visit the guests bear us no grudge at all.
Place pleasantVisit(Game& game) {
  Console& console = game.console();
  GameState& s = game.state();
  console.pause(2000);
  console.newLine();
  console.printLine(
      tr("Die andere Crew tauscht sich mit der unseren aus und wir haben eine schoene gemeinsame "
         "Zeit."));
  console.pause(2000);
  console.printLine(tr("Sie gehen gut gelaunt zurueck auf ihr Schiff."));
  s.contactHostility = Hostility::keine;
  console.pause(800);
  console.printLine(tr("(Druecke eine Taste um fortzufahren)"));
  console.waitForKey();
  return Place::ConnectionMenu;
}

Place honestVisit(Game& game) {
  docking(game.console(), game.state());
  const std::int32_t chance = treacheryChance(game.state());
  if (chance > 0 && game.random().uniform(1, 100) <= chance) return treachery(game);
  return pleasantVisit(game);
}

}  // namespace

Place invitation(Game& game) {
  if (noAnswer(game)) return Place::ConnectionMenu;
  Console& console = game.console();
  GameState& s = game.state();
  if (s.shipClass == "jaeger") {
    console.printLine(tr("Auf unser Schiff kann man niemanden einladen."));
    return Place::ConnectionMenu;
  }
  if (s.contactHostility == Hostility::hoch) {
    console.printLine(tr("Sie wollen bestimmt nicht an Bord kommen. Zumindest nicht friedlich."));
    return Place::ConnectionMenu;
  }
  showMenu(console);
  s.answer = console.readChoiceKey({kHonest, kAmbush, kSomethingElse});
  if (s.answer == kSomethingElse) return Place::ConnectionMenu;
  const std::string kind = s.answer;
  if (!theyCome(game, kind)) return Place::ConnectionMenu;
  return kind == kHonest ? honestVisit(game) : carryOutAmbush(game);
}

}  // namespace nerok
