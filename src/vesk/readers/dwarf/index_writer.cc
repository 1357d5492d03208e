/*
 * Turns a record's partial symbol tables into one flat index image and saves it to disk. The units
 * are walked in order, and each gets a number by which the name table and address table refer to
 * it. Names gather in an open-addressed hash table that is written out slot by slot, so its layout
 * in memory is also its layout in the file. Areas are built as separate byte buffers first,
 * because the header needs their sizes; only then is the output file created. The `save`
 * subcommand at the end runs this for the objfiles of the current program space, reporting errors
 * per file.
 */
#include "vesk/readers/dwarf/index_writer.h"

#include "libquarn/file_name.h"
#include "libquarn/hash_functions.h"
#include "libquarn/replacement_file.h"
#include "vesk/commands/command.h"
#include "vesk/commands/completion.h"
#include "vesk/readers/dwarf/index_reader.h"
#include "vesk/readers/dwarf/units.h"
#include "vesk/support/address_map.h"
#include "vesk/support/errors.h"
#include "vesk/support/open_inputs.h"
#include "vesk/support/pager.h"
#include "vesk/support/ui_file.h"
#include "vesk/symbols/objfile.h"
#include "vesk/symbols/partial_symtab.h"
#include "vesk/symbols/program_space.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <sys/stat.h>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace vesk {

namespace {

// Least significant byte first, by shifts, so the result does not depend on the host: 24 gives the
// bytes 18 00 00 00 in hex.
void put32(std::vector<uint8_t> &out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(uint8_t(value >> 8 * i));
}

void put64(std::vector<uint8_t> &out, uint64_t value) {
  put32(out, uint32_t(value));
  put32(out, uint32_t(value >> 32));
}

enum symbol_kind : uint32_t { kind_none = 0, kind_type = 1, kind_variable = 2, kind_function = 3, kind_other = 4 };

// Packs one use of a name: unit number in bits 0 to 23, kind in bits 28 to 30, the static flag in
// bit 31. Unit 5 with a static function gives 0xB0000005. A unit number of 2^24 or more would run
// into the bits above it, hence the check.
uint32_t vector_entry(uint32_t cu_index, symbol_kind kind, bool is_static) {
  if (cu_index >= (1u << 24))
    internal_error(__FILE__, __LINE__, "%s: Assertion `%s' failed.", __func__, "(cu_index & ~0xffffff) == 0");
  return cu_index | uint32_t(kind) << 28 | uint32_t(is_static) << 31;
}

// The name is a borrowed view, so its characters must stay alive until `write_hash_table` has
// copied them. `index_offset` is set only there; until then it means nothing.
struct symtab_index_entry {
  std::string_view name;
  uint32_t index_offset = 0;
  std::vector<uint32_t> cu_indices;
};

/// The hash table of names as the reader probes it.
class mapped_symtab {
public:
  // The size must be a power of two, since `find_slot` masks with size minus one; doubling in
  // `grow` keeps it so.
  mapped_symtab() : data_(1024) {}

  void add(std::string_view name, uint32_t entry) {
    // Counts uses, not distinct names, so it is at least the number of occupied slots. That bound
    // keeps free slots in the table, without which a probe for a new name would not end.
    ++n_elements_;
    // With 1024 slots the 768th use triggers growth, as 4 * 768 / 3 is 1024. This must come before
    // `find_slot`, because growing replaces the vector that the returned reference points into.
    if (4 * n_elements_ / 3 >= data_.size()) grow();
    std::unique_ptr<symtab_index_entry> &slot = find_slot(name);
    if (!slot) {
      slot = std::make_unique<symtab_index_entry>();
      slot->name = name;
    }
    slot->cu_indices.push_back(entry);
  }

