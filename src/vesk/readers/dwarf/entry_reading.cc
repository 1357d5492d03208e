/*
 * Decodes the bytes of DWARF sections into unit headers, abbreviation tables and trees of entries,
 * or moves past entries without building them. A unit header is read first, since its offset and
 * address widths set how each later value is decoded; the abbreviation table then tells which
 * attributes and forms an entry holds. Two paths decode attributes: `read_attribute_value` takes
 * the general case, while `entry_reader` loads the common forms directly and hands it the rest.
 * Both allocate on the unit's obstack and turn unit-relative references into section offsets, the
 * same measure that keys `die_hash`. Reading and skipping alike move one cursor forward, and a
 * read that the section's end cuts short raises an error.
 */
#include "vesk/readers/dwarf/entry_reading.h"

#include "formats/dwarf/constants.h"
#include "formats/dwarf/entry_constants.h"
#include "formats/dwarf/forms.h"
#include "orx/core/handle.h"
#include "orx/core/target.h"
#include "vesk/readers/dwarf/alternate_file.h"
#include "vesk/readers/dwarf/reader_settings.h"
#include "vesk/readers/dwarf/split_units.h"
#include "vesk/support/complaints.h"
#include "vesk/support/errors.h"
#include "vesk/support/pager.h"
#include "vesk/support/ui_file.h"
#include "vesk/symbols/objfile.h"

#include <cstddef>
#include <cstring>
#include <new>
#include <type_traits>
#include <vector>

