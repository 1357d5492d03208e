#include "formats/dwarf/line_program.h"
#include "formats/dwarf/constants.h"
#include "formats/dwarf/entry_constants.h"
#include "libquarn/file_name.h"
#include "orx/core/handle.h"
#include "vesk/readers/dwarf/alternate_file.h"
#include "vesk/readers/dwarf/line_header.h"
#include "vesk/readers/dwarf/split_units.h"
#include "vesk/readers/symbol_file.h"
#include "vesk/support/complaints.h"
#include "vesk/support/file_names.h"
#include "vesk/symbols/objfile.h"
#include "vesk/symbols/partial_symtab.h"
#include "vesk/symbols/symtab_builder.h"

#include <algorithm>
#include <limits>

namespace vesk {

namespace {

dwarf2_section_info *get_debug_line_section(dwarf2_cu &cu) {
  dwarf2_per_objfile &state = *cu.per_cu->per_objfile;
  if (cu.dwo_unit && cu.per_cu->is_debug_types) return &cu.dwo_unit->dwo_file->sections.line;
  if (cu.per_cu->is_dwz) {
    dwz_file *dwz = dwarf2_get_dwz_file(state);
    return dwz ? &dwz->line : nullptr;
  }
  return &state.line;
}

const char *as_c_string(std::string_view text) { return text.empty() ? nullptr : text.data(); }

/// A file's name with its directory when it is relative and has one.
std::string name_with_directory(const line_header &lh, const file_entry &file) {
  const char *dir = lh.file_directory(file);
  return join_unit_file_name(dir ? dir : "", file.name ? file.name : "");
}

/// The state of running one program.
class line_program_run {
public:
  line_program_run(line_header &lh, const char *comp_dir, dwarf2_cu &cu, partial_symtab *pst)
      : lh_(lh), comp_dir_(comp_dir), cu_(cu), pst_(pst), objfile_(*cu.objfile),
        base_(objfile_.sect_index_text < 0 ? 0 : objfile_.section_offset(objfile_.sect_index_text)) {}

  void run();

private:
  bool valid_file(uint64_t file) const { return file >= 1 && file <= lh_.num_file_names(); }
  void start_file_subfile(uint64_t file);
  void emit_row(const dwarf_line_registers &regs, CORE_ADDR address);
  void end_sequence(const dwarf_line_registers &regs, CORE_ADDR address);
  bool run_sequence(dwarf_cursor &in);
  bool mark_included_files(byte_view program);
  void finish();

