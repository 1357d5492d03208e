#include "orx/lines/dwarf/line_table.h"

#include "libquarn/objalloc.h"
#include "orx/lines/dwarf/debug_sections.h"

#include <algorithm>

namespace {

bool report_mangled() { return dwarf_error("mangled line number section."); }

bool is_understood(const dwarf_line_operation &operation) {
  return operation.kind != dwarf_line_operation::family::extended || operation.is(DW_LNE_end_sequence) ||
         operation.is(DW_LNE_set_address) || operation.is(DW_LNE_define_file) ||
         operation.is(DW_LNE_set_discriminator) || operation.is(DW_LNE_HP_source_file_correlation);
}

bool needs_line_range(const dwarf_line_operation &operation) {
  return operation.kind == dwarf_line_operation::family::special || operation.is(DW_LNS_const_add_pc);
}

} // namespace

bool line_info_table::decode_line_info(dwarf_cursor in) {
  const bool is_wide = in.encoding.address_size == sizeof(uint64_t);
  const dwarf_extent extent =
      read_dwarf_extent(in, is_wide ? dwarf_zero_length::is_upper_half : dwarf_zero_length::is_empty);
  const dwarf_line_header header = read_dwarf_line_header(in, extent);
  if (!dwarf_version_is_supported(header.version))
    return dwarf_error("Unhandled .debug_line version %d.", int{header.version});
  if (header.maximum_ops_per_insn == 0) return dwarf_error("Invalid maximum operations per instruction.");

  while (const auto directory = read_dwarf_directory(in)) dirs_.push_back(*directory);
  while (const auto file = read_dwarf_file_entry(in)) files_.push_back({*file, {}});
  if (!in.ok() || extent.end() > in.size()) return report_mangled();

  dwarf_cursor program = in.until(extent.end());
  if (!run_program(header, program)) return report_mangled();
  close_sequence();
  sort_line_sequences();
  return true;
}

bool line_info_table::run_program(const dwarf_line_header &header, dwarf_cursor &in) {
  const auto first_file = [this] { return files_.empty() ? no_file : 1; };
  dwarf_line_machine machine(header);
  const dwarf_line_registers &now = machine.registers();
  uint32_t file = first_file();
  while (!in.at_end()) {
    const dwarf_line_operation operation = machine.step(in);
    if (!in.ok() || !is_understood(operation) || (header.line_range == 0 && needs_line_range(operation))) return false;
    if (operation.is(DW_LNS_set_file)) file = check_file_number(now.file);
    if (operation.is(DW_LNE_define_file)) files_.push_back({operation.file, {}});
    if (operation.adds_row)
      add_line_info({now.address, file, now.line, now.discriminator, now.op_index, now.end_sequence});
    if (operation.is(DW_LNE_end_sequence)) {
      close_sequence();
      file = first_file();
    }
  }
  return true;
}

void line_info_table::add_line_info(const line_info &row) {
  const bool is_first = rows_.size() == first_open_row_;
  if (!is_first && row.order() == rows_[highest_open_row_].order()) {
    rows_[highest_open_row_] = row;
    return;
  }
  if (is_first || row.order() > rows_[highest_open_row_].order()) highest_open_row_ = rows_.size();
  rows_.push_back(row);
}

void line_info_table::close_sequence() {
  const std::span rows = std::span(rows_).subspan(first_open_row_);
  if (rows.empty()) return;
  const auto out_of_order = [](const line_info &a, const line_info &b) { return a.order() >= b.order(); };
  if (std::ranges::adjacent_find(rows, out_of_order) != rows.end()) {
    // A row that comes back to an earlier place goes below the one that is there.
    std::ranges::reverse(rows);
    std::ranges::stable_sort(rows, {}, &line_info::order);
  }
  if (rows.front().address < rows.back().address)
    sequences_.push_back({{rows.front().address, rows.back().address}, first_open_row_, rows_.size()});
  first_open_row_ = rows_.size();
}

/// Leaves sequences that do not overlap: one inside another is dropped, one that begins inside another is trimmed.
void line_info_table::sort_line_sequences() {
  std::ranges::stable_sort(sequences_, [this](const line_sequence &a, const line_sequence &b) {
    return std::tuple(a.range.low, b.range.high, rows_[b.end_row - 1].op_index) <
           std::tuple(b.range.low, a.range.high, rows_[a.end_row - 1].op_index);
  });
  size_t kept = 0;
  uint64_t covered = 0;
  for (line_sequence sequence : sequences_) {
    if (sequence.range.high <= covered) continue;
    sequence.range.low = std::max(sequence.range.low, covered);
    covered = sequence.range.high;
    sequences_[kept++] = sequence;
  }
  sequences_.resize(kept);
}

std::vector<dwarf_range> line_info_table::ranges() const {
  std::vector<dwarf_range> ranges;
  for (const line_sequence &sequence : sequences_) ranges.push_back(sequence.range);
  return ranges;
}

uint32_t line_info_table::check_file_number(uint64_t file) const {
  if (file <= files_.size()) return static_cast<uint32_t>(file);
  orx_report("Dwarf Error: mangled line number section (bad file number).");
  return 0;
}

std::string_view line_info_table::concat_filename(uint32_t file) {
  if (file == 0) return "<unknown>";
  auto &[entry, full_name] = files_[file - 1];
  if (entry.name.starts_with('/') || entry.directory > dirs_.size()) return entry.name;
  if (full_name.empty()) {
    std::string path(entry.name);
    if (entry.directory != 0) path = format("%s/%s", dirs_[entry.directory - 1], path);
    if (comp_dir_ && !path.starts_with('/')) path = format("%s/%s", *comp_dir_, path);
    full_name = names_.copy(path);
  }
  return full_name;
}

std::optional<line_info_table::match> line_info_table::lookup_address(uint64_t address) {
  const auto sequence =
      std::ranges::upper_bound(sequences_, address, {}, [](const line_sequence &s) { return s.range.high; });
  if (sequence == sequences_.end() || !sequence->range.contains(address)) return std::nullopt;
  const std::span rows = std::span(rows_).first(sequence->end_row).subspan(sequence->first_row);
  const line_info &row = *std::prev(std::ranges::upper_bound(rows, address, {}, &line_info::address));
  if (row.end_sequence) return std::nullopt;

  match found = {{.line = row.line, .discriminator = row.discriminator}, sequence->range.size()};
  if (row.file != no_file) found.place.filename = concat_filename(row.file);
  return found;
}
