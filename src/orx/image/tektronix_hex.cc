// Tektronix extended hex. A record is '%', two digits for its length, a type, two digits of checksum, and a body. In a
// body, a number or a name is one digit for its length (0 for 16) and then its characters.
//
// A data record holds an address and bytes. A symbol record holds the name of a section and then entries: the range of
// the section, or a symbol with its address.

#include <algorithm>

#include "libquarn/ascii.h"
#include "libquarn/number_parsing.h"
#include "orx/core/error.h"
#include "orx/core/file_io.h"
#include "orx/image/hex_text.h"
#include "orx/image/image_target.h"
#include "orx/image/sparse_memory.h"
#include "orx/image/vectors.h"

namespace {

constexpr char symbol_record = '3';
constexpr char data_record = '6';
constexpr std::string_view termination_record = "%0781010\n";
constexpr size_t header_size = 5;
constexpr size_t longest_field = 16;

constexpr char range_entry = '1';

enum class symbol_kind { plain, absolute, code, data };

struct symbol_entry {
  char type;
  symbol_kind kind;
  symbol_flags scope;
};

// Searched by type when reading, and by kind and scope when writing. The plain kind is only read,
// since entry_type never picks it. A type without a row here, other than the range entry, makes
// read_symbol fail.
constexpr symbol_entry symbol_entries[] = {
    {'0', symbol_kind::plain, BSF_GLOBAL},   {'2', symbol_kind::absolute, BSF_GLOBAL},
    {'3', symbol_kind::code, BSF_GLOBAL},    {'4', symbol_kind::data, BSF_GLOBAL},
    {'6', symbol_kind::absolute, BSF_LOCAL}, {'7', symbol_kind::code, BSF_LOCAL},
    {'8', symbol_kind::data, BSF_LOCAL}};

/// Zeros are not stored, so the file's size says nothing of a section's: this much is read in one go at most.
constexpr orx_size_type largest_read = orx_size_type{256} << 20;

// Both directions meet in this memory: data records and set_section_contents store into it,
// get_section_contents and write_data read from it. To them a section is just a range of its
// addresses.
struct tekhex_data : image_data {
  sparse_memory memory;
};

// Cuts one field off the front of the body: "3ABC12" gives "ABC" and leaves "12". On failure the
// body stays as it was.
std::optional<std::string_view> take_field(std::string_view &body) {
  if (!has_hex_digits(body, 0, 1)) return std::nullopt;
  const size_t length = body[0] == '0' ? longest_field : ascii::hex_value(body[0]);
  // The body still counts the length digit, so an equal size is already one character short: "3AB"
  // has size 3 and is refused.
  if (length >= body.size()) return std::nullopt;
  return std::exchange(body, body.substr(1 + length)).substr(1, length);
}

std::optional<orx_vma> take_number(std::string_view &body) {
  const auto digits = take_field(body);
  if (!digits || !has_hex_digits(*digits, 0, digits->size())) return std::nullopt;
  return scan_unsigned(*digits, 16).value;
}

class tekhex_reader {
public:
  explicit tekhex_reader(orx &file) : file_(file), data_(file.data<tekhex_data>()) {}

  bool read() {
    std::string_view rest = as_text(file_.image);
    for (size_t mark = 0; (mark = rest.find('%')) != std::string_view::npos;) {
      rest.remove_prefix(mark + 1);
      if (rest.size() < header_size) return orx_fail(orx_error_file_truncated);
      if (!has_hex_digits(rest, 0, 2)) break;
      // In "%0781010" the length is 7: five characters of header and the body "10", which is the
      // number 0. A length below five would make the subtraction for the body wrap around.
      const size_t length = scan_unsigned(rest.substr(0, 2), 16).value;
      if (length < header_size) return false;
      if (length > rest.size()) return orx_fail(orx_error_file_truncated);
      const char type = rest[2];
      const std::string_view body = rest.substr(header_size, length - header_size);
      // Records of other types, the termination record among them, are passed over and do not end
      // the loop.
      if ((type == data_record && !read_data(body)) || (type == symbol_record && !read_symbols(body))) return false;
      rest.remove_prefix(length);
    }
    // Only now are the addresses of all sections known.
    for (asymbol *symbol : data_.symbols) symbol->value -= symbol->section->vma;
    return true;
  }

private:
  bool read_data(std::string_view body) {
    const auto address = take_number(body);
    if (!address || decode_hex_bytes(body, bytes_)) return false;
    data_.memory.store(*address, bytes_);
    return true;
  }

  bool read_symbols(std::string_view body) {
    const auto name = take_field(body);
    asection *section = name ? orx_make_section_old_way(file_, *name) : nullptr;
    if (!section) return false;
    while (!body.empty()) {
      const char type = body.front();
      body.remove_prefix(1);
      if (!(type == range_entry ? read_range(body, *section) : read_symbol(body, type, *section))) return false;
    }
    return true;
  }

