// The macro records of a unit, from `.debug_macinfo` or `.debug_macro`, entered into the unit's macro table: which
// file includes which at which line, and each definition and undefinition.
#include "formats/dwarf/constants.h"
#include "formats/dwarf/entry_constants.h"
#include "vesk/arch/veskarch.h"
#include "vesk/readers/dwarf/alternate_file.h"
#include "vesk/readers/dwarf/entry_reading.h"
#include "vesk/readers/dwarf/line_header.h"
#include "vesk/readers/dwarf/split_units.h"
#include "vesk/readers/dwarf/symbol_reading.h"
#include "vesk/support/complaints.h"
#include "vesk/symbols/macro_table.h"
#include "vesk/symbols/objfile.h"
#include "vesk/symbols/symtab_builder.h"
#include "vesk/values/target_integer.h"

#include <array>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace vesk {
namespace {

/// Where each opcode's operand forms are described in a `.debug_macro` header; empty for one that is not.
using opcode_definitions = std::array<std::span<const uint8_t>, 256>;

/// A cursor over one macro section: every read is bounded by the section's end.
struct macro_cursor {
  const uint8_t *start, *end;
  // Counted from `start`, which stays at the section's own beginning, so an offset stored in the
  // debug info can be used directly as a starting position.
  size_t position;
  orx_endian order;

