#pragma once

namespace nerok {

// The named places of the game. Every step of the game is run at one place
// and names the place that comes next; the game loop runs them in turn.
enum class Place {
  // Start-up.
  Intro,
  StartMenu,
  Tutorial,
  NewGame,
  // The command loop.
  TurnStart,
  CommandMenu,
  OrderList,
  Waiting,
  Explanations,
  ShieldRecharge,
  Repair,
  // Navigation.
  JumpConfirmation,
  SystemScan,
  PartsFind,
  DimensionJump,
  // Combat.
  EncounterStart,
  CombatRoundStart,
  CombatMenu,
  EnemyPhase,
  FightEnd,
  FlightMenu,
  Ramming,
  StatusScanMenu,
  Boarding,
  // Communication: the opening, the connection menu and its options.
  CommunicationStart,
  ContactResolution,
  ConnectionMenu,
  Greeting,
  Compliment,
  Malice,
  RequestMenu,
  TradeMenu,
  Threats,
  Peace,
  Hostility,
  Invitation,
  Farewell,
  FarewellInFight,
  Pacification,
  // Save file and the ways out.
  Load,
  Save,
  QuitPrompt,
  EndOfGame,
  FinalPause,
  // The final battle: the arrival behind the dimension jump and the opening,
  // the battle's own versions of the three central combat places, and the
  // victory.
  FinalBattleOpening,
  FinalRoundStart,
  FinalCombatMenu,
  FinalEnemyPhase,
  Victory,
  // The program ends.
  Exit,
};

inline constexpr int kPlaceCount = static_cast<int>(Place::Exit) + 1;

}  // namespace nerok
