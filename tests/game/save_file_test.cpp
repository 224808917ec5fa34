/*
 * Checks the save file format and the disk operations behind a save. encodeSaveFile writes a
 * GameState as 49 CR LF-ended lines: a fixed note line, then numbers in decimal and texts in
 * quotes with any inner quote doubled. decodeSaveFile reads those lines into an existing state and
 * accepts hand-edited lines, LF line ends, and files that are short or too long. saveContinues and
 * keptGameResumes decide whether a file may be loaded. replaceFile and readFile write and read the
 * file on disk; the fixture tests do that in a fresh folder and check permissions, links, a locked
 * temporary file and failed writes.
 */
#include "game/save_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "game/save_game.h"

namespace nerok {
namespace {

// Used both as numbers that must be written in full and as the clamp for numbers in a file that
// overflow 32 bits.
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

// The state right after program start and a new game with the class "jaeger"
// and a turret.
GameState newJaegerGame() {
  // Fields not set here keep GameState's defaults, which the byte-for-byte test shows as 90 for
  // allyTrust and "nein" for inCombat.
  GameState state;
  state.shipClass = "jaeger";
  state.hull = 100;
  state.shield = 80;
  state.crew = 1;
  state.energy = 1000;
  state.weaponStrength = 60;
  state.speed = 20;
  state.accuracy = 20;
  state.rechargeRate = 40;
  state.agility = 64;
  state.shipSize = 1;
  state.fleetSize = 1;
  state.maxHull = 100;
  // Goes with maxHull. Changing maxHull in a file without changing this line makes saveContinues
  // refuse the file.
  state.maxHullCheck = 100 + kIntegrityOffset;
  state.turret = 1;
  state.key = "1";
  state.captainName = "Hans";
  state.officerName = "Computer";
  state.shipName = "Sturmvogel";
  state.integrity = "richtig";
  state.homeSystem = "ja";
  state.surroundings = "sicher";
  state.systemScanned = "ja";
  return state;
}

// The file lines joined with CR LF after every line.
std::string fileOf(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) out += line + "\r\n";
  return out;
}

// The contents with line `number` (1-based) replaced by `text`.
std::string withLine(const std::string& contents, int number, const std::string& text) {
  std::size_t begin = 0;
  for (int i = 1; i < number; ++i) begin = contents.find("\r\n", begin) + 2;
  std::size_t end = contents.find("\r\n", begin);
  // The replaced line keeps its own CR LF, so text is given without a line end.
  return contents.substr(0, begin) + text + contents.substr(end);
}

const std::string kNoteLine =
    "\"Hoffentlich hast du einen guten Grund daf\xfcr diese Datei zu \xf6"
    "ffnen.\"";

// Pins the exact bytes: the order of the fields, quotes around texts only, and CR LF after every
// line, the last one included.
TEST(SaveFileTest, NewJaegerGameIsWrittenByteForByte) {
  std::string expected = kNoteLine + "\r\n";
  expected +=
      "100\r\n"             // 2 maxHull
      "0\r\n"               // 3 enemyWeapon
      "0\r\n"               // 4 spareNumber2
      "\"\"\r\n"            // 5 enemyScanned
      "\"\"\r\n"            // 6 enemyShipClass
      "\"\"\r\n"            // 7 enemyClass
      "0\r\n"               // 8 enemyShipCrew
      "0\r\n"               // 9 enemyCrew
      "0\r\n"               // 10 enemyShipCount
      "0\r\n"               // 11 enemyCount
      "90\r\n"              // 12 allyTrust
      "0\r\n"               // 13 enemyShipEnergy
      "0\r\n"               // 14 enemyEnergy
      "0\r\n"               // 15 enemyShipShield
      "0\r\n"               // 16 enemyShield
      "\"ja\"\r\n"          // 17 systemScanned
      "0\r\n"               // 18 enemyShipHull
      "0\r\n"               // 19 enemyHull
      "0\r\n"               // 20 enemyShipAccuracy
      "0\r\n"               // 21 enemyAccuracy
      "\"nein\"\r\n"        // 22 inCombat
      "\"1\"\r\n"           // 23 key
      "\"\"\r\n"            // 24 spareText
      "\"Hans\"\r\n"        // 25 captainName
      "\"richtig\"\r\n"     // 26 integrity
      "100\r\n"             // 27 hull
      "80\r\n"              // 28 shield
      "1\r\n"               // 29 crew
      "1000\r\n"            // 30 energy
      "60\r\n"              // 31 weaponStrength
      "20\r\n"              // 32 speed
      "20\r\n"              // 33 accuracy
      "1\r\n"               // 34 turret
      "0\r\n"               // 35 dimensionCapsules
      "40\r\n"              // 36 rechargeRate
      "64\r\n"              // 37 agility
      "\"sicher\"\r\n"      // 38 surroundings
      "1\r\n"               // 39 shipSize
      "0\r\n"               // 40 spareNumber
      "0\r\n"               // 41 systemRoll
      "\"jaeger\"\r\n"      // 42 shipClass
      "\"Computer\"\r\n"    // 43 officerName
      "\"Sturmvogel\"\r\n"  // 44 shipName
      "\"\"\r\n"            // 45 answer
      "\"\"\r\n";           // 46 shieldsCharged
  // 47 maxHullCheck
  expected += std::to_string(100 + kIntegrityOffset) + "\r\n";
  expected +=
      "0\r\n"   // 48 threatLevel
      "1\r\n";  // 49 fleetSize
  EXPECT_EQ(encodeSaveFile(newJaegerGame()), expected);
}

// Every stored field with its line and a value no other field holds, so a
// field written to or read from the wrong line shows up.
struct StoredCase {
  // The 1-based line in the file.
  int line;
  // A pointer to the field, either a number or a text field of GameState.
  std::variant<std::int32_t GameState::*, std::string GameState::*> member;
  // Set before encoding and expected back after decoding.
  std::variant<std::int32_t, std::string> value;
  // The exact text of the line, without its CR LF.
  std::string written;
};

const std::vector<StoredCase>& storedCases() {
  using S = GameState;
  // The values differ from field to field, so a swap of two lines shows up. They include kMax and
  // kMin written in full and texts with blanks, a comma and a tab. threatLevel alone is 0, so the
  // loading test seeds it with 5.
  static const std::vector<StoredCase> cases = {
      {2, &S::maxHull, 102, "102"},
      {3, &S::enemyWeapon, 103, "103"},
      {4, &S::spareNumber2, -104, "-104"},
      {5, &S::enemyScanned, "nein", "\"nein\""},
      {6, &S::enemyShipClass, "Fregatte/n", "\"Fregatte/n\""},
      {7, &S::enemyClass, "Kreuzer", "\"Kreuzer\""},
      {8, &S::enemyShipCrew, 108, "108"},
      {9, &S::enemyCrew, 109, "109"},
      {10, &S::enemyShipCount, 110, "110"},
      {11, &S::enemyCount, 111, "111"},
      {12, &S::allyTrust, 112, "112"},
      {13, &S::enemyShipEnergy, 113, "113"},
      {14, &S::enemyEnergy, 114, "114"},
      {15, &S::enemyShipShield, 115, "115"},
      {16, &S::enemyShield, 116, "116"},
      {17, &S::systemScanned, "ja", "\"ja\""},
      {18, &S::enemyShipHull, 118, "118"},
      {19, &S::enemyHull, 119, "119"},
      {20, &S::enemyShipAccuracy, 120, "120"},
      {21, &S::enemyAccuracy, 121, "121"},
      {22, &S::inCombat, "ja ", "\"ja \""},
      {23, &S::key, "2", "\"2\""},
      {24, &S::spareText, "frei", "\"frei\""},
      {25, &S::captainName, "Hans Meier", "\"Hans Meier\""},
      {26, &S::integrity, "richtig", "\"richtig\""},
      {27, &S::hull, 127, "127"},
      {28, &S::shield, 128, "128"},
      {29, &S::crew, 129, "129"},
      {30, &S::energy, kMax, "2147483647"},
      {31, &S::weaponStrength, kMin, "-2147483648"},
      {32, &S::speed, 132, "132"},
      {33, &S::accuracy, 133, "133"},
      {34, &S::turret, 134, "134"},
      {35, &S::dimensionCapsules, 135, "135"},
      {36, &S::rechargeRate, 136, "136"},
      {37, &S::agility, 137, "137"},
      {38, &S::surroundings, "Verlassenes Schiff", "\"Verlassenes Schiff\""},
      {39, &S::shipSize, 139, "139"},
      {40, &S::spareNumber, -140, "-140"},
      {41, &S::systemRoll, 141, "141"},
      {42, &S::shipClass, "Frachter", "\"Frachter\""},
      {43, &S::officerName, "Lena, die Erste", "\"Lena, die Erste\""},
      {44, &S::shipName, "\tKomet", "\"\tKomet\""},
      {45, &S::answer, "7", "\"7\""},
      {46, &S::shieldsCharged, "nein", "\"nein\""},
      {47, &S::maxHullCheck, 147, "147"},
      {48, &S::threatLevel, 0, "0"},
      {49, &S::fleetSize, 149, "149"},
  };
  return cases;
}

TEST(SaveFileTest, EveryStoredFieldHasItsOwnLine) {
  GameState state;
  std::vector<std::string> lines = {kNoteLine};
  for (const StoredCase& c : storedCases()) {
    ASSERT_EQ(c.line, static_cast<int>(lines.size()) + 1);
    if (auto number = std::get_if<std::int32_t GameState::*>(&c.member)) {
      // number points to the member pointer, so *number is the member pointer and .* picks the
      // field of state.
      state.** number = std::get<std::int32_t>(c.value);
    } else {
      state.*std::get<std::string GameState::*>(c.member) = std::get<std::string>(c.value);
    }
    lines.push_back(c.written);
  }
  const std::string expected = fileOf(lines);
  EXPECT_EQ(encodeSaveFile(state), expected);

  // Read into a state whose values all differ from the file's.
  GameState loaded = newJaegerGame();
  loaded.threatLevel = 5;
  decodeSaveFile(expected, loaded);
  for (const StoredCase& c : storedCases()) {
    SCOPED_TRACE("line " + std::to_string(c.line));
    if (auto number = std::get_if<std::int32_t GameState::*>(&c.member)) {
      EXPECT_EQ(loaded.**number, std::get<std::int32_t>(c.value));
    } else {
      EXPECT_EQ(loaded.*std::get<std::string GameState::*>(c.member),
                std::get<std::string>(c.value));
    }
  }
}

TEST(SaveFileTest, LoadLeavesFieldsThatAreNotStoredAlone) {
  GameState state;
  state.homeSystem = "ja";
  state.contactMade = "ja";
  state.enemyFear = 45;
  state.enemyEvading = "ja";
  state.fightOutcome = "nein";
  state.fleetShipHull = 1;
  state.fleetShipShield = 2;
  state.fleetShipEnergy = 3;
  state.fleetShipCrew = 4;
  state.claimedName = "Niemand";
  state.guess = 6;
  // None of the fields set above has a line in the file, so decoding must leave them as they are.
  decodeSaveFile(encodeSaveFile(newJaegerGame()), state);

  EXPECT_EQ(state.hull, 100);  // the stored fields did arrive
  EXPECT_EQ(state.homeSystem, "ja");
  EXPECT_EQ(state.contactMade, "ja");
  EXPECT_EQ(state.enemyFear, 45);
  EXPECT_EQ(state.enemyEvading, "ja");
  EXPECT_EQ(state.fightOutcome, "nein");
  EXPECT_EQ(state.fleetShipHull, 1);
  EXPECT_EQ(state.fleetShipShield, 2);
  EXPECT_EQ(state.fleetShipEnergy, 3);
  EXPECT_EQ(state.fleetShipCrew, 4);
  EXPECT_EQ(state.claimedName, "Niemand");
  EXPECT_EQ(state.guess, 6);
}

TEST(SaveFileTest, NamesOfAnyKindReadBackAsTyped) {
  const std::vector<std::string> names = {
      "Sag \"Hallo\"",
      "\"",
      "\"\"",
      "\"vorne",
      "hinten\"",
      "Meier, Hans",
      "\"Meier\", Hans",
      "  Hans  ",
      "\tTab\t",
      "",
      // A character outside Latin-1 is kept as 0x80 and its UTF-8 bytes.
      "\x80\xc5\x81ukasz",
      "M\xfcller",
  };
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    GameState state = newJaegerGame();
    state.captainName = name;
    state.officerName = name;
    state.shipName = name;
    GameState loaded;
    decodeSaveFile(encodeSaveFile(state), loaded);
    EXPECT_EQ(loaded.captainName, name);
    EXPECT_EQ(loaded.officerName, name);
    EXPECT_EQ(loaded.shipName, name);
    // The lines behind each name are still in place.
    EXPECT_EQ(loaded.integrity, "richtig");
    EXPECT_EQ(loaded.answer, "");
    EXPECT_EQ(loaded.maxHullCheck, 100 + kIntegrityOffset);
  }
}

