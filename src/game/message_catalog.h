#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace nerok {

// A compiled gettext catalog (a .mo file) read by the game itself, for a C
// library whose gettext cannot read one. The file holds a header, a table
// of the original texts sorted byte by byte and a table of their
// translations, each entry a length and an offset; a lookup is a binary
// search of the first table. A file of either byte order is read; one whose
// tables do not fit in it, or whose originals are not sorted, is refused.
class MessageCatalog {
 public:
  // Takes the file's bytes; false (and an empty catalog) when they are not
  // a catalog this class can read.
  bool load(std::string bytes);
  bool empty() const { return count_ == 0; }
  std::size_t size() const { return count_; }

  // The translation of the text, or nothing when the catalog has none. As
  // with gettext, a text matches an entry up to the entry's first NUL, and
  // the translation ends at its first NUL.
  std::optional<std::string_view> find(std::string_view original) const;

  // The catalog's translations as 16 hexadecimal digits, so that a
  // recording can tell which texts its game showed: the same for two files
  // with the same originals and translations, however they were compiled.
  // The header entry (the empty original), which holds dates, counts not.
  std::string fingerprint() const;

  // The entry at index i of the sorted table: its original and its
  // translation.
  std::string_view original(std::size_t i) const { return text(originals_, i); }
  std::string_view translation(std::size_t i) const { return text(translations_, i); }

 private:
  std::uint32_t word(std::size_t offset) const;
  std::string_view text(std::size_t table, std::size_t i) const;
  bool entryFits(std::size_t table, std::size_t i) const;

  std::string bytes_;
  bool swapped_ = false;
  std::size_t count_ = 0;
  std::size_t originals_ = 0;
  std::size_t translations_ = 0;
};

}  // namespace nerok