namespace vesk {

namespace {

// Without an `oorx` there is no target to ask, and big-endian is assumed.
byte_order order_of(const objfile &record) { return record.oorx ? record.oorx->order() : byte_order::big; }

// An offset size of 0, from a header that has none set, counts as 4, so the cursor still gets a
// usable width.
dwarf_encoding encoding_of(const comp_unit_head &header) {
  return {.version = uint16_t(header.version),
          .address_size = header.addr_size,
          .offset_size = uint8_t(header.offset_size ? header.offset_size : 4)};
}

/// A string of a string section that must end, with its NUL, inside the section.
const char *string_at(const dwarf2_section_info &section, sect_offset offset) {
  // The offset must be below the section's size, or the subtraction on the next line wraps round
  // to a huge length. Null stands for two outcomes, an empty string and one with no NUL before the
  // section's end; the caller tells them apart by the byte at the offset.
  const uint8_t *start = section.buffer + offset;
  if (std::memchr(start, 0, section.size - offset) == nullptr) return nullptr;
  return *start == 0 ? nullptr : reinterpret_cast<const char *>(start);
}

} // namespace

// The cursor covers the whole section rather than the unit, so its offsets count from the
// section's start and can be compared with entry offsets and resolved references.
dwarf_cursor reader_cursor(const die_reader_specs &reader, const uint8_t *where) {
  const byte_view section(reader.buffer, size_t(reader.buffer_end - reader.buffer));
  return dwarf_cursor(section, order_of(*reader.cu->objfile), uint64_t(where - reader.buffer),
                      encoding_of(reader.cu->header));
}

void dwarf2_section_overrun_error(const die_reader_specs &reader) {
  error("Dwarf Error: debug info runs off end of %s section [in module %s]", get_section_name(*reader.die_section),
        get_section_file_name(*reader.die_section));
}

comp_unit_head read_comp_unit_head(objfile &record, const dwarf2_section_info &section, sect_offset offset) {
  dwarf_cursor in(section.contents(), order_of(record), offset);
  const dwarf_extent extent = read_dwarf_extent(in, dwarf_zero_length::is_upper_half);
  const dwarf_unit_header read = read_dwarf_unit_header(in, extent);
  comp_unit_head header;
  header.offset = offset;
  header.length = extent.length;
  header.initial_length_size = uint32_t(extent.contents - extent.offset);
  // An initial length of four bytes means four-byte offsets. The 64-bit format puts an escape word
  // before an eight-byte length, which makes 12 bytes and gives offsets of 8.
  header.offset_size = header.initial_length_size == 4 ? 4 : 8;
  header.version = int16_t(read.encoding.version);
  header.abbrev_offset = read.abbrev_offset;
  header.addr_size = read.encoding.address_size;
  // The optional is empty both when there is no `oorx` and when its target has no answer on sign
  // extension. Either ends in the internal error, so a returned header has `signed_addr_p`
  // settled.
  std::optional<bool> sign_extends = record.oorx ? record.oorx->xvec->sign_extend_vma() : std::optional<bool>();
  if (!sign_extends) internal_error(__FILE__, __LINE__, "read_comp_unit_head: dwarf from non elf file");
  header.signed_addr_p = *sign_extends;
  // Counted from the unit's start, not the section's. For a type unit this still points at the
  // signature, and `read_and_check_comp_unit_head` moves it on.
  header.first_die_offset = in.offset() - offset;
  return header;
}

sect_offset read_and_check_comp_unit_head(objfile &record, comp_unit_head &header, dwarf2_section_info &section,
                                          dwarf2_section_info &abbrev_section, sect_offset offset,
                                          bool is_debug_types_section, type_unit_fields *type_fields) {
  // `header` is filled before any check below, so after an error the caller's copy holds the
  // rejected values.
  header = read_comp_unit_head(record, section, offset);
  // A second cursor takes up where the header ended, now with the unit's own encoding, because the
  // type offset is as wide as the unit's offsets.
  dwarf_cursor in(section.contents(), order_of(record), offset + header.first_die_offset, encoding_of(header));
  uint64_t type_offset = 0;
  if (is_debug_types_section) {
    const uint64_t signature = in.u64();
    type_offset = in.section_offset();
    if (type_fields) *type_fields = {.signature = signature, .type_offset_in_tu = type_offset};
    // The signature and type offset count as part of the header. With four-byte offsets a version
    // 4 header of 11 bytes grows by 8 and 4, which puts the first entry at 23.
    header.first_die_offset = in.offset() - offset;
  }
  const std::string_view module = get_section_file_name(section);
  if (!dwarf_version_is_supported(unsigned(header.version)))
    error("Dwarf Error: wrong version in compilation unit header (is %d, should be 2, 3, or 4) [in module %s]",
          header.version, module);
  // Loaded here because the next test needs the section's size.
  dwarf2_read_section(record, abbrev_section);
  if (header.abbrev_offset >= abbrev_section.size)
    error("Dwarf Error: bad offset (0x%lx) in compilation unit header (offset 0x%lx + 6) [in module %s]",
          header.abbrev_offset, header.offset, module);
  // The length is tested alone first, so that a value near the 64-bit limit is refused before a
  // sum could wrap and look small. A first entry offset equal to the total size passes: such a
  // unit has a header and no entry bytes.
  if (header.length > section.size || header.offset + header.total_size() > section.size ||
      header.first_die_offset > header.total_size())
    error("Dwarf Error: bad length (0x%lx) in compilation unit header (offset 0x%lx + 0) [in module %s]", header.length,
          header.offset, module);
  // Size 2 is accepted here but is not one that `entry_reader` loads itself, so all attributes of
  // such a unit go through `read_attribute_value`.
  if (header.addr_size != 2 && header.addr_size != 4 && header.addr_size != 8)
    error("Dwarf Error: bad address size (%d) in compilation unit header (offset 0x%lx) [in module %s]",
          header.addr_size, header.offset, module);
  // The type's entry lies among the unit's entries; an offset into the header (0 among them) would be taken for a unit
  // never read.
  if (is_debug_types_section && (type_offset < header.first_die_offset || type_offset >= header.total_size()))
    error("Dwarf Error: bad type offset (0x%lx) in type unit header (offset 0x%lx) [in module %s]", type_offset,
          header.offset, module);
  return offset + header.first_die_offset;
}

std::unique_ptr<dwarf_abbreviation_table> abbrev_table_read_table(objfile &record, dwarf2_section_info &section,
                                                                  sect_offset offset) {
  // The section is loaded before the cursor is made, since the cursor is built over its contents.
  dwarf2_read_section(record, section);
  dwarf_cursor in(section.contents(), order_of(record), offset);
  return std::make_unique<dwarf_abbreviation_table>(in, dwarf_repeated_code::ends_table);
}

const char *read_indirect_string_at_offset(objfile &record, dwarf2_section_info &str, sect_offset offset,
                                           std::string_view form_name) {
  // The order of the steps matters: loading sets the buffer and size, the size test then bounds
  // the offset, and only after that may `string_at` subtract one from the other.
  dwarf2_read_section(record, str);
  if (str.buffer == nullptr)
    error("%s used without .debug_str section [in module %s]", form_name,
          get_section_file_name(str).empty() ? objfile_name(record) : get_section_file_name(str));
  if (offset >= str.size)
    error("%s pointing outside of .debug_str section [in module %s]", form_name, get_section_file_name(str));
  // Null with a NUL at the offset is an empty string and is returned as null. Null with any other
  // byte there means the text runs to the section's end without a NUL, which is an error.
  const char *text = string_at(str, offset);
  if (text == nullptr && str.buffer[offset] != 0)
    error("%s pointing outside of .debug_str section [in module %s]", form_name, get_section_file_name(str));
  return text;
}

// Scans back from the section's end for its last NUL and sets `end_` just past it. In a section of
// 10 bytes whose last NUL is at 7, `end_` becomes 8: offsets 0 to 7 are then served in place by
// `at`, while 8 and 9 go to the checked reader, which raises the error.
const char *unit_strings::at_first_or_outside(uint64_t offset) {
  dwarf2_section_info &str = cu_.per_cu->per_objfile->str;
  if (!known_) {
    // Set before the scan so that it runs once even if it finds nothing. With no buffer or no NUL,
    // `end_` stays 0 and each lookup comes here and falls through to the checked reader.
    known_ = true;
    dwarf2_read_section(*cu_.objfile, str);
    buffer_ = str.buffer;
    if (buffer_ != nullptr)
      for (uint64_t end = str.size; end > 0; --end)
        if (buffer_[end - 1] == 0) {
          end_ = end;
          break;
        }
    // `at` calls back into this function only for offsets at or past `end_`, so the two cannot
    // call each other without end.
    if (offset < end_) return at(offset);
  }
  return read_indirect_string_at_offset(*cu_.objfile, str, offset, "DW_FORM_strp");
}

void check_byte_size(attribute &attr, dwarf2_per_objfile &per_objfile, const uint8_t *value_end) {
  if (attr.u.unsnd < 0xffffffff) return;
  // The key is the address just past the value. Both attribute readers pass that same address, so
  // a value met by one and later by the other is complained about once.
  if (per_objfile.suspicious_sizes.insert(value_end).second)
    complaint(symfile_complaints(), "Suspicious DW_AT_byte_size value treated as zero instead of %s",
              format("0x%lx", attr.u.unsnd));
  attr.u.unsnd = 0;
}

namespace {

/// The abbreviation of the entry at `in`, whose number it reads into `number`; null for the entry that ends a list.
/// It is read for every entry, and kept in line.
[[gnu::always_inline]] inline const dwarf_abbreviation *entry_abbreviation(const die_reader_specs &reader,
                                                                           dwarf_cursor &in, uint64_t &number) {
  number = in.uleb128();
  // Tested before the number is used, so that a number cut short by the section's end is not taken
  // for the 0 that closes a list.
  if (!in.ok()) dwarf2_section_overrun_error(reader);
  if (number == 0) return nullptr;
  // A unit without an abbreviation table is treated like an unknown number and ends in the same
  // error.
  const dwarf_abbreviation *abbrev = reader.cu->abbrev_table ? reader.cu->abbrev_table->find(number) : nullptr;
  if (abbrev == nullptr)
    error("Dwarf Error: could not find abbrev number %d [in module %s]", number, objfile_name(*reader.cu->objfile));
  return abbrev;
}

} // namespace

void read_attribute_value(const die_reader_specs &reader, attribute &attr, uint64_t form, dwarf_cursor &in) {
  dwarf2_cu &cu = *reader.cu;
  objfile &record = *cu.objfile;
  const dwarf_value value = read_dwarf_value(in, form);
  if (!in.ok()) dwarf2_section_overrun_error(reader);
  // The form is taken from the decoded value, not from the argument: with DW_FORM_indirect the
  // real form stands in the entry's own bytes, and later tests of `attr.form` need that one.
  attr.form = uint16_t(value.form);
  // Only the size and pointer go on the obstack. The block's bytes are not copied, so they must
  // stay in place as long as the entry is used.
  const auto block = [&] {
    auto *blk = cu.comp_unit_obstack.make<dwarf_block>();
    blk->size = value.bytes.size();
    blk->data = value.bytes.data();
    attr.u.blk = blk;
  };
  switch (value.kind) {
  case dwarf_value_kind::address: {
    uint64_t address = value.number;
    // On targets with signed addresses a narrow one is widened by its top bit: with four-byte
    // addresses 0x80001000 becomes 0xffffffff80001000. Eight-byte addresses already fill the
    // field.
    if (cu.header.signed_addr_p && cu.header.addr_size < 8)
      address = uint64_t(sign_extend(address, 8 * cu.header.addr_size));
    attr.u.addr = address;
    break;
  }
  case dwarf_value_kind::address_index:
    if (reader.dwo == nullptr)
      error("Dwarf Error: %s found in non-DWO CU [in module %s]", dwarf_form_name(unsigned(form)),
            objfile_name(record));
    // The index is resolved at once, so `attr.u.addr` holds an address even though `attr.form`
    // still names an index form.
    attr.u.addr = read_addr_index(cu, value.number);
    break;
  case dwarf_value_kind::constant:
  case dwarf_value_kind::flag:
  case dwarf_value_kind::section_offset:
  case dwarf_value_kind::info_reference:
  case dwarf_value_kind::alt_reference: attr.u.unsnd = value.number; break;
  case dwarf_value_kind::signed_constant: attr.u.snd = int64_t(value.number); break;
  case dwarf_value_kind::block:
  case dwarf_value_kind::expression: block(); break;
  case dwarf_value_kind::string:
    attr.u.str = value.bytes.empty() ? nullptr : reinterpret_cast<const char *>(value.bytes.data());
    attr.string_is_canonical = false;
    break;
  case dwarf_value_kind::string_offset:
    // A unit that itself lies in the dwz file means that file's strings, not those of the main
    // file, even with the ordinary DW_FORM_strp.
    if (cu.per_cu->is_dwz) {
      attr.u.str = read_indirect_string_from_dwz(dwarf2_get_dwz_file(*cu.per_cu->per_objfile), value.number);
    } else {
      attr.u.str = read_indirect_string_at_offset(record, cu.per_cu->per_objfile->str, value.number, "DW_FORM_strp");
    }
    attr.string_is_canonical = false;
    break;
  case dwarf_value_kind::alt_string_offset:
    attr.u.str = read_indirect_string_from_dwz(dwarf2_get_dwz_file(*cu.per_cu->per_objfile), value.number);
    attr.string_is_canonical = false;
    break;
  case dwarf_value_kind::string_index:
    if (reader.dwo == nullptr)
      error("Dwarf Error: %s found in non-DWO CU [in module %s]", dwarf_form_name(unsigned(form)),
            objfile_name(record));
    attr.u.str = read_str_index(reader, value.number);
    attr.string_is_canonical = false;
    break;
  // The unit's offset is added so that the reference counts from the section's start: in a unit at
  // 0x100 the value 0x2d becomes 0x12d. Code that compares it with a cursor or with `die->offset`
  // relies on this.
  case dwarf_value_kind::unit_reference: attr.u.unsnd = cu.header.offset + value.number; break;
  case dwarf_value_kind::type_signature: attr.u.signature = value.number; break;
  case dwarf_value_kind::unknown:
    error("Dwarf Error: Cannot handle %s in DWARF reader [in module %s]", dwarf_form_name(unsigned(form)),
          objfile_name(record));
  }

  // References of the alternate file are resolved in it.
  if (cu.per_cu->is_dwz && attr_form_is_ref(&attr)) attr.form = DW_FORM_GNU_ref_alt;
  if (attr.name == DW_AT_byte_size && attr.form == DW_FORM_data4)
    check_byte_size(attr, *cu.per_cu->per_objfile, reader.buffer + in.offset());
}

// Leaves the entry unlinked: parent, child, sibling and `die_hash` are the caller's concern. When
// `has_children` comes back true, `in` stands at the first child.
die_info *read_full_die_1(const die_reader_specs &reader, dwarf_cursor &in, bool &has_children, int num_extra) {
  const sect_offset offset = in.offset();
  uint64_t number = 0;
  const dwarf_abbreviation *abbrev = entry_abbreviation(reader, in, number);
  if (abbrev == nullptr) {
    has_children = false;
    return nullptr;
  }
  objalloc &arena = reader.cu->comp_unit_obstack;
  die_info *die = arena.make<die_info>();
  die->offset = offset;
  die->abbrev = uint32_t(number);
  die->tag = uint32_t(abbrev->tag);
  // Real and spare slots form one array, of which `die->attrs` shows only the real part. With 5
  // attributes and `num_extra` 2 there are 7 slots and a span of 5, which can be widened without
  // moving anything.
  std::span<attribute> attrs = arena.make_array<attribute>(abbrev->attributes.size() + size_t(num_extra));
  die->attrs = attrs.first(abbrev->attributes.size());
  for (size_t i = 0; i < abbrev->attributes.size(); ++i) {
    const uint32_t name = uint32_t(abbrev->attributes[i].name);
    attrs[i].name = name;
    // `names_held` must cover each name in the entry. Here it is built attribute by attribute;
    // `entry_reader` copies it from the abbreviation's shape instead.
    die_info::note_attribute_name(die->names_held, name);
    read_attribute_value(reader, attrs[i], abbrev->attributes[i].form, in);
  }
  // The spare slots stay reachable: `die->attrs` grows into them when the caller fills them.
  has_children = abbrev->has_children;
  return die;
}

die_info *read_full_die(const die_reader_specs &reader, dwarf_cursor &in, bool &has_children) {
  die_info *die = read_full_die_1(reader, in, has_children, 0);
  if (dwarf2_die_debug() && die) {
    ui_file &log = *vesk_stdlog();
    fprintf_unfiltered(log, "Read die from %s@0x%x of %s:\n", get_section_name(*reader.die_section), die->offset,
                       objfile_name(*reader.cu->objfile));
    dump_die(die, int(dwarf2_die_debug()));
  }
  return die;
}

namespace {

/// What the entries of one abbreviation share, worked out once for all the entries of a unit that use it.
struct entry_shape {
  // Kept apart from the names because an abbreviation without attributes leaves both words zero
  // even once it is worked out.
  bool known = false;
  uint64_t names_held[2] = {0, 0};
};

/// Reads the entries of one unit, with what each abbreviation's entries share and the strings of ".debug_str" that
/// are known to end inside it.
class entry_reader {
public:
  // `shapes_` gets one slot per abbreviation and never grows, so the table must not change while
  // the reader is in use. Without a table it is empty, which does no harm: `entry_abbreviation`
  // raises its error before a shape is looked up.
  explicit entry_reader(const die_reader_specs &reader, const dwarf_cursor &in)
      : reader_(reader), cu_(*reader.cu), shapes_(cu_.abbrev_table ? cu_.abbrev_table->entries().size() : 0),
        swapped_(byte_access::is_foreign(in.order())),
        // The entries of the alternate file hold references of their own, which the general reader marks; the
        // widths of offsets and addresses are those the reader reads in one load.
        common_forms_(!cu_.per_cu->is_dwz && (in.encoding.offset_size == 4 || in.encoding.offset_size == 8) &&
                      (in.encoding.address_size == 4 || in.encoding.address_size == 8)),
        offset_size_(in.encoding.offset_size), address_size_(in.encoding.address_size) {}

