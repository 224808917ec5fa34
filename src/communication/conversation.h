#pragma once

#include "game/game.h"

namespace nerok {

// The talking options of the connection menu besides greetings, requests
// and invitations. Each runs to its end and names the next place: the
// connection menu again, or a way out of the conversation.
Place compliment(Game& game);
Place malice(Game& game);
Place threats(Game& game);
Place peace(Game& game);
Place hostility(Game& game);
Place farewell(Game& game);
// The farewell of the short menu: the fight is only left standing.
Place farewellInFight(Game& game);

}  // namespace nerok
