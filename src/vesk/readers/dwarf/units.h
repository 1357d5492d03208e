// The units of DWARF in one object file and the reader's state for the file. Every unit has a small permanent record,
// `dwarf2_per_cu_data`, made when the file is first read; its decoded state, `dwarf2_cu`, exists only while the unit
// is read or while it sits in the cache of loaded units. The file's state, `dwarf2_per_objfile`, holds the sections,
// the unit tables, the cache, and what the index, the alternate file and the split files need.
#pragma once

#include "formats/dwarf/abbreviations.h"
#include "libquarn/objalloc.h"
#include "vesk/readers/dwarf/abbreviation_cache.h"
#include "vesk/readers/dwarf/entries.h"
#include "vesk/readers/dwarf/offset_map.h"
#include "vesk/readers/dwarf/sections.h"
#include "vesk/support/core_addr.h"
#include "vesk/symbols/symbol.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace vesk {

class language_defn;

template <class T> class addrmap;
class objfile;
class symtab_builder;
struct line_header;
struct mapped_index;
struct partial_die_info;
struct partial_symtab;
struct pending;
struct symtab;
struct type;
struct dwarf2_per_objfile;
struct dwo_file;
struct dwo_unit;
struct dwp_file;
struct dwz_file;
struct quick_file_names;
struct type_unit_group;

struct type_signature_hash {
  size_t operator()(const type_signature &signature) const { return size_t(signature.low); }
};
struct shared_type_scratch;

/// A unit header as decoded.
struct comp_unit_head {
  uint64_t length = 0; ///< As stored, without the initial length field.
  int16_t version = 0;
  uint8_t addr_size = 0;
  bool signed_addr_p = false;
  sect_offset abbrev_offset = 0;
  uint32_t offset_size = 0;         ///< 4 or 8.
  uint32_t initial_length_size = 0; ///< 4, 8 or 12.
  sect_offset offset = 0;           ///< Of the header in its section.
  cu_offset first_die_offset = 0;   ///< From the start of the unit.

  uint64_t total_size() const { return length + initial_length_size; }
  /// Whether a section offset lies inside the unit.
  bool contains(sect_offset where) const { return where >= offset && where - offset < total_size(); }
};

/// What the index keeps of a unit (the symtab it was expanded into, the files of its line table).
struct dwarf2_per_cu_quick_data {
  quick_file_names *file_names = nullptr;
  symtab *symtab = nullptr;
  /// Scratch of a search.
  bool mark = false;
  /// The unit has no line table, or it could not be read.
  bool no_file_data = false;
};

/// The permanent record of one unit, in the object file's arena.
struct dwarf2_per_cu_data {
  sect_offset offset = 0;
  /// With the initial length field; 0 for a type unit known from the index until it is first read.
  uint64_t length = 0;
  bool queued = false;
  /// The partial entries of this unit are loaded without pruning.
  bool load_all_dies = false;
  /// The record is the head of a `signatured_type`.
  bool is_debug_types = false;
  bool is_dwz = false;
  /// A type unit read from a split file without a stub.
  bool reading_dwo_directly = false;
  bool tu_read = false;
  /// Null for a type-unit group, which is never read itself.
  dwarf2_section_info *section = nullptr;
  dwarf2_cu *cu = nullptr;
  objfile *objfile = nullptr;
  dwarf2_per_objfile *per_objfile = nullptr;
  /// Which of the two is live is told by the file's `using_index`.
  partial_symtab *psymtab = nullptr;
  dwarf2_per_cu_quick_data *quick = nullptr;
  /// The units this one imports, in order.
  std::vector<dwarf2_per_cu_data *> imported_symtabs;
  /// The types made for the unit's entries, by the entries' offsets. Each unit keeps its own, so that reading one
  /// touches only a small table.
  offset_map<struct type> die_types;
};

/// A type unit.
struct signatured_type : dwarf2_per_cu_data {
  uint64_t signature = 0;
  cu_offset type_offset_in_tu = 0;
  /// Known once the unit has been read.
  sect_offset type_offset_in_section = 0;
  type_unit_group *group = nullptr;
  /// The type made from it.
  struct type *type = nullptr;
  /// Of a type unit read from a split file.
  dwo_unit *dwo = nullptr;
};

/// Type units that share a line table share one symtab; a group is their common record.
struct type_unit_group {
  dwarf2_per_cu_data per_cu; ///< With no section.
  sect_offset line_offset = 0;
  std::vector<signatured_type *> tus;
  symtab *primary_symtab = nullptr;
  /// A symtab for each file of the line table.
  std::vector<symtab *> symtabs;
};

