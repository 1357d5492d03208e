// DWARF line information: which source line each instruction came from, by the compiler's word or by our own count.
#pragma once

#include "sorna/debug/source_files.h"
#include "sorna/directives/directive_table.h"
#include "sorna/model/symbol.h"
#include "sorna/options.h"

#include <unordered_map>

namespace sorna {

/// `.file`, `.loc` and `.loc_mark_labels`.
pseudo_table line_directives();

struct dwarf2_line_info {
  uint32_t filenum = 1, line = 1, column = 0, isa = 0, discriminator = 0;
  bool is_stmt = true, basic_block = false, prologue_end = false, epilogue_begin = false;
};

struct line_entry {
  frag_position place;
  dwarf2_line_info loc;
};

/// The entries of one section.
struct line_seg {
  segment *section;
  /// By subsection number.
  std::map<int, std::vector<line_entry>> entries;

  frag_position end() const;
};

class line_table {
public:
  explicit line_table(assembly &as);

  void dwarf2_directive_file();
  void dwarf2_directive_loc();
  void dwarf2_directive_loc_mark_labels();

  /// Whether `dwarf2_emit_insn` has anything to do.
  bool wants_instructions() const { return loc_directive_seen_ || debug_type_ == DEBUG_DWARF2; }
  /// Notes the instruction in the last `size` bytes of the current section.
  void dwarf2_emit_insn(unsigned size);
  void dwarf2_emit_label(symbol &label);
  void dwarf2_finish();

  /// Whether an advance that is no whole number of instructions has been reported.
  bool reported_unaligned = false;

private:
  bool read_loc_option(std::string_view name);
  dwarf2_line_info dwarf2_where();
  void add_entry(frag_position place, const dwarf2_line_info &loc);
  void dwarf2_consume_line_info();

  assembly &as_;
  debug_info_type &debug_type_;
  source_files files_;
  /// In the order of their first entries.
  std::vector<line_seg> sections_;
  std::unordered_map<const segment *, size_t> section_indexes_;
  dwarf2_line_info current_;
  /// The file and line of the last entry that the assembler made for its own source.
  std::pair<uint32_t, uint32_t> last_source_line_;
  bool loc_directive_seen_ = false;
  bool loc_mark_labels_ = false;
};

/// For `rs_dwarf2dbg` fragments: the first size of the variable part, its growth, and its final bytes.
int64_t dwarf2dbg_estimate_size_before_relax(assembly &as, fragment &frag);
int64_t dwarf2dbg_relax_frag(assembly &as, fragment &frag);
void dwarf2dbg_convert_frag(assembly &as, fragment &frag);

} // namespace sorna
