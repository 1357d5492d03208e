/*
 * Reads the container that notes and counts files share, as a sequence of 32-bit words over a
 * mapped file. record_file::open locks and maps the file, read_header finds the byte order, and
 * next_record then cuts off one record after another. The header must be read first, since it sets
 * up the word reader that next_record uses.
 */
#include "pelk/yenth/record_file.h"

#include "libquarn/file_descriptor.h"
#include "libquarn/format.h"
#include "libquarn/number_parsing.h"
#include "libquarn/product.h"

#include <cerrno>
#include <fcntl.h>

namespace pelk {
namespace {

std::string characters_of(uint32_t word) {
  std::array<uint8_t, record::word_size> bytes;
  store_unsigned(bytes, word);
  return std::string(as_text(bytes));
}

} // namespace

std::string expected_record_version() {
  const std::string_view version = product::pelk_version;
  return format("%c%02d*", version[0], scan_unsigned(version.substr(version.find('.') + 1), 10).value);
}

uint64_t record::read_counter() {
  // The low word comes first, so the words 1 and 2 make 0x200000001. It is read in a statement of
  // its own because `|` does not fix which operand is evaluated first.
  const uint64_t low = body_.u32();
  return low | uint64_t{body_.u32()} << 32;
}

// The length is in words, so a length of 3 covers 12 bytes.
std::optional<std::string_view> record::read_string() { return string_at(body_.bytes(word_size * body_.u32()), 0); }

std::optional<record_file> record_file::open(const std::string &name) {
  auto descriptor = file_descriptor::open_for_reading(name);
  if (!descriptor) return std::nullopt;
  // With no length given the lock covers the whole file. A wait that a signal interrupts is taken
  // up again.
  const struct flock shared = {.l_type = F_RDLCK, .l_whence = SEEK_SET};
  while (::fcntl(descriptor.get(), F_SETLKW, &shared) != 0 && errno == EINTR) continue;

  auto file = mapped_file::from_descriptor(descriptor.get());
  if (!file) return std::nullopt;
  return record_file(std::move(descriptor), std::move(*file));
}

bool record_file::read_header(std::string_view magic) {
  // The order in which the magic word becomes readable stays in `words_` for the rest of the file.
  for (const byte_order order : {byte_order::big, byte_order::little}) {
    words_ = byte_reader(file_.bytes(), order);
    if (characters_of(words_.u32()) != magic) continue;
    version = characters_of(words_.u32());
    stamp = words_.u32();
    return true;
  }
  return false;
}

std::optional<record> record_file::next_record() {
  const uint32_t tag = words_.u32();
  // Reading past the end gives 0, so the end of the file and a zero tag both stop the caller's
  // loop.
  if (tag == 0) return std::nullopt;
  const uint32_t length = words_.u32();
  if (!words_.ok()) return std::nullopt;
  return record(tag, words_.sub_reader(record::word_size * length));
}

} // namespace pelk
