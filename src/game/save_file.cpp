#include "game/save_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "console/line_fields.h"

namespace nerok {
namespace {

// One stored field: its line in the file and the member it lives in. Exactly
// one of the two member pointers is set.
struct StoredField {
  int line;
  std::int32_t GameState::*number;
  std::string GameState::*text;
};

constexpr StoredField num(int line, std::int32_t GameState::*member) {
  return {line, member, nullptr};
}
constexpr StoredField txt(int line, std::string GameState::*member) {
  return {line, nullptr, member};
}

// The order of lines 2 to 49. Writer and reader both walk this one table, so
// they cannot disagree about where a field lives.
constexpr std::array<StoredField, 48> kStoredFields = {
    num(2, &GameState::maxHull),
    num(3, &GameState::enemyWeapon),
    num(4, &GameState::spareNumber2),
    txt(5, &GameState::enemyScanned),
    txt(6, &GameState::enemyShipClass),
    txt(7, &GameState::enemyClass),
    num(8, &GameState::enemyShipCrew),
    num(9, &GameState::enemyCrew),
    num(10, &GameState::enemyShipCount),
    num(11, &GameState::enemyCount),
    num(12, &GameState::allyTrust),
    num(13, &GameState::enemyShipEnergy),
    num(14, &GameState::enemyEnergy),
    num(15, &GameState::enemyShipShield),
    num(16, &GameState::enemyShield),
    txt(17, &GameState::systemScanned),
    num(18, &GameState::enemyShipHull),
    num(19, &GameState::enemyHull),
    num(20, &GameState::enemyShipAccuracy),
    num(21, &GameState::enemyAccuracy),
    txt(22, &GameState::inCombat),
    txt(23, &GameState::key),
    txt(24, &GameState::spareText),
    txt(25, &GameState::captainName),
    txt(26, &GameState::integrity),
    num(27, &GameState::hull),
    num(28, &GameState::shield),
    num(29, &GameState::crew),
    num(30, &GameState::energy),
    num(31, &GameState::weaponStrength),
    num(32, &GameState::speed),
    num(33, &GameState::accuracy),
    num(34, &GameState::turret),
    num(35, &GameState::dimensionCapsules),
    num(36, &GameState::rechargeRate),
    num(37, &GameState::agility),
    txt(38, &GameState::surroundings),
    num(39, &GameState::shipSize),
    num(40, &GameState::spareNumber),
    num(41, &GameState::systemRoll),
    txt(42, &GameState::shipClass),
    txt(43, &GameState::officerName),
    txt(44, &GameState::shipName),
    txt(45, &GameState::answer),
    txt(46, &GameState::shieldsCharged),
    num(47, &GameState::maxHullCheck),
    num(48, &GameState::threatLevel),
    num(49, &GameState::fleetSize),
};

constexpr bool tableIsInLineOrder() {
  for (std::size_t i = 0; i < kStoredFields.size(); ++i) {
    const StoredField& field = kStoredFields[i];
    if (field.line != static_cast<int>(i) + 2) return false;
    if ((field.number == nullptr) == (field.text == nullptr)) return false;
  }
  return true;
}
static_assert(tableIsInLineOrder(), "stored fields must fill lines 2 to 49 in order");

// Line 1, a note to whoever opens the file; "ü" and "ö" as Latin-1 bytes.
constexpr std::string_view kNote =
    "\"Hoffentlich hast du einen guten Grund daf\xfcr diese Datei zu \xf6"
    "ffnen.\"";
constexpr std::string_view kLineEnd = "\r\n";

constexpr char kTemporarySuffix[] = ".nerok-tmp";
constexpr int kMaxLinkHops = 40;
constexpr int kLockAttempts = 3;

// A text between double quotes. A quote inside the text is written twice, so
// a name typed with a quote reads back whole; texts without one are written
// exactly as they are.
void appendQuoted(std::string& out, const std::string& text) {
  out += '"';
  for (char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// A text line: a quoted text runs to its closing quote, with a doubled quote
// standing for one quote and anything behind the closing quote dropped; a
// missing closing quote runs to the end of the line. An unquoted text is read
// like a typed line, up to the first comma.
std::string readTextLine(std::string_view line) {
  std::size_t i = 0;
  while (i < line.size() && isBlank(line[i])) ++i;
  if (i == line.size() || line[i] != '"') return parseTextField(line);
  std::string text;
  for (++i; i < line.size(); ++i) {
    if (line[i] != '"') {
      text += line[i];
    } else if (i + 1 < line.size() && line[i + 1] == '"') {
      text += '"';
      ++i;
    } else {
      break;
    }
  }
  return text;
}

// The lines of the contents without their line ends. A CR before the LF is
// dropped, and a last line without a line end still counts.
std::vector<std::string_view> splitLines(std::string_view contents) {
  std::vector<std::string_view> lines;
  while (!contents.empty()) {
    std::size_t end = contents.find('\n');
    std::string_view line = contents.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::string_view::npos) break;
    contents.remove_prefix(end + 1);
  }
  return lines;
}

std::string folderOf(const std::string& path) {
  std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

bool writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

// Makes the rename itself durable. A failure here changes nothing about the
// file's contents, so it is not reported.
void syncFolder(const std::string& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// The path with every symbolic link followed, also to a file that does not
// exist yet. A loop of links is left as it is; opening it then fails.
std::string followLinks(std::string path) {
  for (int hops = 0; hops < kMaxLinkHops; ++hops) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
    std::string link(PATH_MAX, '\0');
    const ssize_t length = ::readlink(path.c_str(), link.data(), link.size());
    if (length <= 0 || static_cast<std::size_t>(length) == link.size()) return path;
    link.resize(static_cast<std::size_t>(length));
    path = link.front() == '/' ? link : folderOf(path) + "/" + link;
  }
  return path;
}

// The owner's write bit counts even for root, who could write anyway: a
// player who took it away wants the file kept.
bool playerMayWrite(const std::string& path, const struct stat& info) {
  if (info.st_uid == ::geteuid() && (info.st_mode & S_IWUSR) == 0) return false;
  return ::access(path.c_str(), W_OK) == 0;
}

enum class Lock { kTaken, kHeldByAnother, kCannotCreate };

// Opens the temporary file and locks it, so that two games saving in one
// folder at the same moment cannot write into the same file: the second one
// finds it locked. A lock on a file that another game has just renamed to
// the save file does not count; the name then holds a new file, or none.
Lock lockTemporary(const std::string& temporary, int& fd) {
  for (int attempt = 0; attempt < kLockAttempts; ++attempt) {
    fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) return Lock::kCannotCreate;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      ::close(fd);
      return Lock::kHeldByAnother;
    }
    struct stat locked {};
    struct stat named {};
    if (::fstat(fd, &locked) == 0 && ::lstat(temporary.c_str(), &named) == 0 &&
        locked.st_dev == named.st_dev && locked.st_ino == named.st_ino) {
      return Lock::kTaken;
    }
    ::close(fd);
  }
  return Lock::kHeldByAnother;
}

bool overwriteInPlace(const std::string& path, std::string_view contents) {
  int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = writeAll(fd, contents) && ::fsync(fd) == 0;
  return ::close(fd) == 0 && ok;
}

}  // namespace

// A hidden name of the game's own next to the file ("save.txt" gets
// ".save.txt.nerok-tmp"), so that no file of the player's is taken for it.
// It is the same at every save: the leftover of a killed save is taken over
// by the next one instead of piling up.
std::string temporaryNameFor(const std::string& target) {
  const std::size_t slash = target.rfind('/');
  const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  return target.substr(0, nameStart) + "." + target.substr(nameStart) + kTemporarySuffix;
}

std::string encodeSaveFile(const GameState& state) {
  std::string out;
  out.reserve(1024);
  out += kNote;
  out += kLineEnd;
  for (const StoredField& field : kStoredFields) {
    if (field.number != nullptr) {
      out += std::to_string(state.*field.number);
    } else {
      appendQuoted(out, state.*field.text);
    }
    out += kLineEnd;
  }
  return out;
}

void decodeSaveFile(std::string_view contents, GameState& state) {
  std::vector<std::string_view> lines = splitLines(contents);
  for (const StoredField& field : kStoredFields) {
    // A line the file does not have reads as the empty line: 0 or "".
    std::size_t index = static_cast<std::size_t>(field.line) - 1;
    std::string_view line = index < lines.size() ? lines[index] : std::string_view();
    if (field.number != nullptr) {
      state.*field.number = parseNumberField(line);
    } else {
      state.*field.text = readTextLine(line);
    }
  }
}

bool holdsEveryLine(std::string_view contents) {
  return splitLines(contents).size() >= static_cast<std::size_t>(std::size(kStoredFields)) + 1;
}

std::string savePathFromEnvironment() {
  const char* path = std::getenv("NEROK_SAVE");
  return path != nullptr && *path != '\0' ? path : "save.txt";
}

std::optional<std::string> readFile(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::string contents;
  char buffer[4096];
  for (;;) {
    ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0) {
      if (errno == EINTR) continue;
      ::close(fd);
      return std::nullopt;
    }
    if (got == 0) break;
    contents.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(fd);
  return contents;
}

bool replaceFile(const std::string& path, std::string_view contents, bool inPlace) {
  // A save file that is a link is replaced where it points to, so the link
  // stays; a link to a file not yet there makes that file.
  const std::string target = followLinks(path);

  // A save file the player made read-only stays as it is: the rename would
  // replace it all the same, since it needs only the folder's permission.
  struct stat old {};
  const bool exists = ::stat(target.c_str(), &old) == 0;
  if (exists && !playerMayWrite(target, old)) return false;

  const std::string temporary = temporaryNameFor(target);
  int fd = -1;
  switch (lockTemporary(temporary, fd)) {
    case Lock::kTaken:
      break;
    case Lock::kHeldByAnother:
      return false;  // another game is saving here; its file is left alone
    case Lock::kCannotCreate:
      // A folder we may not create files in can still hold a save file we
      // may write: then it is overwritten in place, the only way left.
      return inPlace && (errno == EACCES || errno == EPERM) && overwriteInPlace(target, contents);
  }

  // The new file keeps the permissions of the one it replaces.
  if (exists && S_ISREG(old.st_mode)) ::fchmod(fd, old.st_mode & 07777);

  // The lock is held until after the rename, so no other game can write
  // into the file between the last byte and the rename.
  bool ok = ::ftruncate(fd, 0) == 0 && writeAll(fd, contents) && ::fsync(fd) == 0;
  ok = ok && ::rename(temporary.c_str(), target.c_str()) == 0;
  if (!ok) ::unlink(temporary.c_str());
  ok = ::close(fd) == 0 && ok;
  if (ok) syncFolder(folderOf(target));
  return ok;
}

}  // namespace nerok
