/*
 * Writes a game recording to a file as play goes on, and reads one back whole for parsing. The
 * writer's constructor creates or truncates the file and writes the header, throwing
 * RecordingError if either step fails. Later lines go through append. A failed write or an
 * oversized save file calls stop, which reports once on standard error and sets fd_ to -1, so
 * every later add returns at once. readRecordingFile reads the file in chunks, retrying reads cut
 * short by a signal, and hands the text to parseRecording.
 */
#include "console/recording_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "console/terminal_session.h"

namespace nerok {
namespace {

// A recording of a long game is a few hundred kilobytes; anything far
// larger is not one.
constexpr std::size_t kLargestRecording = 64u << 20;

std::string reason() { return std::strerror(errno); }

bool writeAll(int fd, const std::string& text) { return writeFully(fd, text.data(), text.size()); }

}  // namespace

RecordingWriter::RecordingWriter(const std::string& path, const Recording& head) : path_(path) {
  fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd_ < 0) throw RecordingError("cannot create the recording " + path + ": " + reason());
  const std::string header = recordingHeader(head);
  if (!writeAll(fd_, header)) {
    // errno is taken before close, which may overwrite it.
    const std::string why = reason();
    ::close(fd_);
    fd_ = -1;
    throw RecordingError("cannot write the recording " + path + ": " + why);
  }
}

RecordingWriter::~RecordingWriter() {
  if (fd_ >= 0) ::close(fd_);
}

void RecordingWriter::add(const RecordedKey& key) { append(recordingLine(key)); }

void RecordingWriter::add(const RecordedFileAccess& access) {
  // This comes before the size test, so a recording that has already stopped never reports a
  // second time.
  if (fd_ < 0) return;
  if (access.contents && access.contents->size() > kMaxRecordedFileSize) {
    stop("the save file loaded is too large for the recording " + path_ + " (" +
         std::to_string(access.contents->size()) + " bytes)");
    return;
  }
  append(recordingLine(access));
}

void RecordingWriter::append(const std::string& line) {
  if (fd_ < 0) return;
  if (!writeAll(fd_, line)) stop("writing the recording " + path_ + " failed (" + reason() + ")");
}

void RecordingWriter::stop(const std::string& why) {
  const std::string message = "nerok: " + why + "; it stops here\n";
  writeFully(STDERR_FILENO, message.data(), message.size());
  ::close(fd_);
  fd_ = -1;
}

Recording readRecordingFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw RecordingError("cannot open it: " + reason());
  std::string text;
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const std::string why = reason();
      ::close(fd);
      throw RecordingError("cannot read it: " + why);
    }
    if (n == 0) break;
    text.append(buffer, static_cast<std::size_t>(n));
    // The size is checked after each chunk, so at most one buffer beyond the limit is held before
    // giving up.
    if (text.size() > kLargestRecording) {
      ::close(fd);
      throw RecordingError("it is far too large to be a recording");
    }
  }
  ::close(fd);
  return parseRecording(text);
}

}  // namespace nerok
