#include "sorna/debug/line_table.h"

#include "libquarn/ascii.h"
#include "sorna/assembly.h"
#include "sorna/debug/compilation_unit.h"
#include "sorna/debug/line_program.h"
#include "sorna/directives/source.h"
#include "sorna/listing/listing.h"
#include "sorna/source/operands.h"

namespace sorna {
namespace {

/// The table has a row for every number up to the highest, and no compiler gets near this one.
constexpr int64_t max_file_number = 0xffffff;

constexpr pseudo_op directives[] = {
    {"file", [](assembly &as, int) { as.lines->dwarf2_directive_file(); }},
    {"loc", [](assembly &as, int) { as.lines->dwarf2_directive_loc(); }},
    {"loc_mark_labels", [](assembly &as, int) { as.lines->dwarf2_directive_loc_mark_labels(); }},
};

bool has_contents(const assembly &as, std::string_view name) {
  const segment *const section = as.sections.find(name);
  return section != nullptr && section->seg_not_empty_p();
}

} // namespace

pseudo_table line_directives() { return directives; }

frag_position line_seg::end() const {
  const subsection &last = section->last_subsection();
  return {last.frch_last, last.used - last.frch_last->start};
}

line_table::line_table(assembly &as) : as_(as), debug_type_(as.options.debug_type) {}

void line_table::dwarf2_directive_file() {
  as_.in.skip_blank();
  if (as_.in.peek() == '"') return s_app_file(as_, 0);

  const int64_t number = get_absolute_expression(as_);
  const auto name = demand_copy_C_string(as_);
  if (!name) return;
  demand_empty_rest_of_line(as_);
  if (number < 1) return as_bad(as_, "file number less than one");
  if (number > max_file_number) return as_bad(as_, "file number %ld is too big", number);

  // What the compiler says about its source replaces what we would say about ours.
  debug_type_ = DEBUG_NONE;
  if (files_.find(number)) return as_bad(as_, "file number %ld already allocated", number);
  files_.assign(static_cast<uint32_t>(number), *name);
}

void line_table::dwarf2_directive_loc() {
  if (loc_directive_seen_) dwarf2_emit_insn(0);

  cursor &in = as_.in;
  const int64_t number = get_absolute_expression(as_), line = get_absolute_expression(as_);
  const auto *const file = files_.find(number);
  if (number < 1) return refuse_statement(as_, "file number less than one");
  if (file == nullptr) return refuse_statement(as_, "unassigned file number %ld", number);
  current_.filenum = static_cast<uint32_t>(number);
  current_.line = static_cast<uint32_t>(line);
  current_.discriminator = 0;
  if (as_.options.listing) {
    as_.listing->listing_source_file(files_.path_of(*file));
    as_.listing->listing_source_line(current_.line);
  }

  in.skip_blank();
  if (ascii::is_digit(in.peek())) current_.column = static_cast<uint32_t>(get_absolute_expression(as_));
  for (in.skip_blank(); ascii::is_alpha(in.peek()); in.skip_blank())
    if (!read_loc_option(in.take_name())) return ignore_rest_of_line(as_);

  demand_empty_rest_of_line(as_);
  loc_directive_seen_ = true;
  debug_type_ = DEBUG_NONE;
}

bool line_table::read_loc_option(std::string_view name) {
  const auto read_number = [&](uint32_t &setting, std::string_view what) {
    const int64_t value = get_absolute_expression(as_);
    if (value < 0)
      as_bad(as_, "%s less than zero", what);
    else
      setting = static_cast<uint32_t>(value);
    return value >= 0;
  };

  if (name == "isa") return read_number(current_.isa, "isa number");
  if (name == "discriminator") return read_number(current_.discriminator, "discriminator");
  if (name == "basic_block") {
    current_.basic_block = true;
  } else if (name == "prologue_end") {
    current_.prologue_end = true;
  } else if (name == "epilogue_begin") {
    current_.epilogue_begin = true;
  } else if (name != "is_stmt") {
    as_bad(as_, "unknown .loc sub-directive `%s'", name);
    return false;
  } else if (const int64_t value = get_absolute_expression(as_); value == 0 || value == 1) {
    current_.is_stmt = value == 1;
  } else {
    as_bad(as_, "is_stmt value not 0 or 1");
    return false;
  }
  return true;
}

void line_table::dwarf2_directive_loc_mark_labels() {
  const int64_t value = get_absolute_expression(as_);
  if (value != 0 && value != 1) return refuse_statement(as_, "expected 0 or 1");
  loc_mark_labels_ = value == 1;
  demand_empty_rest_of_line(as_);
}

dwarf2_line_info line_table::dwarf2_where() {
  if (debug_type_ != DEBUG_DWARF2) return current_;
  const source_position where = as_.input.as_where();
  return {.filenum = files_.get_filenum(where.file),
          .line = where.line,
          .isa = current_.isa,
          .discriminator = current_.discriminator};
}

void line_table::dwarf2_emit_insn(unsigned size) {
  const dwarf2_line_info loc = dwarf2_where();
  const std::pair source_line(loc.filenum, loc.line);
  // A line of assembly gets one entry however many instructions it has. A compiler's repeats mean something.
  const bool repeats = debug_type_ == DEBUG_DWARF2 && std::exchange(last_source_line_, source_line) == source_line;
  // Line 0 from the compiler is code of no single line (a merged call, a shared tail) and must end the line before
  // it; only the assembler's own description of a source with no position has none to give.
  if ((loc.line != 0 || debug_type_ != DEBUG_DWARF2) && !repeats) add_entry(as_.sections.last_bytes(size), loc);
  dwarf2_consume_line_info();
}

void line_table::dwarf2_emit_label(symbol &label) {
  if (!loc_mark_labels_ || label.section != &as_.sections.now_seg() || !label.section->has(SEC_CODE)) return;
  if (files_.files().empty() && debug_type_ != DEBUG_DWARF2) return;
  dwarf2_line_info loc = dwarf2_where();
  loc.basic_block = true;
  add_entry(label.position(), loc);
  dwarf2_consume_line_info();
}

void line_table::add_entry(frag_position place, const dwarf2_line_info &loc) {
  segment &section = as_.sections.now_seg();
  const auto [index, is_new] = section_indexes_.try_emplace(&section, sections_.size());
  if (is_new) sections_.push_back({&section});
  sections_[index->second].entries[as_.sections.now_subseg()].push_back({place, loc});
}

void line_table::dwarf2_consume_line_info() {
  loc_directive_seen_ = false;
  current_.basic_block = current_.prologue_end = current_.epilogue_begin = false;
  current_.discriminator = 0;
}

void line_table::dwarf2_finish() {
  const bool has_unit = has_contents(as_, ".debug_info"), has_program = has_contents(as_, ".debug_line");
  if (has_program && !sections_.empty()) as_fatal(as_, "duplicate .debug_line sections");
  if (has_program || (sections_.empty() && !has_unit)) return;

  std::erase_if(sections_, [&](const line_seg &lines) {
    if (!lines.section->is_ordinary())
      as_warn(as_, "dwarf line number information for %s ignored", lines.section->name);
    return !lines.section->is_ordinary();
  });
  segment &program = write_line_program(as_, files_, sections_);
  if (!has_unit && !sections_.empty()) write_compilation_unit(as_, files_, sections_, program);
}

} // namespace sorna
