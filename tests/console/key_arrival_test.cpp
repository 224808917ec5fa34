// Where each key is stamped as it enters the key buffer: the step and how far
// into it. A recording stores these stamps and a replay hands every key back
// at its stamp, so a wrong stamp moves a key to another point of the game.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "console/key_step.h"
#include "console/scripted_console.h"

namespace nerok {
namespace {

TEST(KeyArrival, EachKeyIsStampedWithItsStepAndTheTimeIntoIt) {
  struct Case {
    const char* what;
    std::function<void(ScriptedConsole&)> play;
    std::vector<KeyStep> expected;
  };
  const std::vector<Case> cases = {
      // Typed before the line began: the line's first look, 0 ms.
      {"typed ahead of a line",
       [](ScriptedConsole& c) {
         c.pressAt(0, "a").pressAt(0, "\r");
         c.pause(50);
         c.readText("", false);
       },
       {{1, StepKind::kLine, 0}, {1, StepKind::kLine, 0}}},
      {"typed while the line waits",
       [](ScriptedConsole& c) {
         c.pressAt(300, "a").pressAt(700, "\r");
         c.readText("", false);
       },
       {{1, StepKind::kLine, 300}, {1, StepKind::kLine, 700}}},
      {"pressed before a wait for a key",
       [](ScriptedConsole& c) {
         c.pressAt(0, "x");
         c.waitForKey();
       },
       {{1, StepKind::kWait, 0}}},
      {"pressed while a wait for a key goes on",
       [](ScriptedConsole& c) {
         c.pressAt(20, "x");
         c.waitForKey();
       },
       {{1, StepKind::kWait, 20}}},
      // A pause looks every 50 ms: the key counts at the look that finds it.
      {"pressed during a pause",
       [](ScriptedConsole& c) {
         c.pressAt(120, "x");
         c.pause(1000);
         c.pollKey();
       },
       {{1, StepKind::kPause, 150}}},
      {"found by a choice key in a later step",
       [](ScriptedConsole& c) {
         c.pause(200);
         c.pressAt(900, "2");
         c.readChoiceKey({"1", "2"});
       },
       {{2, StepKind::kChoice, 700}}},
  };
  for (const Case& c : cases) {
    ScriptedConsole console;
    std::vector<KeyStep> stamps;
    console.setKeyListener([&stamps](const RecordedKey& key) { stamps.push_back(key.at); });
    c.play(console);
    EXPECT_EQ(stamps, c.expected) << c.what;
  }
}

}  // namespace
}  // namespace nerok