TEST(SaveFileTest, QuoteInsideATextIsWrittenTwice) {
  GameState state = newJaegerGame();
  state.captainName = "Sag \"Hallo\"";
  EXPECT_EQ(encodeSaveFile(state),
            withLine(encodeSaveFile(newJaegerGame()), 25, "\"Sag \"\"Hallo\"\"\""));
}

// Text rules shown by the cases: blanks before an opening quote are skipped; a quoted text ends at
// the first single quote and the rest of the line is dropped; a doubled quote reads as one quote;
// with no closing quote the rest of the line is taken. An unquoted text loses its leading blanks,
// ends at a comma, keeps its trailing blanks and any quote inside it.
TEST(SaveFileTest, TextLinesOfEditedFiles) {
  struct Case {
    std::string line;
    std::string text;
  };
  const std::vector<Case> cases = {
      {"\"Hans\" Meier, der Zweite", "Hans"},
      {"\"Hans\"\"x\"y", "Hans\"x"},
      {"  \t\"Hans\"", "Hans"},
      {"\"Hans, Meier", "Hans, Meier"},  // no closing quote
      {"\"Hans\"\"", "Hans\""},
      {"  Hans Meier, der Zweite", "Hans Meier"},
      {"Hans ", "Hans "},
      {"Ha\"ns", "Ha\"ns"},
      {"", ""},
      {"\"", ""},
  };
  const std::string base = encodeSaveFile(newJaegerGame());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    GameState loaded;
    decodeSaveFile(withLine(base, 25, c.line), loaded);
    EXPECT_EQ(loaded.captainName, c.text);
    EXPECT_EQ(loaded.integrity, "richtig");
  }
}

