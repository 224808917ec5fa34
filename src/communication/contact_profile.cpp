/*
 * Fills the contact's temper fields in the game state from a fixed table keyed by the surroundings
 * word. setContactProfile looks up the word and copies every field of the first matching row. It
 * picks one of two distrust values depending on the moment it is called at.
 */
#include "communication/contact_profile.h"

#include <optional>
#include <string_view>

namespace nerok {
namespace {

// The temper of each kind of contact. Distrust differs between a contact
// met directly and one that first answered as an uncertain signal.
struct Profile {
  std::string_view surroundings;
  ContactRole role;
  Hostility hostility;
  // Used for ProfileMoment::Opening. An enemy ship, for example, starts at hoch and drops to
  // mittel once resolved.
  Distrust distrustAtOpening;
  Distrust distrustResolved;
  FightReadiness fightReadiness;
  Helpfulness helpfulness;
  Knowledge knowledge;
  TradeWill tradeWill;
  std::optional<std::int32_t> enemyFear;  // none: the fear stays as it is
};

constexpr Profile kProfiles[] = {
    {"Haendler", ContactRole::haendler, Hostility::niedrig, Distrust::mittel, Distrust::hoch,
     FightReadiness::keine, Helpfulness::niedrig, Knowledge::mittel, TradeWill::ja, 5},
    {"unsicher", ContactRole::feind, Hostility::mittel, Distrust::mittel, Distrust::mittel,
     FightReadiness::mittel, Helpfulness::keine, Knowledge::mittel, TradeWill::nein, std::nullopt},
    {"Feindliches Schiff", ContactRole::feind, Hostility::hoch, Distrust::hoch, Distrust::mittel,
     FightReadiness::hoch, Helpfulness::keine, Knowledge::mittel, TradeWill::nein, 1},
    {"Friedliches Schiff", ContactRole::freund, Hostility::keine, Distrust::keins,
     Distrust::niedrig, FightReadiness::keine, Helpfulness::hoch, Knowledge::mittel,
     TradeWill::vielleicht, 0},
    {"Verlassenes Schiff", ContactRole::ungewiss, Hostility::keine, Distrust::keins,
     Distrust::keins, FightReadiness::keine, Helpfulness::keine, Knowledge::keine, TradeWill::nein,
     0},
};

}  // namespace

void setContactProfile(GameState& state, ProfileMoment moment) {
  // A safe place keeps every other contact field as it was; only the will to trade is set.
  if (state.surroundings == "sicher") {
    state.contactTradeWill = TradeWill::ja;
    return;
  }
  for (const Profile& p : kProfiles) {
    if (state.surroundings != p.surroundings) continue;
    state.contactRole = p.role;
    state.contactHostility = p.hostility;
    state.contactDistrust =
        moment == ProfileMoment::Opening ? p.distrustAtOpening : p.distrustResolved;
    state.contactFightReadiness = p.fightReadiness;
    state.contactHelpfulness = p.helpfulness;
    state.contactKnowledge = p.knowledge;
    state.contactTradeWill = p.tradeWill;
    // The uncertain signal carries no fear value, so its fear stays as it is. A later call with a
    // ship's word sets the fear from that row.
    if (p.enemyFear) state.enemyFear = *p.enemyFear;
    return;
  }
}

}  // namespace nerok
