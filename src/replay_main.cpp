/*
 * Records a live game to a file or plays a recorded one back. GameRecorder, when NEROK_RECORD
 * names a file, feeds one writer with every key from the console and every load and save through a
 * SaveRecorder that it installs as the game's store for its lifetime. replayRecording reads a
 * recording, switches to its language, and runs a new Game on a terminal console fed with the
 * recorded keys, the recorded seed and a SaveReplay. How the replay ends becomes the exit status.
 */
#include "replay_main.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "console/recording_file.h"
#include "console/terminal_console.h"
#include "console/terminal_session.h"
#include "game/language.h"
#include "game/random.h"
#include "places.h"
#include "recorded_saves.h"

namespace nerok {

GameRecorder::GameRecorder(BufferedConsole& console, std::uint64_t seed, Game& game, bool resumed)
    : game_(game), played_(game.saveStore()) {
  const char* path = std::getenv("NEROK_RECORD");
  // Unset or empty means no recording, and ready_ stays true.
  if (path == nullptr || *path == '\0') return;
  try {
    // Shared between both listeners, so the writer lives until the console's key listener and the
    // SaveRecorder are both gone.
    auto writer = std::make_shared<RecordingWriter>(path, recordingHead(seed, resumed));
    console.setKeyListener([writer](const RecordedKey& key) { writer->add(key); });
    saves_ = std::make_unique<SaveRecorder>(
        played_, console, [writer](const RecordedFileAccess& access) { writer->add(access); });
    game.setSaveStore(*saves_);
  } catch (const RecordingError& error) {
    std::fprintf(stderr, "nerok: %s\n", error.what());
    ready_ = false;
  }
}

GameRecorder::~GameRecorder() {
  // The store is restored only when a recorder was installed; otherwise it was never changed.
  if (saves_) game_.setSaveStore(played_);
}

int replayRecording(const char* path, double pauseScale, const std::string& localeDir) {
  Recording recording;
  try {
    recording = readRecordingFile(path);
  } catch (const RecordingError& error) {
    std::fprintf(stderr, "nerok: %s: %s\n", path, error.what());
    return 2;
  }
  // The game speaks the recording's language; the program's own lines stay
  // in the language of whoever replays it.
  const std::string ownLanguage = currentLanguageCode();
  // Before the terminal is taken over, so that a warning stays readable.
  const std::string warning = speakRecordedLanguage(recording, localeDir);
  if (!warning.empty()) std::fprintf(stderr, "nerok: %s: %s\n", path, warning.c_str());
  try {
    TerminalConsole console;
    console.setPauseScale(pauseScale);
    // Built before the keys are moved out of the recording; it copies the recorded file accesses.
    SaveReplay saves(recording, console);
    console.replayKeys(std::move(recording.keys));
    // The recorded seed gives the same random sequence as the recorded game, so the same keys lead
    // down the same path.
    SeededRandom random(recording.seed);
    Game game(console, random);
    game.setSaveStore(saves);
    // A resumed game began at the loader, which then loaded the kept game.
    game.run(placeTable(), recording.resumed ? Place::Load : Place::Intro);
  } catch (const EndedBySignal& ended) {
    endBySignal(ended.signal);
  } catch (const InputEnded&) {
    // The recorded keys ran out: the replayer's own language is restored for this closing line,
    // and the exit status is still 0.
    selectLanguage(ownLanguage, localeDir);
    std::fprintf(stderr, "nerok: %s\n", tr("die Aufzeichnung endet hier").c_str());
  } catch (const ReplayLeftRecording& error) {
    std::fprintf(stderr, "nerok: %s\n", error.what());
    return 1;
  }
  return 0;
}

}  // namespace nerok
