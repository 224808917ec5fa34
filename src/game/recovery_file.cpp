#include "game/recovery_file.h"

#include <unistd.h>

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
  ::unlink(path_.c_str());
}

bool RecoveryFile::write() const { return !kept_ || replaceFile(path_, *kept_, /*inPlace=*/false); }

std::optional<std::string> ResumeStore::read() {
  if (!kept_) return own_.read();
  std::optional<std::string> kept = std::move(kept_);
  kept_.reset();
  return kept;
}

}  // namespace nerok
