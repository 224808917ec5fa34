#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "console/scripted_console.h"
#include "game/game.h"
#include "game/random.h"
#include "places.h"

namespace nerok::testing {

// A game on a scripted console and scripted draws, saving into a fresh
// temporary folder.
class GameTest : public ::testing::Test {
 protected:
  GameTest() : game(console, random) {
    folder = std::filesystem::temp_directory_path() /
             ("nerok-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter()++));
    std::filesystem::create_directories(folder);
    game.setSavePath((folder / "save.txt").string());
  }
  ~GameTest() override { std::filesystem::remove_all(folder); }

  // Runs from start and returns the first place named in stops that the game
  // reaches (not run), or Exit. Running out of scripted keys counts as
  // reaching Exit only when allowed.
  Place runUntil(Place start, std::initializer_list<Place> stops) {
    return game.run(placeTable(), start, [stops](Place p) {
      for (Place stop : stops)
        if (p == stop) return true;
      return false;
    });
  }

  // Runs one place's step and returns the place it names next.
  Place step(Place place) { return placeTable()[static_cast<std::size_t>(place)](game); }

  std::string output() const { return console.transcript(); }

  // A ship as a new game with key "2" leaves it, in the home system.
  void researchCruiser() {
    GameState& s = game.state();
    s.shipClass = "forschungskreuzer";
    s.hull = s.maxHull = 1000;
    s.maxHullCheck = 1000 + kIntegrityOffset;
    s.shield = 2000;
    s.crew = 200;
    s.energy = 4000;
    s.weaponStrength = 200;
    s.speed = 50;
    s.accuracy = 10;
    s.rechargeRate = 340;
    s.agility = 24;
    s.shipSize = 6;
    s.fleetSize = 1;
    s.turret = 1;
    s.captainName = "Kira";
    s.shipName = "Aurora";
    s.officerName = "Tom";
    s.integrity = "richtig";
    s.homeSystem = "ja";
    s.systemScanned = "ja";
    s.surroundings = "sicher";
  }

  // The research cruiser out in space, in a fight against two cruisers, with
  // the formation's fresh values and the snapshot of our fleet taken.
  void fightingTwoCruisers() {
    researchCruiser();
    state.homeSystem = "";
    state.inCombat = "ja";
    state.contactMade = "ja";
    state.surroundings = "Feindliches Schiff";
    state.enemyClass = "Kreuzer";
    state.enemyCount = 2;
    state.enemyWeapon = 120;
    state.enemyAccuracy = 25;
    state.enemyHull = 800;
    state.enemyShield = 700;
    state.enemyEnergy = 900;
    state.enemyCrew = 150;
    state.enemyShipHull = 1000;
    state.enemyShipShield = 600;
    state.enemyShipEnergy = 500;
    state.enemyShipCrew = 100;
    state.enemyScanned = "nein";
    state.enemyEvading = "nein";
    state.enemyFear = 0;
    state.fleetShipHull = 900;
    state.fleetShipShield = 1500;
    state.fleetShipEnergy = 3000;
    state.fleetShipCrew = 180;
  }

  ScriptedConsole console;
  ScriptedRandom random;
  Game game;
  GameState& state = game.state();
  std::filesystem::path folder;

 private:
  static int& counter() {
    static int n = 0;
    return n;
  }
};

// A test name for a table row by its energy: "Energy1000", "EnergyMinus10".
inline std::string energyName(std::int64_t energy) {
  return "Energy" + (energy < 0 ? "Minus" + std::to_string(-energy) : std::to_string(energy));
}

}  // namespace nerok::testing