  bool at_end() const { return start + position >= end; }
  size_t left() const { return at_end() ? 0 : size_t(end - start) - position; }
  std::optional<uint8_t> u8() {
    if (at_end()) return std::nullopt;
    return start[position++];
  }
  // A failed read leaves the position where it was; the width is checked against what is left
  // before any byte is touched.
  std::optional<uint64_t> fixed(size_t width) {
    if (left() < width) return std::nullopt;
    const uint64_t v = extract_unsigned_integer(start + position, width, order);
    position += width;
    return v;
  }
  // Seven bits come from each byte, lowest first: 0xe5 0x8e 0x26 gives 0x65 + (0x0e << 7) + (0x26
  // << 14) = 624485. Bytes past bit 63 are still consumed but add nothing, so an overlong number
  // cannot shift out of range or leave the cursor in its middle.
  std::optional<uint64_t> uleb() {
    uint64_t result = 0;
    for (unsigned shift = 0;; shift += 7) {
      const auto byte = u8();
      if (!byte) return std::nullopt;
      if (shift < 64) result |= uint64_t(*byte & 0x7f) << shift;
      if ((*byte & 0x80) == 0) return result;
    }
  }
  // The result points into the section's buffer and is not copied. The terminating zero must lie
  // inside the section, and the position moves past it; without one the position stays put.
  std::optional<const char *> string() {
    const uint8_t *s = start + position;
    for (size_t i = 0; i < left(); ++i)
      if (s[i] == 0) {
        position += i + 1;
        return reinterpret_cast<const char *>(s);
      }
    return std::nullopt;
  }
};

/// What one decoding needs.
struct macro_context {
  dwarf2_cu &cu;
  const line_header &lh;
  const char *comp_dir;
  dwarf2_section_info &section;
  std::string section_name;
  // True for `.debug_macro`, whose lists begin with a header that may describe further opcodes;
  // false for `.debug_macinfo`, which has no header.
  bool section_is_ostrel;
  // Set once decoding has crossed into the alternate file, and kept for whatever is included from
  // there, since plain string offsets then refer to that file's strings.
  bool section_is_dwz;
  // Starts as the unit's offset size and is replaced by the one that a `.debug_macro` header
  // declares; indirect strings and transparent includes are read with it.
  unsigned offset_size;
  // The places now being decoded, each as buffer address plus offset, so that equal offsets in the
  // main and alternate sections stay distinct.
  std::set<size_t> include_hash;
};

orx_endian in_order(const macro_context &m) {
  veskarch *arch = get_objfile_arch(*m.cu.objfile);
  return arch ? veskarch_byte_order(arch) : ORX_ENDIAN_BIG;
}

void runs_off_end(const macro_context &m) {
  complaint(symfile_complaints(), "debug info runs off end of %s section [in module %s]", m.section_name,
            objfile_name_of(m.cu));
}

// The table is made on first use and then shared by the whole unit through its builder, so
// `comp_dir` matters only in the call that creates it.
macro_table &get_macro_table(dwarf2_cu &cu, const char *comp_dir) {
  symtab_builder &builder = *cu.builder;
  if (builder.pending_macros == nullptr) {
    objfile &record = *cu.objfile;
    builder.pending_macros = new_macro_table(record.per_orx->storage, record.per_orx->macro_cache, comp_dir);
  }
  return *builder.pending_macros;
}

// With no current file the new one becomes the table's main file and `line` is ignored, as nothing
// includes it; otherwise it is entered as included by `current` at `line`. The caller must keep
// the result as its new current file.
macro_source_file *macro_start_file(int file, int line, macro_source_file *current, macro_context &m) {
  const std::string name = file_file_name(file, m.lh);
  if (current == nullptr) {
    macro_table &table = get_macro_table(m.cu, m.comp_dir);
    macro_source_file *main = macro_set_main(table, name);
    macro_define_special(table);
    return main;
  }
  return macro_include(current, line, name);
}

void consume_improper_spaces(const char *&p, const char *body) {
  if (*p != ' ') return;
  complaint(symfile_complaints(), "macro definition contains spaces in formal argument list:\n`%s'", body);
  while (*p == ' ') ++p;
}

void malformed(const char *body) {
  complaint(symfile_complaints(), "macro debug info contains a malformed macro definition:\n`%s'", body);
}

// Splits the text of a definition. `SQ(x) x*x` gives the name `SQ`, the argument `x` and the
// replacement `x*x`; `N 10` has no parenthesis directly after the name and so is an object. Name,
// arguments and replacement are views into `body`.
void parse_macro_definition(macro_source_file *file, int line, const char *body) {
  const char *p = body;
  while (*p && *p != ' ' && *p != '(') ++p;
  const std::string_view name(body, size_t(p - body));
  // A space must follow the name even when the replacement is empty: `N ` is accepted quietly,
  // while a bare `N` draws a complaint and is still defined as empty.
  if (*p == ' ' || *p == '\0') {
    std::string_view replacement;
    if (*p == ' ')
      replacement = p + 1;
    else
      malformed(body);
    macro_define_object(file, line, name, replacement);
    return;
  }
  // A function-like macro.
  ++p;
  consume_improper_spaces(p, body);
  std::vector<std::string_view> arguments;
  while (*p && *p != ')') {
    const char *arg_start = p;
    while (*p && *p != ',' && *p != ')' && *p != ' ') ++p;
    // An empty argument, as in `F(,a)`, or one cut off by the end of the text is complained of and
    // left out; parsing goes on with what follows.
    if (p == arg_start || *p == '\0')
      malformed(body);
    else
      arguments.emplace_back(arg_start, size_t(p - arg_start));
    consume_improper_spaces(p, body);
    if (*p == ',') {
      ++p;
      consume_improper_spaces(p, body);
    } else if (*p != ')' && *p != '\0' && p == arg_start) {
      ++p;
    }
  }
  // The text ended inside the argument list, so nothing is defined. After the closing parenthesis
  // the rule is milder: `F(a)` is defined with an empty replacement, but `F(a)b` is dropped.
  if (*p != ')') {
    malformed(body);
    return;
  }
  ++p;
  if (*p == ' ')
    macro_define_function(file, line, name, arguments, p + 1);
  else if (*p == '\0') {
    malformed(body);
    macro_define_function(file, line, name, arguments, "");
  } else {
    malformed(body);
  }
}

/// The size of one operand of a form the header's table may name; nothing for a form not allowed.
bool skip_form(macro_cursor &in, uint8_t form, unsigned offset_size) {
  switch (form) {
  case DW_FORM_data1:
  case DW_FORM_flag: return bool(in.fixed(1));
  case DW_FORM_data2: return bool(in.fixed(2));
  case DW_FORM_data4: return bool(in.fixed(4));
  case DW_FORM_data8: return bool(in.fixed(8));
  case DW_FORM_string: return bool(in.string());
  case DW_FORM_sec_offset:
  case DW_FORM_strp: return bool(in.fixed(offset_size));
  case DW_FORM_block: {
    const auto length = in.uleb();
    // The length is compared with what is left before it is added, so a huge length can neither
    // wrap the position nor carry it past the end.
    return length && *length <= in.left() && (in.position += *length, true);
  }
  case DW_FORM_block1:
  case DW_FORM_block2:
  case DW_FORM_block4: {
    const auto length = in.fixed(form == DW_FORM_block1 ? 1 : form == DW_FORM_block2 ? 2 : 4);
    return length && *length <= in.left() && (in.position += *length, true);
  }
  case DW_FORM_sdata:
  // Signed and unsigned LEB128 mark their last byte in the same way, so the unsigned reader can
  // skip both; the value is thrown away.
  case DW_FORM_udata: return bool(in.uleb());
  default: return false;
  }
}

/// Skips the operands of an opcode the header's table describes; false (with a complaint) when it cannot.
bool skip_unknown_opcode(uint8_t opcode, const opcode_definitions &definitions, macro_cursor &in,
                         const macro_context &m) {
  const std::span<const uint8_t> forms = definitions[opcode];
  // An opcode declared with no operands has an empty span whose pointer is not null, and is
  // skipped without a complaint. A null pointer means the header never described it, so its length
  // is unknown and decoding cannot go on.
  if (forms.data() == nullptr) {
    complaint(symfile_complaints(), "unrecognized DW_MACFINO opcode 0x%x", unsigned(opcode));
    return false;
  }
  for (uint8_t form : forms) {
    const size_t before = in.position;
    if (skip_form(in, form, m.offset_size)) continue;
    // `skip_form` fails alike for a form it does not know and for data that ran out; this list
    // tells the two apart for the complaint. It must name the same forms as the switch there.
    const bool known = form == DW_FORM_data1 || form == DW_FORM_flag || form == DW_FORM_data2 ||
                       form == DW_FORM_data4 || form == DW_FORM_data8 || form == DW_FORM_string ||
                       form == DW_FORM_sec_offset || form == DW_FORM_strp || form == DW_FORM_block ||
                       form == DW_FORM_block1 || form == DW_FORM_block2 || form == DW_FORM_block4 ||
                       form == DW_FORM_sdata || form == DW_FORM_udata;
    (void)before;
    if (known)
      runs_off_end(m);
    else
      complaint(symfile_complaints(), "invalid form 0x%x in `%s'", unsigned(form), m.section_name);
    return false;
  }
  return true;
}

/// Reads a `.debug_macro` header, filling the opcode table and the offset size; false for a bad version.
bool dwarf_parse_macro_header(opcode_definitions &definitions, macro_cursor &in, unsigned &offset_size,
                              const macro_context &m) {
  definitions.fill({});
  // A `.debug_macinfo` list starts directly with its records: the cursor and the offset size stay
  // untouched and the table stays empty, so an opcode outside the built-in ones ends the decoding.
  if (!m.section_is_ostrel) return true;
  const auto version = in.fixed(2);
  if (!version) {
    runs_off_end(m);
    return false;
  }
  if (*version != 4) {
    complaint(symfile_complaints(), "unrecognized version `%d' in .debug_macro section", int(*version));
    return false;
  }
  const auto flags = in.u8();
  if (!flags) {
    runs_off_end(m);
    return false;
  }
  // Bit 0 selects 8-byte offsets. This has to be settled first, because the optional field after
  // it is itself one offset wide.
  offset_size = (*flags & 1) ? 8 : 4;
  // Bit 1 announces a line table offset. It is only stepped over, since file names are taken from
  // the unit's line header that is already loaded.
  if ((*flags & 2) && !in.fixed(offset_size)) {
    runs_off_end(m);
    return false;
  }
  // Bit 2 announces the opcode table: a count, then for each entry an opcode, a LEB128 operand
  // count and one form byte per operand. The bytes 01 e0 02 0b 08 describe one opcode, 0xe0,
  // taking a `DW_FORM_data1` and a `DW_FORM_string`.
  if (*flags & 4) {
    const auto count = in.u8();
    if (!count) {
      runs_off_end(m);
      return false;
    }
    for (unsigned i = 0; i < *count; ++i) {
      const auto opcode = in.u8();
      const auto operands = opcode ? in.uleb() : std::nullopt;
      if (!operands || *operands > in.left()) {
        runs_off_end(m);
        return false;
      }
      // The span refers to the section's buffer, which must stay loaded as long as the table is
      // used.
      definitions[*opcode] = std::span<const uint8_t>(in.start + in.position, size_t(*operands));
      in.position += size_t(*operands);
    }
  }
  return true;
}

/// The string of an indirect record: in the alternate file's `.debug_str` or the main one's.
const char *indirect_string(macro_context &m, uint64_t offset, bool alternate) {
  dwarf2_per_objfile &state = *m.cu.per_cu->per_objfile;
  // Within the alternate file even a plain indirect string is looked up there, because its offset
  // was written against that file's strings.
  if (alternate || m.section_is_dwz) return read_indirect_string_from_dwz(dwarf2_get_dwz_file(state), offset);
  dwarf2_section_info &str = m.cu.dwo_unit ? m.cu.dwo_unit->dwo_file->sections.str : state.str;
  return read_indirect_string_at_offset(*m.cu.objfile, str, offset, "DW_FORM_strp");
}

void dwarf_decode_macro_bytes(macro_context &m, macro_cursor in, macro_source_file *current_file, bool &at_commandline);

// Decodes the list at `offset` as if its records stood in place of the include. `current_file`
// goes by value, so the including list resumes in the file it was in, whereas a change of
// `at_commandline` carries back.
void decode_transparent_include(macro_context &m, uint64_t offset, bool alternate, macro_source_file *current_file,
                                bool &at_commandline) {
  dwarf2_section_info *section = &m.section;
  if (alternate) {
    dwz_file *dwz = dwarf2_get_dwz_file(*m.cu.per_cu->per_objfile);
    section = &dwz->macro;
    dwarf2_read_section(*m.cu.objfile, *section);
  }
  if (offset >= section->size) {
    runs_off_end(m);
    return;
  }
  // The key stays in the set while its list is being decoded and is erased afterwards, so only an
  // include nested within itself is refused; the same list may be included again later on.
  const size_t key = size_t(reinterpret_cast<uintptr_t>(section->buffer)) + size_t(offset);
  if (!m.include_hash.insert(key).second) {
    complaint(symfile_complaints(), "recursive DW_MACRO_GNU_transparent_include in .debug_macro section");
    return;
  }
  // The nested list gets its own context: its header may declare another offset size, which must
  // not alter how the rest of the outer list is read. With the alternate section as its `section`,
  // its own plain includes stay in that file.
  macro_context nested{
      m.cu,          m.lh, m.comp_dir, *section, m.section_name, m.section_is_ostrel, m.section_is_dwz || alternate,
      m.offset_size, {}};
  nested.include_hash = m.include_hash;
  dwarf_decode_macro_bytes(nested, {section->buffer, section->buffer + section->size, size_t(offset), in_order(m)},
                           current_file, at_commandline);
  m.include_hash.erase(key);
}

} // namespace

