#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "command_line.h"
#include "console/terminal_console.h"
#include "console/terminal_session.h"
#include "game/game.h"
#include "game/language.h"
#include "game/random.h"
#include "game/recovery_file.h"
#include "game/save_file.h"
#include "game/save_game.h"
#include "places.h"
#include "replay_main.h"
#include "settings.h"

namespace {

// A setting from the environment. A value the setting cannot take is named
// in one line on standard error, while the terminal is still as the player
// left it, and then left unset.
template <typename T>
std::optional<T> fromEnvironment(const char* name, nerok::Setting<T> (*read)(const char*)) {
  const nerok::Setting<T> setting = read(std::getenv(name));
  if (!setting.warning.empty()) std::fprintf(stderr, "%s\n", setting.warning.c_str());
  return setting.value;
}

// The folder of the compiled catalogs: share/locale beside the binary when
// it runs from the build folder, which holds the catalog there, else the
// folder the catalogs were installed in.
std::string localeDir() {
  char path[4096];
  const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path);
  if (length > 0 && static_cast<std::size_t>(length) < sizeof path) {
    std::string beside(path, static_cast<std::size_t>(length));
    beside.erase(beside.rfind('/') + 1);
    beside += "share/locale";
    if (::access((beside + "/en/LC_MESSAGES/nerok.mo").c_str(), R_OK) == 0) return beside;
  }
  return NEROK_LOCALEDIR;
}

// The language the player's settings ask for. English without its catalog
// is named on standard error, and the game is played in German.
void chooseLanguage() {
  using namespace nerok;
  const std::string code = languageCode(std::getenv("LANGUAGE"), std::getenv("LC_ALL"),
                                        std::getenv("LC_MESSAGES"), std::getenv("LANG"));
  if (code != "en") return;
  const std::string folder = localeDir();
  if (selectLanguage(code, folder) != Language::kEnglish) {
    std::fprintf(stderr, "nerok: no English catalog in %s; playing in German\n", folder.c_str());
  }
}

// One line on standard error. Written so that it never waits long for a
// terminal that stopped reading while the program is ending.
void sayOnStderr(const std::string& text) {
  const std::string line = "nerok: " + text + "\n";
  nerok::writeFully(STDERR_FILENO, line.data(), line.size());
}

// The kept game's path with ".bad" appended, numbered from the second on
// (".bad.2", ".bad.3", ...): a file set aside earlier is never replaced.
// Empty when it could not be set aside.
std::string setAside(const std::string& path) {
  for (int number = 1; number < 1000; ++number) {
    std::string aside = path + ".bad";
    if (number > 1) aside += "." + std::to_string(number);
    if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) == 0) {
      return aside;
    }
    if (errno == EEXIST) continue;
    // A file system that cannot refuse to replace: look first.
    if (errno == EINVAL && ::access(aside.c_str(), F_OK) != 0 &&
        std::rename(path.c_str(), aside.c_str()) == 0) {
      return aside;
    }
    if (errno != EINVAL) break;
  }
  return "";
}

// nerok --resume: the kept game, when there is one that the loader takes.
// A file it refuses is set aside under a name of its own, so that the next
// start does not offer it again and nothing of it is lost.
std::optional<std::string> keptGameToResume(const nerok::RecoveryFile& recovery) {
  using namespace nerok;
  std::optional<std::string> kept = readFile(recovery.path());
  if (!kept) {
    // TRANSLATORS: {file} is the path of the recovery file.
    sayOnStderr(fill(tr("Es wurde kein unterbrochenes Spiel aufbewahrt ({file} fehlt)."),
                     {{"file", recovery.path()}}));
    return std::nullopt;
  }
  if (keptGameResumes(*kept)) return kept;
  if (const std::string aside = setAside(recovery.path()); !aside.empty()) {
    // TRANSLATORS: {file} is the path of the recovery file, {bad} its new
    // name, the same path with ".bad" appended (and a number after it when
    // an earlier one is there).
    sayOnStderr(fill(tr("Das unterbrochene Spiel in {file} kann nicht fortgesetzt werden; es "
                        "wurde als {bad} beiseitegelegt."),
                     {{"file", recovery.path()}, {"bad", aside}}));
  } else {
    sayOnStderr(fill(tr("Das unterbrochene Spiel in {file} kann nicht fortgesetzt werden."),
                     {{"file", recovery.path()}}));
  }
  return std::nullopt;
}

// Said when a kept game waits in the recovery file: at the start, and again
// as the program's last line, once the terminal is given back, so that it
// stays in view in the shell. When the game continued with --resume could
// not remove its file, that is said instead: the file holds the game as it
// was cut off, not as it was played since.
void sayWhatIsKept(const nerok::RecoveryFile& recovery) {
  using namespace nerok;
  if (::access(recovery.path().c_str(), F_OK) != 0) return;
  if (recovery.removeFailed()) {
    // TRANSLATORS: {file} is the path of the recovery file.
    sayOnStderr(fill(tr("{file} konnte nicht entfernt werden; darin bleibt das fortgesetzte "
                        "Spiel, wie es abgebrochen wurde."),
                     {{"file", recovery.path()}}));
    return;
  }
  // TRANSLATORS: "nerok --resume" is the command as typed. With "nerok: "
  // before it, the line fits 80 columns.
  sayOnStderr(tr("Ein unterbrochenes Spiel ist aufbewahrt; \"nerok --resume\" setzt es fort."));
}