// Number rules shown by the cases: leading blanks are skipped and reading stops at the first
// character that does not belong to a number ("12abc" is 12, "  42, 7" is 42). A sign and an
// exponent are read ("1e2" is 100). Fractions round half to even ("9.5" is 10, "2.5" is 2). A line
// with no leading number is 0, the quoted "55" included. Values beyond 32 bits clamp, even
// 2147483648, which is kMax + 1.
TEST(SaveFileTest, NumberLinesOfEditedFiles) {
  struct Case {
    std::string line;
    std::int32_t value;
  };
  const std::vector<Case> cases = {
      {"12abc", 12},
      {"9.5", 10},
      {"2.5", 2},
      {"-17", -17},
      {"+8", 8},
      {"  42, 7", 42},
      {"abc", 0},
      {"", 0},
      {"\"55\"", 0},
      {"1e2", 100},
      {"99999999999", kMax},
      {"-99999999999", kMin},
      {"2147483648", kMax},
  };
  const std::string base = encodeSaveFile(newJaegerGame());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    GameState loaded;
    decodeSaveFile(withLine(base, 27, c.line), loaded);
    EXPECT_EQ(loaded.hull, c.value);
    EXPECT_EQ(loaded.shield, 80);
  }
}

// The check that "0" in the start menu makes, also used for a save file
// brought in from elsewhere.
TEST(SaveFileTest, OnlyAnIntactSaveContinues) {
  struct Case {
    const char* what;
    std::string contents;
    bool continues;
  };
  const std::string base = encodeSaveFile(newJaegerGame());
  std::string lineFeedsOnly;
  // Dropping every CR leaves the same lines ended by LF alone.
  for (char c : base) {
    if (c != '\r') lineFeedsOnly += c;
  }
  const std::vector<Case> cases = {
      {"a saved game", base, true},
      {"the same with LF line ends", lineFeedsOnly, true},
      {"a maximum hull that breaks the check sum", withLine(base, 2, "101"), false},
      {"a hull beyond the maximum", withLine(base, 27, "101"), false},
      {"a game marked as not to be continued", withLine(base, 26, "\"falsch\""), false},
      {"a file cut short", base.substr(0, base.size() / 2), false},
      {"no file at all", "", false},
      {"something else entirely", "PNG\r\n\x1a\n", false},
  };
  for (const Case& c : cases) EXPECT_EQ(saveContinues(c.contents), c.continues) << c.what;
}

