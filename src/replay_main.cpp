#include "replay_main.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "console/recording_file.h"
#include "console/terminal_console.h"
#include "game/game.h"
#include "game/random.h"
#include "places.h"

namespace nerok {
namespace {

// A folder of its own for what the replayed game saves, so that a replay
// never overwrites the player's saved game. Removed when the replay ends.
class ScratchFolder {
 public:
  ScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "nerok-replay-XXXXXX").string();
    if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~ScratchFolder() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace

bool recordIfAsked(BufferedConsole& console, std::uint64_t seed) {
  const char* path = std::getenv("NEROK_RECORD");
  if (path == nullptr || *path == '\0') return true;
  try {
    auto writer = std::make_shared<RecordingWriter>(path, seed);
    console.setKeyListener([writer](const RecordedKey& key) { writer->add(key); });
  } catch (const RecordingError& error) {
    std::fprintf(stderr, "nerok: %s\n", error.what());
    return false;
  }
  return true;
}

int replayRecording(const char* path) {
  Recording recording;
  try {
    recording = readRecordingFile(path);
  } catch (const RecordingError& error) {
    std::fprintf(stderr, "nerok: %s: %s\n", path, error.what());
    return 2;
  }
  ScratchFolder scratch;
  if (scratch.path().empty()) {
    std::fputs("nerok: no temporary folder for the replay's saved games\n", stderr);
    return 1;
  }
  try {
    TerminalConsole console;
    console.replayKeys(std::move(recording.keys));
    SeededRandom random(recording.seed);
    Game game(console, random);
    game.setSavePath((scratch.path() / "save.txt").string());
    game.run(placeTable(), Place::Intro);
  } catch (const InputEnded&) {
    std::fputs("nerok: the recording ends here\n", stderr);
  } catch (const ReplayLeftRecording& error) {
    std::fprintf(stderr, "nerok: %s\n", error.what());
    return 1;
  }
  return 0;
}

}  // namespace nerok