  /// As `read_full_die_1` without spare slots.
  die_info *read(dwarf_cursor &in, bool &has_children) {
    const sect_offset offset = in.offset();
    uint64_t number = 0;
    const dwarf_abbreviation *abbrev = entry_abbreviation(reader_, in, number);
    if (abbrev == nullptr) {
      has_children = false;
      return nullptr;
    }
    const entry_shape &shape = shape_of(*abbrev);
    const size_t count = abbrev->attributes.size();
    // The entry and its attributes share one block; each attribute is made where it is read, rather than cleared
    // first as a whole.
    static_assert(std::is_trivially_destructible_v<die_info> && sizeof(die_info) % alignof(attribute) == 0);
    // The attributes begin right behind the `die_info`. The assertion above keeps the first of
    // them aligned, since the entry's size is a multiple of their alignment.
    auto *block =
        static_cast<std::byte *>(cu_.comp_unit_obstack.allocate(sizeof(die_info) + count * sizeof(attribute)));
    auto *attrs = reinterpret_cast<attribute *>(block + sizeof(die_info));
    die_info *die = ::new (block) die_info{.tag = uint32_t(abbrev->tag),
                                           .abbrev = uint32_t(number),
                                           .offset = offset,
                                           .attrs = std::span(attrs, count),
                                           .names_held = {shape.names_held[0], shape.names_held[1]}};
    // The common forms are read straight from the bytes; the cursor catches up for the others and at the end.
    const uint8_t *at = reader_.buffer + in.offset();
    const dwarf_attribute_spec *specs = abbrev->attributes.data();
    for (size_t i = 0; i < count; ++i) {
      attribute &attr = *::new (&attrs[i]) attribute{.name = uint32_t(specs[i].name)};
      const uint64_t form = specs[i].form;
      if (common_forms_ && read_common_form(attr, form, at)) continue;
      // While common forms are read only `at` advances and `in` lags behind. It must be brought up
      // before the general reader runs, which would otherwise decode an earlier attribute's bytes
      // again, and `at` must be taken back from it afterwards.
      in.seek(uint64_t(at - reader_.buffer));
      read_attribute_value(reader_, attr, form, in);
      at = reader_.buffer + in.offset();
    }
    // The next entry is read from `in`, so it has to end up past the last attribute even when
    // every form was a common one.
    in.seek(uint64_t(at - reader_.buffer));
    has_children = abbrev->has_children;
    return die;
  }

private:
  // The slot is found from the abbreviation's position in the table, so `abbrev` must be an
  // element of this unit's `entries()` and not a copy.
  const entry_shape &shape_of(const dwarf_abbreviation &abbrev) {
    entry_shape &shape = shapes_[size_t(&abbrev - cu_.abbrev_table->entries().data())];
    if (shape.known) return shape;
    shape.known = true;
    for (const dwarf_attribute_spec &spec : abbrev.attributes)
      die_info::note_attribute_name(shape.names_held, spec.name);
    return shape;
  }

