#include "communication/requests.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "communication/contact_voice.h"
#include "communication/option_menu.h"
#include "console/line_fields.h"
#include "game/language.h"
#include "game/numbers.h"

namespace nerok {
namespace {

bool friendly(const GameState& s) { return s.surroundings == "Friedliches Schiff"; }

// A reply of the contact that comes after a moment and is given a moment.
void replies(Console& console, std::string_view line) {
  console.pause(1000);
  contactSays(console, line);
  console.pause(1000);
}

// energy × 10 / 100 + energy: what the contact hands over is not taken from
// anybody's stores.
std::int32_t tenPercentMore(std::int32_t energy) {
  return roundStore(static_cast<double>(energy) * 10 / 100 + energy);
}

// A friend may trade after all when it trusts us enough; it decides once per
// conversation.
Place trade(Game& game) {
  Console& console = game.console();
  GameState& s = game.state();
  console.printLine(tr("Bestaetigt."));
  console.pause(1000);
  console.newLine();
  if (s.tradeDone) {
    console.pause(400);
    contactSays(console, tr("Wir koennen keine Ressourcen mehr eruebrigen."));
    console.pause(400);
    return Place::ConnectionMenu;
  }
  switch (s.contactTradeWill) {
    case TradeWill::ja:
      contactSays(console, tr("Natuerlich."));
      console.pause(1000);
      console.newLine();
      return Place::TradeMenu;
    case TradeWill::vielleicht:
      if (game.random().uniform(1, 100) <= s.allyTrust) {
        s.contactTradeWill = TradeWill::ja;
        contactSays(console, tr("In Ordnung."));
        return Place::TradeMenu;
      }
      s.contactTradeWill = TradeWill::nein;
      contactSays(console, tr("Vielleicht einandermal."));
      return Place::ConnectionMenu;
    case TradeWill::nein:
      break;
  }
  contactSays(console, tr("Nein. Wir sind kein Weltraum-Basar."));
  return Place::ConnectionMenu;
}

// Only a friend that neither distrusts nor hates us exchanges crews, once per
// conversation. Nobody moves for good: the crew count stays.
Place crewExchange(Game& game) {
  Console& console = game.console();
  GameState& s = game.state();
  if (s.crewExchangeDone) {
    contactSays(console, tr("Das haben wir doch bereits getan."));
  } else if (friendly(s) && s.contactDistrust != Distrust::hoch &&
             s.contactHostility != Hostility::hoch) {
    contactSays(console, tr("Gerne. Das wird unsere Beziehung zueinander verbessern."));
    s.allyTrust = addSat(s.allyTrust, 5);
    s.crewExchangeDone = true;
  } else {
    contactSays(console, tr("Kein Interesse."));
  }
  console.pause(1000);
  return Place::ConnectionMenu;
}

// A gift of at least eight per cent of our energy calms the contact by a step
// or two.
void soothe(Console& console, GameState& s) {
  switch (s.contactHostility) {
    case Hostility::hoch:
    case Hostility::mittel:
      s.contactHostility = Hostility::niedrig;
      console.pause(1000);
      contactSays(console, tr("Das bes\xE4nftigt und ein wenig."));
      break;
    case Hostility::niedrig:
      s.contactHostility = Hostility::keine;
      console.pause(1000);
      contactSays(console, tr("Wir sind bes\xE4nftigt."));
      break;
    case Hostility::keine:
      break;
  }
}

// A friend thanks for five per cent of our energy with a little more trust;
// everybody else calls any gift small.
Place gift(Game& game) {
  Console& console = game.console();
  GameState& s = game.state();
  console.newLine();
  console.printLine(tr("(0 fuer Abbruch)"));
  // A gift below 0 would hand its size to us: it counts as 0 and cancels.
  const std::int32_t amount = std::max(
      console.readNumber(
          tr("Wir koennen ihnen Energie uebertragen. Wieviel moechten sie ihnen schenken?"), false),
      0);
  console.newLine();
  if (amount > s.energy) {
    console.printLine(tr("So viel besitzen wir nicht."));
    console.pause(1000);
    console.newLine();
    return Place::ConnectionMenu;
  }
  if (amount == 0) {
    console.printLine(tr("Vorgang abgebrochen."));
    console.pause(1000);
    console.newLine();
    return Place::ConnectionMenu;
  }
  console.printLine(tr("Bestaetigt."));
  const double energy = s.energy;
  const std::int32_t fivePercent = roundStore(energy * 5 / 100);
  const std::int32_t eightPercent = roundStore(energy * 8 / 100);
  console.pause(1000);
  console.newLine();
  if (friendly(s) && amount >= fivePercent) {
    contactSays(console, tr("Danke sehr, Freund."));
    s.allyTrust = addSat(s.allyTrust, 1);
  } else {
    contactSays(console, tr("Danke fuer die kleine Spende."));
  }
  if (amount >= eightPercent) soothe(console, s);
  s.energy = subSat(s.energy, amount);
  return Place::ConnectionMenu;
}

// Demanding energy: nobody gives to a captain that no ally trusts, a friend
// gives now and then at a high price in trust, and an enemy gives only out
// of fear. Whatever the outcome, the contact is the angrier for it.
Place energyDemand(Game& game) {
  Console& console = game.console();
  GameState& s = game.state();
  s.answer = console.readText(tr("Sind sie sich sicher? (Bestaetigen sie mit 'JA')"), false);
  if (s.answer != tr("JA")) {
    console.newLine();
    console.printLine(tr("Vorgang abgebrochen."));
    return Place::ConnectionMenu;
  }
  console.newLine();
  if (s.allyTrust <= 0) {
    s.contactDistrust = Distrust::hoch;
    s.contactHostility = Hostility::hoch;
    s.contactFightReadiness = FightReadiness::hoch;
    console.pause(1000);
    console.printLine(tr("Niemals."));  // said in the current colour
    console.pause(1000);
    return Place::EncounterStart;
  }
  const std::int32_t draw = game.random().uniform(1, 100);
  if (friendly(s)) {
    s.allyTrust = subSat(s.allyTrust, 20);
    s.contactDistrust = Distrust::hoch;
    if (draw <= 80) {
      replies(console,
              tr("Ich dachte wir waeren Freunde. Ich werde ihrer Forderung nicht nachkommen."));
      return Place::ConnectionMenu;
    }
    s.contactFightReadiness = FightReadiness::hoch;
    s.energy = tenPercentMore(s.energy);
    replies(
        console,
        tr("Ich dachte wir waeren Freunde. Nehmen sie schon. Anscheinend haben sie es noetig."));
    return Place::ConnectionMenu;
  }
  if (s.surroundings == "Feindliches Schiff") {
    const bool afraid = draw <= s.enemyFear;
    s.contactFightReadiness = FightReadiness::hoch;
    s.contactHostility = Hostility::hoch;
    s.enemyFear = roundStore(s.enemyFear / 2.0);
    if (afraid) {
      s.energy = tenPercentMore(s.energy);
      replies(console, tr("Nagut, doch nun lasst uns in Ruhe."));
      return Place::ConnectionMenu;
    }
    replies(console, tr("Das lassen wir uns nicht bieten."));
    return Place::EncounterStart;
  }
  s.contactHostility = Hostility::hoch;
  console.pause(1000);
  contactSays(console,
              tr("Wir lassen uns nicht einschuechtern und werden ihnen bestimmt nichts umsonst "
                 "geben."));
  return Place::ConnectionMenu;
}

// Only a friend that trusts us fully helps, with between a quarter and one
// and a half times our energy, and trusts us a little less afterwards.
Place help(Game& game) {
  Console& console = game.console();
  GameState& s = game.state();
  console.printLine(tr("Bestaetigt."));
  if (!friendly(s) || s.allyTrust < 100) {
    console.pause(1000);
    console.newLine();
    contactSays(console, tr("Wir werden ihnen nichts geben."));
    console.pause(1000);
    return Place::ConnectionMenu;
  }
  s.allyTrust = subSat(s.allyTrust, 10);
  console.pause(1000);
  console.newLine();
  contactSays(console, tr("Natuerlich helfen wir ihnen."));
  console.pause(1000);
  const double energy = s.energy;
  const double quarter = energy / 4;
  const std::int32_t amount =
      roundStore(quarter + std::floor((energy * 1.5 - quarter + 1) * game.random().real()));
  s.energy = addSat(s.energy, amount);
  console.newLine();
  // In the current colour.
  console.printLine(
      fill(tr("Sie uebertragen uns{amount} Energie."), {{"amount", signColumn(amount)}}));
  console.pause(1000);
  return Place::ConnectionMenu;
}

Place cancel(Game& game) {
  game.console().printLine(tr("Vorgang abgebrochen."));
  game.console().pause(1000);
  return Place::ConnectionMenu;
}

struct Request {
  std::string_view key;
  std::string_view text;
  Place (*run)(Game&);
};

constexpr Request kRequests[] = {
    {"1", N_("1 - Handeln"), trade},          {"2", N_("2 - Crewaustausch"), crewExchange},
    {"3", N_("3 - Geschenk anbieten"), gift}, {"4", N_("4 - Energie einfordern"), energyDemand},
    {"5", N_("5 - Um Hilfe bitten"), help},   {"0", N_("0 - Anfrage abbrechen"), cancel},
};

}  // namespace

Place requestMenu(Game& game) {
  Console& console = game.console();
  GameState& s = game.state();
  if (s.surroundings == "Verlassenes Schiff") {
    console.newLine();
    console.printLine(tr("Keine Antwort."));
    console.pause(1000);
    console.newLine();
    return Place::ConnectionMenu;
  }
  console.newLine();
  return chooseOption(game, kRequests).run(game);
}

}  // namespace nerok
