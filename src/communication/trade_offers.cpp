#include "communication/trade_offers.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "communication/contact_voice.h"
#include "communication/option_menu.h"
#include "console/line_fields.h"
#include "game/language.h"
#include "game/numbers.h"
#include "game/pacing.h"

namespace nerok {
namespace {

// Typed at the confirmation of a conversion, this word has the trader raise
// the value by any amount, free of charge, and give away how to confess it.
constexpr std::string_view kHiddenWord = "marigold";

// The trader's questions: the prompt and what is typed are in its colour.
std::int32_t traderAsksNumber(Console& console, std::string_view question, bool questionMark) {
  console.setColour(colour::kLightCyan);
  const std::int32_t typed = console.readNumber(question, questionMark);
  console.setColour(colour::kBrightWhite);
  return typed;
}

std::string traderAsksText(Console& console, std::string_view question, bool questionMark) {
  console.setColour(colour::kLightCyan);
  std::string typed = console.readText(question, questionMark);
  console.setColour(colour::kBrightWhite);
  return typed;
}

void ourEnergy(Console& console, const GameState& s) {
  console.printLine(tr("Unsere Energie: "), s.energy);
  console.printLine(tr("Unsere Aufladerate: "), s.rechargeRate);
}

// An offer the captain does not confirm.
Place cancel(Console& console) {
  console.newLine();
  console.printLine(tr("Bestaetigt."));
  console.pause(1000);
  console.newLine();
  console.printLine(tr("Vorgang abgebrochen."));
  console.pause(1000);
  return Place::ConnectionMenu;
}

// Rebuilding the ship: one time in twenty it fails and damages the hull by
// two per cent. Either way the trade of this conversation is used up.
template <typename Effect>
void conversionWork(Game& game, std::string_view failureLine, Effect applyEffect) {
  Console& console = game.console();
  GameState& s = game.state();
  console.newLine();
  console.printLine(tr("Bestaetigt."));
  dotLines(console, 2, 800);
  if (game.random().uniform(1, 100) > 5) {
    applyEffect(s);
    console.pause(1000);
    contactSays(console, tr("Umbau erfolgreich."));
  } else {
    const std::int32_t damage = roundStore(2.0 * s.hull / 100);
    s.hull = subSat(s.hull, damage);
    console.pause(1000);
    contactSays(console, tr(failureLine));
    console.pause(1000);
    console.printLine(
        fill(tr("Unsere Huelle wurde um {damage} beschaedigt."), {{"damage", signColumn(damage)}}));
  }
  s.tradeDone = true;
}

constexpr std::string_view kFailed = N_("Umbau fehlgeschlagen.");

// What sets the three conversions apart: the value that rises, the value
// that pays a third of the rise, and the trader's words for them.
struct Conversion {
  std::string_view valueLabel;
  std::int32_t GameState::*gain;
  std::int32_t GameState::*loss;
  std::string_view offer;        // {gain} is the rise
  std::string_view lossWarning;  // {loss} is what the other value loses
};

constexpr Conversion kWeapons{N_("Unsere Waffenstaerke: "), &GameState::weaponStrength,
                              &GameState::accuracy,
                              N_("Dafuer koennen wir dir um {gain} verstaerkte Waffen anbieten."),
                              N_("Allerdings verlierst du dabei etwas Genauigkeit. ({loss} )")};
constexpr Conversion kSpeed{
    N_("Unsere Geschwindigkeit: "), &GameState::speed, &GameState::agility,
    N_("Dafuer koennen wir dir um {gain} erhoehte Geschwindigkeit anbieten."),
    N_("Allerdings verlierst du dabei etwas Wendigkeit. ({loss} )")};
constexpr Conversion kAgility{N_("Unsere Wendigkeit: "), &GameState::agility, &GameState::speed,
                              N_("Dafuer koennen wir dir um {gain} Wendigkeit."),
                              N_("Allerdings verlierst du dabei etwas Geschwindigkeit. ({loss} )")};

// Twice the energy paid, measured in turns of recharge. A ship that gains
// no energy per turn (only an edited save has one) gains nothing.
std::int32_t conversionGain(std::int32_t amount, std::int32_t rechargeRate) {
  if (rechargeRate <= 0) return 0;
  return roundStore(2.0 * amount / rechargeRate);
}

// The hidden word: the improved value rises by a typed number, nothing is
// paid and nothing can fail.
void hiddenIncrease(Game& game, std::int32_t GameState::*value) {
  Console& console = game.console();
  GameState& s = game.state();
  const std::int32_t more = console.readNumber(tr("Um wieviel soll erhoeht werden?"), false);
  s.*value = addSat(s.*value, more);
  console.printLine(tr("Besteatigt."));
  console.pause(1000);
  console.newLine();
  console.printLine(tr("Woher kanntest du den Befehl?"));
  console.pause(1000);
  console.printLine(tr("Verabschiede dich doch mit 'zuvielgeschummel'."));
  console.pause(2000);
  console.newLine();
  s.tradeDone = true;
}

Place convert(Game& game, const Conversion& c) {
  Console& console = game.console();
  GameState& s = game.state();
  console.newLine();
  ourEnergy(console, s);
  console.printLine(tr(c.valueLabel), s.*c.gain);
  console.newLine();
  console.pause(1000);
  // Paying less than nothing would run the conversion backwards and pay us:
  // it counts as 0.
  const std::int32_t amount =
      std::max(traderAsksNumber(console, tr("Wie viel Energie moechtest du uns geben?"), false), 0);
  if (amount > s.energy) {
    console.printLine(tr("Soviel steht uns nicht zur Verfuegung."));
    console.pause(2000);
    console.newLine();
    return Place::TradeMenu;
  }
  console.newLine();
  console.printLine(tr("Bestaetigt."));
  console.pause(1000);
  const std::int32_t gain = conversionGain(amount, s.rechargeRate);
  const std::int32_t loss = roundStore(gain / 3.0);
  contactSays(console, fill(tr(c.offer), {{"gain", signColumn(gain)}}));
  console.pause(1000);
  contactSays(console, fill(tr(c.lossWarning), {{"loss", signColumn(loss)}}));
  console.pause(1000);
  contactSays(console,
              tr("Ausserdem besteht eine sehr geringe Chance, dass der Umbau nicht funktioniert."));
  console.pause(1000);
  console.newLine();
  s.answer = console.readText(tr("Wenn du damit einverstanden bist bestaetige mit 'JA': "), false);
  if (s.answer == tr("JA")) {
    conversionWork(game, kFailed, [&](GameState& state) {
      state.*c.gain = addSat(state.*c.gain, gain);
      state.*c.loss = subSat(state.*c.loss, loss);
      state.energy = subSat(state.energy, amount);
    });
    return Place::ConnectionMenu;
  }
  if (s.answer == kHiddenWord) {
    hiddenIncrease(game, c.gain);
    return Place::ConnectionMenu;
  }
  return cancel(console);
}

Place weapons(Game& game) { return convert(game, kWeapons); }
Place speed(Game& game) { return convert(game, kSpeed); }
Place agility(Game& game) { return convert(game, kAgility); }

// A turret is fitted or, when there is one, removed for 30 % of the energy.
Place turret(Game& game) {
  Console& console = game.console();
  GameState& s = game.state();
  console.newLine();
  ourEnergy(console, s);
  console.printLine(tr("Unsere Wendigkeit: "), s.agility);
  console.newLine();
  console.pause(1000);
  const std::int32_t price = roundStore(s.energy * 0.3);
  contactSays(console, fill(tr("Gib uns {price} Energie dafuer."), {{"price", signColumn(price)}}));
  console.pause(1000);
  s.answer = traderAsksText(console, tr("Bestaetige mit 'JA': "), true);
  if (s.answer != tr("JA")) return cancel(console);
  conversionWork(game, kFailed, [price](GameState& state) {
    state.turret = state.turret == 1 ? 0 : 1;
    state.energy = subSat(state.energy, price);
  });
  return Place::ConnectionMenu;
}

// People who want to start families come aboard at 10 energy each. Nothing
// is rebuilt, so nothing can fail and the trade is not used up.
Place people(Game& game) {
  Console& console = game.console();
  GameState& s = game.state();
  if (s.shipClass == "jaeger") {
    console.newLine();
    contactSays(console, tr("Guter Scherz. Bei dir passt niemand mehr rein."));
    console.pause(2000);
    console.newLine();
    return Place::ConnectionMenu;
  }
  console.newLine();
  ourEnergy(console, s);
  console.newLine();
  console.pause(1000);
  contactSays(console, tr("Du bekommst eine Person pro 10 Energie."));
  console.pause(1000);
  // Fewer than no people would leave the ship and pay us: that counts as 0.
  const std::int32_t count =
      std::max(traderAsksNumber(console, tr("Wie viele Personen moechtest du:"), true), 0);
  if (count == 0) return cancel(console);
  // The price in 64 bits: a typed count times 10 may pass the 32-bit range.
  const std::int64_t price = static_cast<std::int64_t>(count) * 10;
  if (price > s.energy) {
    console.newLine();
    contactSays(console, tr("Dafuer hast du nicht genuegend Energie."));
    console.pause(1000);
    console.newLine();
    console.printLine(tr("Vorgang abgebrochen."));
    console.pause(1000);
    return Place::ConnectionMenu;
  }
  console.newLine();
  console.printLine(tr("Bestaetigt."));
  dotLines(console, 2, 800);
  s.crew = addSat(s.crew, count);
  s.energy = clampToInt(s.energy - price);
  console.pause(1000);
  contactSays(console, tr("Transfer erfolgreich."));
  console.pause(1000);
  return Place::ConnectionMenu;
}

// All the energy for a tenth more recharge rate; a failed rebuild gives the
// energy back.
Place reactor(Game& game) {
  Console& console = game.console();
  GameState& s = game.state();
  console.newLine();
  ourEnergy(console, s);
  console.newLine();
  console.pause(1000);
  contactSays(console,
              tr("Gib uns deine gesamte Energie. Dafuer verbessern wir deine Aufladerate um 10%."));
  console.pause(1000);
  s.answer = traderAsksText(console, tr("Bestaetige mit 'JA': "), true);
  if (s.answer != tr("JA")) return cancel(console);
  conversionWork(game, N_("Umbau fehlgeschlagen. Du bekommst zumindest deine Energie zurueck."),
                 [](GameState& state) {
                   state.energy = 0;
                   state.rechargeRate = roundStore(state.rechargeRate * 0.1 + state.rechargeRate);
                 });
  return Place::ConnectionMenu;
}

Place endTrade(Game& game) {
  Console& console = game.console();
  console.newLine();
  console.printLine(tr("Handel abgebrochen."));
  console.newLine();
  return Place::ConnectionMenu;
}

struct Offer {
  std::string_view key;
  std::string_view text;
  Place (*run)(Game&);
};

constexpr Offer kOffers[] = {
    {"1", N_("1 - Verbesserte Waffen"), weapons},
    {"2", N_("2 - Verbesserte Geschwindigkeit"), speed},
    {"3", N_("3 - Verbesserte Wendigkeit"), agility},
    {"4", N_("4 - Turmwaffe ab/anbauen"), turret},
    {"5", N_("5 - Um zeugungswillige Personen bitten"), people},
    {"6", N_("6 - Reaktor verbessern lassen"), reactor},
    {"0", N_("0 - Handel abbrechen"), endTrade},
};

}  // namespace

Place tradeMenu(Game& game) {
  Console& console = game.console();
  contactSays(console, tr("Was koennen wir euch anbieten?"));
  console.pause(200);
  console.newLine();
  return chooseOption(game, kOffers).run(game);
}

}  // namespace nerok
