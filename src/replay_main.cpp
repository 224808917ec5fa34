#include "replay_main.h"

#include <dirent.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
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
// (Plain POSIX calls: the file-system library would add half a megabyte to
// the game's memory at start.)
class ScratchFolder {
 public:
  ScratchFolder() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern =
        std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/nerok-replay-XXXXXX";
    if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~ScratchFolder() {
    if (path_.empty()) return;
    // The game leaves only plain files here: the save file and its
    // temporary file.
    if (DIR* folder = ::opendir(path_.c_str())) {
      while (const dirent* entry = ::readdir(folder)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") ::unlink((path_ + "/" + name).c_str());
      }
      ::closedir(folder);
    }
    ::rmdir(path_.c_str());
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::string& path() const { return path_; }

 private:
  std::string path_;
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

int replayRecording(const char* path, double pauseScale) {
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
    console.setPauseScale(pauseScale);
    console.replayKeys(std::move(recording.keys));
    SeededRandom random(recording.seed);
    Game game(console, random);
    game.setSavePath(scratch.path() + "/save.txt");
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
