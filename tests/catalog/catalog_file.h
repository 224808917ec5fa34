#pragma once

#include <string>
#include <vector>

namespace nerok::testing {

// One entry of a PO file: the German message id and its translation, both
// with the escapes resolved, and the line where the entry begins.
struct Message {
  std::string id;
  std::string text;
  int line;
};

// The translated messages of a PO file, without its header.
std::vector<Message> readCatalog(const std::string& path);

// po/en.po, read once.
const std::vector<Message>& catalog();

// "po/en.po:<line>: ", to start a failure message with.
std::string where(const Message& m);

}  // namespace nerok::testing