  std::vector<std::unique_ptr<symtab_index_entry>> &slots() { return data_; }

private:
  std::unique_ptr<symtab_index_entry> &find_slot(std::string_view name) {
    // The hash version has to match the version number written in the header, or lookups would
    // probe other slots than these.
    const uint32_t hash = mapped_index_string_hash(8, name);
    const size_t mask = data_.size() - 1;
    size_t index = hash & mask;
    // Forcing the step odd makes it coprime with the power-of-two size, so a probe can reach every
    // slot. With hash 5 and 1024 slots the step is 85, giving slots 5, 90, 175 and so on.
    const size_t step = ((hash * 17) & mask) | 1;
    while (data_[index] && data_[index]->name != name) index = (index + step) & mask;
    return data_[index];
  }

  void grow() {
    // After the swap `data_` is the larger, empty table and `old` holds the entries. Each is
    // placed again through `find_slot`, as both the mask and the step depend on the size.
    std::vector<std::unique_ptr<symtab_index_entry>> old(data_.size() * 2);
    old.swap(data_);
    for (auto &entry : old)
      if (entry) find_slot(entry->name) = std::move(entry);
  }

  size_t n_elements_ = 0;
  std::vector<std::unique_ptr<symtab_index_entry>> data_;
};

symbol_kind kind_of(const partial_symbol &psym) {
  if (psym.domain == VAR_DOMAIN) {
    switch (psym.aclass) {
    case LOC_BLOCK: return kind_function;
    case LOC_TYPEDEF: return kind_type;
    case LOC_STATIC:
    case LOC_CONST:
    case LOC_CONST_BYTES:
    case LOC_OPTIMIZED_OUT:
    case LOC_COMPUTED: return kind_variable;
    default: return kind_other;
    }
  }
  return psym.domain == STRUCT_DOMAIN ? kind_type : kind_other;
}

// Lives for one run of the writer: the names collected so far and the partial symbols already
// entered, shared across all units.
struct index_builder {
  objfile &record;
  mapped_symtab symtab;
  std::unordered_set<const partial_symbol *> psyms_seen;

  void write_psymbols(std::span<partial_symbol *const> psyms, uint32_t cu_index, bool is_static) {
    for (const partial_symbol *psym : psyms) {
      if (psym->ginfo.language == language_ada) error("Ada is not currently supported by the index");
      // A symbol reached again, say through a table that two units include, stays with the unit
      // number that entered it first.
      if (!psyms_seen.insert(psym).second) continue;
      symtab.add(symbol_search_name(psym->ginfo), vector_entry(cu_index, kind_of(*psym), is_static));
    }
  }

  // Enters the symbols of a table and of those it includes, all under the includer's number. Only
  // dependencies with a `user` are followed; one without is a unit in its own right and is written
  // under its own number.
  void recursively_write_psymbols(partial_symtab &pst, uint32_t cu_index) {
    // Included and imported tables first, each through a work list so that a cycle ends.
    std::vector<partial_symtab *> work{&pst};
    std::unordered_set<partial_symtab *> visited{&pst};
    std::vector<partial_symtab *> order;
    while (!work.empty()) {
      partial_symtab *next = work.back();
      work.pop_back();
      order.push_back(next);
      for (partial_symtab *dependency : next->dependencies)
        if (dependency->user != nullptr && visited.insert(dependency).second) work.push_back(dependency);
    }
    // Tables were recorded as they were popped, starting with `pst`, so walking backwards leaves
    // `pst` itself for last.
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
      write_psymbols(psymtab_globals(record, **it), cu_index, false);
      write_psymbols(psymtab_statics(record, **it), cu_index, true);
    }
  }
};

