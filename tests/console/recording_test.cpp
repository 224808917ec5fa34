/*
 * Tests parseRecording, formatRecording, recordingHeader and recordingLine against the recording
 * text format. The text starts with a version header and a seed line, followed by one line per key
 * ("step operation ms key") and, from version 2 on, load and save lines between them. Later
 * versions add resumed, language and catalog lines before the first key. Broken texts must raise
 * RecordingError naming the text line at fault, and written recordings must parse back to equal
 * values, even after the kind of hand edits a person might make.
 */
#include "console/recording.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace nerok {
namespace {

const std::string kHead = "nerok-recording 1\nseed 7\n";
// Version 2 is the first to allow load and save lines. Version 4 requires a language line before
// the first key.
const std::string kHead2 = "nerok-recording 2\nseed 7\n";
const std::string kHead4 = "nerok-recording 4\nseed 7\n";

// Every way a recording can be broken: each is refused with a message that
// names what is wrong, and where.
TEST(RecordingTest, BrokenRecordingsAreRefusedWithAClearMessage) {
  // The message is a fragment that the error text must contain, not the whole text.
  struct Case {
    const char* what;
    std::string text;
    const char* message;
  };
  const std::vector<Case> cases = {
      {"empty", "", "the file is empty"},
      {"no header", "seed 7\n3 wait 10 a\n", "line 1: not a recording of nerok"},
      {"binary", std::string("\177ELF\2\1\1\0\0", 9), "not a recording of nerok"},
      {"newer version", "nerok-recording 5\nseed 7\nlanguage de\n",
       "format version 5, newer than this"},
      {"version not a number", "nerok-recording one\nseed 7\n", "line 1: no valid format version"},
      {"version 0", "nerok-recording 0\nseed 7\n", "line 1: no valid format version"},
      {"cut after the header", "nerok-recording 1\n", "no seed line: it is cut off"},
      {"cut inside the seed line", "nerok-recording 1\nse", "line 2 is cut off: expected the seed"},
      {"key before the seed", "nerok-recording 1\n3 wait 10 a\n", "line 2: expected the seed"},
      {"negative seed", "nerok-recording 1\nseed -7\n", "line 2: the seed must be"},
      {"seed beyond 64 bits", "nerok-recording 1\nseed 18446744073709551616\n",
       "line 2: the seed must be"},
      {"second seed", kHead + "seed 8\n", "line 3: a second seed line"},
      {"negative step", kHead + "-3 wait 10 a\n", "line 3: the step \"-3\" is not a whole"},
      {"step 0", kHead + "0 wait 10 a\n", "line 3: the step \"0\""},
      {"overlong step", kHead + "99999999999999999999999 wait 10 a\n", "line 3: the step"},
      {"step with a sign", kHead + "+3 wait 10 a\n", "line 3: the step \"+3\""},
      {"unknown operation", kHead + "3 jump 10 a\n", "line 3: \"jump\" is no console operation"},
      {"negative time", kHead + "3 wait -1 a\n", "line 3: the time \"-1\""},
      {"a wait over a day", kHead + "3 wait 86400001 a\n", "line 3: the time \"86400001\""},
      {"overlong time", kHead + "3 wait 99999999999999999999999 a\n", "line 3: the time"},
      {"fractional time", kHead + "3 wait 1.5 a\n", "line 3: the time \"1.5\""},
      {"no key", kHead + "3 wait 10\n", "line 3: expected a key line"},
      {"two keys", kHead + "3 wait 10 a b\n", "line 3: expected a key line"},
      {"unknown key name", kHead + "3 wait 10 <Foo>\n", "line 3: the key \"<Foo>\" is no key"},
      {"two characters", kHead + "3 wait 10 ab\n", "line 3: the key \"ab\""},
      {"bare <", kHead + "3 wait 10 <\n", "line 3: the key \"<\""},
      {"empty hex", kHead + "3 wait 10 <0x>\n", "line 3: the key"},
      {"odd hex", kHead + "3 wait 10 <0x414>\n", "line 3: the key"},
      {"not hex", kHead + "3 wait 10 <0xzz>\n", "line 3: the key"},
      {"control character", kHead + "3 wait 10 <0x01>\n", "line 3: the key \"<0x01>\""},
      {"NUL", kHead + "3 wait 10 <0x00>\n", "line 3: the key"},
      {"C1 byte", kHead + "3 wait 10 <0x85>\n", "line 3: the key"},
      {"Latin-1 letter marked as foreign", kHead + "3 wait 10 <0x80c3a4>\n", "line 3: the key"},
      {"foreign mark with two characters", kHead + "3 wait 10 <0x80e282ace282ac>\n",
       "line 3: the key"},
      {"overlong escape sequence", kHead + "3 wait 10 <0x1b" + std::string(66, '5') + ">\n",
       "line 3: the key"},
      {"raw byte in the file", kHead + "3 wait 10 \xe4\n", "line 3: the key \"\\xe4\""},
      {"steps out of order", kHead + "5 wait 10 a\n3 wait 10 b\n",
       "line 4: out of order: step 3 at 10 ms comes after step 5"},
      {"times out of order", kHead + "5 wait 10 a\n5 wait 9 b\n", "line 4: out of order"},
      {"one step, two operations", kHead + "5 wait 10 a\n5 pause 50 b\n",
       "line 4: step 5 is a pause here but a wait"},
      {"cut inside a key", kHead + "3 wait 10 a\n4 line 20 <Ent", "line 4 is cut off: the key"},
      {"cut before the key", kHead + "3 wait 10 a\n4 line 2", "line 4 is cut off: expected a key"},
      {"a load in version 1", kHead + "3 load none\n",
       "line 3: a load line, which recordings of format version 1 do not have"},
      {"a save in version 1", kHead + "3 save ok\n", "line 3: a save line, which"},
      {"load step with a sign", kHead2 + "+3 load none\n", "line 3: the step \"+3\""},
      {"load without its size", kHead2 + "3 load\n", "line 3: expected a load line"},
      {"load with a field too many", kHead2 + "3 load 1 41 42\n", "line 3: expected a load line"},
      {"none and bytes", kHead2 + "3 load none 41\n", "line 3: the size \"none\""},
      {"negative size", kHead2 + "3 load -1 41\n", "line 3: the size \"-1\""},
      {"a save file over the bound", kHead2 + "3 load 1048577 41\n",
       "line 3: a save file of 1048577 bytes, larger than a recording holds (1048576 bytes)"},
      {"fewer bytes than announced", kHead2 + "3 load 2 41\n",
       "line 3: the save file of 2 bytes needs 4 hexadecimal digits, the line has 2"},
      {"bytes missing", kHead2 + "3 load 2\n", "needs 4 hexadecimal digits, the line has 0"},
      {"odd hex digits", kHead2 + "3 load 1 414\n", "needs 2 hexadecimal digits, the line has 3"},
      {"not hex", kHead2 + "3 load 2 41zz\n",
       "line 3: the save file holds \"zz\", which is no hexadecimal byte"},
      {"raw bytes instead of hex", kHead2 + "3 load 1 \xe4\xe4\n", "the save file holds"},
      {"save without its outcome", kHead2 + "3 save\n", "line 3: expected a save line"},
      {"save with another word", kHead2 + "3 save yes\n", "line 3: expected a save line"},
      {"a key before the load's step", kHead2 + "5 load none\n3 wait 10 a\n",
       "line 4: out of order: step 3 comes after step 5"},
      {"a load before the key's step", kHead2 + "5 wait 10 a\n4 load none\n",
       "line 4: out of order: step 4 comes after step 5"},
      {"cut inside a save file", kHead2 + "3 load 2 41", "line 3 is cut off: the save file of 2"},
      {"resumed in version 2", kHead2 + "resumed\n",
       "line 3: a resumed line, which recordings of format version 2 do not have"},
      {"resumed after a key", "nerok-recording 3\nseed 7\n3 wait 10 a\nresumed\n",
       "line 4: the resumed line belongs once, among the lines right after the seed"},
      {"resumed twice", "nerok-recording 3\nseed 7\nresumed\nresumed\n",
       "line 4: the resumed line belongs once"},
      {"language in version 3", "nerok-recording 3\nseed 7\nlanguage en\n",
       "line 3: a language line, which recordings of format version 3 do not have"},
      {"catalog in version 3", "nerok-recording 3\nseed 7\ncatalog 00ff\n",
       "line 3: a catalog line, which recordings of format version 3"},
      {"version 4 without its language", kHead4 + "3 wait 10 a\n",
       "line 3: a recording of format version 4 names its language after the seed"},
      {"version 4 of nothing but a seed", kHead4, "line 2: a recording of format version 4 names"},
      {"language after a key", kHead4 + "language de\n3 wait 10 a\nlanguage en\n",
       "line 5: the language line belongs once"},
      {"two languages", kHead4 + "language de\nlanguage en\n",
       "line 4: the language line belongs once"},
      {"language without a code", kHead4 + "language\n", "line 3: expected a language line"},
      {"language of two words", kHead4 + "language en de\n", "line 3: expected a language line"},
      {"language of odd characters", kHead4 + "language e/n\n", "expected a language line"},
      {"catalog not hexadecimal", kHead4 + "language en\ncatalog xyz\n",
       "line 4: expected a catalog line"},
      {"catalog in capitals", kHead4 + "language en\ncatalog 00FF\n", "expected a catalog line"},
      {"catalog after a key", kHead4 + "language en\n3 wait 10 a\ncatalog 00ff\n",
       "line 5: the catalog line belongs once"},
  };
  // SCOPED_TRACE attaches the case name to every failure inside this iteration.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // An exception of any type other than RecordingError is not caught here, so it escapes and
    // fails the whole test.
    try {
      parseRecording(c.text);
      ADD_FAILURE() << "accepted";
    } catch (const RecordingError& error) {
      // Matching a substring lets a case check only the part of the message that matters.
      EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
    }
  }
}

