#include "backtrace/unit_tables.h"

#include "backtrace/allocator.h"
#include "formats/dwarf/line_program.h"

class backtrace_unit_tables::line_reader {
public:
  line_reader(backtrace_unit_tables &tables, const dwarf_reader &reader, const backtrace_unit_facts &unit)
      : tables_(tables), reader_(reader), directories_({unit.comp_dir}, &reader.memory),
        in_(reader.open(".debug_line", reader.sections.line, unit.line_offset, unit.header.encoding)) {}

  bool read() {
    if (in_.at_end()) {
      reader_.errors.error("unit line offset out of range", 0);
      return false;
    }
    const dwarf_extent extent = read_dwarf_extent(in_);
    if (!in_.check()) return false;
    in_ = in_.until(extent.end());
    const dwarf_line_header header = read_dwarf_line_header(in_, extent);
    if (!dwarf_version_is_supported(header.version)) return in_.fail("unsupported line number version");
    if (!read_names()) return false;
    in_.seek(header.program_offset);
    return run_program(header);
  }

private:
  std::optional<std::string_view> path_of(const dwarf_file_entry &file) const {
    if (file.name.starts_with('/')) return file.name;
    if (file.directory >= directories_.size()) return std::nullopt;
    return reader_.join(directories_[file.directory], file.name);
  }

  bool read_names() {
    while (const auto directory = read_dwarf_directory(in_)) directories_.push_back(*directory);
    tables_.filenames_.emplace_back();
    while (const auto file = read_dwarf_file_entry(in_)) {
      const auto path = path_of(*file);
      if (!path) return in_.fail("invalid directory index in line number program header");
      tables_.filenames_.push_back(*path);
    }
    return in_.check();
  }

  bool run_program(const dwarf_line_header &header) {
    const auto &filenames = tables_.filenames_;
    const std::string_view first_file = filenames.size() > 1 ? filenames[1] : std::string_view();
    std::string_view file = first_file;
    dwarf_line_machine machine(header);
    const dwarf_line_registers &now = machine.registers();
    while (in_.check() && !in_.at_end()) {
      const dwarf_line_operation operation = machine.step(in_);
      if (operation.is(DW_LNE_end_sequence)) {
        file = first_file;
      } else if (operation.adds_row) {
        add_line(now.address + reader_.base_address, file, static_cast<int>(now.line));
      } else if (operation.is(DW_LNS_set_file)) {
        if (now.file >= filenames.size()) return in_.fail("invalid file number in line number program");
        file = filenames[now.file];
      } else if (operation.is(DW_LNE_define_file)) {
        const auto path = path_of(operation.file);
        if (!path) return in_.fail("invalid directory index in line number program");
        file = *path;
      }
    }
    return in_.ok();
  }

  void add_line(uint64_t pc, std::string_view filename, int lineno) {
    tables_.lines_.push_back({pc, filename, lineno, tables_.lines_.size()});
  }

  backtrace_unit_tables &tables_;
  const dwarf_reader &reader_;
  std::pmr::vector<std::string_view> directories_; ///< By their numbers; 0 is that of the compilation.
  dwarf_buf in_;
};

class backtrace_unit_tables::function_reader {
public:
  function_reader(backtrace_unit_tables &tables, const dwarf_reader &reader, const backtrace_unit_facts &unit)
      : tables_(tables), reader_(reader), unit_(unit),
        in_(reader.open(".debug_info", reader.sections.info, unit.header.first_entry, unit.header.encoding)
                .until(unit.header.end())),
        kept_(&reader.memory) {}

  void read() {
    walk_entries();
    tables_.functions_.sort();
    for (function *each : kept_) each->inlined.sort();
  }

private:
  /// Real chains of specifications have two or three links; a longer one is a loop.
  static constexpr unsigned most_references_followed = 32;

  void walk_entries() {
    std::pmr::vector<function *> enclosing(&reader_.memory); // For each open list of children, the nearest function.
    while (!in_.at_end()) {
      const uint64_t code = in_.uleb128();
      if (code == 0) {
        if (!enclosing.empty()) enclosing.pop_back();
        continue;
      }
      const dwarf_abbreviation *abbrev = dwarf_reader::lookup_abbrev(*unit_.abbrevs, code, in_);
      function *nearest = enclosing.empty() ? nullptr : enclosing.back();
      if (!abbrev || !read_entry(*abbrev, nearest)) return;
      if (abbrev->has_children) enclosing.push_back(nearest);
    }
  }

