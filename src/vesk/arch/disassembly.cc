#include "vesk/arch/disassembly.h"

#include "opcodes/disassemble_info.h"
#include "orx/core/architecture.h"
#include "vesk/arch/veskarch.h"
#include "vesk/support/errors.h"
#include "vesk/support/interrupt.h"
#include "vesk/support/numbers.h"
#include "vesk/support/pager.h"
#include "vesk/support/ui_file.h"
#include "vesk/support/ui_out.h"
#include "vesk/symbols/function_start.h"
#include "vesk/symbols/line_lookup.h"
#include "vesk/symbols/source_listing.h"
#include "vesk/symbols/symbol.h"
#include "vesk/target/target.h"
#include "vesk/values/value_format.h"

#include <algorithm>
#include <string>
#include <vector>

namespace vesk {
namespace {

/// Reads the code through the target stack; a failed read is the memory error of its address.
class vesk_disassemble_info : public disassemble_info {
public:
  vesk_disassemble_info(veskarch *arch, std::string &text) : disassemble_info(text), arch_(arch) {
    const orx_arch_info *info = arch != nullptr ? veskarch_orx_arch_info(arch) : nullptr;
    this->arch = dis_architecture::sparc;
    mach = info != nullptr ? info->mach : 0;
    endian = (arch == nullptr || veskarch_byte_order(arch) != ORX_ENDIAN_LITTLE) ? byte_order::big : byte_order::little;
  }
  int read_memory_func(uint64_t address, byte_span destination) override {
    return target_read_code(address, destination.data(), destination.size()) ? 0 : 1;
  }
  void memory_error_func(int, uint64_t address) override {
    throw_error(MEMORY_ERROR, "Cannot access memory at address %s", paddress(arch_, address));
  }
  /// An operand's address as every address is shown: with its symbol, as the printing settings say.
  void print_address_func(uint64_t address) override {
    string_file shown;
    print_services().print_address(arch_, address, shown);
    stream += shown.string();
  }

private:
  veskarch *arch_;
};

/// Prints one instruction into the record's text; its length. Code that cannot be read is a memory error.
unsigned print_one(veskarch *arch, vesk_disassemble_info &info, CORE_ADDR address) {
  info.insn_info_valid = false;
  info.branch_delay_insns = 0;
  const std::optional<unsigned> length = veskarch_print_insn(arch, address, info);
  if (!length) info.memory_error_func(0, address);
  return *length;
}

struct dump_context {
  veskarch *arch;
  ui_out &out;
  int flags;
  int how_many;
  /// Instructions shown so far, over every range.
  int shown = 0;
};

/// One tuple each for the instructions of [low, high), until `how_many` were shown.
void dump_insns(dump_context &c, CORE_ADDR low, CORE_ADDR high) {
  std::string text;
  vesk_disassemble_info info(c.arch, text);
  const std::optional<CORE_ADDR> selected = disassembly_selected_pc() ? disassembly_selected_pc()() : std::nullopt;
  for (CORE_ADDR pc = low; pc < high;) {
    quit_if_interrupted();
    if (c.how_many >= 0 && c.shown >= c.how_many) break;
    ui_out_emit_tuple tuple(c.out, {});
    if (!(c.flags & DISASM_NO_PC_MARK)) c.out.text(selected && *selected == pc ? "=> " : "   ");
    c.out.field_core_addr("address", c.arch, pc);
    if (const auto symbolic = print_services().address_symbolic(c.arch, pc)) {
      c.out.text(" <");
      if (!(c.flags & DISASM_NO_FUNC_NAME)) c.out.field_string("func-name", symbolic->name);
      c.out.text("+");
      c.out.field_int("offset", int(symbolic->offset));
      c.out.text(">:\t");
    } else {
      c.out.text(":\t");
    }
    text.clear();
    const unsigned length = print_one(c.arch, info, pc);
    if (c.flags & DISASM_SHOW_BYTES) {
      std::string bytes;
      for (unsigned i = 0; i < length; ++i) {
        uint8_t byte = 0;
        if (info.read_memory_func(pc + i, byte_span(&byte, 1)) != 0) info.memory_error_func(1, pc + i);
        bytes += ::format("%s%02x", i == 0 ? "" : " ", unsigned(byte));
      }
      c.out.field_string("opcodes", bytes);
      c.out.text("\t");
    }
    c.out.field_string("inst", text);
    c.out.text("\n");
    ++c.shown;
    pc += length;
  }
}

struct dis_line_entry {
  int line;
  CORE_ADDR start_pc, end_pc;
  /// The file whose line `line` is, when it is not the listing's own: the code of a function from an included header
  /// inlined here has its rows there. Null for the listing's file and for code of no line.
  symtab *other = nullptr;
};

/// Code of no line of the listing's file: each part of [start, end) that another file's rows give a line, with that
/// line, and the rest as code of no line.
void add_other_files_lines(std::vector<dis_line_entry> &ranges, const symtab &listed, CORE_ADDR start, CORE_ADDR end) {
  for (CORE_ADDR pc = start; pc < end;) {
    const symtab_and_line sal = find_pc_line(pc, false);
    const CORE_ADDR stop = sal.end > pc ? std::min(sal.end, end) : end;
    const bool other = sal.symtab != nullptr && sal.symtab != &listed && sal.line > 0;
    dis_line_entry range{other ? sal.line : 0, pc, stop, other ? sal.symtab : nullptr};
    if (!ranges.empty() && ranges.back().end_pc == pc && ranges.back().line == range.line &&
        ranges.back().other == range.other)
      ranges.back().end_pc = stop;
    else
      ranges.push_back(range);
    pc = stop;
  }
}

/// The ranges of the line table that [low, high) covers, in the order the source lines are shown. Code of no line
/// of the file (line 0 inside a sequence, or the code of another file between its rows) is shown too, with the other
/// file's line where it has one, each range of it where it lies when the lines are in address order, and after all
/// the lines when they are not.
std::vector<dis_line_entry> line_ranges(const symtab &listed, CORE_ADDR low, CORE_ADDR high) {
  const std::span<linetable_entry> items = listed.linetable->items;
  std::vector<dis_line_entry> ranges;
  bool out_of_order = false;
  size_t i = 0;
  while (i + 1 < items.size() && items[i].pc < low) ++i;
  // The code from low up to the first entry in the range is the end of the line that covers low.
  if (i > 0 && i < items.size() && items[i].pc > low && items[i - 1].pc < low) --i;
  int last_line = 0;
  for (; i + 1 < items.size() && items[i].pc < high; ++i) {
    const linetable_entry &e = items[i], &next = items[i + 1];
    if (e.line == next.line && e.pc == next.pc) continue;
    const CORE_ADDR start = std::max(e.pc, low);
    if (e.line == 0) {
      // An end of sequence covers the gap up to the next one: only the part of it inside the range is code here.
      if (start < next.pc) add_other_files_lines(ranges, listed, start, std::min(next.pc, high));
      continue;
    }
    ranges.push_back({e.line, start, next.pc});
    if (e.line < last_line) out_of_order = true;
    last_line = e.line;
  }
  if (i + 1 == items.size() && !items.empty() && items[i].pc < high && items[i].line != 0)
    ranges.push_back({items[i].line, std::max(items[i].pc, low), find_pc_line(items[i].pc, false).end});
  if (out_of_order)
    std::ranges::stable_sort(ranges, [](const dis_line_entry &a, const dis_line_entry &b) {
      // The other files' lines keep their places among the code of no line, after the file's own lines.
      const bool a_own = a.line != 0 && a.other == nullptr, b_own = b.line != 0 && b.other == nullptr;
      if (a_own != b_own) return a_own;
      if (!a_own) return false;
      return a.line != b.line ? a.line < b.line : a.start_pc < b.start_pc;
    });
  return ranges;
}

void do_mixed_source_and_assembly(dump_context &c, symtab *s, CORE_ADDR low, CORE_ADDR high) {
  const std::vector<dis_line_entry> ranges = line_ranges(*s, low, high);
  const int source_flags = (c.flags & DISASM_SOURCE_FILENAMES) ? PRINT_SOURCE_LINES_FILENAME : 0;
  ui_out_emit_list all(c.out, "asm_insns");
  std::optional<ui_out_emit_tuple> line_tuple;
  std::optional<ui_out_emit_list> line_list;
  // The line of the file whose group is open: 0 for code of none of its lines, -1 for none. A group of code of none
  // of its lines is code of no line at all, or of one line of another file.
  int open_line = -1;
  const dis_line_entry *open_other = nullptr;
  const auto own = [](const dis_line_entry &r) { return r.line != 0 && r.other == nullptr; };
  const auto in_open_group = [&](const dis_line_entry &r) {
    return open_line == 0 && open_other != nullptr && open_other->other == r.other && open_other->line == r.line;
  };
  const auto close_group = [&] {
    if (open_line < 0) return;
    line_list.reset();
    line_tuple.reset();
    c.out.text("\n");
    open_line = -1;
    open_other = nullptr;
  };
  const auto open_group = [&](const dis_line_entry &r) {
    line_tuple.emplace(c.out, "src_and_asm_line");
    if (r.other != nullptr)
      // Another file's line is told with its file, as its number is not one of this file's.
      print_source_lines(r.other, r.line, r.line + 1, source_flags | PRINT_SOURCE_LINES_FILENAME);
    else if (r.line != 0)
      print_source_lines(s, r.line, r.line + 1, source_flags);
    else if (c.out.is_mi_like_p())
      c.out.field_int("line", 0);
    line_list.emplace(c.out, "line_asm_insn");
    open_line = own(r) ? r.line : 0;
    open_other = own(r) ? nullptr : &r;
  };
  int next_line = 0;
  const auto starts_group = [&](const dis_line_entry &r) {
    return !own(r) ? !in_open_group(r) : r.line >= next_line || open_line <= 0;
  };
  for (size_t i = 0; i < ranges.size(); ++i) {
    const dis_line_entry &r = ranges[i];
    if (!own(r)) {
      if (!in_open_group(r)) {
        close_group();
        open_group(r);
      }
    } else if (r.line >= next_line) {
      close_group();
      if (next_line != 0 && next_line < r.line) {
        // Lines without code of their own are shown each in a tuple with an empty list.
        for (int line = next_line; line < r.line; ++line) {
          ui_out_emit_tuple empty(c.out, "src_and_asm_line");
          print_source_lines(s, line, line + 1, source_flags);
          ui_out_emit_list none(c.out, "line_asm_insn");
        }
      }
      open_group(r);
      next_line = r.line + 1;
    } else if (open_line <= 0) {
      // An earlier line met again after code of none of the file's lines: its source is shown again over its code.
      close_group();
      open_group(r);
    }
    dump_insns(c, r.start_pc, r.end_pc);
    if (c.how_many >= 0 && c.shown >= c.how_many) {
      // Cut short inside a group, the listing ends without the blank line that ends one.
      if (i + 1 < ranges.size() && !starts_group(ranges[i + 1])) open_line = -1;
      break;
    }
  }
  close_group();
}

/// The file whose rows give the lines of the code at `pc`: the file of the function there, as a function from an
/// included header has its rows in the header's symtab, not in its unit's primary one.
symtab *source_symtab_of(CORE_ADDR pc) {
  const auto has_rows = [](const symtab *s) {
    return s != nullptr && s->linetable != nullptr && !s->linetable->items.empty();
  };
  if (const symbol *function = find_pc_function(pc); function != nullptr && has_rows(function->symtab))
    return function->symtab;
  return find_pc_symtab(pc);
}

ui_file &discarding_stream() {
  static string_file stream;
  return stream;
}

} // namespace

std::function<std::optional<CORE_ADDR>()> &disassembly_selected_pc() {
  static std::function<std::optional<CORE_ADDR>()> selected;
  return selected;
}

std::function<bool(veskarch *arch, CORE_ADDR low)> &disassembly_window() {
  static std::function<bool(veskarch *, CORE_ADDR)> window;
  return window;
}

void vesk_disassembly(veskarch *arch, ui_out &out, const char *, int flags, int how_many, CORE_ADDR low,
                      CORE_ADDR high) {
  dump_context c{arch, out, flags, how_many};
  symtab *s = (flags & DISASM_WITH_SOURCE) ? source_symtab_of(low) : nullptr;
  if (s != nullptr && s->linetable != nullptr && !s->linetable->items.empty()) {
    do_mixed_source_and_assembly(c, s, low, high);
  } else {
    ui_out_emit_list list(out, "asm_insns");
    dump_insns(c, low, high);
  }
  vesk_flush(*vesk_stdout());
}

int vesk_print_insn(veskarch *arch, CORE_ADDR address, ui_file &stream, int *branch_delay) {
  std::string text;
  vesk_disassemble_info info(arch, text);
  const unsigned length = print_one(arch, info, address);
  fputs_filtered(text, stream);
  if (branch_delay != nullptr) *branch_delay = info.insn_info_valid ? info.branch_delay_insns : 0;
  return int(length);
}

int vesk_insn_length(veskarch *arch, CORE_ADDR address) {
  ui_file &discard = discarding_stream();
  const int length = vesk_print_insn(arch, address, discard, nullptr);
  static_cast<string_file &>(discard).release();
  return length;
}

int vesk_buffered_insn_length(veskarch *arch, const uint8_t *buffer, int max_len, CORE_ADDR address) {
  std::string text;
  disassemble_info info(text);
  info.arch = dis_architecture::sparc;
  info.endian = veskarch_byte_order(arch) == ORX_ENDIAN_LITTLE ? byte_order::little : byte_order::big;
  info.buffer = byte_view(buffer, size_t(max_len));
  info.buffer_vma = address;
  const std::optional<unsigned> length = veskarch_print_insn(arch, address, info);
  return length ? int(*length) : 0;
}

} // namespace vesk
