#pragma once

#include <cstdint>
#include <string>

#include "game/contact_levels.h"

namespace nerok {

// Every value of a running game. Integers are 32-bit; texts are Latin-1 and
// many hold flag words ("ja", "nein", "richtig", ...) compared exactly.
struct GameState {
  // Player ship.
  std::int32_t hull = 0;
  std::int32_t maxHull = 0;
  std::int32_t maxHullCheck = 0;
  std::int32_t shield = 0;
  std::int32_t energy = 0;
  std::int32_t rechargeRate = 0;
  std::int32_t weaponStrength = 0;
  std::int32_t accuracy = 0;
  std::int32_t turret = 0;
  std::int32_t speed = 0;
  std::int32_t agility = 0;
  std::int32_t shipSize = 0;
  std::int32_t fleetSize = 0;
  std::int32_t crew = 0;
  std::string shipClass;
  std::int32_t dimensionCapsules = 0;

  // Names typed at a new game.
  std::string captainName;
  std::string shipName;
  std::string officerName;

  // Situation and progress.
  std::string surroundings;
  std::string homeSystem;
  std::string systemScanned;
  std::int32_t systemRoll = 0;
  std::int32_t threatLevel = 0;
  std::string shieldsCharged;
  std::string contactMade;
  std::string inCombat = "nein";
  std::string integrity;
  std::int32_t allyTrust = 90;

  // The enemy formation: the ship now fighting and the formation's state.
  std::string enemyClass;
  std::int32_t enemyCount = 0;
  std::int32_t enemyWeapon = 0;
  std::int32_t enemyAccuracy = 0;
  std::int32_t enemyHull = 0;
  std::int32_t enemyShield = 0;
  std::int32_t enemyEnergy = 0;
  std::int32_t enemyCrew = 0;
  std::int32_t enemyFear = 0;
  std::string enemyScanned;
  std::string enemyEvading;
  std::string fightOutcome;

  // One fresh enemy ship of the formation, set when a fight begins.
  std::int32_t enemyShipHull = 0;
  std::int32_t enemyShipShield = 0;
  std::int32_t enemyShipEnergy = 0;
  std::int32_t enemyShipCrew = 0;
  std::string enemyShipClass;
  std::int32_t enemyShipCount = 0;
  std::int32_t enemyShipAccuracy = 0;

  // Our ship when the fight began; puts the next ship of the fleet into action.
  std::int32_t fleetShipHull = 0;
  std::int32_t fleetShipShield = 0;
  std::int32_t fleetShipEnergy = 0;
  std::int32_t fleetShipCrew = 0;

  // Keys and answers.
  std::string key;
  std::string answer;

  // Reserved lines of the save file, kept as read.
  std::string spareText;
  std::int32_t spareNumber = 0;
  std::int32_t spareNumber2 = 0;

  // Values of a single operation.
  std::int32_t damage = 0;
  std::int32_t hitChance = 0;
  std::string shotHit;
  std::int32_t casualties = 0;
  std::int32_t guess = 0;
  std::string quitKey;
  std::string claimedName;

  // The contact profile: set afresh at every communication start, changed by
  // the conversation, never saved.
  ContactRole contactRole = ContactRole::haendler;
  Hostility contactHostility = Hostility::keine;
  Distrust contactDistrust = Distrust::keins;
  FightReadiness contactFightReadiness = FightReadiness::keine;
  Helpfulness contactHelpfulness = Helpfulness::keine;
  Knowledge contactKnowledge = Knowledge::keine;
  // Until a profile is set, nobody is willing to trade.
  TradeWill contactTradeWill = TradeWill::nein;
  // What has happened in the conversation since the communication start.
  bool greeted = false;
  bool tradeDone = false;
  bool crewExchangeDone = false;
};

// maxHullCheck is always maxHull plus this offset; a save file or a memory
// change that breaks the sum marks the game as no longer continuable.
inline constexpr std::int32_t kIntegrityOffset = 7919;

bool integrityHolds(const GameState& state);
// The integrity test: a broken sum sets integrity to "falsch".
void testIntegrity(GameState& state);

}  // namespace nerok
