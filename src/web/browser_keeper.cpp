#include "web/browser_keeper.h"

#include <emscripten.h>
#include <unistd.h>

#include <cstdio>

#include "game/recovery_file.h"
#include "game/save_file.h"
#include "web/browser_page.h"

// clang-format off

// What happened to the kept game: 0 a snapshot could not be written, 1 it
// was removed, 2 a snapshot was written, 3 it is the game now being played.
// The page puts the first two into the browser's storage without waiting.
EM_JS(void, nerok_page_kept_game, (int what),
      { Module.nerokIo.keptGame(['failed', 'removed', 'written', 'continued'][what]); });

// The page brings the game's folder from the browser's storage while the
// game starts (see openBrowserSaves); this waits until it has.
EM_ASYNC_JS(void, nerok_page_await_kept_folder, (), { await Module.nerokSavesOpened; });

// clang-format on

namespace nerok {
namespace {

enum KeptChange { kFailed, kRemoved, kWritten, kContinued };

BrowserKeeper* offered = nullptr;

// The kept game is written beside its file and then takes its place, so
// that the browser's storage never gets half of one. Not synced: in the
// module an fsync waits for the browser's storage, and the page stores the
// folder itself, only while the game pauses or waits. The old file is removed
// before the rename: the module's file system would otherwise keep finding
// it by its name once the new one is removed.
bool writeBeside(const std::string& path, std::string_view contents) {
  const std::string temporary = temporaryNameFor(path);
  std::FILE* file = std::fopen(temporary.c_str(), "wb");
  if (file == nullptr) return false;
  bool ok = std::fwrite(contents.data(), 1, contents.size(), file) == contents.size();
  ok = std::fclose(file) == 0 && ok;
  if (ok) ::unlink(path.c_str());
  ok = ok && std::rename(temporary.c_str(), path.c_str()) == 0;
  if (!ok) ::unlink(temporary.c_str());
  return ok;
}

}  // namespace

BrowserKeeper::BrowserKeeper(SaveStore& own)
    : path_(recoveryPathFor(webSavePath())), store_(*this, own) {
  offered = this;
}

BrowserKeeper::~BrowserKeeper() {
  if (offered == this) offered = nullptr;
}

void BrowserKeeper::keep(const std::string& contents) {
  nerok_page_kept_game(writeBeside(path_, contents) ? kWritten : kFailed);
}

void BrowserKeeper::drop() {
  // A new game begun before the folder has come from the browser's storage
  // must still find the kept game there, or it would be offered meanwhile.
  if (!folderOpen_) {
    nerok_page_await_kept_folder();
    folderOpen_ = true;
  }
  discard();
}

void BrowserKeeper::discard() {
  toContinue_.reset();
  // Nothing to tell the page when nothing was kept: a new game or a save
  // then costs no write to the browser's storage.
  if (::access(path_.c_str(), F_OK) != 0) return;
  nerok_page_kept_game(::unlink(path_.c_str()) == 0 ? kRemoved : kFailed);
}

void BrowserKeeper::loaded(const std::string& /*contents*/) {
  // The kept game in its file is the game now, and stays kept until the
  // player saves; a load of the player's save leaves nothing newer.
  if (continuing_) {
    nerok_page_kept_game(kContinued);
  } else {
    discard();  // a load has waited for the folder
  }
}

bool BrowserKeeper::continueKept() {
  if (!atStartMenu_) return false;
  toContinue_ = readFile(path_);
  return toContinue_.has_value();
}

std::optional<std::string> BrowserKeeper::Store::read() {
  keeper_.continuing_ = keeper_.toContinue_.has_value();
  if (!keeper_.continuing_) return own_.read();
  std::optional<std::string> kept = std::move(keeper_.toContinue_);
  keeper_.toContinue_.reset();
  return kept;
}

}  // namespace nerok

// Called by the page's button "Unterbrochenes Spiel fortsetzen", which then
// sends "0": 1 when the next load will read the kept game, 0 when the game
// is not waiting in the start menu (the page asks again at the next wait).
extern "C" EMSCRIPTEN_KEEPALIVE int nerok_continue_kept() {
  return nerok::offered != nullptr && nerok::offered->continueKept() ? 1 : 0;
}

// Called by the page's button "Verwerfen", shown once the folder is open:
// the kept game is dropped for good.
extern "C" EMSCRIPTEN_KEEPALIVE void nerok_discard_kept() {
  if (nerok::offered != nullptr) nerok::offered->discard();
}
