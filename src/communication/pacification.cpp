#include "communication/pacification.h"

#include <cstdint>
#include <string_view>

#include "game/language.h"
#include "game/numbers.h"

namespace nerok {
namespace {

// Where a payment comes from: the energy stores or the shields.
struct Source {
  std::string_view key;
  std::int32_t GameState::*stock;
  std::string_view stockLine;  // followed by the stock
  std::string_view prompt;
};

constexpr Source kSources[] = {
    {"1", &GameState::energy, N_("Unsere Energie: "), N_("Wieviel Energie?")},
    {"2", &GameState::shield, N_("Unsere Schilde: "), N_("Wieviel Schildenergie?")},
};

constexpr std::string_view kRefuse = "3";

void showMenu(Console& console) {
  console.pause(1000);
  console.newLine();
  console.printLine(
      tr("Der Gegner meint, dass er sich nur befrieden laesst, wenn wir ihm Energie uebertragen."));
  console.pause(1000);
  console.printLine(tr("Sollen wir ihm die Energie geben?"));
  console.newLine();
  console.printLine(tr("1 - Ja, aus unserem Vorrat."));
  console.pause(200);
  console.printLine(tr("2 - Ja, von unseren Schilden."));
  console.pause(200);
  console.printLine(tr("3 - Nein, das werden wir nicht."));
  console.pause(400);
  console.newLine();
  console.newLine();
  console.printLine(tr("Waehle deine Handlung."));
  console.newLine();
}

// Asks until the payment is no more than the stock. A negative amount pays
// nothing, and nothing can always be paid, so even an empty or negative
// stock leaves a way out.
std::int32_t askForPayment(Console& console, const Source& source, std::int32_t stock) {
  for (;;) {
    console.printLine(tr(source.stockLine), stock);
    console.pause(400);
    const std::int32_t typed = console.readNumber(tr(source.prompt), false);
    const std::int32_t payment = typed < 0 ? 0 : typed;
    if (payment == 0 || payment <= stock) return payment;
    console.printLine(tr("Soviel steht uns nicht zur Verfuegung."));
    console.pause(2000);
    console.newLine();
  }
}

// The enemy is content with a third of its own energy, or with more than
// two thirds of what we had.
bool satisfies(std::int32_t payment, std::int32_t stockBefore, std::int32_t enemyEnergy) {
  return payment >= enemyEnergy / 3.0 || payment > stockBefore * 2.0 / 3.0;
}

}  // namespace

Place pacification(Game& game) {
  Console& console = game.console();
  GameState& s = game.state();
  showMenu(console);
  s.answer = console.readChoiceKey({kSources[0].key, kSources[1].key, kRefuse});
  if (s.answer == kRefuse) return Place::EnemyPhase;
  const Source& source = s.answer == kSources[0].key ? kSources[0] : kSources[1];
  std::int32_t& stock = s.*source.stock;
  const std::int32_t payment = askForPayment(console, source, stock);
  const bool satisfied = satisfies(payment, stock, s.enemyEnergy);
  // The payment is handed over whether it pacifies the enemy or not.
  stock = subSat(stock, payment);
  s.enemyEnergy = addSat(s.enemyEnergy, payment);
  if (!satisfied) {
    console.printLine(tr("Der Gegner ist unzufrieden mit der uebertragenen Menge."));
    return Place::EnemyPhase;
  }
  console.printLine(tr("Der Gegner scheint zufrieden mit der Menge zu sein."));
  console.pause(1000);
  console.printLine(tr("Er laesst sich auf ein Gespraech mit uns ein."));
  s.contactHostility = Hostility::mittel;
  s.contactDistrust = Distrust::mittel;
  s.inCombat = "nein";
  return Place::ConnectionMenu;
}

}  // namespace nerok
