/*
 * Records and replays the game's loads and saves. SaveRecorder sits in front of a real store,
 * passes each access on, and reports it, stamped with the console's step count, to a listener.
 * SaveReplay answers each access with the next recorded one and throws ReplayLeftRecording when
 * its step or kind differs. recordingHead fills the header of a new recording, and
 * speakRecordedLanguage switches to the recording's language before a replay, returning a warning
 * text.
 */
#include "recorded_saves.h"

#include "console/key_replay.h"
#include "game/language.h"

namespace nerok {
namespace {

using Kind = RecordedFileAccess::Kind;

// Used only to word the mismatch message in take.
std::string kindOf(const RecordedFileAccess& access) {
  return access.kind == Kind::kLoad ? "a load" : "a save";
}

}  // namespace

Recording recordingHead(std::uint64_t seed, bool resumed) {
  Recording head;
  head.seed = seed;
  head.version = kRecordingVersion;
  head.resumed = resumed;
  // The language code and catalog fingerprint are captured here so that a replay can compare them
  // with its own.
  head.language = currentLanguageCode();
  head.catalog = catalogFingerprint();
  return head;
}

std::string speakRecordedLanguage(const Recording& recording, const std::string& localeDir) {
  const std::string& code = recording.language;
  // An empty code means the recording names no language, so nothing is selected and no warning is
  // given.
  if (code.empty()) return "";
  if (code != "en") {
    // Every code other than "en" switches to German; only "de" itself replays without a warning.
    selectLanguage("de", localeDir);
    if (code == "de") return "";
    return "the recording was played in the language \"" + code +
           "\", which this nerok does not have; it replays in German";
  }
  if (selectLanguage("en", localeDir) != Language::kEnglish) {
    return "the recording was played in English, but there is no English catalog in " + localeDir +
           "; it replays in German";
  }
  const std::string catalog = catalogFingerprint();
  // Fingerprints are compared only when the recording has one; with recorded "abc" and none here,
  // the warning reads "(abc, here unknown)".
  if (!recording.catalog.empty() && catalog != recording.catalog) {
    return "the recording was played with another English catalog (" + recording.catalog +
           ", here " + (catalog.empty() ? "unknown" : catalog) +
           "); texts may differ from what the player saw";
  }
  return "";
}

std::optional<std::string> SaveRecorder::read() {
  std::optional<std::string> contents = store_.read();
  // A load is reported even when it found nothing (contents empty); its saved flag is always
  // false.
  listener_({console_.stepsBegun(), Kind::kLoad, contents, false});
  return contents;
}

bool SaveRecorder::write(std::string_view contents) {
  const bool saved = store_.write(contents);
  // A save reports only whether it was written, never the bytes, so a replay cannot check what was
  // saved.
  listener_({console_.stepsBegun(), Kind::kSave, std::nullopt, saved});
  return saved;
}

const RecordedFileAccess& SaveReplay::take(Kind kind) {
  const std::uint64_t step = console_.stepsBegun();
  const std::string happens = "the replay has left the recorded game: after step " +
                              std::to_string(step) + " the game " +
                              (kind == Kind::kLoad ? "loads" : "saves") + ", but the recording ";
  if (done()) throw ReplayLeftRecording(happens + "has no load or save left");
  const RecordedFileAccess& next = files_[next_];
  // Example: the recording's next access is a load after step 12, but the game saves at step 12,
  // so this throws "... has a load after step 12 next".
  if (next.step != step || next.kind != kind) {
    throw ReplayLeftRecording(happens + "has " + kindOf(next) + " after step " +
                              std::to_string(next.step) + " next");
  }
  // Advanced only after a match, so a thrown mismatch leaves the position unchanged.
  ++next_;
  return next;
}

std::optional<std::string> SaveReplay::read() {
  // With no recorded accesses, a load finds no saved game and a save succeeds, and nothing is
  // consumed.
  if (!recorded_) return std::nullopt;
  return take(Kind::kLoad).contents;
}

bool SaveReplay::write(std::string_view) {
  if (!recorded_) return true;
  return take(Kind::kSave).saved;
}

}  // namespace nerok
