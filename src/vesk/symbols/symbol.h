// Symbols, symbol tables and line tables: what the symbol readers load and every lookup answers with.
#pragma once

#include "libquarn/hash_functions.h"
#include "vesk/support/core_addr.h"
#include "vesk/support/open_inputs.h"
#include "vesk/support/text_places.h"
#include "vesk/symbols/transfer_way.h"
#include "vesk/types/compact_name.h"

#include <bit>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

class objalloc;

namespace vesk {

class frame_info;
class objfile;
class program_space;
class ui_file;
class value;
class veskarch;
struct block;
struct blockvector;
struct call_site;
struct macro_table;
struct obj_section;
struct probe;
struct type;
struct agent_expr;
struct axs_value;

/// The languages, in the order that scripts and the settings see.
enum language : uint8_t {
  language_unknown,
  language_auto,
  language_c,
  language_cplus,
  language_d,
  language_go,
  language_objc,
  language_java,
  language_fortran,
  language_m2,
  language_asm,
  language_pascal,
  language_ada,
  language_opencl,
  language_minimal,
  nr_languages
};

enum domain_enum : uint8_t {
  UNDEF_DOMAIN,
  /// Variables, functions, typedefs and enumerators.
  VAR_DOMAIN,
  /// Struct, union and enum tags.
  STRUCT_DOMAIN,
  MODULE_DOMAIN,
  LABEL_DOMAIN,
  COMMON_BLOCK_DOMAIN
};

enum search_domain : uint8_t { VARIABLES_DOMAIN, FUNCTIONS_DOMAIN, TYPES_DOMAIN, ALL_DOMAIN };

/// How a symbol's value is found.
enum address_class : uint8_t {
  LOC_UNDEF,
  LOC_CONST,
  LOC_STATIC,
  LOC_REGISTER,
  LOC_ARG,
  LOC_REF_ARG,
  LOC_REGPARM_ADDR,
  LOC_LOCAL,
  LOC_TYPEDEF,
  LOC_LABEL,
  LOC_BLOCK,
  LOC_CONST_BYTES,
  LOC_UNRESOLVED,
  LOC_OPTIMIZED_OUT,
  LOC_COMPUTED,
  LOC_COMMON_BLOCK,
  /// The count of the plain classes; not a class.
  LOC_FINAL_VALUE
};

/// The head that full, partial and minimal symbols share.
/// The names are compact views, and the small members fill the word after the first, so that the head takes 40 bytes.
struct general_symbol_info {
  /// The linkage name, interned once per object-file handle.
  compact_name name;
  enum language language = language_unknown;
  /// Index into the object file's section table, or -1 while unknown.
  int16_t section = -1;
  union {
    LONGEST ivalue;
    const struct block *block;
    const uint8_t *bytes;
    CORE_ADDR address;
    const void *common_block;
  } value{.ivalue = 0};
  /// The demangled name of a language that has one; empty when there is none.
  compact_name demangled_name;
};
static_assert(sizeof(general_symbol_info) == 40);

/// A variable's place as one DWARF operation gives it: in a register, or in memory at a register plus an offset.
struct dwarf_simple_location {
  int dwarf_regnum = -1;
  bool in_memory = false;
  int64_t offset = 0;
  bool operator==(const dwarf_simple_location &) const = default;
};

/// How a symbol of a computed class is read: the DWARF reader, for one, supplies these.
class symbol_computed_ops {
public:
  virtual ~symbol_computed_ops() = default;
  virtual value *read_variable(const struct symbol *sym, frame_info *frame) const = 0;
  virtual value *read_variable_at_entry(const struct symbol *sym, frame_info *frame) const = 0;
  /// As `read_variable_at_entry`, but null where the value at entry plainly cannot be found, rather than the error
  /// `NO_ENTRY_VALUE_ERROR` that would say so: a frame's listing asks for every argument, and shows no such error.
  virtual value *read_variable_at_entry_if_found(const struct symbol *sym, frame_info *frame) const {
    return read_variable_at_entry(sym, frame);
  }
  virtual bool read_needs_frame(const struct symbol *sym) const = 0;
  virtual void describe_location(const struct symbol *sym, CORE_ADDR address, ui_file &stream) const = 0;
  virtual bool location_has_loclist() const { return false; }
  /// The ranges of pcs [low, high) over which the entries of the variable's location list apply, in the list's order;
  /// none for a location that does not depend on the pc, or a damaged list.
  virtual std::vector<std::pair<CORE_ADDR, CORE_ADDR>> location_ranges(const struct symbol *) const { return {}; }
  /// The DWARF register that alone holds the variable while the pc is `pc`, where a location list says where it is
  /// at each pc; nothing for any other entry of a list, for no entry, and for a location that does not depend on
  /// the pc.
  virtual std::optional<int> dwarf_register_at(const struct symbol *, CORE_ADDR) const { return std::nullopt; }
  /// The same register in the architecture's own numbering, as the code map's register sets count it, and as the
  /// code at `pc` names it.
  virtual std::optional<int> register_at(const struct symbol *, CORE_ADDR) const { return std::nullopt; }
  /// The register, in that numbering and as the code at `pc` names it, that holds the variable over all of its scope,
  /// where its location is one register and no list; nothing for any other location.
  virtual std::optional<int> scope_register_at(const struct symbol *, CORE_ADDR) const { return std::nullopt; }
  /// The registers that the variable's location reads, where it is one expression over all of its scope that reads
  /// registers alone: one register, or a value computed from one with no memory read (an address in the frame, by
  /// the frame base of `function`). In the numbering of `register_at`, as the code at `pc` names them; nothing for
  /// any other location.
  virtual std::optional<std::vector<int>> scope_registers_read_at(const struct symbol *, const struct symbol &,
                                                                  CORE_ADDR) const {
    return std::nullopt;
  }
  /// Whether `other` has the variable's location: the same expression, of the same unit, over all of its scope.
  virtual bool same_location(const struct symbol *, const struct symbol *) const { return false; }
  /// The pieces that the variable is made of while the pc is `pc`, where a location list gives it there as pieces
  /// that are each a register's, a constant's or empty: for each, in order, its size in bytes and its register, in
  /// the numbering of `register_at`, or nothing for an empty piece (a part of the value that the compiler gave up)
  /// and for a constant one, which has its constant. Nothing for any other entry, for no entry, and for a location
  /// that does not depend on the pc.
  struct register_piece {
    std::optional<int> regnum;
    uint64_t bytes = 0;
    std::optional<int64_t> constant;
    bool operator==(const register_piece &) const = default;
  };
  virtual std::optional<std::vector<register_piece>> register_pieces_at(const struct symbol *, CORE_ADDR) const {
    return std::nullopt;
  }
  /// Where the variable alone lives in memory while the pc is `pc`, where a location list says so with one
  /// operation: the register, in the architecture's own numbering as `register_at` gives it, and the offset from its
  /// value; nothing for any other entry, for no entry, and for a location that does not depend on the pc.
  virtual std::optional<std::pair<int, int64_t>> memory_at(const struct symbol *, CORE_ADDR) const {
    return std::nullopt;
  }
  /// The value the variable has while the pc is `pc`, where a location list gives it there as a constant, with no
  /// register or memory: nothing for any other entry, for no entry, and for a location that does not depend on the pc.
  virtual std::optional<LONGEST> constant_at(const struct symbol *, CORE_ADDR) const { return std::nullopt; }
  /// Where the variable alone lives while the pc of `function` is `pc`, when one operation says it: a DWARF
  /// register, or memory at a DWARF register plus an offset (a frame base that is a register counts as that
  /// register); nothing for any other location, and for a list with no entry there.
  virtual std::optional<dwarf_simple_location> dwarf_location_at(const struct symbol *, const struct symbol &,
                                                                 CORE_ADDR) const {
    return std::nullopt;
  }
  /// Appends agent bytecode that leaves the variable's address (a memory lvalue), names its register (a register
  /// lvalue) or marks VALUE optimized out; raises an error when the location cannot be compiled.
  virtual void tracepoint_var_ref(const struct symbol *sym, veskarch *arch, agent_expr &ax, axs_value &value) const = 0;
};

class symbol_block_ops {
public:
  virtual ~symbol_block_ops() = default;
  /// The bytes of the frame-base expression at `pc`, empty when there is none.
  virtual std::vector<uint8_t> find_frame_base_location(const struct symbol *sym, CORE_ADDR pc) const = 0;
};

class symbol_register_ops {
public:
  virtual ~symbol_register_ops() = default;
  virtual int register_number(const struct symbol *sym, veskarch *arch) const = 0;
};

/// One address-class implementation: the plain classes are their own, and readers register more.
struct symbol_impl {
  address_class aclass = LOC_UNDEF;
  const symbol_computed_ops *ops_computed = nullptr;
  const symbol_block_ops *ops_block = nullptr;
  const symbol_register_ops *ops_register = nullptr;
};
/// The number of implementations the table holds: the plain classes and ten registered ones.
inline constexpr int MAX_SYMBOL_IMPLS = LOC_FINAL_VALUE + 10;
/// Registers an implementation and returns its index, for `symbol::aclass_index`.
int register_symbol_impl(symbol_impl impl);
/// The same for the three kinds: the class must fit the operations, and the operations be complete.
int register_symbol_computed_impl(address_class aclass, const symbol_computed_ops *ops);
int register_symbol_block_impl(address_class aclass, const symbol_block_ops *ops);
int register_symbol_register_impl(address_class aclass, const symbol_register_ops *ops);
const symbol_impl &symbol_impl_of(int aclass_index);

/// One entity of a full symbol table. Symbols live in their object file's arena, a quarter of a million for a large
/// program: the small members lie in the last word of the head, so that a symbol takes 80 bytes.
struct symbol {
  [[no_unique_address]] general_symbol_info ginfo;
  domain_enum domain : 3 = UNDEF_DOMAIN;
  bool is_argument : 1 = false;
  bool is_inlined : 1 = false;
  /// Of an inlined copy's symbol: the function copied has external linkage, so that its own code may lie in
  /// another unit.
  bool copies_external : 1 = false;
  bool is_cplus_template_function : 1 = false;
  /// Of a variable or parameter that a function's body declares: it belongs to a frame of the function also where
  /// the compiler kept it nowhere, or only as a constant or in pieces that name no register.
  bool is_frame_local : 1 = false;
  uint8_t aclass_index = LOC_UNDEF;
  /// Of an inlined copy's symbol: the column of the call, 0 when unknown. Two copies called from one line are two
  /// calls written there where their columns differ, and one call run twice where they are the same.
  uint16_t call_column = 0;
  /// The source line of the definition; 0 when unknown. Generated sources pass line 65,535, so it has the width of a
  /// line table's lines.
  int line = 0;
  struct type *type = nullptr;
  struct symtab *symtab = nullptr;
  /// The implementation's own data, such as a location expression.
  const void *aux_value = nullptr;
  /// The next symbol of the same hashed dictionary bucket.
  symbol *hash_next = nullptr;