TEST(RecordingTest, WrittenLinesReadBackWithCommentsBlankLinesAndCrLf) {
  // The seed is 2^64-1, the largest 64-bit value, which sits just below the refused
  // 18446744073709551616. The keys cover the named forms, the hex forms and a time of
  // kMaxRecordedMs. The file list is empty.
  const Recording written{18446744073709551615u,
                          {{{1, StepKind::kPause, 0}, "x"},
                           {{2, StepKind::kPause, 250}, " "},
                           {{2, StepKind::kPause, 250}, "<"},
                           {{7, StepKind::kChoice, 1870}, "1"},
                           {{9, StepKind::kPoll, 0}, "\x1b[A"},
                           {{12, StepKind::kWait, 3}, "^A"},
                           {{13, StepKind::kLine, 1}, "\xe4"},
                           {{13, StepKind::kLine, 1}, "\x80\xe2\x82\xac"},
                           {{13, StepKind::kLine, 90}, "\x7f"},
                           {{13, StepKind::kLine, 95}, "\t"},
                           {{13, StepKind::kLine, 95}, "\x1b"},
                           {{13, StepKind::kLine, kMaxRecordedMs}, "\r"}},
                          {}};
  // The expected substrings show how keys are written. A blank becomes <Space> and "<" becomes
  // <Less>. An escape sequence, the two-character "^A" and the byte 0xe4 are written as hex:
  // <0x1b5b41>, <0x5e41> and <0xe4>.
  std::string text = recordingHeader(written.seed);
  for (const RecordedKey& key : written.keys) text += recordingLine(key);
  EXPECT_NE(text.find("\n2 pause 250 <Space>\n2 pause 250 <Less>\n7 choice 1870 1\n"
                      "9 poll 0 <0x1b5b41>\n12 wait 3 <0x5e41>\n13 line 1 <0xe4>\n"),
            std::string::npos)
      << text;
  // DEL is written as <Backspace>, a tab as <Tab> and a lone Escape byte as <Escape>.
  EXPECT_NE(text.find("<Backspace>\n13 line 95 <Tab>\n13 line 95 <Escape>\n"), std::string::npos);

  // A longer wait is kept as a day, so that it reads back.
  EXPECT_EQ(recordingLine({{3, StepKind::kWait, 3 * kMaxRecordedMs}, "a"}), "3 wait 86400000 a\n");

  // Only the seed and the keys are compared, since written has no file accesses.
  auto read = [](const std::string& t) {
    const Recording r = parseRecording(t);
    return std::make_pair(r.seed, r.keys);
  };
  EXPECT_EQ(read(text), std::make_pair(written.seed, written.keys));

  // As a person might edit it: comments, blank lines, several blanks or
  // tabs between the fields, Windows line ends, no line end at the end.
  std::string edited;
  // Every LF becomes CR LF, so the whole text uses Windows line ends.
  for (char c : text) edited += c == '\n' ? std::string("\r\n") : std::string(1, c);
  // This inserts, before the choice line, an empty line, a line of blanks alone and a comment
  // line.
  edited.insert(edited.find("7 choice"), "\r\n   \r\n# the start menu\r\n");
  // "7 choice 1870" is 13 characters. It is replaced by the same fields separated by a tab and
  // several blanks, plus a trailing blank before the key.
  edited.replace(edited.find("7 choice 1870"), 13, "7\t choice   1870 ");
  // Dropping the final two characters removes the last CR LF, so the last line ends with no line
  // end.
  edited.resize(edited.size() - 2);
  EXPECT_EQ(read(edited), std::make_pair(written.seed, written.keys));
}

