#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "game/game_state.h"

namespace nerok {

// The contents of save.txt for the state: 49 Latin-1 lines ending in CR LF,
// a fixed note on line 1 and 48 fields of the state in their fixed order.
std::string encodeSaveFile(const GameState& state);

// Puts the 48 stored fields read from the contents of a save file into the
// state; every value missing at the end of a short file reads as 0 or empty.
void decodeSaveFile(std::string_view contents, GameState& state);

// Whether the contents have every line of a save file: the note and the 48
// fields, none left to read as 0 or empty.
bool holdsEveryLine(std::string_view contents);

// Where the game is saved and loaded: the path in NEROK_SAVE, or save.txt in
// the working directory when it is not set or empty.
std::string savePathFromEnvironment();

// The whole file, or nothing when it cannot be opened or read.
std::optional<std::string> readFile(const std::string& path);

// Replaces the file without ever leaving it half written: the contents go to
// a hidden temporary file of the game's own in the same folder, locked while
// it is written, which is flushed, synced and renamed over the file. Returns
// false, leaving the old file as it was and no temporary file behind, when
// the file cannot be written, when the player made it read-only, or when
// another game is saving to it at the same moment. A link is followed to its
// target, which is created if need be. In a folder where no file can be
// created, a file that may be written is overwritten in place, unless
// inPlace is false.
bool replaceFile(const std::string& path, std::string_view contents, bool inPlace = true);

// The temporary file that replaceFile writes for the file at target before
// it takes its place: ".save.txt.nerok-tmp" for "save.txt".
std::string temporaryNameFor(const std::string& target);

}  // namespace nerok
