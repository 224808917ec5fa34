/*
 * Checks that a recording written to disk through RecordingWriter comes back from
 * readRecordingFile unchanged, and that an oversized save file ends what is read back. Each test
 * gets a fixture path in the system temp directory, and the fixture's destructor deletes that file
 * afterwards. Each writer lives in its own block, so it is gone before readRecordingFile opens the
 * same path.
 */
#include "console/recording_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace nerok {
namespace {

class RecordingFileTest : public ::testing::Test {
 protected:
  // The process id in the name keeps test processes that run side by side apart. Tests within one
  // process reuse the name one after another, and each one removes the file when it ends.
  RecordingFileTest()
      : path_((std::filesystem::temp_directory_path() /
               ("nerok-recording-" + std::to_string(::getpid()) + ".rec"))
                  .string()) {}
  // If a test never created the file, there is nothing to remove. std::filesystem::remove then
  // returns false rather than throwing.
  ~RecordingFileTest() override { std::filesystem::remove(path_); }

  std::string path_;
};

using Kind = RecordedFileAccess::Kind;

TEST_F(RecordingFileTest, KeysLoadsAndSavesReadBackFromTheFile) {
  // The fields are seed, keys, file accesses, version, resumed, language and catalog, in that
  // order. The loaded save is given an explicit length of six bytes: a quote, a letter, a quote,
  // CR, LF and one byte above 0x7f.
  const Recording played{9,
                         {{{49, StepKind::kChoice, 600}, "0"}, {{68, StepKind::kChoice, 20}, "9"}},
                         {{53, Kind::kLoad, std::string("\"a\"\r\n\xfc", 6), false},
                          {71, Kind::kSave, std::nullopt, false}},
                         kRecordingVersion,
                         true,
                         "en",
                         "0123456789abcdef"};
  {
    // Keys and files are added in step order (49, 53, 68, 71), because the reader refuses a step
    // that comes before an earlier one.
    RecordingWriter writer(path_, played);
    writer.add(played.keys[0]);
    writer.add(played.files[0]);
    writer.add(played.keys[1]);
    writer.add(played.files[1]);
  }
  const Recording read = readRecordingFile(path_);
  EXPECT_EQ(read.seed, played.seed);
  EXPECT_EQ(read.keys, played.keys);
  EXPECT_EQ(read.files, played.files);
  EXPECT_EQ(read.version, kRecordingVersion);
  EXPECT_TRUE(read.resumed);
  EXPECT_EQ(read.language, "en");
  EXPECT_EQ(read.catalog, "0123456789abcdef");
}

// A save file larger than a recording holds ends the recording before it:
// what is in the file still replays up to there.
TEST_F(RecordingFileTest, ASaveFileOverTheBoundStopsTheRecording) {
  Recording head;
  head.seed = 9;
  {
    RecordingWriter writer(path_, head);
    writer.add({{49, StepKind::kChoice, 600}, "0"});
    // This save is one byte over kMaxRecordedFileSize. As the asserts show, the key at step 56
    // that follows it is not read back either.
    writer.add(RecordedFileAccess{53, Kind::kLoad, std::string(kMaxRecordedFileSize + 1, 'a')});
    writer.add({{56, StepKind::kChoice, 600}, "1"});
  }
  const Recording read = readRecordingFile(path_);
  ASSERT_EQ(read.keys.size(), 1u);
  EXPECT_EQ(read.keys[0].key, "0");
  EXPECT_TRUE(read.files.empty());
}

}  // namespace
}  // namespace nerok