// --resume continues a kept game without the player's say, so it takes
// only what "9" could have written: a load that would save at once, over
// the player's own save, is refused, and so is a file cut short.
TEST(SaveFileTest, AKeptGameResumesOnlyAsTheGameWouldHaveKeptIt) {
  struct Case {
    const char* what;
    std::string contents;
    bool resumes;
  };
  const std::string base = encodeSaveFile(newJaegerGame());
  const std::string lastLineCut = base.substr(0, base.rfind("\r\n", base.size() - 3) + 2);
  const std::vector<Case> cases = {
      {"a game at the command menu", base, true},
      {"a game in a fight", withLine(base, 22, "\"ja\""), true},
      {"a fight word in other case", withLine(base, 22, "\"Ja\""), false},
      {"an empty fight word", withLine(base, 22, "\"\""), false},
      {"the last line missing", lastLineCut, false},
      {"a save the loader refuses", withLine(base, 2, "101"), false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(keptGameResumes(c.contents), c.resumes) << c.what;
    // Every one of them but the refused save loads with "0".
    EXPECT_EQ(saveContinues(c.contents), c.what != cases.back().what) << c.what;
  }
}

// Each variant must decode to the same state, shown by encoding it again to the standard CR LF
// form.
TEST(SaveFileTest, LineEndsAndLengthOfTheFile) {
  const std::string crlf = encodeSaveFile(newJaegerGame());
  std::string lf;
  for (char c : crlf) {
    if (c != '\r') lf += c;
  }
  struct Case {
    const char* name;
    std::string contents;
  };
  const std::vector<Case> cases = {
      {"LF only", lf},
      {"no final line end", crlf.substr(0, crlf.size() - 2)},
      {"LF only, no final line end", lf.substr(0, lf.size() - 1)},
      {"lines beyond 49", crlf + "\"zu viel\"\r\n12\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameState loaded;
    decodeSaveFile(c.contents, loaded);
    EXPECT_EQ(encodeSaveFile(loaded), crlf);
  }
}

TEST(SaveFileTest, ValuesMissingFromAShortFileReadAsZeroOrEmpty) {
  // Only lines 1 to 3 are there; every later field is set to 0 or "",
  // including those whose program-start values are not.
  GameState loaded = newJaegerGame();
  // The note and two fields, the last one without a line end.
  decodeSaveFile(kNoteLine + "\r\n5\r\n6", loaded);
  EXPECT_EQ(loaded.maxHull, 5);
  EXPECT_EQ(loaded.enemyWeapon, 6);
  GameState expected;
  expected.maxHull = 5;
  expected.enemyWeapon = 6;
  // Defaults that are not 0 or empty are cleared too when their lines are missing.
  expected.allyTrust = 0;
  expected.inCombat = "";
  EXPECT_EQ(encodeSaveFile(loaded), encodeSaveFile(expected));

  GameState empty = newJaegerGame();
  // An empty file clears every stored field, fleetSize included, which newJaegerGame set to 1.
  decodeSaveFile("", empty);
  EXPECT_EQ(empty.hull, 0);
  EXPECT_EQ(empty.allyTrust, 0);
  EXPECT_EQ(empty.inCombat, "");
  EXPECT_EQ(empty.captainName, "");
  EXPECT_EQ(empty.fleetSize, 0);
}

// A fresh folder for each test, removed with everything in it afterwards.
class SaveFileOnDiskTest : public testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp fills in the X characters in place, so the pattern must be a writable buffer; it
    // returns null on failure.
    std::string pattern = testing::TempDir() + "nerok_save_XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    path_ = folder_ + "/save.txt";
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  // Lists only the folder's own entries, not the ones inside subfolders; the tests use it to show
  // that no temporary file was left behind.
  std::set<std::string> entries() const {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
      names.insert(entry.path().filename().string());
    }
    return names;
  }

  std::string folder_;
  std::string path_;
};