  address_class aclass() const { return symbol_impl_of(aclass_index).aclass; }
};
static_assert(sizeof(symbol) == 80);

/// A function template instance, with its template parameters.
struct template_symbol : symbol {
  std::vector<symbol *> template_arguments;
};

/// One row of a line table, in sixteen bytes: a program's tables hold hundreds of thousands of them, and the flags
/// fill the word that the line shares before the address.
struct linetable_entry {
  int line;
  /// A statement starts here: a breakpoint on the line, the end of a prologue or a step may stop here. Code of no
  /// line (line 0 inside a sequence) and the compiler's rows that start no statement only give an address its line.
  bool is_stmt = true;
  /// The compiler marks here the end of the function's prologue: where its body starts.
  bool prologue_end = false;
  CORE_ADDR pc;
};
static_assert(sizeof(linetable_entry) == 16);

/// Sorted by address; an entry of line 0 ends a sequence. The entries are one array in the object file's arena.
struct linetable {
  std::span<linetable_entry> items;
};

/// A unit's call sites by return address: two arrays of one size in the object file's arena, the addresses sorted.
struct call_site_table {
  std::span<const CORE_ADDR> pcs;
  std::span<call_site *const> sites;

  /// The call site whose return address is `pc`, or null.
  call_site *find(CORE_ADDR pc) const;
};

/// What is learnt of a symtab's source file once it is looked for: few of the symtabs of a program ever get one, so
/// it is kept apart from them (`source_of`).
struct symtab_source {
  /// The absolute name once the file was found.
  std::string fullname;
  /// Whether `fullname` is the real path of the file opened, found once: a name made up for a file that was not
  /// found is not.
  bool resolved = false;
  /// Filled when the source is read.
  int nlines = 0;
  std::vector<int64_t> line_charpos;
  /// The file read, which no command of the debugger's may write over while its lines are known.
  held_input hold;
};

/// How the unit of a symtab's file was compiled, as its reader tells: only the symtab of a unit's main file has it, so
/// it is kept apart from the others.
struct symtab_details {
  std::string_view debugformat = "unknown";
  std::string_view producer;
};
static_assert(std::is_trivially_destructible_v<symtab_details>);

/// The symbols and line table of one source file. A program has tens of thousands, one for each file that a unit's
/// line table names, so the record holds nothing that needs a destructor and the arena keeps no finalizer for it.
struct symtab {
  /// Shared by all the symtabs of one compilation unit; owned by the primary one.
  blockvector *blockvector = nullptr;
  struct linetable *linetable = nullptr;
  int block_line_section = 0;
  bool primary = false;
  /// The producer's locations are valid at every address, so no prologue is skipped.
  bool locations_valid = false;
  bool epilogue_unwind_valid = false;
  enum language language = language_unknown;
  struct macro_table *macro_table = nullptr;
  std::string_view filename, dirname;
  class objfile *objfile = nullptr;
  /// The unit's call sites, or null; the debugging-information reader fills it.
  const call_site_table *call_sites = nullptr;
  /// The symtabs of units this one imports, in the object file's arena; and the one that included this, if any.
  std::span<symtab *const> includes;
  symtab *user = nullptr;
  /// Null until the source file is looked for.
  symtab_source *source = nullptr;
  /// Null unless the reader described the file's unit (`details_of`).
  symtab_details *details = nullptr;
};
static_assert(std::is_trivially_destructible_v<symtab> && sizeof(symtab) == 120);

/// The details of `s`, made on first need in its object file's arena; those of a symtab outside any object file last
/// for the run.
symtab_details &details_of(symtab &s);
/// The same, without making them: a symtab that has none reads as the defaults.
const symtab_details &cached_details(const symtab &s);

/// The source record of `s`, made on first need: its object file owns it, and one of a symtab outside any object file
/// lasts for the run.
symtab_source &source_of(symtab &s);
/// The same, without making one: a symtab whose source was never looked for reads as an empty record.
const symtab_source &cached_source(const symtab &s);

/// A source position, as every location-producing operation returns it.
struct symtab_and_line {
  program_space *pspace = nullptr;
  struct symtab *symtab = nullptr;
  obj_section *section = nullptr;
  /// The function that was asked for by name, an inlined copy's own, when the position is its start.
  struct symbol *function = nullptr;
  int line = 0;
  CORE_ADDR pc = 0;
  /// The first address after the line's range; 0 when unknown.
  CORE_ADDR end = 0;
  /// A statement starts at `pc`; false when the line table's row there only gives the code its line.
  bool is_stmt = true;
  /// The user gave the address, or the line, himself: prologue skipping leaves it alone.
  bool explicit_pc = false;
  bool explicit_line = false;
  /// Where `pc` is a conditional branch into the code asked for, which runs also where control does not go there,
  /// the way of it on which a stop at it counts.
  transfer_way counts_when = transfer_way::either;
  /// The places where passes begin that run on to `pc`: a stop at `pc` counts only where control passed none of them
  /// since.
  std::vector<CORE_ADDR> continues_from;
  /// Where nonzero, `pc` is the last instruction of another line's code, which runs straight on into this address:
  /// a stop at `pc` waits for it to run and is decided here.
  CORE_ADDR decided_at = 0;
  /// Where nonempty, the places on the one way that a stop at `pc` counts, before that way joins others there: a
  /// stop at `pc` counts only for a pass that went through one of them since, in the same frame.
  std::vector<CORE_ADDR> marked_at;
  /// Where that work goes on two ways, the other places where the stop is decided.
  std::vector<CORE_ADDR> also_decided_at;
  /// Where nonzero, the later line whose place `pc` is, which a line without code goes on to: a stop there shows that
  /// line, as it shows the code of the line after a line without code.
  int shown_line = 0;
  struct probe *probe = nullptr;
};
using symtabs_and_lines = std::vector<symtab_and_line>;

/// Symbols and template symbols in the arena of `record`: zero-filled, with no section yet.
symbol *allocate_symbol(objfile &record);
template_symbol *allocate_template_symbol(objfile &record);
/// Clears a symbol that someone else allocated.
void initialize_symbol(symbol &sym);

/// The demangled names of the linkage names seen on one object-file handle, keyed by the linkage name (a Java name
/// behind the prefix "##JAVA$$"); an empty text means that the name has no demangled form. Keys and texts live in
/// `arena`, so every record opened on the handle shares them.
struct demangled_name_entry {
  compact_name demangled;
  /// The language whose demangler understood the name, so that a later symbol of that name gets it too.
  enum language language;
};
/// A linkage name of the table with its entry; the hash is kept so that neither a probe nor the table's growth reads
/// the name again.
struct demangled_name_slot {
  hashval_t hash;
  compact_name first;
  demangled_name_entry second;
};
static_assert(sizeof(demangled_name_slot) == 32);
/// The entries by linkage name. The table proper holds each entry's hash and number, eight bytes a slot, so that a
/// search reads few lines of memory besides the entry it finds: a table of every name of a large program does not
/// stay in the processor's caches, and a slot of a whole entry was one miss for each probe. A slot given out stays
/// good for the table's life.
class demangled_name_table {
public:
  static hashval_t hash(std::string_view name) { return htab_hash_string(name); }
  demangled_name_slot *find(std::string_view name) { return find(name, hash(name)); }
  /// The same with the name's `hash`, found before.
  demangled_name_slot *find(std::string_view name, hashval_t name_hash) {
    const index_slot &found = probe(name, name_hash);
    return found.number == 0 ? nullptr : &entries_[found.number - 1];
  }
  /// Files `entry` under `name` unless the name is there, and gives the slot.
  demangled_name_slot &insert(std::string_view name, demangled_name_entry entry) {
    return insert(name, hash(name), entry);
  }
  demangled_name_slot &insert(std::string_view name, hashval_t name_hash, demangled_name_entry entry) {
    if (index_slot &found = probe(name, name_hash); found.number != 0) return entries_[found.number - 1];
    // At most half full, so that a search for a name that is missing ends soon.
    if (2 * (entries_.size() + 1) > index_.size()) grow();
    demangled_name_slot &filed = entries_.push_back({name_hash, compact_name(name), entry});
    probe(name, name_hash) = {name_hash, uint32_t(entries_.size())};
    return filed;
  }

private:
  struct index_slot {
    hashval_t hash = 0;
    uint32_t number = 0; ///< One more than the entry's place in `entries_`; 0 for a free slot.
  };

public:
  /// Where a name is filed, or where it would go: `entry` is null for a name that is missing.
  struct place {
    index_slot *slot;
    demangled_name_slot *entry;
  };
  /// Finds a name; for one that is missing, the table is made to hold one more, so that `file_at` files it where the
  /// search ended without searching again. Nothing may be filed in between.
  place locate(std::string_view name, hashval_t name_hash) {
    index_slot *slot = &probe(name, name_hash);
    if (slot->number != 0) return {slot, &entries_[slot->number - 1]};
    if (2 * (entries_.size() + 1) > index_.size()) {
      grow();
      slot = &probe(name, name_hash);
    }
    return {slot, nullptr};
  }
  demangled_name_slot &file_at(place missing, std::string_view name, hashval_t name_hash, demangled_name_entry entry) {
    demangled_name_slot &filed = entries_.push_back({name_hash, compact_name(name), entry});
    *missing.slot = {name_hash, uint32_t(entries_.size())};
    return filed;
  }
  size_t size() const { return entries_.size(); }
  /// Forgets every entry: for a table some of whose names, filed without a copy, are about to go.
  void clear() {
    index_.clear();
    shift_ = 32;
    entries_ = {};
    by_place_.clear();
  }

