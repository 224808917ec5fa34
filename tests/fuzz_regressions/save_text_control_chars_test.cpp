// Found by the save fuzzer (its terminal-safe-output rule, within the first
// few dozen inputs): a text read from the save file went to the terminal as
// it was, so an edited file could hold control characters that move the
// cursor, clear the screen, retitle the window or make the terminal answer.
// Every text shown must reach the terminal as text.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "console/terminal_output.h"
#include "driver/fuzz_play.h"
#include "game/save_file.h"

namespace nerok::fuzz {
namespace {

// A frigate in a safe system away from home, saved at the command menu.
GameState savedFrigate() {
  GameState s;
  s.shipClass = "Fregatte";
  s.hull = s.maxHull = 600;
  s.maxHullCheck = 600 + kIntegrityOffset;
  s.shield = 800;
  s.crew = 100;
  s.energy = 2400;
  s.weaponStrength = 160;
  s.speed = 70;
  s.accuracy = 20;
  s.rechargeRate = 200;
  s.agility = 30;
  s.shipSize = 3;
  s.fleetSize = 1;
  s.captainName = "Kira";
  s.shipName = "Aurora";
  s.officerName = "Tom";
  s.integrity = "richtig";
  s.systemScanned = "ja";
  s.surroundings = "sicher";
  s.inCombat = "nein";
  return s;
}

struct Case {
  const char* name;
  std::string GameState::*field;
  const char* text;
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class SaveTextControlCharsTest : public ::testing::TestWithParam<Case> {};

TEST_P(SaveTextControlCharsTest, ReachTheTerminalAsText) {
  GameState saved = savedFrigate();
  saved.*GetParam().field = GetParam().text;
  const std::string file = encodeSaveFile(saved);
  const PlayReport report =
      playSaveFile(std::span(reinterpret_cast<const std::uint8_t*>(file.data()), file.size()),
                   temporarySavePath());
  std::string violations;
  for (const std::string& v : report.violations) violations += v + "\n";
  EXPECT_EQ(violations, "");
}

INSTANTIATE_TEST_SUITE_P(
    Texts, SaveTextControlCharsTest,
    ::testing::Values(Case{"ClearScreenInOfficerName", &GameState::officerName, "Tom\x1b[2J"},
                      Case{"WindowTitleInCaptainName", &GameState::captainName, "Kira\x1b]0;x\x07"},
                      Case{"CarriageReturnInCaptainName", &GameState::captainName, "Ki\rra"},
                      Case{"BackspaceInSurroundings", &GameState::surroundings, "sicher\b\b"},
                      Case{"DeleteInOfficerName", &GameState::officerName, "T\x7fom"},
                      // The C1 introducer of control sequences, stored as a foreign character.
                      Case{"C1ControlInOfficerName", &GameState::officerName,
                           "Tom\x80\xc2\x9b"
                           "2J"}),
    [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

// The same at the encoder, the one way out to the terminal.
TEST(OutputEncoderControlCharsTest, SendsNoControlByteButLineEndAndTab) {
  for (Charset charset : {Charset::kUtf8, Charset::kLatin1, Charset::kAscii}) {
    OutputEncoder encoder(charset, false);
    std::string text;
    for (int b = 0; b < 0x20; ++b) text += static_cast<char>(b);
    text += '\x7f';
    text += "\x80\xc2\x9b";
    std::string controls;
    for (char c : encoder.text(text)) {
      if (static_cast<unsigned char>(c) < 0x20 || c == '\x7f' || c == '\x9b') controls += c;
    }
    EXPECT_EQ(controls, "\t\n") << static_cast<int>(charset);
  }
}

}  // namespace
}  // namespace nerok::fuzz