namespace {

// The cursor is a private copy, placed at a list's header. Operands must be consumed in full even
// for records that are dropped, or the next opcode would be read from the middle of one.
void dwarf_decode_macro_bytes(macro_context &m, macro_cursor in, macro_source_file *current_file,
                              bool &at_commandline) {
  opcode_definitions definitions;
  unsigned offset_size = m.offset_size;
  if (!dwarf_parse_macro_header(definitions, in, offset_size, m)) return;
  m.offset_size = offset_size;
  for (;;) {
    if (in.at_end()) {
      runs_off_end(m);
      return;
    }
    const uint8_t opcode = *in.u8();
    // The define, undef, start-file and end-file opcodes have the same numbers in both kinds of
    // section, so one switch serves both.
    switch (opcode) {
    case 0: return;
    case DW_MACRO_GNU_define:
    case DW_MACRO_GNU_undef:
    case DW_MACRO_GNU_define_indirect:
    case DW_MACRO_GNU_undef_indirect:
    case DW_MACRO_GNU_define_indirect_alt:
    case DW_MACRO_GNU_undef_indirect_alt: {
      const bool is_define = opcode == DW_MACRO_GNU_define || opcode == DW_MACRO_GNU_define_indirect ||
                             opcode == DW_MACRO_GNU_define_indirect_alt;
      const auto line = in.uleb();
      if (!line) return runs_off_end(m);
      const char *body;
      if (opcode == DW_MACRO_GNU_define || opcode == DW_MACRO_GNU_undef) {
        const auto text = in.string();
        if (!text) return runs_off_end(m);
        body = *text;
      } else {
        const auto offset = in.fixed(m.offset_size);
        if (!offset) return runs_off_end(m);
        // Of the six opcodes handled here, the two alternate-file ones have the highest numbers,
        // so this comparison picks them out.
        body = indirect_string(m, *offset, opcode >= DW_MACRO_GNU_define_indirect_alt);
        if (body == nullptr) body = "";
      }
      const char *what = is_define ? "definition" : "undefinition";
      if (current_file == nullptr) {
        complaint(symfile_complaints(), "debug info with no main source gives macro %s on line %d: %s", what,
                  int(*line), body);
        break;
      }
      if ((*line == 0 && !at_commandline) || (*line != 0 && at_commandline))
        complaint(symfile_complaints(), "debug info gives %s macro %s with %s line %d: %s",
                  at_commandline ? "command-line" : "in-file", what, *line == 0 ? "zero" : "non-zero", int(*line),
                  body);
      if (is_define)
        parse_macro_definition(current_file, int(*line), body);
      else
        macro_undef(current_file, int(*line), body);
      break;
    }
    case DW_MACRO_GNU_start_file: {
      const auto line = in.uleb();
      const auto file = line ? in.uleb() : std::nullopt;
      if (!file) return runs_off_end(m);
      if ((*line == 0 && !at_commandline) || (*line != 0 && at_commandline))
        complaint(symfile_complaints(), "debug info gives source %d included from %s at %s line %d", int(*file),
                  at_commandline ? "command-line" : "file", *line == 0 ? "zero" : "non-zero", int(*line));
      // The first start-file record after the command-line definitions is the main file's, which
      // the first pass in `dwarf_decode_macros` has already created. Only the state changes here;
      // starting it again would enter the main file as included by itself.
      if (at_commandline)
        at_commandline = false;
      else
        current_file = macro_start_file(int(*file), int(*line), current_file, m);
      break;
    }
    case DW_MACRO_GNU_end_file:
      if (current_file == nullptr) {
        complaint(symfile_complaints(), "macro debug info has an unmatched `close_file' directive");
        break;
      }
      if (current_file->included_by == nullptr && !in.at_end() &&
          (in.start[in.position] == DW_MACRO_GNU_define || in.start[in.position] == DW_MACRO_GNU_undef) &&
          in.position + 1 < size_t(in.end - in.start) && in.start[in.position + 1] == 0) {
        // The C compiler puts the built-in and command-line definitions, at line 0, after the main file's end:
        // they still belong to the main file, from its start.
        at_commandline = true;
        break;
      }
      current_file = current_file->included_by;
      // The main file itself was closed, which ends the list; the byte after it is examined only
      // to report a missing terminator.
      if (current_file == nullptr) {
        if (in.at_end())
          runs_off_end(m);
        else if (in.start[in.position] != 0)
          complaint(symfile_complaints(), "no terminating 0-type entry for macros in `.debug_macinfo' section");
        return;
      }
      break;
    case DW_MACRO_GNU_transparent_include:
    case DW_MACRO_GNU_transparent_include_alt: {
      const auto offset = in.fixed(m.offset_size);
      if (!offset) return runs_off_end(m);
      decode_transparent_include(m, *offset, opcode == DW_MACRO_GNU_transparent_include_alt, current_file,
                                 at_commandline);
      break;
    }
    case DW_MACINFO_vendor_ext:
      // In `.debug_macinfo` this opcode carries a number and a string. In `.debug_macro` it has no
      // fixed meaning and is skipped by the header's table, if described there.
      if (!m.section_is_ostrel) {
        if (!in.uleb() || !in.string()) return runs_off_end(m);
        break;
      }
      [[fallthrough]];
    default:
      if (!skip_unknown_opcode(opcode, definitions, in, m)) return;
      break;
    }
  }
}

} // namespace

