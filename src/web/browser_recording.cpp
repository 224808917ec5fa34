#include "web/browser_recording.h"

#include <emscripten.h>

#include <string>

#include "console/recording.h"

// The lines are ASCII, so the page reads them as UTF-8 without a change. A
// page that keeps no recording plays all the same.
// clang-format off
EM_JS(void, nerok_page_record, (const char* text, int size), {
  if (Module.nerokIo.record) Module.nerokIo.record(UTF8ToString(text, size));
});
// clang-format on

namespace nerok {
PageRecorder::PageRecorder(BufferedConsole& console, SaveStore& played, std::uint64_t seed)
    : saves_(played, console, [this](const RecordedFileAccess& access) {
        // A save file over the bound ends the recording, as in the terminal:
        // what came before it still replays.
        if (access.contents && access.contents->size() > kMaxRecordedFileSize) stopped_ = true;
        toPage(recordingLine(access));
      }) {
  toPage(recordingHeader(recordingHead(seed, false)));
  console.setKeyListener([this](const RecordedKey& key) { toPage(recordingLine(key)); });
}

void PageRecorder::toPage(const std::string& lines) const {
  if (stopped_) return;
  nerok_page_record(lines.data(), static_cast<int>(lines.size()));
}

}  // namespace nerok