/// A method whose physical name is computed once the whole unit has been read.
struct delayed_method_info {
  struct type *type = nullptr;
  int fnfield_index = 0;
  int index = 0;
  const char *name = nullptr;
  die_info *die = nullptr;
};

/// A unit's call sites by return address while the unit is read, kept in address order. They mostly come in that
/// order, or nearly; a unit of very many that come out of order has the addresses seen looked up by hash instead, so
/// that no input makes the reading quadratic.
class unit_call_sites {
public:
  bool contains(CORE_ADDR pc) const {
    if (hashed_) return seen_.contains(pc);
    const auto at = std::ranges::lower_bound(sites_, pc, {}, &std::pair<CORE_ADDR, call_site *>::first);
    return at != sites_.end() && at->first == pc;
  }
  /// Adds a site whose address is not yet taken.
  void add(CORE_ADDR pc, call_site *site) {
    if (sites_.empty()) sites_.reserve(8);
    if (hashed_ || sites_.empty() || pc > sites_.back().first) {
      if (hashed_) seen_.insert(pc);
      sites_.emplace_back(pc, site);
      return;
    }
    if (sites_.size() < most_kept_in_order) {
      sites_.emplace(std::ranges::lower_bound(sites_, pc, {}, &std::pair<CORE_ADDR, call_site *>::first), pc, site);
      return;
    }
    hashed_ = true;
    for (const auto &[address, _] : sites_) seen_.insert(address);
    seen_.insert(pc);
    sites_.emplace_back(pc, site);
  }
  /// The sites by address.
  std::span<const std::pair<CORE_ADDR, call_site *>> sorted() {
    if (hashed_) {
      std::ranges::sort(sites_);
      hashed_ = false;
      seen_.clear();
    }
    return sites_;
  }

private:
  /// Beyond this many, a site out of order no longer moves the ones above it.
  static constexpr size_t most_kept_in_order = 1024;

  std::vector<std::pair<CORE_ADDR, call_site *>> sites_;
  bool hashed_ = false;
  std::unordered_set<CORE_ADDR> seen_;
};

/// A unit loaded: its header, abbreviations, entries and the state of reading it. Its arena owns the entries, blocks
/// and partial entries.
struct dwarf2_cu {
  explicit dwarf2_cu(dwarf2_per_cu_data &per_cu);
  ~dwarf2_cu();
  dwarf2_cu(const dwarf2_cu &) = delete;
  dwarf2_cu &operator=(const dwarf2_cu &) = delete;

  objfile *objfile = nullptr;
  comp_unit_head header;
  CORE_ADDR base_address = 0;
  bool base_known = false;
  enum language language = language_unknown;
  const language_defn *language_defn = nullptr;
  const char *producer = nullptr;
  /// The builder of the symtab being made, during full expansion only.
  symtab_builder *builder = nullptr;
  /// The pending list that symbols of the current scope go to.
  pending **list_in_scope = nullptr;
  /// While the unit is read: its abbreviations, which it owns or which the caller lends for the call.
  const dwarf_abbreviation_table *abbrev_table = nullptr;
  std::unique_ptr<dwarf_abbreviation_table> owned_abbrev_table;
  ordered_offset_map<partial_die_info> partial_dies;
  objalloc comp_unit_obstack;
  /// The next unit of the cache.
  dwarf2_cu *read_in_chain = nullptr;
  dwarf2_per_cu_data *per_cu = nullptr;
  int last_used = 0;
  ordered_offset_map<die_info> die_hash;
  die_info *dies = nullptr;
  /// The units this one refers to; a unit they keep alive lives as long as this one.
  std::unordered_set<dwarf2_per_cu_data *> dependencies;
  line_header *line_header = nullptr;
  std::vector<delayed_method_info> method_list;
  /// The file-level functions of internal linkage that have no code of their own, only inlined copies: each is
  /// entered in the static block when the unit ends, unless the unit holds the function's own code after all.
  std::vector<symbol *> inlined_only_functions;
  /// The unit's call sites while it is read; its symtab keeps them as a table (`call_site_table`).
  unit_call_sites call_sites;
  /// The split unit whose entries were read, or null.
  dwo_unit *dwo_unit = nullptr;
  uint64_t addr_base = 0, ranges_base = 0;
  /// The code that the unit's own entry says it holds, while its scopes are read, or an empty range when the entry
  /// says nothing: a function reaching beyond it covers another unit's code.
  CORE_ADDR own_lowpc = 0, own_highpc = 0;
  bool mark = false;
  bool has_loclist = false;
  bool checked_producer = false;
  bool producer_is_gxx_lt_4_6 = false;
  bool producer_is_pelk_lt_4_3 = false;
  bool producer_is_icc = false;
  /// Whether the producer is the OpenCL compiler whose function types have a calling convention of their own, told
  /// at the first function type without `DW_AT_calling_convention`.
  std::optional<bool> producer_is_xlc_opencl;
  bool processing_has_namespace_info = false;
  /// Types were recorded for the unit's entries before these were read: an entry without one of its own may still
  /// have one in the file's table.
  bool types_read_before = false;