  /// The entry last found for the text at `name`'s place and of its length, or null. Only for a text that stays as
  /// it is while the table lives (a name that the table does not copy): readers give the same name from the same
  /// string section over and over, and the entry is then found without hashing the name or reading it.
  demangled_name_slot *recall(std::string_view name) const {
    if (by_place_.empty()) return nullptr;
    const place_slot &slot = by_place_[place_index(name)];
    return slot.data != nullptr && slot.data == name.data() && slot.size == name.size() ? slot.entry : nullptr;
  }
  /// Keeps `entry` as the one of the text at `name`'s place, on the terms of `recall`.
  void remember(std::string_view name, demangled_name_slot *entry) {
    if (by_place_.empty()) by_place_.resize(size_t{1} << place_bits);
    by_place_[place_index(name)] = {name.data(), name.size(), entry};
  }

private:
  struct place_slot {
    const char *data = nullptr;
    size_t size = 0;
    demangled_name_slot *entry = nullptr;
  };
  static constexpr unsigned place_bits = 13;
  static size_t place_index(std::string_view name) { return text_place_slot(name, place_bits); }

  /// The slot of `name`, or the free one where it would go. The hash of the names is weak in its low bits, which
  /// names alike in all but their ends share, so the slot is taken from the high bits of its product with a large
  /// odd number.
  index_slot &probe(std::string_view name, hashval_t name_hash) {
    if (index_.empty()) grow();
    const size_t mask = index_.size() - 1;
    for (size_t at = size_t(uint32_t(name_hash * 0x9e3779b1u) >> shift_);; at = (at + 1) & mask) {
      index_slot &slot = index_[at];
      if (slot.number == 0) return slot;
      if (slot.hash != name_hash) continue;
      // A name is often the very text filed before, from the same string section: then its bytes need not be read.
      const compact_name &filed = entries_[slot.number - 1].first;
      if (filed.size() == name.size() && (filed.data() == name.data() || filed.view() == name)) return slot;
    }
  }

