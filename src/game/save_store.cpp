/*
 * Backs SaveFileStore with readFile and replaceFile at its path, in-place fallback allowed.
 */
#include "game/save_store.h"

#include "game/save_file.h"

namespace nerok {

std::optional<std::string> SaveFileStore::read() { return readFile(path_); }

bool SaveFileStore::write(std::string_view contents) { return replaceFile(path_, contents); }

}  // namespace nerok