/// The address area: a run for each stretch of the map that one table owns.
std::vector<uint8_t> write_address_map(objfile &record,
                                       const std::unordered_map<const partial_symtab *, uint32_t> &numbers) {
  std::vector<uint8_t> out;
  if (record.sect_index_text < 0) internal_error(__FILE__, __LINE__, "sect_index_text not initialized");
  const CORE_ADDR baseaddr = record.section_offset(record.sect_index_text);
  bool previous_valid = false;
  uint32_t previous_cu_index = 0;
  CORE_ADDR previous_start = 0;
  const auto emit = [&](CORE_ADDR end) {
    put64(out, previous_start - baseaddr);
    put64(out, end - baseaddr);
    put32(out, previous_cu_index);
  };
  // The map reports the points where the owner changes, so a run can be written only when the next
  // point gives its end. A null table opens a gap. With a base of 0x400, a table starting at
  // 0x1000 and a null at 0x1040 give one 20-byte row: 0xc00, 0xc40 and the unit number.
  record.psymtabs_addrmap->foreach ([&](CORE_ADDR start, partial_symtab *pst) {
    if (previous_valid) emit(start);
    previous_start = start;
    previous_valid = pst != nullptr;
    if (pst) {
      const auto found = numbers.find(pst);
      // Every table in the map must already have a number, so the compilation units have to be
      // numbered before this runs.
      if (found == numbers.end())
        internal_error(__FILE__, __LINE__, "%s: Assertion `%s' failed.", __func__, "map != NULL");
      previous_cu_index = found->second;
    }
    return false;
  });
  // The last run has no following point to close it, so it extends to the highest address.
  if (previous_valid) emit(~CORE_ADDR{0});
  return out;
}

/// The symbol table and the pool of vectors and names behind it.
void write_hash_table(mapped_symtab &symtab, std::vector<uint8_t> &table, std::vector<uint8_t> &pool) {
  std::map<std::vector<uint32_t>, uint32_t> vectors;
  for (auto &entry : symtab.slots()) {
    if (!entry) continue;
    std::vector<uint32_t> &v = entry->cu_indices;
    // Sorting and removing repeats gives equal sets of uses the same form, so names with the same
    // uses share one vector in the pool.
    std::sort(v.begin(), v.end());
    v.erase(std::unique(v.begin(), v.end()), v.end());
    // The pool's size before appending is the offset where a new vector will start; an existing
    // one yields its earlier offset.
    auto [found, added] = vectors.emplace(v, uint32_t(pool.size()));
    if (added) {
      put32(pool, uint32_t(v.size()));
      for (uint32_t e : v) put32(pool, e);
    }
    entry->index_offset = found->second;
  }
  std::unordered_map<std::string_view, uint32_t> names;
  for (auto &entry : symtab.slots()) {
    // Empty slots are written too, since a slot's position is part of the lookup. A pair of zeros
    // marks them unambiguously: names follow at least one vector of 8 bytes or more, so a used
    // slot's name offset is never 0.
    if (!entry) {
      put32(table, 0);
      put32(table, 0);
      continue;
    }
    auto [found, added] = names.emplace(entry->name, uint32_t(pool.size()));
    if (added) {
      pool.insert(pool.end(), entry->name.begin(), entry->name.end());
      pool.push_back(0);
    }
    put32(table, found->second);
    put32(table, entry->index_offset);
  }
}

} // namespace

