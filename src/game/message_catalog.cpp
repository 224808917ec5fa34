#include "game/message_catalog.h"

namespace nerok {
namespace {

constexpr std::uint32_t kMagic = 0x950412de;
constexpr std::uint32_t kSwappedMagic = 0xde120495;
// Magic, revision, count, the two tables' offsets, the hash table's size
// and offset: seven words.
constexpr std::size_t kHeaderSize = 28;
// Each table entry is a length and an offset.
constexpr std::size_t kEntrySize = 8;

// The text up to its first NUL, as C's string functions see it.
std::string_view untilNul(std::string_view text) { return text.substr(0, text.find('\0')); }

}  // namespace

std::uint32_t MessageCatalog::word(std::size_t offset) const {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    const std::size_t at = swapped_ ? offset + i : offset + 3 - i;
    value = value << 8 | static_cast<unsigned char>(bytes_[at]);
  }
  return value;
}

bool MessageCatalog::entryFits(std::size_t table, std::size_t i) const {
  const std::size_t length = word(table + i * kEntrySize);
  const std::size_t offset = word(table + i * kEntrySize + 4);
  // The text and the NUL that ends it.
  return offset < bytes_.size() && length < bytes_.size() - offset &&
         bytes_[offset + length] == '\0';
}

std::string_view MessageCatalog::text(std::size_t table, std::size_t i) const {
  const std::size_t length = word(table + i * kEntrySize);
  const std::size_t offset = word(table + i * kEntrySize + 4);
  return std::string_view(bytes_).substr(offset, length);
}

bool MessageCatalog::load(std::string bytes) {
  bytes_ = std::move(bytes);
  count_ = 0;
  if (bytes_.size() < kHeaderSize) return false;
  // The byte order is the one that reads the magic number right; words are
  // read as little-endian unless swapped_ says big-endian.
  swapped_ = false;
  if (word(0) == kSwappedMagic) {
    swapped_ = true;
  } else if (word(0) != kMagic) {
    return false;
  }
  if (word(4) >> 16 != 0) return false;  // a major revision this code does not know
  const std::size_t count = word(8);
  originals_ = word(12);
  translations_ = word(16);
  for (std::size_t table : {originals_, translations_}) {
    if (table > bytes_.size() || count > (bytes_.size() - table) / kEntrySize) return false;
  }
  for (std::size_t i = 0; i < count; ++i) {
    if (!entryFits(originals_, i) || !entryFits(translations_, i)) return false;
    if (i > 0 && !(untilNul(text(originals_, i - 1)) < untilNul(text(originals_, i)))) {
      return false;
    }
  }
  count_ = count;
  return true;
}

std::optional<std::string_view> MessageCatalog::find(std::string_view original) const {
  std::size_t low = 0;
  std::size_t high = count_;
  while (low < high) {
    const std::size_t middle = low + (high - low) / 2;
    const std::string_view entry = untilNul(text(originals_, middle));
    if (entry == original) return untilNul(text(translations_, middle));
    if (entry < original) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  return std::nullopt;
}

std::string MessageCatalog::fingerprint() const {
  // FNV-1a, 64 bits, over each original and translation with its NUL.
  std::uint64_t hash = 0xcbf29ce484222325u;
  const auto add = [&hash](std::string_view text) {
    for (char c : text) hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3u;
    hash = hash * 0x100000001b3u;  // the NUL
  };
  for (std::size_t i = 0; i < count_; ++i) {
    if (original(i).empty()) continue;
    add(original(i));
    add(translation(i));
  }
  static constexpr char kHexDigits[] = "0123456789abcdef";
  std::string out(16, '0');
  for (std::size_t i = out.size(); i-- > 0; hash >>= 4) out[i] = kHexDigits[hash & 0xf];
  return out;
}

}  // namespace nerok
