/*
 * Expected console output for the invitation tests. InvitationTest adds contact(), which writes
 * the surroundings and three contact levels into the shared state before a step runs. The free
 * helpers and constants hold the transcript pieces, with their [N ms] pauses, which tests join
 * into the exact timeline they compare against. drawsSince cuts the random source's request log
 * down to the draws made after a saved count.
 */
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "communication/communication_fixture.h"

namespace nerok::testing {

// A contact to invite aboard, and what the invitation shows again and again.
class InvitationTest : public CommunicationTest {
 protected:
  // A contact of these levels, in a system whose word is surroundings.
  void contact(const std::string& surroundings, Hostility hostility, Distrust distrust,
               FightReadiness fightReadiness = FightReadiness::keine) {
    // Only these four fields change. Everything else keeps what the fixture or an earlier loop
    // pass left, so the cases in one loop share the rest of the state.
    state.surroundings = surroundings;
    state.contactHostility = hostility;
    state.contactDistrust = distrust;
    state.contactFightReadiness = fightReadiness;
  }
};

// The ranges of the draws asked for after the first `since` ones.
inline std::vector<std::string> drawsSince(const ScriptedRandom& random, std::size_t since) {
  const auto& all = random.requests();
  // since must not exceed requests().size(). Callers save that size just before a step, so only
  // that step's own draws remain.
  return {all.begin() + static_cast<std::ptrdiff_t>(since), all.end()};
}

// Puts a spoken reply between the two markers the contact's lines are printed with.
inline std::string says(const std::string& line) { return "{11/0}" + line + "\n{15/0}"; }

inline const std::string kInvitationMenu =
    "\n1 - Diplomatisch sein.\n[200 ms]2 - Hinterhalt planen.\n[200 ms]"
    "0 - Etwas anderes tun.\n[400 ms]\nWaehle deine Handlung.\n\n";
// The contact's reluctance, spoken in three parts with an 800 ms pause between each.
inline const std::string kHesitation =
    says("Wir wuerden nur ungern kommen.") + "[800 ms]" + says(".") + "[800 ms]" + says(".");
inline const std::string kDocking =
    "[1000 ms]\nTom: Sie kommen gleich an Bord.\n[1000 ms].\n[800 ms].\n"
    "[800 ms]Tom: Sie haben angedockt.\n[1000 ms]";
inline const std::string kVisit =
    "[2000 ms]\nDie andere Crew tauscht sich mit der unseren aus und wir haben eine schoene "
    "gemeinsame Zeit.\n[2000 ms]Sie gehen gut gelaunt zurueck auf ihr Schiff.\n"
    "[800 ms](Druecke eine Taste um fortzufahren)\n";
inline const std::string kTreachery =
    "Sie versuchen das Schiff zu entern. Das ist unser Verderben.\n[2000 ms]"
    "Unsere Crew wird abgeschlachtet.\n[2000 ms]Sie docken ab und greifen an.\n";

// typed is echoed after the "? " prompt, as the transcript records a line the player typed.
inline std::string ambushQuestion(const std::string& typed) {
  return "[1000 ms]\nMoechten sie wirklich einen Hinterhalt planen?\n[1000 ms]"
         "Dann geben sie zur Bestaetigung das Ziel des Hinterhalts ein:\n(Captain/Crew/Schiff)\n"
         "? " +
         typed + "\n";
}
inline const std::string kDetected =
    "[2000 ms]\nSie haben unseren Hinterhalt erahnt und ihn abgewehrt.\n[1000 ms]"
    "Wir haben beide starke Verluste hinnehmen muessen.\n";
inline const std::string kNoAmbush = "Gut, wir planen also keinen Hinterhalt.\n[1000 ms]\n";

}  // namespace nerok::testing
