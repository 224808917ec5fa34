#pragma once

namespace nerok {

// The temper of whatever the ship talks to, as levels from least to most.
// The levels are only ever compared for equality: each reply of a contact is
// chosen by the exact level, never by "at least".

// What the contact is: trader, enemy, friend, or not known yet.
enum class ContactRole { haendler, feind, freund, ungewiss };
// How hostile the contact is towards us.
enum class Hostility { keine, niedrig, mittel, hoch };
// How much the contact distrusts us.
enum class Distrust { keins, niedrig, mittel, hoch };
// How ready the contact is to fight; in a fight anything but keine refuses talk.
enum class FightReadiness { keine, mittel, hoch };
// How ready the contact is to help.
enum class Helpfulness { keine, niedrig, mittel, hoch };
// What the contact knows about us.
enum class Knowledge { keine, mittel };
// Whether the contact is willing to trade.
enum class TradeWill { ja, vielleicht, nein };

}  // namespace nerok