TEST_F(SaveFileOnDiskTest, CreatesAndReplacesTheWholeFile) {
  // The length argument keeps the NUL byte; built from the literal alone, the string would end
  // before it.
  const std::string bytes("a\0b\r\n\xff\xfc", 7);
  ASSERT_TRUE(replaceFile(path_, bytes));
  EXPECT_EQ(readFile(path_), bytes);

  // A shorter second save leaves nothing of the first one behind.
  ASSERT_TRUE(replaceFile(path_, "xy"));
  EXPECT_EQ(readFile(path_), "xy");
  // No temporary file is left once the replace is done.
  EXPECT_EQ(entries(), std::set<std::string>{"save.txt"});

  ASSERT_TRUE(replaceFile(path_, ""));
  EXPECT_EQ(readFile(path_), "");
}

TEST_F(SaveFileOnDiskTest, KeepsThePermissionsOfTheFileItReplaces) {
  ASSERT_TRUE(replaceFile(path_, "alt"));
  // Masking with 07777 keeps the permission bits and drops the file type bits.
  ASSERT_EQ(chmod(path_.c_str(), 0640), 0);
  ASSERT_TRUE(replaceFile(path_, "neu"));
  struct stat info {};
  ASSERT_EQ(stat(path_.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0640u);
}

TEST_F(SaveFileOnDiskTest, SaveFileThatIsALinkIsReplacedWhereItPoints) {
  const std::string real = folder_ + "/echt.txt";
  ASSERT_TRUE(replaceFile(real, "alt"));
  // The relative target is resolved against the link's folder, so it names echt.txt next to
  // save.txt.
  ASSERT_EQ(symlink("echt.txt", path_.c_str()), 0);
  ASSERT_TRUE(replaceFile(path_, "neu"));
  struct stat info {};
  // lstat looks at the link itself, not at the file it points to.
  ASSERT_EQ(lstat(path_.c_str(), &info), 0);
  EXPECT_TRUE(S_ISLNK(info.st_mode));
  EXPECT_EQ(readFile(real), "neu");
}

TEST_F(SaveFileOnDiskTest, DanglingLinkMakesTheFileItPointsTo) {
  ASSERT_EQ(symlink("echt.txt", path_.c_str()), 0);
  ASSERT_TRUE(replaceFile(path_, "neu"));
  struct stat info {};
  ASSERT_EQ(lstat(path_.c_str(), &info), 0);
  EXPECT_TRUE(S_ISLNK(info.st_mode)) << "the link stays a link";
  EXPECT_EQ(readFile(folder_ + "/echt.txt"), "neu");
  // Exactly the new target and the link exist.
  EXPECT_EQ(entries(), (std::set<std::string>{"echt.txt", "save.txt"}));
}

TEST_F(SaveFileOnDiskTest, ReadOnlySaveFileIsKeptAndTheSaveFails) {
  ASSERT_TRUE(replaceFile(path_, "alt"));
  ASSERT_EQ(chmod(path_.c_str(), 0444), 0);
  EXPECT_FALSE(replaceFile(path_, "neu"));
  EXPECT_EQ(readFile(path_), "alt");
  struct stat info {};
  ASSERT_EQ(stat(path_.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0444u);
  // The mode stays 0444 and no temporary file is left.
  EXPECT_EQ(entries(), std::set<std::string>{"save.txt"});
}

TEST_F(SaveFileOnDiskTest, APlayersFileNamedLikeATemporaryFileIsLeftAlone) {
  // A name with .tmp is not the temporary name replaceFile uses, so that file must survive.
  const std::string players = path_ + ".tmp";
  ASSERT_TRUE(replaceFile(players, "meins"));
  ASSERT_TRUE(replaceFile(path_, "neu"));
  EXPECT_EQ(readFile(players), "meins");
  EXPECT_EQ(readFile(path_), "neu");
  EXPECT_EQ(entries(), (std::set<std::string>{"save.txt", "save.txt.tmp"}));
}

TEST_F(SaveFileOnDiskTest, LeftoverOfAKilledSaveIsTakenOver) {
  // A temporary name in the same folder, beginning with a dot. Here nothing holds it open or
  // locked, unlike the file in the next test.
  const std::string leftover = folder_ + "/.save.txt.nerok-tmp";
  ASSERT_TRUE(replaceFile(path_, "alt"));
  {
    std::ofstream killed(leftover, std::ios::binary);
    killed << "halb geschriebener langer Spielstand";
  }
  ASSERT_TRUE(replaceFile(path_, "neu"));
  // The leftover is longer than "neu", so any of its bytes left past the new contents would show
  // here.
  EXPECT_EQ(readFile(path_), "neu") << "nothing of the leftover's longer contents";
  EXPECT_EQ(entries(), std::set<std::string>{"save.txt"});
}

TEST_F(SaveFileOnDiskTest, SecondGameSavingAtTheSameMomentIsRefused) {
  ASSERT_TRUE(replaceFile(path_, "alt"));
  // The other game: its temporary file, open and locked while it writes.
  const std::string temporary = folder_ + "/.save.txt.nerok-tmp";
  // The lock on this temporary file marks a save in progress. LOCK_NB makes flock fail at once
  // instead of waiting.
  const int other = open(temporary.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
  ASSERT_GE(other, 0);
  ASSERT_EQ(flock(other, LOCK_EX | LOCK_NB), 0);
  ASSERT_EQ(write(other, "anders", 6), 6);

  // The save fails at once instead of waiting, and leaves both the old file and the other game's
  // file as they were.
  EXPECT_FALSE(replaceFile(path_, "neu"));
  EXPECT_EQ(readFile(path_), "alt");
  EXPECT_EQ(readFile(temporary), "anders") << "the other game's file is left as it is";

  // Closing the descriptor also releases the flock lock.
  close(other);
  ASSERT_TRUE(replaceFile(path_, "neu")) << "saves again once the other game is done";
  EXPECT_EQ(readFile(path_), "neu");
  EXPECT_EQ(entries(), std::set<std::string>{"save.txt"});
}

TEST_F(SaveFileOnDiskTest, ReadFileFailsOnWhatCannotBeRead) {
  EXPECT_EQ(readFile(path_), std::nullopt);
  // A folder cannot be read as a file either.
  EXPECT_EQ(readFile(folder_), std::nullopt);
}

TEST_F(SaveFileOnDiskTest, FailsInAFolderThatDoesNotExist) {
  const std::string path = folder_ + "/fehlt/save.txt";
  EXPECT_FALSE(replaceFile(path, "neu"));
  EXPECT_EQ(readFile(path), std::nullopt);
  // Nothing is created in folder_, not even the missing subfolder.
  EXPECT_EQ(entries(), std::set<std::string>{});
}

TEST_F(SaveFileOnDiskTest, FailedRenameLeavesNoTemporaryFile) {
  // The name is taken by a folder that holds a file, so the rename fails.
  ASSERT_EQ(mkdir(path_.c_str(), 0755), 0);
  ASSERT_TRUE(replaceFile(path_ + "/inhalt", "bleibt"));
  EXPECT_FALSE(replaceFile(path_, "neu"));
  EXPECT_EQ(entries(), std::set<std::string>{"save.txt"});
  EXPECT_EQ(readFile(path_ + "/inhalt"), "bleibt");
}

TEST_F(SaveFileOnDiskTest, FailedWriteLeavesTheOldFileUntouched) {
  ASSERT_TRUE(replaceFile(path_, "alter Spielstand"));

  // A file size limit makes the write fail part way, as a full disk would;
  // root is bound by it too.
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  // Writing past the limit raises SIGXFSZ, which ends the process by default; ignored, the write
  // fails with an error instead.
  auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  small.rlim_cur = 8;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  // 100 bytes against a limit of 8.
  const bool replaced = replaceFile(path_, std::string(100, 'x'));
  // The limit and the handler are restored before any check, so later tests write normally.
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, oldHandler);

  EXPECT_FALSE(replaced);
  EXPECT_EQ(readFile(path_), "alter Spielstand");
  // The failed save also leaves no temporary file behind.
  EXPECT_EQ(entries(), std::set<std::string>{"save.txt"});
}

}  // namespace
}  // namespace nerok
