#include "driver/game_watch.h"

#include <algorithm>
#include <filesystem>

#include "console/terminal_output.h"
#include "game/numbers.h"
#include "game/save_file.h"

namespace nerok::fuzz {
namespace {

// Places added later than this list are named by their number.
constexpr const char* kPlaceNames[kPlaceCount] = {
    "Intro",
    "StartMenu",
    "Tutorial",
    "NewGame",
    "TurnStart",
    "CommandMenu",
    "OrderList",
    "Waiting",
    "Explanations",
    "ShieldRecharge",
    "Repair",
    "JumpConfirmation",
    "SystemScan",
    "PartsFind",
    "DimensionJump",
    "EncounterStart",
    "CombatRoundStart",
    "CombatMenu",
    "EnemyPhase",
    "FightEnd",
    "FlightMenu",
    "Ramming",
    "StatusScanMenu",
    "Boarding",
    "CommunicationStart",
    "ContactResolution",
    "ConnectionMenu",
    "Greeting",
    "Compliment",
    "Malice",
    "RequestMenu",
    "TradeMenu",
    "Threats",
    "Peace",
    "Hostility",
    "Invitation",
    "Farewell",
    "FarewellInFight",
    "Pacification",
    "Load",
    "Save",
    "QuitPrompt",
    "EndOfGame",
    "FinalPause",
    "FinalBattleOpening",
    "FinalRoundStart",
    "FinalCombatMenu",
    "FinalEnemyPhase",
    "Victory",
    "Exit",
};

bool isEnemyPhase(Place place) {
  return place == Place::EnemyPhase || place == Place::FinalEnemyPhase;
}

// The load's own test of a file it may continue.
bool continuable(const GameState& s) {
  return s.integrity == "richtig" && integrityHolds(s) && s.hull <= s.maxHull;
}

std::string number(std::int64_t value) { return std::to_string(value); }

// The places of a conversation, from the communication start to the last
// option; a step that names another place leaves the conversation.
bool inConversation(Place place) {
  switch (place) {
    case Place::CommunicationStart:
    case Place::ContactResolution:
    case Place::ConnectionMenu:
    case Place::Greeting:
    case Place::Compliment:
    case Place::Malice:
    case Place::RequestMenu:
    case Place::TradeMenu:
    case Place::Threats:
    case Place::Peace:
    case Place::Hostility:
    case Place::Invitation:
    case Place::Farewell:
    case Place::FarewellInFight:
    case Place::Pacification:
      return true;
    default:
      return false;
  }
}

// The places where typed amounts move energy: the requests, the trade offers
// and the pacification.
bool tradesEnergy(Place place) {
  return place == Place::RequestMenu || place == Place::TradeMenu || place == Place::Pacification;
}

// The places whose steps neither charge nor pay energy: the opening charges
// its 5 %, and the requests, trade offers and pacification trade it.
bool spendsNoEnergy(Place place) {
  return inConversation(place) && place != Place::CommunicationStart && !tradesEnergy(place);
}

// The changes of allyTrust that a step of the place may make: a won fight,
// a hostile greeting, a silent farewell, the requests, an ambush.
std::vector<std::int32_t> trustSteps(Place place) {
  switch (place) {
    case Place::EnemyPhase:
    case Place::FinalEnemyPhase:
      return {1};
    case Place::Greeting:
      return {-2};
    case Place::Farewell:
      return {-5};
    case Place::RequestMenu:
      return {5, 1, -20, -10};
    case Place::Invitation:
      // The ambush: 10 with every contact, and before it 4, 8 or 6 more
      // with a friendly ship for the captain, the crew or the ship.
      return {-10, -14, -18, -16};
    default:
      return {};
  }
}

template <typename Level>
bool within(Level level, Level highest) {
  const auto value = static_cast<int>(level);
  return value >= 0 && value <= static_cast<int>(highest);
}

}  // namespace

std::string placeName(Place place) {
  const auto index = static_cast<std::size_t>(place);
  if (index < std::size(kPlaceNames) && kPlaceNames[index] != nullptr) return kPlaceNames[index];
  return "Place#" + std::to_string(index);
}

GameWatch::GameWatch(std::string savePath, bool ownSaveFile)
    : savePath_(std::move(savePath)), ownSaveFile_(ownSaveFile) {}

void GameWatch::startRun(const GameState& fresh) {
  before_ = fresh;
  finalBattleBefore_ = false;
  origin_ = Origin::None;
  begun_ = false;
}

void GameWatch::fail(const char* rule, Place ran, Place next, const std::string& detail) {
  violations_.push_back(std::string(rule) + " broken by the step of " + placeName(ran) +
                        " (next: " + placeName(next) + "): " + detail);
}

void GameWatch::expectLoadOf(const std::string& contents) {
  GameState stored;
  decodeSaveFile(contents, stored);
  lastSave_ = SavedGame{contents, continuable(stored), stored.integrity == "falsch"};
}

void GameWatch::afterStep(const GameState& state, bool finalBattle, Place ran, Place next) {
  // Where a game begins.
  if (next == Place::StartMenu) {
    origin_ = Origin::None;
    begun_ = false;
  } else if (ran == Place::StartMenu && next == Place::NewGame) {
    origin_ = Origin::NewGame;
    originMaxHull_ = state.maxHull;
  } else if (ran == Place::Load) {
    origin_ = Origin::Loaded;
    originMaxHull_ = state.maxHull;
    begun_ = true;
  }

  checkFlow(state, ran, next);
  checkShip(state, ran, next);
  checkConversation(state, ran, next);
  checkTrade(state, ran, next);
  checkSaveFile(state, ran, next);
  checkFinalBattle(state, finalBattle, ran, next);

  if (ran == Place::NewGame && origin_ == Origin::NewGame) begun_ = true;
  before_ = state;
  finalBattleBefore_ = finalBattle;
}

void GameWatch::afterOutput(std::string_view shown, Place ran, Place next) {
  // Whatever a step shows reaches the terminal as text: no control
  // character but the line end and the tab, so that no text, wherever it
  // came from, can move the cursor, clear the screen or talk to the terminal.
  OutputEncoder encoder(Charset::kUtf8, false);
  const std::string sent = encoder.text(shown);
  for (std::size_t i = 0; i < sent.size(); ++i) {
    const auto b = static_cast<unsigned char>(sent[i]);
    const bool c0 = (b < 0x20 && b != '\n' && b != '\t') || b == 0x7f;
    // U+0080 to U+009F, the C1 controls, in UTF-8.
    const bool c1 = b == 0xc2 && i + 1 < sent.size() &&
                    static_cast<unsigned char>(sent[i + 1]) >= 0x80 &&
                    static_cast<unsigned char>(sent[i + 1]) < 0xa0;
    if (c0 || c1) {
      const std::int64_t code = c1 ? static_cast<unsigned char>(sent[i + 1]) : b;
      fail("terminal-safe-output", ran, next,
           "the control character " + number(code) + " was sent to the terminal");
      return;
    }
  }
}

void GameWatch::checkFlow(const GameState& state, Place ran, Place next) {
  // The start menu comes before a game only: after the intro, after the
  // tutorial, or after a load that was refused.
  if (next == Place::StartMenu && ran != Place::Intro && ran != Place::Tutorial &&
      ran != Place::Load) {
    fail("start-menu-entry", ran, next, "the start menu was reached in the middle of a game");
  }

  // Only a load brings other words than "ja" and "nein" into inCombat; every
  // step that sets the flag sets one of the two.
  if (ran != Place::Load && state.inCombat != before_.inCombat && state.inCombat != "ja" &&
      state.inCombat != "nein") {
    fail("combat-word", ran, next, "inCombat became \"" + state.inCombat + "\"");
  }

  // Losing the last ship ends the game at once.
  const bool originStep = ran == Place::StartMenu || ran == Place::Load;
  if (!originStep && state.fleetSize < before_.fleetSize && state.fleetSize <= 0 &&
      next != Place::FinalPause) {
    fail("lost-fleet-ends-game", ran, next,
         "fleetSize fell to " + number(state.fleetSize) + " and the game goes on");
  }
}

void GameWatch::checkShip(const GameState& state, Place ran, Place next) {
  if (origin_ == Origin::None) return;
  const bool originStep = ran == Place::StartMenu || ran == Place::Load;

  // The undamaged hull is fixed for the whole game, and its check value
  // always goes with it.
  if (state.maxHull != originMaxHull_) {
    fail("max-hull-fixed", ran, next,
         "maxHull " + number(originMaxHull_) + " became " + number(state.maxHull));
  }
  if (!integrityHolds(state)) {
    fail("integrity-sum", ran, next,
         "maxHullCheck " + number(state.maxHullCheck) + " is not maxHull " + number(state.maxHull) +
             " plus the offset");
  }

  // Repairs stop at the undamaged hull; losses and the next ship of the
  // fleet never bring the hull above it.
  if (state.maxHull >= 0 && state.hull > state.maxHull) {
    fail("hull-within-max", ran, next,
         "hull " + number(state.hull) + " above maxHull " + number(state.maxHull));
  }

  if (begun_) {
    // The marker is one of two words, and once the game is marked as not
    // continuable it stays so.
    if (state.integrity != "richtig" && state.integrity != "falsch") {
      fail("integrity-word", ran, next, "integrity became \"" + state.integrity + "\"");
    }
    if (before_.integrity == "falsch" && state.integrity != "falsch") {
      fail("integrity-word", ran, next, "integrity went back from \"falsch\"");
    }
    // Once the ship has left its home system it never returns to it.
    if (before_.homeSystem.empty() && !state.homeSystem.empty()) {
      fail("home-system-stays-left", ran, next, "homeSystem became \"" + state.homeSystem + "\"");
    }
  }

  // The fleet grows by one captured ship per boarding and loses at most two
  // ships in one enemy phase; nothing else changes it.
  if (!originStep && state.fleetSize != before_.fleetSize) {
    const std::int64_t change =
        static_cast<std::int64_t>(state.fleetSize) - static_cast<std::int64_t>(before_.fleetSize);
    const bool grew = change == 1 && ran == Place::Boarding;
    const bool lost = change >= -2 && change <= -1 && isEnemyPhase(ran);
    if (!grew && !lost) {
      fail("fleet-steps", ran, next,
           "fleetSize " + number(before_.fleetSize) + " became " + number(state.fleetSize));
    }
  }
}

void GameWatch::checkConversation(const GameState& state, Place ran, Place next) {
  // Every level of the contact profile holds one of its named values.
  if (!within(state.contactRole, ContactRole::ungewiss) ||
      !within(state.contactHostility, Hostility::hoch) ||
      !within(state.contactDistrust, Distrust::hoch) ||
      !within(state.contactFightReadiness, FightReadiness::hoch) ||
      !within(state.contactHelpfulness, Helpfulness::hoch) ||
      !within(state.contactKnowledge, Knowledge::mittel) ||
      !within(state.contactTradeWill, TradeWill::nein)) {
    fail("profile-levels", ran, next, "a level of the contact profile holds no named value");
  }

  // A conversation has ended here only after a farewell or a salvage, and
  // every enemy phase forgets it.
  if (state.contactMade == "ja" && before_.contactMade != "ja") {
    const bool salvaged = ran == Place::Greeting && next == Place::PartsFind;
    if (ran != Place::Farewell && !salvaged) {
      fail("contact-made-by-farewell", ran, next, "contactMade became \"ja\"");
    }
  }
  if (isEnemyPhase(ran) && state.contactMade == "ja") {
    fail("contact-made-by-farewell", ran, next, "contactMade stayed \"ja\" in an enemy phase");
  }

  const bool opened = next == Place::CommunicationStart && !inConversation(ran);
  if (opened) {
    conversationFromFight_ = state.inCombat == "ja";
    conversationCharges_ = 0;
  }

  // A pacified enemy ends the fight: the conversation goes on outside it.
  if (ran == Place::Pacification && state.inCombat == "nein") conversationFromFight_ = false;

  if (inConversation(ran)) {
    // The opening charges at most once; the options of this conversation
    // spend nothing.
    if (state.energy != before_.energy) {
      const bool charge = ran == Place::CommunicationStart &&
                          state.energy == percentOff(before_.energy, 5) &&
                          ++conversationCharges_ == 1;
      if (spendsNoEnergy(ran) || (ran == Place::CommunicationStart && !charge)) {
        fail("one-charge-per-conversation", ran, next,
             "energy " + number(before_.energy) + " became " + number(state.energy));
      }
    }

    // A conversation opened in a fight goes back into that fight, or ends
    // it in one of the named ways: the enemy retreats or stops at a threat
    // (the turn start or the command menu without the fight flag), the short
    // farewell or an empty system (the command menu with the flag), or a
    // salvage (the parts find).
    if (conversationFromFight_ && !inConversation(next)) {
      const bool intoTheFight = (next == Place::CombatRoundStart || next == Place::EnemyPhase ||
                                 next == Place::EncounterStart) &&
                                state.inCombat == "ja";
      const bool retreat =
          next == Place::TurnStart && state.inCombat == "nein" && state.surroundings == "sicher";
      const bool stopped = ran == Place::Threats && state.inCombat == "nein";
      const bool leftAlone = state.inCombat == "ja" &&
                             (ran == Place::FarewellInFight ||
                              (ran == Place::CommunicationStart && before_.contactMade != "ja"));
      const bool leftStanding = next == Place::CommandMenu && (stopped || leftAlone);
      const bool salvage = next == Place::PartsFind && ran == Place::Greeting;
      if (!intoTheFight && !retreat && !leftStanding && !salvage) {
        fail("conversation-returns-to-fight", ran, next,
             "a conversation opened in a fight left it with inCombat \"" + state.inCombat + "\"");
      }
    }
  }
}

void GameWatch::checkTrade(const GameState& state, Place ran, Place next) {
  const bool originStep = ran == Place::StartMenu || ran == Place::Load;

  // No amount the player types ever brings energy (or shield energy) from
  // nowhere. The only sources are the contact's: the 10 % that a demand
  // gets, and the help of a friendly ship (which costs 10 trust). A failed
  // reactor conversion returns the energy, so the trade menu never raises
  // it.
  if (tradesEnergy(ran)) {
    if (state.energy > before_.energy) {
      const bool demand = ran == Place::RequestMenu &&
                          state.energy == roundStore(before_.energy * 10 / 100.0 + before_.energy);
      const bool help = ran == Place::RequestMenu && before_.surroundings == "Friedliches Schiff" &&
                        before_.allyTrust >= 100 && state.allyTrust == subSat(before_.allyTrust, 10);
      if (!demand && !help) {
        fail("no-energy-from-typed-amounts", ran, next,
             "energy " + number(before_.energy) + " became " + number(state.energy));
      }
    }
    if (state.shield > before_.shield) {
      fail("no-energy-from-typed-amounts", ran, next,
           "shield " + number(before_.shield) + " became " + number(state.shield));
    }
    if (ran == Place::TradeMenu && state.crew < before_.crew) {
      fail("no-energy-from-typed-amounts", ran, next,
           "crew " + number(before_.crew) + " became " + number(state.crew));
    }
  }

  // One conversion per conversation: once tradeDone is set, the trade menu
  // is not offered again and changes nothing of the ship.
  if (next == Place::TradeMenu && ran != Place::RequestMenu && ran != Place::TradeMenu) {
    fail("trade-done-blocks-conversion", ran, next, "the trade menu was reached from elsewhere");
  }
  if (before_.tradeDone && ran == Place::RequestMenu && next == Place::TradeMenu) {
    fail("trade-done-blocks-conversion", ran, next, "a second trade was opened");
  }
  if (before_.tradeDone && ran == Place::TradeMenu) {
    const bool converted =
        state.weaponStrength != before_.weaponStrength || state.accuracy != before_.accuracy ||
        state.speed != before_.speed || state.agility != before_.agility ||
        state.turret != before_.turret || state.rechargeRate != before_.rechargeRate ||
        state.hull != before_.hull;
    if (converted) fail("trade-done-blocks-conversion", ran, next, "a second conversion ran");
  }

  // The trust of friendly ships changes only by the named steps.
  if (!originStep && state.allyTrust != before_.allyTrust) {
    const std::vector<std::int32_t> steps = trustSteps(ran);
    const bool named = std::any_of(steps.begin(), steps.end(), [&](std::int32_t step) {
      return state.allyTrust == addSat(before_.allyTrust, step);
    });
    if (!named) {
      fail("ally-trust-steps", ran, next,
           "allyTrust " + number(before_.allyTrust) + " became " + number(state.allyTrust));
    }
  }
}

void GameWatch::checkFinalBattle(const GameState& state, bool finalBattle, Place ran, Place next) {
  // The final battle's mode is switched on by the opening alone and off by
  // the victory or the defeat alone.
  if (finalBattle && !finalBattleBefore_ && ran != Place::FinalBattleOpening) {
    fail("final-battle-mode", ran, next, "the final battle began outside its opening");
  }
  if (ran == Place::FinalBattleOpening && !finalBattle) {
    fail("final-battle-mode", ran, next, "the opening left the final battle's mode off");
  }
  if (!finalBattle && finalBattleBefore_ && ran != Place::Victory && next != Place::FinalPause) {
    fail("final-battle-mode", ran, next, "the final battle ended without a victory or defeat");
  }
  if (finalBattle) {
    // Only the battle's own places, the orders of its menu and its two ends.
    switch (next) {
      case Place::FinalRoundStart:
      case Place::FinalCombatMenu:
      case Place::FinalEnemyPhase:
      case Place::ShieldRecharge:
      case Place::Repair:
      case Place::StatusScanMenu:
      case Place::Boarding:
      case Place::Ramming:
      case Place::Victory:
        break;
      default:
        fail("final-battle-mode", ran, next, "the final battle led elsewhere");
    }
    // The Vernichter fights alone.
    if (state.enemyCount > 1 || state.enemyShipCount != 1) {
      fail("final-formation-single", ran, next,
           "a formation of " + number(state.enemyCount) + " (fresh " +
               number(state.enemyShipCount) + ")");
    }
  }
  if (ran == Place::Save && finalBattleBefore_) {
    fail("no-save-in-final-battle", ran, next, "the game was saved during the final battle");
  }

  // Each victory comes from a beaten Vernichter and grants its bonus once.
  if (next == Place::Victory && ran != Place::FinalEnemyPhase) {
    fail("bonus-once", ran, next, "the victory was reached outside the final enemy phase");
  }
  if (ran == Place::Victory) {
    if (state.energy != addSat(before_.energy, 4000) ||
        state.weaponStrength != mulSat(before_.weaponStrength, 2) ||
        state.crew != addSat(before_.crew, 400)) {
      fail("bonus-once", ran, next, "the victory did not grant exactly one bonus");
    }
  }

  // Capsules are spent only when there are enough of them: no step takes
  // the count below 0.
  const bool originStep = ran == Place::StartMenu || ran == Place::Load;
  if (!originStep && state.dimensionCapsules < 0 &&
      state.dimensionCapsules < before_.dimensionCapsules) {
    fail("capsules-never-negative", ran, next,
         "dimensionCapsules " + number(before_.dimensionCapsules) + " became " +
             number(state.dimensionCapsules));
  }
}

void GameWatch::checkSaveFile(const GameState& state, Place ran, Place next) {
  // Whatever state the game is in can be saved and read back unchanged.
  std::string encoded = encodeSaveFile(state);
  if (encoded != lastEncoded_) {
    GameState reread;
    decodeSaveFile(encoded, reread);
    if (encodeSaveFile(reread) != encoded) {
      fail("save-round-trip", ran, next, "a stored field reads back differently");
    }
  }

  if (ran == Place::Save) {
    // The save folder is writable, so the save succeeds: the file holds
    // exactly the state and no temporary file is left behind.
    const std::optional<std::string> file = readFile(savePath_);
    if (!file || *file != encoded) {
      fail("save-writes-state", ran, next, file ? "the file differs from the state" : "no file");
    }
    std::error_code error;
    if (std::filesystem::exists(temporaryNameFor(savePath_), error)) {
      fail("save-writes-state", ran, next, "the temporary file was left behind");
    }
    lastSave_ = SavedGame{encoded, continuable(state), state.integrity == "falsch"};
  }

  if (ran == Place::Load) {
    const bool continued = next != Place::StartMenu;
    // A load continues only a file that passes its test.
    if (continued && !continuable(state)) {
      fail("load-refuses-altered", ran, next, "a file that fails the test was continued");
    }
    // A game marked as not continuable (by the hidden farewell or a broken
    // integrity sum) is never continued from what it saved.
    if (continued && ownSaveFile_ && lastSave_ && lastSave_->markedFalse) {
      fail("marked-game-not-continued", ran, next, "a game saved as \"falsch\" was continued");
    }
    if (ownSaveFile_) {
      // A game the player saved comes back exactly as it was saved.
      const bool expected = lastSave_ && lastSave_->continuable;
      if (continued != expected) {
        fail("own-save-loads", ran, next,
             expected ? "a continuable save was refused" : "a load continued without a save");
      } else if (continued && encoded != lastSave_->contents) {
        fail("own-save-loads", ran, next, "the loaded state differs from the saved one");
      }
    }
  }
  lastEncoded_ = std::move(encoded);
}

}  // namespace nerok::fuzz