// Loads and saves between the keys: a saved game may hold any byte (an
// edited file), and a load that found no file differs from an empty file.
TEST(RecordingTest, LoadsAndSavesReadBackBetweenTheKeys) {
  // This holds all 256 byte values in order, so its hex starts with 000102 and ends with fdfeff.
  std::string everyByte;
  for (int b = 0; b < 256; ++b) everyByte += static_cast<char>(b);
  using Kind = RecordedFileAccess::Kind;
  // For a save, the fourth field is its outcome: true is written as "ok" and false as "failed". A
  // load of std::nullopt means no file was found and is written as "none". An empty string is a
  // file of zero bytes and is written as "0".
  const Recording written{42,
                          {{{2, StepKind::kPause, 250}, "x"},
                           {{5, StepKind::kChoice, 900}, "0"},
                           {{9, StepKind::kChoice, 40}, "9"},
                           {{12, StepKind::kChoice, 1}, "1"}},
                          {{0, Kind::kLoad, "\"a b\"\r\n", false},
                           {5, Kind::kLoad, std::nullopt, false},
                           {5, Kind::kLoad, "", false},
                           {9, Kind::kSave, std::nullopt, true},
                           {9, Kind::kLoad, everyByte, false},
                           {13, Kind::kSave, std::nullopt, false}}};
  // The recording is written with its version left at the default, and the check below expects the
  // text to be headed as format version 2.
  const std::string text = formatRecording(written);
  EXPECT_TRUE(text.starts_with("nerok-recording 2\nseed 42\n")) << text;
  // The seven bytes quote, a, blank, b, quote, CR and LF are written as size 7 followed by two hex
  // digits per byte.
  EXPECT_NE(text.find("\n0 load 7 22612062220d0a\n"), std::string::npos) << text;
  // Within step 5, the key line comes before that step's file lines, and the two loads keep their
  // order.
  EXPECT_NE(text.find("\n5 choice 900 0\n5 load none\n5 load 0\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\n9 choice 40 9\n9 save ok\n9 load 256 000102"), std::string::npos);
  // The key at step 12 is followed by the save at step 13, which lies after every key, and its
  // false outcome is written as "failed".
  EXPECT_NE(text.find("fdfeff\n12 choice 1 1\n13 save failed\n"), std::string::npos) << text;

  const Recording read = parseRecording(text);
  EXPECT_EQ(read.version, 2);
  EXPECT_EQ(read.seed, written.seed);
  EXPECT_EQ(read.keys, written.keys);
  EXPECT_EQ(read.files, written.files);

  // A game continued from where it was kept began at the loader; its
  // recording says so in version 3.
  Recording resumed = written;
  // A resumed line is only allowed from version 3 on, because version 2 refuses it.
  resumed.version = 3;
  resumed.resumed = true;
  const std::string resumedText = formatRecording(resumed);
  EXPECT_TRUE(resumedText.starts_with("nerok-recording 3\nseed 42\nresumed\n")) << resumedText;
  const Recording resumedRead = parseRecording(resumedText);
  EXPECT_TRUE(resumedRead.resumed);
  EXPECT_EQ(resumedRead.files, written.files);
  // The version 2 text carried no resumed line, so it reads back as not resumed.
  EXPECT_FALSE(read.resumed);

  // Version 4 names the language, the catalog where there is one, and
  // whether the game was resumed, in any order before the first key.
  Recording english = resumed;
  // Language and catalog lines are only allowed from version 4 on, and a version 4 text that names
  // no language is refused.
  english.version = 4;
  english.language = "en";
  english.catalog = "00ff00ff00ff00ff";
  // The writer puts language, then catalog, then resumed after the seed. The reader also takes
  // them in any order, as the reordered text below shows.
  const std::string englishText = formatRecording(english);
  EXPECT_TRUE(englishText.starts_with(
      "nerok-recording 4\nseed 42\nlanguage en\ncatalog 00ff00ff00ff00ff\nresumed\n"))
      << englishText;
  const Recording englishRead = parseRecording(englishText);
  EXPECT_EQ(englishRead.language, "en");
  EXPECT_EQ(englishRead.catalog, english.catalog);
  EXPECT_TRUE(englishRead.resumed);
  EXPECT_EQ(englishRead.files, written.files);
  // Comments may stand among these lines. The language accepts an underscore and capitals, while
  // the catalog must be lowercase hex.
  const Recording reordered =
      parseRecording(kHead4 + "resumed\n# a comment\ncatalog 0a\nlanguage pt_BR\n3 wait 1 a\n");
  EXPECT_EQ(reordered.language, "pt_BR");
  EXPECT_EQ(reordered.catalog, "0a");
  EXPECT_TRUE(reordered.resumed);
  // A recording whose version comes before language lines reads back with an empty language.
  EXPECT_TRUE(read.language.empty());

  // Version 1 still reads, and writes back as version 1.
  const Recording old = parseRecording(kHead + "3 wait 10 a\n");
  EXPECT_EQ(old.version, 1);
  // recordsFiles is false for version 1, which has no load or save lines.
  EXPECT_FALSE(old.recordsFiles());
  // Written as version 1, the output includes a "# step operation ms key" comment line, which the
  // reader skips as a comment.
  EXPECT_EQ(formatRecording(old),
            "nerok-recording 1\nseed 7\n# step operation ms key\n3 wait 10 a\n");
}

}  // namespace
}  // namespace nerok
