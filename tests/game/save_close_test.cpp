// A save is only good when the file was closed without an error: on a
// network file system close() is where a write that did not reach the
// server is reported. The test binary is linked with close() wrapped (see
// CMakeLists.txt), so that a test can make the close of a written file fail.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "game/save_file.h"

extern "C" int __real_close(int fd);

namespace {
bool gFailClosesAfterWriting = false;
}  // namespace

// Closes the file; while armed, a file open for writing reports EIO as a
// network file system does, after it has been closed all the same.
extern "C" int __wrap_close(int fd) {
  const int flags = ::fcntl(fd, F_GETFL);
  const int result = __real_close(fd);
  if (gFailClosesAfterWriting && flags >= 0 && (flags & O_ACCMODE) != O_RDONLY) {
    errno = EIO;
    return -1;
  }
  return result;
}

namespace nerok {
namespace {

class FailedClose {
 public:
  FailedClose() { gFailClosesAfterWriting = true; }
  ~FailedClose() { gFailClosesAfterWriting = false; }
  FailedClose(const FailedClose&) = delete;
  FailedClose& operator=(const FailedClose&) = delete;
};

TEST(SaveCloseTest, AFailedCloseAfterWritingIsAFailedSave) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("nerok-close-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const std::string path = (folder / "save.txt").string();

  EXPECT_TRUE(replaceFile(path, "erster Stand\r\n"));
  {
    FailedClose failing;
    EXPECT_FALSE(replaceFile(path, "zweiter Stand\r\n"));
  }
  // The wrapper reports only what it was told to: without it, saves work.
  EXPECT_TRUE(replaceFile(path, "dritter Stand\r\n"));
  EXPECT_EQ(readFile(path), "dritter Stand\r\n");
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace nerok