  /// The index ranges of the unit's arrays that have no name or size of their own, one for each base type and
  /// bounds: an array's range is its own entry in the unit, and the unit's arrays of one length share one range as
  /// they would share any other type entry.
  struct index_range {
    type *base;
    int64_t low, high;
    bool high_undefined;
    bool operator==(const index_range &) const = default;
  };
  struct index_range_hash {
    size_t operator()(const index_range &key) const {
      return std::hash<const void *>()(key.base) ^ std::hash<int64_t>()(key.low) * 31 ^
             std::hash<int64_t>()(key.high) * 1009 ^ size_t(key.high_undefined);
    }
  };
  std::unordered_map<index_range, type *, index_range_hash> index_ranges;
  /// While the unit is expanded: the signatures of its type entries, and those whose types it may give to the units
  /// read after it.
  std::unique_ptr<shared_type_scratch> shared_types;
};

/// What every entry routine reads through; valid only during a reader call.
struct die_reader_specs {
  orx *aorx = nullptr;
  dwarf2_cu *cu = nullptr;
  dwo_file *dwo = nullptr;
  dwarf2_section_info *die_section = nullptr;
  const uint8_t *buffer = nullptr, *buffer_end = nullptr;
  /// Only when reading a split file.
  const char *comp_dir = nullptr;
};

/// Counters of the type units.
struct tu_stats {
  uint32_t nr_uniq_abbrev_tables = 0;
  uint32_t nr_symtabs = 0;
  uint32_t nr_symtab_sharers = 0;
  uint32_t nr_stmt_less_type_units = 0;
};

/// The reader's state for one object file, kept in the record's registry.
struct dwarf2_per_objfile {
  dwarf2_per_objfile();
  ~dwarf2_per_objfile();
  dwarf2_per_objfile(const dwarf2_per_objfile &) = delete;
  dwarf2_per_objfile &operator=(const dwarf2_per_objfile &) = delete;

  dwarf2_section_info info, abbrev, line, loc, macinfo, macro, str, ranges, addr, frame, eh_frame, vesk_index;
  /// One for each type-unit section, in section order.
  std::vector<dwarf2_section_info> types;
  objfile *objfile = nullptr;
  /// Sorted by (is_dwz, offset): every main unit, then every unit of the alternate file.
  std::vector<dwarf2_per_cu_data *> all_comp_units;
  std::vector<signatured_type *> all_type_units;
  std::vector<type_unit_group *> all_type_unit_groups;
  /// By the split file of their units (null for none) and line-table offset.
  std::map<std::pair<const dwo_file *, sect_offset>, type_unit_group *> type_unit_groups;
  std::unordered_map<uint64_t, signatured_type *> signatured_types;
  tu_stats tu_stats;
  /// The units whose state is loaded, most recent first.
  dwarf2_cu *read_in_chain = nullptr;
  std::unordered_map<std::string, std::unique_ptr<dwo_file>> dwo_files;
  bool dwp_checked = false;
  std::unique_ptr<dwp_file> dwp;
  /// Whether the alternate file was looked for, and the file.
  bool dwz_checked = false;
  std::unique_ptr<dwz_file> dwz;
  /// The suspicious byte sizes already complained of, by where their values end.
  std::set<const uint8_t *> suspicious_sizes;
  /// Some loadable section has address 0, so that a low address of 0 is real.
  bool has_section_at_zero = false;
  /// The units are reached through the index section.
  bool using_index = false;
  std::unique_ptr<mapped_index> index_table;
  /// From the index: code addresses to their units, in the record's arena.
  addrmap<dwarf2_per_cu_data> *index_addrmap = nullptr;
  std::unordered_map<sect_offset, quick_file_names *> quick_file_names_table;
  bool reading_partial_symbols = false;
  /// The units' abbreviation tables, shared by units whose tables are the same.
  abbreviation_cache abbreviations;
  /// The compilation units the latest expansion read.
  std::vector<dwarf2_per_cu_data *> just_read_cus;
  /// The arena and tables of entries of the unit let go last, emptied with their room kept, for the next unit to fill:
  /// a file of thousands of units would otherwise take the same room from the heap again in growing steps for each.
  objalloc spare_unit_arena;
  ordered_offset_map<die_info> spare_die_hash;
  ordered_offset_map<partial_die_info> spare_partial_dies;
  /// The types of C units by the signatures of their entries: a unit whose entry describes a type as an entry of a
  /// unit read before it did takes that unit's type.
  std::unordered_map<type_signature, type *, type_signature_hash> shared_types;
  /// The shapes of the type entries met so far (shared_types.cc): an entry is described only once its shape has been
  /// met before, in this unit or in one read before.
  std::unordered_set<uint64_t> type_shapes;