  static bool read_range(std::string_view &body, asection &section) {
    const auto start = take_number(body), end = take_number(body);
    // The end lies behind the last byte: 0x1000 and 0x1020 make a size of 0x20, and equal numbers
    // make an empty section.
    if (!start || !end || *end < *start || orx_is_const_section(&section)) return false;
    section.vma = section.lma = *start;
    section.size = *end - *start;
    section.flags = SEC_HAS_CONTENTS | SEC_LOAD | SEC_ALLOC;
    return true;
  }

  bool read_symbol(std::string_view &body, char type, asection &section) {
    const auto *entry = std::ranges::find(symbol_entries, type, &symbol_entry::type);
    const auto name = take_field(body);
    const auto address = take_number(body);
    if (entry == std::end(symbol_entries) || !name || !address) return false;
    if (entry->kind != symbol_kind::absolute && orx_is_const_section(&section)) return false;
    add_image_symbol(file_, *name, home_of(entry->kind, section), *address, entry->scope);
    return true;
  }

  /// The first symbol makes a section code or data; those of the other kind go to an empty twin of the same name.
  asection &home_of(symbol_kind kind, asection &section) {
    if (kind == symbol_kind::absolute) return *orx_abs_section_ptr;
    if (kind == symbol_kind::plain) return section;
    const section_flags wanted = kind == symbol_kind::code ? SEC_CODE : SEC_DATA;
    // True also for a section that is neither yet, which the first symbol then claims. Once
    // SEC_CODE is set, a data symbol fails the test and goes on to the twin.
    if (section.flags.none((SEC_CODE | SEC_DATA).without(wanted))) {
      section.flags |= wanted;
      return section;
    }
    if (asection *twin = orx_get_next_section_by_name(section)) return *twin;
    asection &twin =
        *orx_make_section_anyway_with_flags(file_, section.name, section.flags.without(SEC_CODE | SEC_DATA) | wanted);
    // The vma of a symbol's own section is what read() subtracts, so the twin needs one too: with
    // both at 0x1000, a symbol at 0x1010 gets the value 0x10 in either.
    twin.vma = twin.lma = section.vma;
    return twin;
  }

  orx &file_;
  tekhex_data &data_;
  byte_vector bytes_;
};

// A character weighs its position in the string: '0' is 0, 'A' 10, '$' 36, 'a' 40 and 'z' 65.
// Characters not in it weigh 0.
constexpr auto checksum_weights = [] {
  constexpr std::string_view in_order = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ$%._abcdefghijklmnopqrstuvwxyz";
  std::array<uint8_t, 256> weights{};
  for (size_t i = 0; i < in_order.size(); ++i)
    weights[static_cast<unsigned char>(in_order[i])] = static_cast<uint8_t>(i);
  return weights;
}();

// The name ".text" becomes "5.text". Sixteen characters give the digit 0, which take_field reads
// as 16, and longer names lose what follows the sixteenth. An empty name becomes "$", since a
// digit 0 would announce sixteen characters.
std::string name_field(std::string_view name) {
  if (name.empty()) return "1$";
  return format("%X%s", std::min(name.size(), longest_field) % longest_field, name.substr(0, longest_field));
}

// Numbers share the layout of names: 0x1000 becomes "41000" and 0 becomes "10".
std::string number_field(orx_vma value) { return name_field(format("%X", value)); }

orx_vma low_word(orx_vma address) { return static_cast<uint32_t>(address); }

/// The entry type for a defined symbol. A weak one counts as global, and all that is not code as data.
char entry_type(const asymbol &symbol, char symbol_class) {
  const bool classed_by_section = symbol.flags.none(BSF_WEAK | BSF_IFUNC | BSF_UNIQUE);
  const bool is_code = classed_by_section ? ascii::to_lower(symbol_class) == 't' : symbol.section->flags.any(SEC_CODE);
  const symbol_kind kind = orx_is_abs_section(symbol.section) ? symbol_kind::absolute
                           : is_code                          ? symbol_kind::code
                                                              : symbol_kind::data;
  const symbol_flags scope = symbol.flags.any(BSF_GLOBAL | BSF_WEAK | BSF_UNIQUE) ? BSF_GLOBAL : BSF_LOCAL;
  // The search cannot miss: absolute, code and data each have a global and a local row. A new kind
  // without both would make this dereference the end.
  return std::ranges::find_if(symbol_entries,
                              [&](const symbol_entry &entry) { return entry.kind == kind && entry.scope == scope; })
      ->type;
}

bool write_record(orx &file, char type, std::string_view body) {
  // The length has two digits, so a body may have 250 characters at most. The longest data body
  // has 73, nine for the address and 64 for a block of 32 bytes, which makes 78 or "4E".
  const std::string start = format("%02X%c", body.size() + header_size, type);
  uint8_t checksum = 0;
  // The sum covers length, type and body, but neither the '%' nor itself, and wraps at 256. For
  // the termination record it is 0+7+8+1+0, or 16, written "10".
  for (const std::string_view part : {std::string_view(start), body})
    for (const char c : part) checksum += checksum_weights[static_cast<unsigned char>(c)];
  return orx_bwrite(file, format("%%%s%02X%s\n", start, checksum, body));
}

bool write_data(orx &file) {
  return file.data<tekhex_data>().memory.for_each_block([&file](orx_vma address, byte_view bytes) {
    std::string body = number_field(low_word(address));
    append_hex_bytes(body, bytes);
    return write_record(file, data_record, body);
  });
}

/// Data records hold only what lies in the address space. A section elsewhere (comments, debugging information)
/// cannot be held, and is refused rather than left out without a word: its bytes would be lost, and its name would
/// read back as a section at address 0.
bool is_in_address_space(const asection &section) { return section.flags.any(SEC_LOAD | SEC_ALLOC); }

bool write_section(orx &file, const asection &section) {
  // Only the start is cut to 32 bits. The end is its sum with the size: cut as well, the end of a
  // section that reaches the very top would be 0, and read_range refuses an end below the start.
  const orx_vma start = low_word(section.vma);
  return write_record(file, symbol_record,
                      name_field(section.name) + range_entry + number_field(start) +
                          number_field(start + section.size));
}

bool write_symbol(orx &file, const asymbol &symbol) {
  const char symbol_class = orx_decode_symclass(symbol);
  // A symbol of class '?' is left out without failing the write. Common, indirect and undefined
  // ones have no address in a section to record, so they fail it.
  if (symbol_class == '?') return true;
  if (symbol_class == 'C' || symbol_class == 'I' || orx_is_undefined_symclass(symbol_class))
    return orx_fail(orx_error_wrong_format);
  return write_record(file, symbol_record,
                      name_field(symbol.section->name) + entry_type(symbol, symbol_class) + name_field(symbol.name) +
                          number_field(low_word(symbol.address())));
}

class tekhex_target final : public image_target {
public:
  constexpr tekhex_target()
      : image_target({.name = "tekhex",
                      .flavour = orx_target_tekhex_flavour,
                      .object_flags = image_object_flags,
                      .section_flags = image_section_flags}) {}