  line_header &lh_;
  const char *comp_dir_;
  dwarf2_cu &cu_;
  partial_symtab *pst_;
  objfile &objfile_;
  CORE_ADDR base_;
  subfile *last_subfile_ = nullptr;
  /// The unit's main file, whose symtab the builder makes when the unit ends.
  subfile *primary_ = nullptr;
  /// Rows of a sequence whose code the linker discarded are not recorded.
  bool ignoring_rows_ = false;
  /// The last row recorded was of line 0: the next row with a line ends that code, statement or not.
  bool unlined_ = false;
  /// The file and line of the program's last row, recorded or not; file 0 before the sequence's first row.
  uint64_t row_file_ = 0;
  uint64_t row_line_ = 0;
};

void line_program_run::start_file_subfile(uint64_t file) {
  const file_entry &entry = lh_.file_names[size_t(file - 1)];
  // An entry that `DW_LNE_define_file` gave without a name stands for no file.
  if (entry.name == nullptr) return;
  dwarf2_start_subfile(cu_, entry.name, lh_.file_directory(entry), comp_dir_);
}

void line_program_run::emit_row(const dwarf_line_registers &regs, CORE_ADDR address) {
  if (!valid_file(regs.file)) {
    complaint(symfile_complaints(), ".debug_line section has line data without a file");
    return;
  }
  lh_.file_names[size_t(regs.file - 1)].included_p = true;
  // A line register that was advanced below 1 wrapped around: the row's code has no line that can be known.
  uint32_t line = regs.line;
  if (line > uint32_t(std::numeric_limits<int>::max())) {
    if (pst_ == nullptr)
      complaint(symfile_complaints(), ".debug_line section has a row of line %d, before the first line", int(line));
    line = 0;
  }
  // The compiler marks a row that keeps the line number of the row before it as no statement whatever its file: the
  // first row of another file's code, such as a header's inlined function whose line has the caller's number, or the
  // caller's code after it, starts a statement there as it does where the numbers differ.
  const bool same_number_in_other_file = row_file_ != 0 && regs.file != row_file_ && line != 0 && line == row_line_;
  const bool is_stmt = regs.is_stmt || same_number_in_other_file;
  row_file_ = regs.file;
  row_line_ = line;
  // A row of line 0 is code of no single line: whether a statement starts there or not, the line before ends; and
  // the first row after it with a line, statement or not, ends it. Neither starts a statement, so that the rows
  // that do are the table of the statements alone, as breakpoints, prologues and steps see it.
  if (pst_ || (!is_stmt && line != 0 && !unlined_) || ignoring_rows_) return;
  subfile *current = cu_.builder->current_subfile();
  if (current == nullptr) return;
  const bool statement = is_stmt && line != 0;
  if (current != last_subfile_) {
    // The previous file's range ends here for the statements only where one starts.
    if (last_subfile_) cu_.builder->record_line(*last_subfile_, 0, address, statement);
    last_subfile_ = current;
  }
  cu_.builder->record_line(*current, int(line), address, statement, regs.prologue_end);
  unlined_ = line == 0;
}

void line_program_run::end_sequence(const dwarf_line_registers &regs, CORE_ADDR address) {
  if (!valid_file(regs.file)) {
    complaint(symfile_complaints(), ".debug_line section has line data without a file");
    return;
  }
  lh_.file_names[size_t(regs.file - 1)].included_p = true;
  if (pst_ == nullptr)
    if (subfile *current = cu_.builder->current_subfile()) cu_.builder->record_line(*current, 0, address);
}

/// Runs one sequence; false when the program is damaged and decoding must stop.
bool line_program_run::run_sequence(dwarf_cursor &in) {
  dwarf_line_header machine_header;
  machine_header.version = lh_.version;
  machine_header.minimum_instruction_length = lh_.minimum_instruction_length;
  machine_header.maximum_ops_per_insn = lh_.maximum_ops_per_instruction;
  machine_header.default_is_stmt = lh_.default_is_stmt;
  machine_header.line_base = int8_t(lh_.line_base);
  machine_header.line_range = lh_.line_range;
  machine_header.opcode_base = lh_.opcode_base;
  machine_header.standard_opcode_lengths = byte_view(lh_.standard_opcode_lengths).subspan(1);
  dwarf_line_machine machine(machine_header);
  ignoring_rows_ = unlined_ = false;
  row_file_ = row_line_ = 0;
  if (pst_ == nullptr && lh_.num_file_names() > 0) start_file_subfile(1);

  const auto address_of = [&](const dwarf_line_registers &regs) { return regs.address + base_; };
  while (true) {
    if (in.at_end()) {
      complaint(symfile_complaints(), ".debug_line section has line program sequence without an end");
      end_sequence(machine.registers(), address_of(machine.registers()));
      return false;
    }
    const dwarf_line_operation op = machine.step(in);
    const dwarf_line_registers &regs = machine.registers();
    if (!in.ok()) {
      complaint(symfile_complaints(), ".debug_line section has line program sequence without an end");
      end_sequence(regs, address_of(regs));
      return false;
    }
    switch (op.kind) {
    case dwarf_line_operation::family::special:
      if (!valid_file(regs.file))
        complaint(symfile_complaints(), ".debug_line section has line data without a file");
      else if (regs.op_index == 0)
        emit_row(regs, address_of(regs));
      break;
    case dwarf_line_operation::family::standard:
      if (op.is(DW_LNS_copy)) emit_row(regs, address_of(regs));
      if (op.is(DW_LNS_set_file)) {
        if (!valid_file(regs.file)) {
          complaint(symfile_complaints(), ".debug_line section has line data without a file");
        } else if (pst_ == nullptr) {
          last_subfile_ = cu_.builder->current_subfile();
          start_file_subfile(regs.file);
        }
      }
      break;
    case dwarf_line_operation::family::extended: {
      const bool exact = op.length == 0 || op.operands.size() + 1 == op.length;
      if (op.length == 0) break;
      if (op.is(DW_LNE_end_sequence)) {
        if (!exact) {
          complaint(symfile_complaints(), "mangled .debug_line section");
          return false;
        }
        ignoring_rows_ = false;
        end_sequence(regs, address_of(regs));
        return true;
      }
      if (op.is(DW_LNE_set_address)) {
        if (!exact) {
          complaint(symfile_complaints(), "mangled .debug_line section");
          return false;
        }
        if (op.operand == 0 && !cu_.per_cu->per_objfile->has_section_at_zero) {
          complaint(symfile_complaints(), ".debug_line address at offset 0x%lx is 0 [in module %s]",
                    lh_.statement_program_offset + in.offset() - cu_.header.addr_size, objfile_name(objfile_));
          ignoring_rows_ = true;
        }
        break;
      }
      if (op.is(DW_LNE_define_file)) {
        if (!exact) {
          complaint(symfile_complaints(), "mangled .debug_line section");
          return false;
        }
        lh_.file_names.push_back({.name = as_c_string(op.file.name),
                                  .dir_index = op.file.directory,
                                  .mod_time = op.file.time,
                                  .length = op.file.size});
        break;
      }
      if (op.is(DW_LNE_set_discriminator)) {
        // Ignored: whatever its operand's length, the next operation starts where the length says.
        if (op.operands.size() + 1 < op.length) in.skip(op.length - 1 - op.operands.size());
        break;
      }
      complaint(symfile_complaints(), "mangled .debug_line section");
      return false;
    }
    }
  }
}

/// For a partial symtab only the files that rows name matter. A program that is well formed throughout is decoded
/// here without the line machine, as the machine would decode it; false, at the first thing that would make
/// `run_sequence` complain or stop, or that it decodes differently, so that the program is run again through it.
/// What was marked by then, the machine marks too.
bool line_program_run::mark_included_files(byte_view program) {
  if (lh_.maximum_ops_per_instruction != 1) return false;
  const uint64_t files = lh_.num_file_names();
  const uint8_t opcode_base = lh_.opcode_base;
  const uint8_t address_size = cu_.header.addr_size;
  const bool zero_is_address = cu_.per_cu->per_objfile->has_section_at_zero;
  const uint8_t *at = program.data(), *const end = at + program.size();
  // Numbers of more than nine bytes, which may not fit, are left to the machine.
  const auto uleb = [&](uint64_t &value) {
    value = 0;
    for (unsigned shift = 0; at != end && shift < 63; shift += 7) {
      const uint8_t byte = *at++;
      value |= uint64_t(byte & 0x7f) << shift;
      if (byte < 0x80) return true;
    }
    return false;
  };
  const auto skip_leb = [&] {
    uint64_t ignored;
    return uleb(ignored);
  };
  while (at != end) {
    file_entry *file = files > 0 ? &lh_.file_names[0] : nullptr;
    for (bool sequence_ended = false; !sequence_ended;) {
      if (at == end) return false;
      const uint8_t opcode = *at++;
      if (opcode >= opcode_base) {
        if (file == nullptr) return false;
        file->included_p = true;
        continue;
      }
      switch (opcode) {
      case 0: {
        uint64_t length;
        if (!uleb(length)) return false;
        if (length == 0) break;
        if (length > uint64_t(end - at)) return false;
        const uint8_t *const next = at + length;
        const uint8_t extended = *at++;
        if (extended == DW_LNE_end_sequence && length == 1) {
          if (file == nullptr) return false;
          file->included_p = true;
          sequence_ended = true;
        } else if (extended == DW_LNE_set_address && length - 1 == address_size) {
          if (!zero_is_address && std::all_of(at, next, [](uint8_t byte) { return byte == 0; })) return false;
        } else if (extended == DW_LNE_set_discriminator) {
          if (!skip_leb() || at > next) return false;
        } else {
          return false;
        }
        at = next;
        break;
      }
      case DW_LNS_copy:
        if (file == nullptr) return false;
        file->included_p = true;
        break;
      case DW_LNS_set_file: {
        uint64_t number;
        if (!uleb(number) || number < 1 || number > files) return false;
        file = &lh_.file_names[size_t(number - 1)];
        break;
      }
      case DW_LNS_advance_pc:
      case DW_LNS_set_column:
      case DW_LNS_set_isa:
      case DW_LNS_advance_line:
        if (!skip_leb()) return false;
        break;
      case DW_LNS_fixed_advance_pc:
        if (end - at < 2) return false;
        at += 2;
        break;
      case DW_LNS_negate_stmt:
      case DW_LNS_set_basic_block:
      case DW_LNS_const_add_pc:
      case DW_LNS_set_prologue_end:
      case DW_LNS_set_epilogue_begin: break;
      default: return false;
      }
    }
  }
  return true;
}

void line_program_run::finish() {
  if (pst_ == nullptr) {
    for (file_entry &file : lh_.file_names) {
      if (file.name == nullptr) continue;
      dwarf2_start_subfile(cu_, file.name, lh_.file_directory(file), comp_dir_);
      subfile *sub = cu_.builder->current_subfile();
      if (sub != primary_ && sub->symtab == nullptr)
        sub->symtab = allocate_symtab(sub->name, objfile_, sub->named_language);
      file.symtab = sub->symtab;
    }
    return;
  }
  for (const file_entry &file : lh_.file_names) {
    if (!file.included_p || file.name == nullptr) continue;
    const std::string include_name = name_with_directory(lh_, file);
    const std::string compared = join_unit_file_name(comp_dir_ ? comp_dir_ : "", include_name);
    const std::string own = join_unit_file_name(pst_->dirname, pst_->filename);
    if (filename_cmp(compared, own) == 0) continue;
    partial_symtab *include = allocate_psymtab(objfile_.per_orx ? objfile_.per_orx->intern(include_name)
                                                                : objfile_.objfile_obstack.copy(include_name),
                                               objfile_);
    if (!is_absolute_path(include_name)) include->dirname = pst_->dirname;
    include->section_offsets = pst_->section_offsets;
    include->textlow = include->texthigh = 0;
    include->dependencies = {pst_};
    include->globals_offset = include->statics_offset = 0;
    include->read_symtab = pst_->read_symtab;
    include->read_symtab_private = nullptr;
  }
}

void line_program_run::run() {
  if (pst_ == nullptr) primary_ = cu_.builder->current_subfile();
  const byte_view bytes(lh_.statement_program_start, size_t(lh_.statement_program_end - lh_.statement_program_start));
  dwarf_cursor in(
      bytes, objfile_.oorx ? objfile_.oorx->order() : byte_order::big, 0,
      {.version = lh_.version, .address_size = cu_.header.addr_size, .offset_size = uint8_t(lh_.offset_size)});
  if (pst_ == nullptr || !mark_included_files(bytes))
    while (!in.at_end())
      if (!run_sequence(in)) break;
  finish();
}

} // namespace

std::unique_ptr<line_header> dwarf_decode_line_header(sect_offset offset, dwarf2_cu &cu) {
  dwarf2_section_info *section = get_debug_line_section(cu);
  const bool dwo = cu.dwo_unit && cu.per_cu->is_debug_types;
  if (section) dwarf2_read_section(*cu.objfile, *section);
  if (section == nullptr || section->buffer == nullptr) {
    if (dwo)
      complaint(symfile_complaints(), "missing .debug_line.dwo section");
    else
      complaint(symfile_complaints(), "missing .debug_line section");
    return nullptr;
  }
  if (offset + 4 >= section->size) {
    complaint(symfile_complaints(), "statement list doesn't fit in .debug_line section");
    return nullptr;
  }
  dwarf_cursor in(section->contents(), cu.objfile->oorx ? cu.objfile->oorx->order() : byte_order::big, offset,
                  {.version = 2, .address_size = cu.header.addr_size, .offset_size = 4});
  const dwarf_extent extent = read_dwarf_extent(in);
  const uint32_t length_size = uint32_t(extent.contents - extent.offset);
  const uint32_t unit_size = cu.header.initial_length_size;
  if (unit_size != 4 && unit_size != 8 && unit_size != 12)
    internal_error(__FILE__, __LINE__, "%s: Assertion `%s' failed.", __func__,
                   "cu_header->initial_length_size == 4 || cu_header->initial_length_size == 8 || "
                   "cu_header->initial_length_size == 12");
  if (length_size != unit_size) complaint(symfile_complaints(), "intermixed 32-bit and 64-bit DWARF sections");
  if (!in.ok() || extent.end() > section->size) {
    complaint(symfile_complaints(), "statement list doesn't fit in .debug_line section");
    return nullptr;
  }
  dwarf_cursor header_in = in.until(extent.end());
  const dwarf_line_header read = read_dwarf_line_header(header_in, extent);
  auto lh = std::make_unique<line_header>();
  lh->offset = offset;
  lh->offset_size = header_in.encoding.offset_size;
  lh->total_length = extent.length;
  lh->version = read.version;
  lh->header_length = read.prologue_length;
  lh->minimum_instruction_length = read.minimum_instruction_length;
  lh->maximum_ops_per_instruction = read.version >= 4 ? read.maximum_ops_per_insn : 1;
  if (lh->maximum_ops_per_instruction == 0) {
    complaint(symfile_complaints(), "invalid maximum_ops_per_instruction in `.debug_line' section");
    lh->maximum_ops_per_instruction = 1;
  }
  lh->default_is_stmt = read.default_is_stmt;
  lh->line_base = read.line_base;
  lh->line_range = read.line_range;
  lh->opcode_base = read.opcode_base;
  lh->standard_opcode_lengths.assign(size_t(std::max<uint8_t>(read.opcode_base, 1)), 0);
  lh->standard_opcode_lengths[0] = 1;
  for (size_t i = 0; i < read.standard_opcode_lengths.size(); ++i)
    lh->standard_opcode_lengths[i + 1] = read.standard_opcode_lengths[i];
  // The names point into the section: the reader leaves each behind its NUL.
  while (std::optional<std::string_view> dir = read_dwarf_directory(header_in)) lh->include_dirs.push_back(dir->data());
  while (std::optional<dwarf_file_entry> file = read_dwarf_file_entry(header_in))
    lh->file_names.push_back(
        {.name = file->name.data(), .dir_index = file->directory, .mod_time = file->time, .length = file->size});
  const uint8_t *end = section->buffer + std::min<uint64_t>(extent.end(), section->size);
  lh->statement_program_offset = header_in.offset();
  if (!header_in.ok()) {
    complaint(symfile_complaints(), "line number info header doesn't fit in `.debug_line' section");
    lh->statement_program_offset = uint64_t(end - section->buffer);
  }
  lh->statement_program_start = section->buffer + lh->statement_program_offset;
  lh->statement_program_end = end;
  return lh;
}

void dwarf_decode_lines(line_header &lh, const char *comp_dir, dwarf2_cu &cu, partial_symtab *pst) {
  line_program_run(lh, comp_dir, cu, pst).run();
}

void dwarf2_start_subfile(dwarf2_cu &cu, const char *filename, const char *dirname, const char *comp_dir) {
  const std::string_view comp = comp_dir ? std::string_view(comp_dir) : std::string_view();
  cu.builder->start_subfile(join_unit_file_name(dirname ? dirname : "", filename), comp);
}

std::string file_file_name(int file, const line_header &lh) {
  if (file >= 1 && unsigned(file) <= lh.num_file_names())
    return name_with_directory(lh, lh.file_names[size_t(file - 1)]);
  complaint(symfile_complaints(), "bad file number in macro information (%d)", file);
  return format("<bad macro file number %d>", file);
}

file_and_directory find_file_and_directory(die_info *die, dwarf2_cu &cu) {
  file_and_directory result;
  const attribute *name = die->own_attr(DW_AT_name);
  // A "./" that begins the unit's name names the compilation directory, as in the line table's names, which are
  // joined without it: "./prog.c" is the unit's file "prog.c".
  if (name && attr_form_is_string(name) && name->u.str) result.name = without_leading_dot_slashes(name->u.str).data();
  const attribute *dir = die->own_attr(DW_AT_comp_dir);
  if (dir && attr_form_is_string(dir) && dir->u.str) {
    result.comp_dir = std::string(dir->u.str);
  } else if (cu.producer_is_pelk_lt_4_3 && result.name && is_absolute_path(result.name)) {
    result.comp_dir = ldirname(result.name);
  }
  if (result.comp_dir) {
    // A directory that a machine's name prefixes, as in "host:/dir", is the part after the colon.
    const std::string &text = *result.comp_dir;
    const size_t colon = text.find(':');
    if (colon != std::string::npos && colon != 0 && text[colon - 1] == '.' && colon + 1 < text.size() &&
        text[colon + 1] == '/')
      result.comp_dir = text.substr(colon + 1);
  }
  if (result.name == nullptr) result.name = "<unknown>";
  return result;
}

} // namespace vesk