  int n_comp_units() const { return int(all_comp_units.size()); }
  int n_type_units() const { return int(all_type_units.size()); }
  /// The unit at a place of the combined table: compilation units first, then type units.
  dwarf2_per_cu_data *dw2_get_cu(int index) const;
};

/// The state of the file being read now; null when none is.
dwarf2_per_objfile *&current_dwarf2_per_objfile();
/// The record's state, or null when it has none.
dwarf2_per_objfile *dwarf2_objfile_data(objfile &record);
/// Makes the record's state current; an internal error when it has none.
dwarf2_per_objfile &dw2_setup(objfile &record);

/// Whether the record carries DWARF: a ".debug_info" and a ".debug_abbrev" section, neither virtual. The first call
/// makes the reader's state and locates the sections (by `names`, or the ELF names when null).
bool dwarf2_has_info(objfile &record, const dwarf2_debug_sections *names);

/// Makes the table of compilation units: those of the main file, then those of the alternate file.
void create_all_comp_units(dwarf2_per_objfile &state);
/// A reader of a section that has been read.
die_reader_specs init_cu_die_reader(dwarf2_cu &cu, dwarf2_section_info &section, dwo_file *dwo);

/// The compilation unit that holds an offset of the main file or of the alternate one.
dwarf2_per_cu_data *dwarf2_find_containing_comp_unit(sect_offset offset, bool offset_in_dwz, dwarf2_per_objfile &state);

/// What the driver hands to its reader: the reader, the place behind the top entry, the top entry and whether it has
/// children.
using die_reader_func = std::function<void(const die_reader_specs &reader, const uint8_t *info_ptr,
                                           die_info *comp_unit_die, bool has_children)>;

/// Reads a unit's header, abbreviations and top entry and hands them to `reader`. With `use_existing_cu` a loaded
/// state is used again; with `keep` a new state stays in the cache. False when the unit has no entry, so that `reader`
/// was not called.
bool init_cutu_and_read_dies(dwarf2_per_cu_data &this_cu, const dwarf_abbreviation_table *abbrev_table,
                             bool use_existing_cu, bool keep, const die_reader_func &reader);
/// The light form for units of split files: never follows a stub, never keeps the unit.
void init_cutu_and_read_dies_no_follow(dwarf2_per_cu_data &this_cu, dwarf2_section_info &abbrev_section, dwo_file *dwo,
                                       const die_reader_func &reader);
/// Loads a unit fully for expansion, and finds its base address; null when the unit has no entry.
dwarf2_cu *load_cu(dwarf2_per_cu_data &per_cu);
/// Reads every entry of a compilation unit and keeps them in the cache; false when the unit has no entry.
bool load_full_comp_unit(dwarf2_per_cu_data &per_cu, enum language pretend_language);
/// Records that `dependent_cu` uses `per_cu`, and queues `per_cu` for expansion when it must be; true when its
/// entries must be loaded now.
bool maybe_queue_comp_unit(dwarf2_cu *dependent_cu, dwarf2_per_cu_data &per_cu, enum language pretend_language);
/// Sets the unit's language and producer from its top entry; without `DW_AT_language`, the pretend language stays.
void prepare_one_comp_unit(dwarf2_cu &cu, die_info *comp_unit_die, enum language pretend_language);
/// The unit's base address, from `DW_AT_entry_pc` or else `DW_AT_low_pc`.
void dwarf2_find_base_address(die_info *die, dwarf2_cu &cu);
/// Frees every unit of the cache; one unit; and those not used in `dwarf2_max_cache_age` expansions, nor needed by one
/// that was.
void free_cached_comp_units(dwarf2_per_objfile &state);
void free_one_cached_comp_unit(dwarf2_per_cu_data &per_cu);
void age_cached_comp_units(dwarf2_per_objfile &state);

/// The objfile's name, for messages.
std::string_view objfile_name_of(const dwarf2_cu &cu);

} // namespace vesk