  /// When the entry is a function with a name and with code, it becomes the `nearest`.
  bool read_entry(const dwarf_abbreviation &abbrev, function *&nearest) {
    const bool is_inlined = abbrev.tag == DW_TAG_inlined_subroutine;
    if (!is_inlined && abbrev.tag != DW_TAG_subprogram && abbrev.tag != DW_TAG_entry_point)
      return reader_.read_attributes(in_, abbrev, [](uint64_t, const dwarf_value &) { return true; });

    function found(reader_.memory);
    dwarf_pc_attributes code;
    const bool is_read = reader_.read_attributes(in_, abbrev, [&](uint64_t name, const dwarf_value &value) {
      code.note(name, value);
      return note(found, name, value);
    });
    if (!is_read || found.name.empty() || !code.has_code()) return is_read;

    range_table<function> &table = is_inlined && nearest ? nearest->inlined : tables_.functions_;
    found.caller = is_inlined ? nearest : nullptr;
    nearest = kept_.emplace_back(&backtrace_make<function>(reader_.memory, std::move(found)));
    return reader_.read_ranges(code, unit_.low_pc, in_, "function ranges offset out of range",
                               [&](dwarf_range range) { table.add(range, *nearest); });
  }

  bool note(function &found, uint64_t name, const dwarf_value &value) {
    const bool is_constant = value.kind == dwarf_value_kind::constant;
    if (name == DW_AT_call_file && is_constant) {
      if (value.number >= tables_.filenames_.size())
        return in_.fail("invalid file number in DW_AT_call_file attribute");
      found.caller_filename = tables_.filenames_[value.number];
    } else if (name == DW_AT_call_line && is_constant) {
      found.caller_lineno = static_cast<int>(value.number);
    } else {
      references_left_ = most_references_followed;
      note_name(found.name, name == DW_AT_abstract_origin ? uint64_t{DW_AT_specification} : name, value);
    }
    return true;
  }

  static bool is_linkage_name(uint64_t name) { return name == DW_AT_linkage_name || name == DW_AT_MIPS_linkage_name; }

  void note_name(std::string_view &known, uint64_t attribute, const dwarf_value &value) {
    std::string_view name;
    if (is_linkage_name(attribute) || (attribute == DW_AT_name && known.empty()))
      name = text_of(value);
    else if (attribute == DW_AT_specification && value.kind == dwarf_value_kind::unit_reference)
      name = read_referenced_name(value.number);
    if (!name.empty()) known = name;
  }

  std::string_view read_referenced_name(uint64_t reference) {
    if (references_left_ == 0) return {};
    --references_left_;
    const uint64_t offset = unit_.header.offset + reference;
    if (offset < unit_.header.first_entry || offset >= in_.size()) {
      reader_.errors.error("abstract origin or specification out of range", 0);
      return {};
    }
    dwarf_buf in = in_.at(offset);
    const uint64_t code = in.uleb128();
    if (code == 0) {
      in.fail("invalid abstract origin or specification");
      return {};
    }
    std::string_view known;
    if (const dwarf_abbreviation *abbrev = dwarf_reader::lookup_abbrev(*unit_.abbrevs, code, in))
      reader_.read_attributes(in, *abbrev, [&](uint64_t name, const dwarf_value &value) {
        note_name(known, name, value);
        return !is_linkage_name(name) || text_of(value).empty();
      });
    return known;
  }

  backtrace_unit_tables &tables_;
  const dwarf_reader &reader_;
  const backtrace_unit_facts &unit_;
  dwarf_buf in_;
  std::pmr::vector<function *> kept_;
  unsigned references_left_ = 0;
};

void backtrace_unit_tables::read(const dwarf_reader &reader, const backtrace_unit_facts &unit) {
  if (!line_reader(*this, reader, unit).read()) lines_.clear();
  if (lines_.empty()) return;
  // A stable sort would borrow from the heap.
  std::ranges::sort(lines_, {}, [](const line &row) { return std::pair(row.pc, row.number); });
  if (!unit.filename.empty()) abs_filename_ = reader.join(unit.comp_dir, unit.filename);
  function_reader(*this, reader, unit).read();
}

int backtrace_unit_tables::report(uintptr_t pc, backtrace_frame_handler &handler) const {
  const auto after = std::ranges::upper_bound(lines_, pc, {}, &line::pc);
  if (after == lines_.begin()) return handler.frame({.pc = pc, .filename = abs_filename_});
  backtrace_frame frame = {.pc = pc, .filename = std::prev(after)->filename, .lineno = std::prev(after)->lineno};

  const function *current = functions_.find(pc);
  if (!current) return handler.frame(frame);
  while (const function *inner = current->inlined.find(pc)) current = inner;
  for (; current; current = current->caller) {
    frame.function = current->name;
    if (const int answer = handler.frame(frame)) return answer;
    frame.filename = current->caller_filename;
    frame.lineno = current->caller_lineno;
  }
  return 0;
}