void write_psymtabs_to_index(objfile &record, std::string_view dir) {
  dwarf2_per_objfile &state = dw2_setup(record);
  if (state.using_index) error("Cannot use an index to create the index");
  if (state.types.size() > 1) error("Cannot make an index when the file has multiple .debug_types sections");
  // Where the units of an alternate file would go, the reader knows only the main file's.
  if (state.dwz) error("Cannot make an index when the file has an alternate debug file");
  // Without partial symbols or an address map there is nothing to index, and the call returns
  // without creating a file.
  if (record.psymtabs.empty() || record.psymtabs_addrmap == nullptr) return;
  struct stat st;
  if (stat(std::string(objfile_name(record)).c_str(), &st) < 0) perror_with_name(objfile_name(record));
  const std::string filename = std::string(dir) + "/" + std::string(lbasename(objfile_name(record))) + ".vesk-index";

  index_builder builder{record, {}, {}};
  std::unordered_map<const partial_symtab *, uint32_t> numbers;
  std::vector<uint8_t> cu_list, types_list;
  uint32_t next_number = 0;
  for (dwarf2_per_cu_data *per_cu : state.all_comp_units) {
    partial_symtab *pst = per_cu->psymtab;
    if (pst == nullptr) continue;
    // The number is the unit's row in `cu_list`; units without a partial table get neither, which
    // keeps the two in step.
    const uint32_t number = next_number++;
    // An included table still gets its row, but its symbols are entered through the table that
    // includes it.
    if (pst->user == nullptr) builder.recursively_write_psymbols(*pst, number);
    if (!numbers.emplace(pst, number).second)
      internal_error(__FILE__, __LINE__, "%s: Assertion `%s' failed.", __func__, "*slot == NULL");
    put64(cu_list, per_cu->offset);
    put64(cu_list, per_cu->length);
  }
  const std::vector<uint8_t> address = write_address_map(record, numbers);
  for (signatured_type *sig_type : state.all_type_units) {
    // Type units continue the numbering after the compilation units: with three of those, the
    // first type unit is 3. A row is written even when there is no partial table.
    const uint32_t number = next_number++;
    if (sig_type->psymtab) builder.recursively_write_psymbols(*sig_type->psymtab, number);
    put64(types_list, sig_type->offset);
    put64(types_list, sig_type->type_offset_in_tu);
    put64(types_list, sig_type->signature);
  }
  std::vector<uint8_t> symbol_table, pool;
  write_hash_table(builder.symtab, symbol_table, pool);

  std::vector<uint8_t> header;
  // The header is six 32-bit words, the version and five area offsets. With one unit, no type
  // units, one address run and 1024 slots, the areas start at 24, 40, 40, 60 and 8252.
  uint32_t offset = 24;
  put32(header, 8);
  for (const std::vector<uint8_t> *area :
       {&std::as_const(cu_list), &std::as_const(types_list), &address, &std::as_const(symbol_table)}) {
    put32(header, offset);
    offset += uint32_t(area->size());
  }
  put32(header, offset);
  if (header.size() != 24)
    internal_error(__FILE__, __LINE__, "%s: Assertion `%s' failed.", __func__, "obstack_object_size == 24");

  // Nothing is left behind unless every write and the close succeed.
  refuse_to_overwrite_input(filename);
  std::optional<replacement_file> out = replacement_file::create(filename);
  if (!out) error("Can't open `%s' for writing", filename);
  for (const std::vector<uint8_t> *area : {&std::as_const(header), &std::as_const(cu_list), &std::as_const(types_list),
                                           &address, &std::as_const(symbol_table), &std::as_const(pool)})
    out->write(byte_view(*area));
  if (!out->commit()) error("couldn't data write to file");
}

void _initialize_index_writer() {
  command_tables &t = tables();
  // The prefix is added only if no other subcommand has been registered under it yet.
  if (t.savelist.empty())
    add_prefix_cmd(
        "save", class_files,
        [](command_args, int) {
          printf_unfiltered("\"save\" must be followed by the name of a save subcommand.\n");
          help_list(tables().savelist, "save ", all_commands, *vesk_stdout());
        },
        "Save information to a file.", t.savelist, "save ", 0, t.cmdlist);
  cmd_list_element *command = add_cmd(
      "vesk-index", class_files,
      [](command_args arg, int) {
        if (arg == nullptr || *arg == 0) error("usage: save vesk-index DIRECTORY");
        for (const std::unique_ptr<objfile> &owned : current_program_space()->objfiles) {
          objfile &record = *owned;
          struct stat st;
          // Records whose name is not a file on disk are skipped quietly, as are those without
          // DWARF data.
          if (stat(std::string(objfile_name(record)).c_str(), &st) < 0) continue;
          if (dwarf2_objfile_data(record) == nullptr) continue;
          // Errors are caught inside the loop, so one record that fails does not keep the rest
          // from being written.
          if (auto caught = catch_exception(RETURN_MASK_ERROR, [&] { write_psymtabs_to_index(record, arg); }))
            exception_fprintf(*vesk_stderr(), *caught,
                              format("Error while writing index for `%s': ", objfile_name(record)));
        }
      },
      "Save a vesk-index file.\nUsage: save vesk-index DIRECTORY", t.savelist);
  set_cmd_completer(command, filename_completer);
}

} // namespace vesk