  bool object_p(orx &file) const override {
    const std::string_view text = as_text(file.image);
    // The reader's constructor takes the data that mkobject makes, so mkobject has to come first.
    // The three digits tested before it are the length and the type.
    return text.starts_with('%') && has_hex_digits(text, 1, 3) && mkobject(file) && tekhex_reader(file).read();
  }

  bool mkobject(orx &file) const override {
    file.make_data<tekhex_data>();
    return true;
  }

  std::optional<byte_view> get_section_contents(asection &section, ufile_ptr offset,
                                                orx_size_type count) const override {
    if (!is_in_address_space(section)) return orx_fail(orx_error_no_contents);
    // A range entry of a few characters can claim an enormous section, so the count is checked
    // before memory is taken for it.
    if (count > largest_read) return orx_fail(orx_error_no_memory);
    const byte_span bytes = section.owner->memory.make_array<uint8_t>(count);
    section.owner->data<tekhex_data>().memory.load(section.vma + offset, bytes);
    return bytes;
  }

  bool set_section_contents(asection &section, byte_view data, ufile_ptr offset) const override {
    if (!is_in_address_space(section)) return orx_fail(orx_error_nonrepresentable_section);
    // Bytes are filed under the vma the section has now; changing it afterwards does not take them
    // along.
    section.owner->data<tekhex_data>().memory.store(section.vma + offset, data);
    return true;
  }

  bool write_object_contents(orx &file) const override {
    const auto fits = [&file](const asection &section) {
      return fits_image_address_space(file, section.vma, section.size, "Tektronix hex");
    };
    // The chain stops at the first failure, and all addresses are tested before a byte is written.
    // Section records go before symbols because read_range replaces the flags of its section,
    // which would wipe the code or data mark left by a symbol.
    return std::ranges::all_of(file.sections, fits) && write_data(file) &&
           std::ranges::all_of(file.sections, [&](const asection &section) { return write_section(file, section); }) &&
           std::ranges::all_of(file.outsymbols, [&](const asymbol *symbol) { return write_symbol(file, *symbol); }) &&
           orx_bwrite(file, termination_record);
  }

  void print_symbol(orx &file, output_stream &out, const asymbol &symbol, orx_print_symbol_type how) const override {
    if (how != orx_print_symbol_more) image_target::print_symbol(file, out, symbol, how);
  }
};

constexpr tekhex_target tekhex;

} // namespace

const orx_target &tekhex_vec() { return tekhex; }
