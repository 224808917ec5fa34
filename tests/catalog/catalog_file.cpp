/*
 * Reads a PO file into Message entries, one per msgid with its msgstr text, joining the quoted
 * lines that continue either string, and keeps po/en.po loaded once for every test.
 */
#include "catalog/catalog_file.h"

#include <fstream>

namespace nerok::testing {
namespace {

// A quoted PO string's contents with the escapes resolved.
std::string unquoted(const std::string& quoted) {
  std::string out;
  // The first and last characters, the quotes, are dropped; \n and \t become a newline and a tab,
  // and any other escaped character, such as \" or \\, stands for itself.
  for (std::size_t i = 1; i + 1 < quoted.size(); ++i) {
    if (quoted[i] != '\\') {
      out += quoted[i];
      continue;
    }
    const char c = quoted[++i];
    out += c == 'n' ? '\n' : c == 't' ? '\t' : c;
  }
  return out;
}

}  // namespace

std::vector<Message> readCatalog(const std::string& path) {
  std::ifstream file(path);
  std::vector<Message> messages;
  std::string line;
  std::string* field = nullptr;
  int number = 0;
  while (std::getline(file, line)) {
    ++number;
    // field is where a following "..." line is appended; a line that is neither msgid, msgstr nor
    // such a continuation, such as a comment or a blank, ends it.
    if (line.rfind("msgid ", 0) == 0) {
      messages.push_back({unquoted(line.substr(6)), "", number});
      field = &messages.back().id;
    } else if (line.rfind("msgstr ", 0) == 0 && !messages.empty()) {
      messages.back().text = unquoted(line.substr(7));
      field = &messages.back().text;
    } else if (line.rfind("\"", 0) == 0 && field != nullptr) {
      *field += unquoted(line);
    } else {
      field = nullptr;
    }
  }
  // The header is the entry with an empty msgid, so this drops it.
  std::erase_if(messages, [](const Message& m) { return m.id.empty(); });
  return messages;
}

const std::vector<Message>& catalog() {
  static const std::vector<Message> messages = readCatalog(NEROK_CATALOG);
  return messages;
}

std::string where(const Message& m) { return "po/en.po:" + std::to_string(m.line) + ": "; }

}  // namespace nerok::testing
