#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace nerok {

// Where the game keeps its one saved game. Loading and saving go through
// this and nothing else, so that something other than the file (the replay
// of a recorded game) can stand in for it.
class SaveStore {
 public:
  virtual ~SaveStore() = default;
  // The whole saved game as stored, or nothing when there is none or it
  // cannot be read.
  virtual std::optional<std::string> read() = 0;
  // Replaces the saved game; false when it could not be written.
  virtual bool write(std::string_view contents) = 0;
};

// The saved game in a file of the file system (see readFile, replaceFile).
class SaveFileStore : public SaveStore {
 public:
  explicit SaveFileStore(std::string path) : path_(std::move(path)) {}

  const std::string& path() const { return path_; }
  void setPath(std::string path) { path_ = std::move(path); }

  std::optional<std::string> read() override;
  bool write(std::string_view contents) override;

 private:
  std::string path_;
};

}  // namespace nerok