  /// Doubles the table, moving the slots from the old one: each holds its entry's hash, so no entry is read.
  void grow() {
    const size_t size = index_.empty() ? 256 : 2 * index_.size();
    std::vector<index_slot> old(size);
    old.swap(index_);
    shift_ = unsigned(32 - std::countr_zero(size));
    const size_t mask = size - 1;
    for (const index_slot &slot : old) {
      if (slot.number == 0) continue;
      size_t at = size_t(uint32_t(slot.hash * 0x9e3779b1u) >> shift_);
      while (index_[at].number != 0) at = (at + 1) & mask;
      index_[at] = slot;
    }
  }

  std::vector<index_slot> index_;
  unsigned shift_ = 32;
  /// The entries in blocks of a fixed number, which never move; a deque took a heap block for every ten.
  class entry_store {
  public:
    demangled_name_slot &operator[](size_t place) { return blocks_[place >> block_bits][place & block_mask]; }
    demangled_name_slot &push_back(const demangled_name_slot &entry) {
      if ((size_ & block_mask) == 0) blocks_.push_back(std::make_unique<demangled_name_slot[]>(block_mask + 1));
      demangled_name_slot &filed = (*this)[size_++];
      filed = entry;
      return filed;
    }
    size_t size() const { return size_; }

  private:
    static constexpr unsigned block_bits = 10;
    static constexpr size_t block_mask = (size_t{1} << block_bits) - 1;
    std::vector<std::unique_ptr<demangled_name_slot[]>> blocks_;
    size_t size_ = 0;
  };
  entry_store entries_;
  std::vector<place_slot> by_place_;
};
struct demangled_name_cache {
  objalloc &arena;
  demangled_name_table &entries;
};

/// Sets the language and forgets any demangled name.
void symbol_set_language(general_symbol_info &info, enum language language);
/// Gives a symbol its linkage name and the demangled name from the cache, demangling a name not seen before; the
/// language may become the one whose demangler understood the name. The name is copied into the cache's arena
/// unless `copy_name` is false and the caller's text outlives the arena.
void symbol_set_names(general_symbol_info &info, std::string_view linkage_name, bool copy_name,
                      const demangled_name_cache &cache);
/// The same with the cache of the record's handle.
void symbol_set_names(general_symbol_info &info, std::string_view linkage_name, bool copy_name, objfile &record);
void symbol_set_demangled_name(general_symbol_info &info, std::string_view name);
/// The stored demangled name, or empty.
std::string_view symbol_get_demangled_name(const general_symbol_info &info);
/// The demangled name when there is one (for Ada the decoded name, made once per name), else the linkage name.
std::string_view symbol_natural_name(const general_symbol_info &info);
/// The demangled or decoded name; empty when there is none.
std::string_view symbol_demangled_name(const general_symbol_info &info);
/// The name that lookups compare: the linkage name for Ada, the natural name otherwise.
std::string_view symbol_search_name(const general_symbol_info &info);
/// The name that is shown: the natural name, or the linkage name while "print demangle" is off.
std::string_view symbol_print_name(const general_symbol_info &info);
inline std::string_view symbol_natural_name(const symbol &sym) { return symbol_natural_name(sym.ginfo); }
inline std::string_view symbol_search_name(const symbol &sym) { return symbol_search_name(sym.ginfo); }
inline std::string_view symbol_print_name(const symbol &sym) { return symbol_print_name(sym.ginfo); }

/// "VAR_DOMAIN" and so on; an internal error for a value that has no name.
std::string_view domain_name(domain_enum domain);
std::string_view search_domain_name(search_domain domain);

/// Marks a symtab as the one that owns its unit's blocks (or not); logged under "set debug symtab-create".
void set_symtab_primary(symtab &s, bool primary);

/// The name of the program's main function, computed once per executable; `set_main_name` replaces it (none makes
/// it computed again).
std::string_view main_name();
void set_main_name(const char *name);
/// The languages that lie above the symbol tables name their main functions and demangle their symbols through
/// these: a main-name hook answers the name or an empty text; a demangler answers the natural name or an empty text.
/// Main-name hooks are asked in the order installed, those installed as AFTER_THE_OTHERS only when no other answers;
/// for symbols of unknown language an Objective-C demangler is tried first, a D one after C++'s, and a Go one last.
void add_main_name_hook(std::string (*hook)(), bool after_the_others = false);
void set_language_demangler(enum language language, std::string (*demangler)(std::string_view mangled));
/// The package of a Go linkage name as the Go language reads it, or an empty text (also without the language).
void set_go_package_name_hook(std::string (*hook)(std::string_view linkage_name));
std::string go_package_of_linkage_name(std::string_view linkage_name);
/// The installed demangler's answer for the language, or an empty text.
std::string language_hook_demangle(enum language language, std::string_view mangled);
/// Forgets the main name whenever the executable changes.
void _initialize_symbol_names();

/// Whether the producer is one of the RealView compilers.
bool producer_is_realview(const char *producer);

} // namespace vesk