// Writes the game kept since the player last saved or loaded to the recovery
// file, once the terminal is given back. SIGHUP and SIGTERM stay noted
// meanwhile (TerminalSession), so that a second one cannot cut it short.
void keep(const nerok::RecoveryFile& recovery) {
  using namespace nerok;
  std::signal(SIGPIPE, SIG_IGN);  // a closed standard error must not end it first
  if (!recovery.write()) {
    // TRANSLATORS: {file} is the path of the recovery file.
    sayOnStderr(fill(tr("Das unterbrochene Spiel konnte nicht in {file} aufbewahrt werden."),
                     {{"file", recovery.path()}}));
  } else {
    sayWhatIsKept(recovery);
  }
}

// SIGHUP or SIGTERM, or the terminal gone: the game is kept, and the program
// ends by the signal as it always has.
[[noreturn]] void endKeeping(const nerok::RecoveryFile& recovery, int sig) {
  keep(recovery);
  nerok::endBySignal(sig);
}

}  // namespace

int main(int argc, char** argv) {
  using namespace nerok;
  // The help and the errors speak the player's language too.
  chooseLanguage();
  const CommandLine command =
      parseCommandLine(std::vector<std::string_view>(argv + 1, argv + argc));
  switch (command.action) {
    case CommandLine::Action::kHelp:
      std::fputs(usageText().c_str(), stdout);
      return EXIT_SUCCESS;
    case CommandLine::Action::kVersion:
      std::printf("%s\n", versionLine().c_str());
      return EXIT_SUCCESS;
    case CommandLine::Action::kError:
      std::fprintf(stderr, "%s\n", command.error.c_str());
      return kExitUsage;
    case CommandLine::Action::kReplay:
    case CommandLine::Action::kResume:
    case CommandLine::Action::kPlay:
      break;
  }

  // A replay takes its seed from the recording, so NEROK_SEED is not read
  // for it.
  const double pauseScale =
      fromEnvironment("NEROK_PAUSE_SCALE", pauseScaleSetting).value_or(kNormalPace);
  if (command.action == CommandLine::Action::kReplay) {
    return replayRecording(command.replayFile.c_str(), pauseScale, localeDir());
  }
  const std::optional<std::uint64_t> chosenSeed = fromEnvironment("NEROK_SEED", seedSetting);

  const std::string savePath = savePathFromEnvironment();
  RecoveryFile recovery(savePath);
  std::optional<std::string> resumed;
  if (command.action == CommandLine::Action::kResume) {
    resumed = keptGameToResume(recovery);
    if (!resumed) return EXIT_FAILURE;
    recovery.expectResume();
  } else if (::access(recovery.path().c_str(), F_OK) == 0) {
    // Said before the terminal is taken over; the game's own texts stay as
    // they are.
    sayWhatIsKept(recovery);
  }

  try {
    TerminalConsole console;
    console.setPauseScale(pauseScale);
    const std::uint64_t seed = chosenSeed ? *chosenSeed : clockSeed();
    SeededRandom random(seed);
    Game game(console, random);
    game.setSavePath(savePath);
    game.setKeeper(&recovery);
    std::optional<ResumeStore> resumeStore;
    if (resumed) {
      resumeStore.emplace(std::move(*resumed), game.saveStore());
      game.setSaveStore(*resumeStore);
    }
    const GameRecorder recorder(console, seed, game, resumeStore.has_value());
    if (!recorder.ready()) return kExitUsage;
    // A kept game goes through the same loader as a saved game continued
    // from the start menu.
    game.run(placeTable(), resumeStore ? Place::Load : Place::Intro);
  } catch (const EndedBySignal& ended) {
    endKeeping(recovery, ended.signal);
  } catch (const InputEnded&) {
    // A terminal that went away counts as a hang-up (endingSignal); a
    // signal may also have come while the game was ending.
    if (const int sig = TerminalSession::endingSignal()) endKeeping(recovery, sig);
    // The end of a pipe or a file keeps the game too, when there is one
    // newer than the player's save.
    if (recovery.holdsGame()) {
      sayOnStderr(tr("Eingabe beendet."));
      keep(recovery);
      if (const int sig = TerminalSession::endingSignal()) endBySignal(sig);
    } else {
      sayOnStderr(tr("Eingabe beendet, Spiel nicht gespeichert."));
    }
    return EXIT_FAILURE;
  }
  sayWhatIsKept(recovery);
  return EXIT_SUCCESS;
}