  // Copied bytewise because values in a section need not be aligned for `Word`; the bytes are
  // swapped only when the section's order differs from the host's.
  template <class Word> uint64_t load(const uint8_t *at) const {
    Word value;
    std::memcpy(&value, at, sizeof value);
    return swapped_ ? byte_access::swapped(value) : value;
  }

  /// The forms that nearly every entry uses, read at `at`, which moves past the value; false, with nothing read,
  /// for the other forms and for a value that the section cuts short, which the general reader then reports.
  bool read_common_form(attribute &attr, uint64_t form, const uint8_t *&at) {
    // Each case compares the bytes it needs with this before it moves `at`, which therefore never
    // passes `buffer_end`.
    const size_t left = size_t(reader_.buffer_end - at);
    switch (form) {
    case DW_FORM_data1:
    case DW_FORM_flag:
      if (left < 1) return false;
      attr.u.unsnd = *at++;
      break;
    case DW_FORM_data2:
      if (left < 2) return false;
      attr.u.unsnd = load<uint16_t>(at);
      at += 2;
      break;
    case DW_FORM_data4:
      if (left < 4) return false;
      attr.u.unsnd = load<uint32_t>(at);
      at += 4;
      // Runs after `at` has moved, since the check identifies a value by the address where it
      // ends.
      if (attr.name == DW_AT_byte_size) check_byte_size(attr, *cu_.per_cu->per_objfile, at);
      break;
    case DW_FORM_data8:
      if (left < 8) return false;
      attr.u.unsnd = load<uint64_t>(at);
      at += 8;
      break;
    // This form takes no bytes in the entry: its presence is the value, so `at` stays where it is.
    case DW_FORM_flag_present: attr.u.unsnd = 1; break;
    case DW_FORM_ref1:
      if (left < 1) return false;
      attr.u.unsnd = cu_.header.offset + *at++;
      break;
    case DW_FORM_ref2:
      if (left < 2) return false;
      attr.u.unsnd = cu_.header.offset + load<uint16_t>(at);
      at += 2;
      break;
    case DW_FORM_ref4:
      if (left < 4) return false;
      attr.u.unsnd = cu_.header.offset + load<uint32_t>(at);
      at += 4;
      break;
    case DW_FORM_sec_offset:
    case DW_FORM_strp: {
      if (left < offset_size_) return false;
      const uint64_t offset = offset_size_ == 4 ? load<uint32_t>(at) : load<uint64_t>(at);
      at += offset_size_;
      if (form == DW_FORM_strp)
        attr.u.str = strings_.at(offset);
      else
        attr.u.unsnd = offset;
      break;
    }
    case DW_FORM_addr: {
      if (left < address_size_) return false;
      const uint64_t address = address_size_ == 4 ? load<uint32_t>(at) : load<uint64_t>(at);
      at += address_size_;
      attr.u.addr =
          cu_.header.signed_addr_p && address_size_ < 8 ? uint64_t(sign_extend(address, 8 * address_size_)) : address;
      break;
    }
    // The two forms differ in what a first byte of 0x80 or more means. For DW_FORM_block1 it is a
    // plain length, so 200 is read here; for DW_FORM_exprloc it is a LEB128 number that goes on in
    // the next byte. The length is held against the bytes after it: with 5 left, a length of 4
    // fits and 5 is refused.
    case DW_FORM_exprloc:
    case DW_FORM_block1: {
      // A length of one byte; longer ones are left to the general reader.
      if (left < 1 || (form == DW_FORM_exprloc && *at >= 0x80) || *at > left - 1) return false;
      auto *blk = cu_.comp_unit_obstack.make<dwarf_block>();
      blk->size = *at;
      // Points into the section itself, so the section's buffer has to outlive the entries.
      blk->data = at + 1;
      attr.u.blk = blk;
      at += 1 + blk->size;
      break;
    }
    case DW_FORM_string: {
      const void *nul = std::memchr(at, 0, left);
      if (nul == nullptr) return false;
      // An empty string becomes null, as in the general reader, but its NUL is still passed over.
      attr.u.str = *at == 0 ? nullptr : reinterpret_cast<const char *>(at);
      at = static_cast<const uint8_t *>(nul) + 1;
      break;
    }
    default: return false;
    }
    // Reached only after a successful read; on a refusal the attribute is left for
    // `read_attribute_value` to fill.
    attr.form = uint16_t(form);
    return true;
  }

