#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "console/recording.h"
#include "driver/key_script.h"
#include "game/place.h"

namespace nerok::fuzz {

struct PlayLimits {
  // Place steps over all runs of one input; pauses cost nothing on the
  // scripted console, so this bounds the work.
  std::size_t maxSteps = 20000;
  // Program runs one after the other on the same key script and save file:
  // enough to save, quit, start again and load.
  int maxRuns = 4;
  // Keeps what the game showed, for looking at a single input.
  bool keepTranscript = false;
};

// Continuing a save file plays one tour of orders: far fewer steps, and one
// more run that may load what the tour saved.
inline constexpr PlayLimits kSaveFileLimits{3000, 2, false};

struct PlayReport {
  std::vector<std::string> violations;  // broken rules, see GameWatch
  std::size_t steps = 0;
  int runs = 0;
  bool stepLimitReached = false;
  std::array<std::size_t, kPlaceCount> visits{};  // steps run at each place
  std::vector<std::string> savedFiles;            // the file after every save
  std::size_t continuedLoads = 0;                 // loads that went on with the saved game
  std::size_t finalDefeats = 0;                   // final battles lost
  std::string transcript;                         // with keepTranscript

  std::size_t visitsOf(Place place) const { return visits[static_cast<std::size_t>(place)]; }
};

// Plays the game from the program start on the key script of input (see
// key_script.h). The save file is removed first, so every input starts from
// the same situation. When a run ends and keys are left, the program is
// started again. Running out of keys ends the play.
PlayReport playGame(std::span<const std::uint8_t> input, const std::string& savePath,
                    const PlayLimits& limits = {});

// Replays a recording from the program start on the scripted console with
// the recording's seed, until it ends or leaves the game's path. Its loads
// and saves come from the recording when it holds them.
PlayReport playRecording(const Recording& recording, const std::string& savePath,
                         const PlayLimits& limits = {});

// Writes fileBytes as the save file and continues it as "0" in the start
// menu does, then plays a fixed tour of orders followed by orders drawn from
// a generator seeded with the file's hash. A run that ends with keys left is
// followed by one more from the program start.
PlayReport playSaveFile(std::span<const std::uint8_t> fileBytes, const std::string& savePath,
                        const PlayLimits& limits = kSaveFileLimits);

// The keys of the tour that playSaveFile plays after the load, in the
// encoding of key_script.h (the seed bytes are not used).
const std::string& saveTourScript();

// The prepared game that a key script can start from (kOpPreparedSave): a
// battleship out in space with ten dimension capsules.
std::string preparedSaveFile();

// The jump number of a dimension jump taken as the first order after a load
// with a random source of that seed: the jump draws it first.
std::int32_t firstJumpNumber(std::uint64_t seed);

// The way to the end, as keys: the dimension jump from the command menu,
// guesses that halve the range down to jumpNumber, then every order of the
// final battle and a long fight. Variant 0 calls the jump off, variant 1
// guesses a text first; the others differ in the boarding party.
void writeFinalTour(ScriptWriter& w, std::int32_t jumpNumber, std::uint64_t variant);

// A save path in a new private temporary folder, removed with the folder
// when the process exits.
std::string temporarySavePath();

}  // namespace nerok::fuzz
