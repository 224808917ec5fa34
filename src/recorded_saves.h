#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/buffered_console.h"
#include "console/recording.h"
#include "game/save_store.h"

namespace nerok {

// The head of the recording of a game about to begin: of the newest
// version, with the seed, the language spoken and its catalog, and whether
// the game begins at the loader (resumed).
Recording recordingHead(std::uint64_t seed, bool resumed);

// Makes the replay speak the language the recording names: its catalog
// from localeDir. A language this nerok lacks, or English without its
// catalog, plays in German; a catalog other than the recorded one plays
// on. Each of these is told in the returned warning (empty when there is
// none). A recording that names no language (before version 4) leaves the
// language as it is: it replays in the one the replay was started in.
std::string speakRecordedLanguage(const Recording& recording, const std::string& localeDir);

// Recording: passes every load and save on to the store that keeps the
// saved game, and tells the listener what it found (the bytes loaded, or
// whether the save was written) with the console's step at that moment.
class SaveRecorder : public SaveStore {
 public:
  using Listener = std::function<void(const RecordedFileAccess&)>;

  SaveRecorder(SaveStore& store, const BufferedConsole& console, Listener listener)
      : store_(store), console_(console), listener_(std::move(listener)) {}

  std::optional<std::string> read() override;
  bool write(std::string_view contents) override;

 private:
  SaveStore& store_;
  const BufferedConsole& console_;
  Listener listener_;
};

// Replaying: every load gets the bytes the recorded game loaded and every
// save the outcome it had, each in the step where it happened; no save file
// is read or written, so a replay needs none and never changes the
// player's. A load or save that the recording does not have next, in that
// step, throws ReplayLeftRecording. A recording of version 1 has no loads
// and saves: then a load finds no saved game and a save succeeds, as in an
// empty folder of the replay's own.
class SaveReplay : public SaveStore {
 public:
  SaveReplay(const Recording& recording, const BufferedConsole& console)
      : files_(recording.files), recorded_(recording.recordsFiles()), console_(console) {}

  std::optional<std::string> read() override;
  bool write(std::string_view contents) override;

  bool done() const { return next_ == files_.size(); }

 private:
  // The recording's next load or save, which must be of kind and happen now.
  const RecordedFileAccess& take(RecordedFileAccess::Kind kind);

  std::vector<RecordedFileAccess> files_;
  bool recorded_;
  const BufferedConsole& console_;
  std::size_t next_ = 0;
};

}  // namespace nerok
