/*
 * Keeps the newest snapshot in memory and writes it beside the save file. Loading a resumed
 * snapshot removes that file, and drop retries a removal that failed.
 */
#include "game/recovery_file.h"

#include <unistd.h>

#include <cerrno>

#include "game/save_file.h"

namespace nerok {

std::string recoveryPathFor(const std::string& savePath) { return savePath + ".recovery"; }

void RecoveryFile::loaded(const std::string& contents) {
  if (!resuming_) {
    kept_.reset();
    return;
  }
  resuming_ = false;
  kept_ = contents;
  // A file that is already gone counts as removed.
  removeFailed_ = ::unlink(path_.c_str()) != 0 && errno != ENOENT;
}

void RecoveryFile::drop() {
  kept_.reset();
  if (removeFailed_) removeFailed_ = ::unlink(path_.c_str()) != 0 && errno != ENOENT;
}

// With nothing kept, write succeeds without touching the file.
bool RecoveryFile::write() const { return !kept_ || replaceFile(path_, *kept_, /*inPlace=*/false); }

std::optional<std::string> ResumeStore::read() {
  if (!kept_) return own_.read();
  // The kept game is handed out once; later reads come from own_.
  std::optional<std::string> kept = std::move(kept_);
  kept_.reset();
  return kept;
}

}  // namespace nerok