  const die_reader_specs &reader_;
  // Declared ahead of the members below because the constructor initialises in this order and
  // `shapes_`, `common_forms_` and `strings_` are built from it.
  dwarf2_cu &cu_;
  std::vector<entry_shape> shapes_;
  const bool swapped_, common_forms_;
  const size_t offset_size_, address_size_;
  unit_strings strings_{cu_};
};

/// A list of children still being read: its parent and its last entry so far.
struct open_list {
  die_info *parent;
  die_info *last;
};

/// Reads an entry and, through a work list rather than recursion, everything below it.
die_info *read_die_and_children(const die_reader_specs &reader, entry_reader &entries, dwarf_cursor &in,
                                die_info *parent, std::vector<open_list> &open) {
  bool has_children = false;
  die_info *top = entries.read(in, has_children);
  if (top == nullptr) return nullptr;
  top->parent = parent;
  // Keyed by section offset, the measure in which resolved references are stored, so a reference's
  // value can be looked up directly.
  reader.cu->die_hash.try_emplace(top->offset, top);
  if (!has_children) return top;
  // Replaces whatever the caller's vector held while reusing its storage from one top-level entry
  // to the next.
  open.assign(1, {top, nullptr});
  // The top of `open` is the innermost unfinished list. For A with children B and D, where B holds
  // C, the bytes run A B C 0 D 0: B opens a second list, the first 0 closes it, D is then linked
  // after B because A's list still remembers B as its last, and the second 0 closes A's list and
  // ends the loop.
  while (!open.empty()) {
    die_info *die = entries.read(in, has_children);
    open_list &list = open.back();
    if (die == nullptr) {
      open.pop_back();
      continue;
    }
    die->parent = list.parent;
    (list.last ? list.last->sibling : list.parent->child) = die;
    list.last = die;
    reader.cu->die_hash.emplace_next(die->offset, die);
    // Comes last in the loop because the push may move the vector's elements and leave `list`
    // dangling.
    if (has_children) open.push_back({die, nullptr});
  }
  return top;
}

} // namespace

// One `entry_reader` and one work list serve all the entries, so shapes and the string section's
// end are worked out once. The loop stops at the entry that closes the list, which the cursor has
// then passed; a list that the section's end cuts off raises the overrun error.
die_info *read_die_and_siblings(const die_reader_specs &reader, dwarf_cursor &in, die_info *parent) {
  die_info *first = nullptr, *last = nullptr;
  std::vector<open_list> open;
  entry_reader entries(reader, in);
  while (true) {
    die_info *die = read_die_and_children(reader, entries, in, parent, open);
    if (die == nullptr) break;
    (last ? last->sibling : first) = die;
    last = die;
  }
  if (dwarf2_die_debug() && first) {
    fprintf_unfiltered(*vesk_stdlog(), "Read die from %s@0x%x of %s:\n", get_section_name(*reader.die_section),
                       first->offset, objfile_name(*reader.cu->objfile));
    dump_die(first, int(dwarf2_die_debug()));
  }
  return first;
}

// On return the cursor stands at the entry's first attribute, which is where `skip_one_die`
// expects it.
const dwarf_abbreviation *peek_die_abbrev(const die_reader_specs &reader, dwarf_cursor &in) {
  const uint64_t number = in.uleb128();
  if (!in.ok()) dwarf2_section_overrun_error(reader);
  if (number == 0) return nullptr;
  const dwarf_abbreviation *abbrev = reader.cu->abbrev_table->find(number);
  if (abbrev == nullptr)
    error("Dwarf Error: Could not find abbrev number %d [in module %s]", number, objfile_name(*reader.cu->objfile));
  return abbrev;
}

namespace {

/// Moves past the attributes of an entry; true when its `DW_AT_sibling` took the cursor past its children too.
bool skip_attributes(const die_reader_specs &reader, dwarf_cursor &in, const dwarf_abbreviation &abbrev) {
  // Most entries have no sibling and only forms of their own size: they are passed over in one step.
  if (abbrev.fixed_size && !abbrev.names_sibling) {
    // The size depends on the unit's offset and address widths, hence the encoding. False tells
    // the caller that any children are still ahead.
    in.skip(abbrev.fixed_size->in(in.encoding));
    if (!in.ok()) dwarf2_section_overrun_error(reader);
    return false;
  }
  for (const dwarf_attribute_spec &spec : abbrev.attributes) {
    if (spec.name == DW_AT_sibling) {
      attribute attr;
      attr.name = DW_AT_sibling;
      read_attribute_value(reader, attr, spec.form, in);
      // An absolute reference is not followed. Its bytes have been read already, so skipping goes
      // on with the next attribute and the children are passed one by one.
      if (attr.form == DW_FORM_ref_addr) {
        complaint(symfile_complaints(), "ignoring absolute DW_AT_sibling");
      } else if (attr.u.unsnd < in.offset()) {
        complaint(symfile_complaints(), "DW_AT_sibling points backwards");
      } else {
        in.seek(attr.u.unsnd);
        if (!in.ok()) dwarf2_section_overrun_error(reader);
        // The attributes not yet read lie before the sibling, so the jump has passed them as well.
        return true;
      }
      continue;
    }
    // Decoded only to learn where the value ends. An unknown form has no known length, so nothing
    // after it could be found, and it is an error.
    const dwarf_value value = read_dwarf_value(in, spec.form);
    if (value.kind == dwarf_value_kind::unknown)
      error("Dwarf Error: Cannot handle %s in DWARF reader [in module %s]", dwarf_form_name(unsigned(spec.form)),
            objfile_name(*reader.cu->objfile));
    if (!in.ok()) dwarf2_section_overrun_error(reader);
  }
  return false;
}

} // namespace

void skip_one_die(const die_reader_specs &reader, dwarf_cursor &in, const dwarf_abbreviation &abbrev) {
  // The order of the tests matters: after a sibling jump the children are already behind the
  // cursor, and skipping them again would swallow the entries that follow.
  if (!skip_attributes(reader, in, abbrev) && abbrev.has_children) skip_children(reader, in);
}

void skip_children(const die_reader_specs &reader, dwarf_cursor &in) {
  // Each child may have children of its own: count the lists still open rather than recurse.
  for (size_t depth = 1; depth > 0;) {
    const dwarf_abbreviation *abbrev = peek_die_abbrev(reader, in);
    if (abbrev == nullptr)
      --depth;
    else if (!skip_attributes(reader, in, *abbrev) && abbrev->has_children)
      ++depth;
  }
}

} // namespace vesk