// Decodes the list twice from the same offset. Command-line definitions can come before the main
// file's start record but need a file to be entered in, so the first pass finds and creates that
// file and the second enters the records.
void dwarf_decode_macros(dwarf2_cu &cu, sect_offset offset, const char *comp_dir, bool section_is_ostrel) {
  dwarf2_per_objfile &state = *cu.per_cu->per_objfile;
  dwarf2_section_info *section;
  std::string name;
  if (cu.dwo_unit) {
    section = section_is_ostrel ? &cu.dwo_unit->dwo_file->sections.macro : &cu.dwo_unit->dwo_file->sections.macinfo;
    name = section_is_ostrel ? ".debug_macro.dwo" : ".debug_macinfo.dwo";
  } else {
    section = section_is_ostrel ? &state.macro : &state.macinfo;
    name = section_is_ostrel ? ".debug_macro" : ".debug_macinfo";
  }
  dwarf2_read_section(*cu.objfile, *section);
  if (section->buffer == nullptr) {
    complaint(symfile_complaints(), "missing %s section", name);
    return;
  }
  // File numbers in the records can be turned into names only through the line header, so without
  // one no macros are entered.
  if (cu.line_header == nullptr) return;
  macro_context m{cu, *cu.line_header, comp_dir, *section, name, section_is_ostrel, false, cu.header.offset_size, {}};
  const orx_endian order = in_order(m);
  if (offset >= section->size) {
    runs_off_end(m);
    return;
  }

  // First pass: the main file, from the first start-file record; definitions before it come from the command line.
  macro_source_file *current_file = nullptr;
  {
    macro_cursor in{section->buffer, section->buffer + section->size, size_t(offset), order};
    opcode_definitions definitions;
    unsigned offset_size = m.offset_size;
    if (!dwarf_parse_macro_header(definitions, in, offset_size, m)) return;
    m.offset_size = offset_size;
    bool done = false;
    while (!done && !in.at_end()) {
      const uint8_t opcode = *in.u8();
      switch (opcode) {
      case 0: done = true; break;
      case DW_MACRO_GNU_define:
      case DW_MACRO_GNU_undef:
        // The operands are read only to step over them; this pass enters no definitions.
        if (!in.uleb() || !in.string()) done = true;
        break;
      case DW_MACRO_GNU_start_file: {
        const auto line = in.uleb();
        const auto file = line ? in.uleb() : std::nullopt;
        // Passing no current file makes this the main file. The pass stops here, and if it finds
        // no such record the second pass starts without a file and complains of each definition
        // until one is started.
        if (file) current_file = macro_start_file(int(*file), int(*line), nullptr, m);
        done = true;
        break;
      }
      case DW_MACRO_GNU_end_file: break;
      case DW_MACRO_GNU_define_indirect:
      case DW_MACRO_GNU_undef_indirect:
      case DW_MACRO_GNU_define_indirect_alt:
      case DW_MACRO_GNU_undef_indirect_alt:
        if (!in.uleb() || !in.fixed(m.offset_size)) done = true;
        break;
      case DW_MACRO_GNU_transparent_include:
      case DW_MACRO_GNU_transparent_include_alt:
        // Includes are not followed in this pass, so a start record that lies only in an included
        // list is not found here.
        if (!in.fixed(m.offset_size)) done = true;
        break;
      case DW_MACINFO_vendor_ext:
        if (!section_is_ostrel) {
          if (!in.uleb() || !in.string()) done = true;
          break;
        }
        [[fallthrough]];
      default:
        // An opcode that cannot be skipped abandons the whole decoding, not just this pass, as the
        // second would have to get past the same record.
        if (!skip_unknown_opcode(opcode, definitions, in, m)) return;
        break;
      }
    }
  }

  // Second pass: everything, with the command-line state set.
  bool at_commandline = true;
  // The outermost list is entered by hand, so that an include leading back to its beginning is
  // caught as recursive.
  m.include_hash.insert(size_t(reinterpret_cast<uintptr_t>(section->buffer)) + size_t(offset));
  // The second pass parses the header again, so it starts from the unit's offset size just as the
  // first did.
  m.offset_size = cu.header.offset_size;
  dwarf_decode_macro_bytes(m, {section->buffer, section->buffer + section->size, size_t(offset), order}, current_file,
                           at_commandline);
}

} // namespace vesk
