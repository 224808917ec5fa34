// NEROK_SAVE: the save file at a path of the player's choice, saved and
// loaded there under the same safe-save rules as save.txt.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <set>
#include <string>

#include "game/save_file.h"
#include "game_fixture.h"

namespace nerok::testing {
namespace {

// NEROK_SAVE set (or unset, for nothing) while the object lives, then put
// back as it was.
class SaveSetting {
 public:
  explicit SaveSetting(const char* value) {
    if (const char* before = std::getenv("NEROK_SAVE")) before_ = before;
    if (value != nullptr) {
      ::setenv("NEROK_SAVE", value, 1);
    } else {
      ::unsetenv("NEROK_SAVE");
    }
  }
  ~SaveSetting() {
    if (before_) {
      ::setenv("NEROK_SAVE", before_->c_str(), 1);
    } else {
      ::unsetenv("NEROK_SAVE");
    }
  }
  SaveSetting(const SaveSetting&) = delete;
  SaveSetting& operator=(const SaveSetting&) = delete;

 private:
  std::optional<std::string> before_;
};

std::set<std::string> entries(const std::filesystem::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

TEST(SavePathTest, SettingNamesThePathAndWithoutItTheDefaultStays) {
  struct Case {
    const char* setting;
    std::string path;
  };
  const Case cases[] = {
      {nullptr, "save.txt"},
      {"", "save.txt"},
      {"spiele/nerok.sav", "spiele/nerok.sav"},
      {"/var/games/nerok/save.txt", "/var/games/nerok/save.txt"},
  };
  for (const Case& c : cases) {
    // Appended, not put in front of a temporary string: GCC 12's -Wrestrict
    // takes that insert for an overlapping copy in optimized builds.
    SCOPED_TRACE(c.setting == nullptr ? std::string("unset")
                                      : std::string("\"").append(c.setting).append("\""));
    SaveSetting setting(c.setting);
    EXPECT_EQ(savePathFromEnvironment(), c.path);
  }
}

TEST(SavePathTest, TemporaryFileLivesBesideTheFileItReplaces) {
  struct Case {
    std::string target;
    std::string temporary;
  };
  const Case cases[] = {
      {"save.txt", ".save.txt.nerok-tmp"},
      {"spiele/nerok.sav", "spiele/.nerok.sav.nerok-tmp"},
      {"/home/kira/.nerok/stand", "/home/kira/.nerok/.stand.nerok-tmp"},
      {"/save.txt", "/.save.txt.nerok-tmp"},
      {"a.b/c", "a.b/.c.nerok-tmp"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(temporaryNameFor(c.target), c.temporary) << c.target;
  }
}

class SavePathGameTest : public GameTest {
 protected:
  void SetUp() override { researchCruiser(); }
};

TEST_F(SavePathGameTest, GameIsSavedAndLoadedWhereTheSettingSays) {
  const std::filesystem::path games = folder / "spiele";
  const std::filesystem::path target = games / "nerok.sav";
  std::filesystem::create_directories(games);
  SaveSetting setting(target.c_str());
  game.setSavePath(savePathFromEnvironment());

  // Another game saving there at the same moment holds the temporary file in
  // the target's own folder, so this save is refused.
  const std::string temporary = (games / ".nerok.sav.nerok-tmp").string();
  const int other = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
  ASSERT_GE(other, 0);
  ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
  EXPECT_EQ(step(Place::Save), Place::QuitPrompt);
  EXPECT_EQ(output(), "{12/0}Das Spiel konnte nicht gespeichert werden.\n{15/0}\n");
  ::close(other);
  std::filesystem::remove(temporary);

  console.clearTranscript();
  EXPECT_EQ(step(Place::Save), Place::QuitPrompt);
  EXPECT_EQ(output(), "{10/0}Spiel wurde gespeichert.\n{15/0}\n");
  EXPECT_EQ(readFile(target.string()), encodeSaveFile(state));
  EXPECT_EQ(entries(games), std::set<std::string>{"nerok.sav"});

  const GameState saved = state;
  game.state() = GameState{};
  EXPECT_EQ(step(Place::Load), Place::CommandMenu);
  EXPECT_EQ(state.captainName, saved.captainName);
  EXPECT_EQ(state.energy, saved.energy);
}

}  // namespace
}  // namespace nerok::testing
