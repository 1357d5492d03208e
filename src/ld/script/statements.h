// The statements into which scripts and the command line are turned. Every later phase of the link walks them.
#pragma once

#include "ld/options/settings.h"
#include "ld/script/expression.h"
#include "ld/script/patterns.h"
#include "orx/core/handle.h"
#include "orx/link/operations.h"

#include <list>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace ld {

struct lang_memory_region_type;
struct statement;
using statement_list = std::list<statement>;

/// The output section that stands for throwing its inputs away.
inline constexpr std::string_view discard_section_name = "/DISCARD/";

/// The bytes that are repeated over a gap. Where none is given, gaps are zero.
using fill_type = byte_vector;

/// A gap in an output section. Once needed it stays, even if a later sizing shrinks it to nothing.
struct padding {
  orx_vma output_offset = 0;
  orx_size_type size = 0;
  const fill_type *fill = nullptr;
};

// ---- Input files.

/// What the options before a file say about it.
struct input_mode {
  bool dynamic = false; ///< Shared libraries may be used.
  bool add_DT_NEEDED_for_dynamic = false;
  bool add_DT_NEEDED_for_regular = false; ///< --as-needed
  bool whole_archive = false;
};

struct lang_input_statement_type {
  /// The name to open: for a library, its bare name until the search has found it.
  std::string filename;
  /// The name in messages.
  std::string local_sym_name;
  /// Null until it is opened. A plug-in that claims the file puts a stand-in here.
  orx *the_orx = nullptr;
  /// Empty while `the_orx` is an archive member, which its archive owns.
  std::unique_ptr<orx> owned_orx;
  std::optional<std::string_view> target;
  /// The input, read as a script, that named this one.
  const lang_input_statement_type *named_by = nullptr;
  /// The canonical path of an input that has been read as a script.
  std::string script_path;

  input_mode mode;
  bool maybe_archive = false;      ///< Given with -l.
  bool full_name_provided = false; ///< Given as -l:NAME.
  bool search_dirs = false;        ///< It is looked for in the library directories.
  bool is_member = false;          ///< It was taken from an archive.
  bool just_syms = false;
  bool real = false; ///< A file to open, not a mere marker.
  bool loaded = false;
  bool missing_file = false;
  bool reload = false;
  bool claimed = false; ///< By a plug-in.
};

// ---- Output sections.

enum class section_type : uint8_t { normal_section, overlay_section, noload_section, noalloc_section };

enum class section_constraint : uint8_t {
  none,
  ONLY_IF_RO,
  ONLY_IF_RW,
  SPECIAL, ///< Never shares its output section with another statement of its name.
};

/// A program header that an output section asks to be in.
struct section_phdr {
  std::string_view name;
  bool used = false;
};
using lang_output_section_phdr_list = std::vector<section_phdr>;

struct lang_output_section_statement_type;
using output_section_chain = std::list<lang_output_section_statement_type>;

/// Where a statement stands.
struct statement_position {
  statement_list *list = nullptr;
  statement_list::iterator at;
};

struct lang_output_section_statement_type {
  std::string_view name;
  statement_list children;
  /// Where each of the script's entries of this name begins among the children: a second entry adds to the first.
  std::vector<size_t> entry_starts;
  /// Null until something is put into it.
  asection *orx_section = nullptr;

  lang_memory_region_type *region = nullptr;
  lang_memory_region_type *lma_region = nullptr;
  const fill_type *fill = nullptr;
  etree_type *addr_tree = nullptr;
  etree_type *load_base = nullptr;
  /// Moves the location counter on after the last member of an overlay.
  etree_type *update_dot_tree = nullptr;
  /// Several statements may share one list; null when none is named.
  lang_output_section_phdr_list *phdrs = nullptr;
  /// Powers of two.
  std::optional<unsigned> subsection_alignment;
  std::optional<unsigned> section_alignment;
  /// Stand in for the output section's until that exists.
  section_flags flags;
  section_type sectype = section_type::normal_section;
  section_constraint constraint = section_constraint::none;

  bool dropped = false; ///< Its constraint does not hold, so every phase passes over it.
  bool hidden = false;  ///< Not to be found by name, while an INSERT looks for its place.
  bool processed_vma = false;
  bool processed_lma = false;
  bool ignored = false;    ///< Its section was empty and has been removed.
  bool update_dot = false; ///< It assigns a symbol, so it takes part in the layout even when empty.
  bool after_end = false;  ///< It follows the assignment of `end`.
  bool align_lma_with_input = false;

  // Kept by `statement_tree`.
  statement_position position;
  output_section_chain::iterator in_chain;
  lang_output_section_statement_type *next_of_name = nullptr;

  bool active() const { return !dropped && !hidden; }
  section_flags current_flags() const { return orx_section ? orx_section->flags : flags; }
};

// ---- What output sections are made of.

struct input_section_statement {
  asection *section;
  /// The gap that its alignment leaves before it.
  std::optional<padding> pad = {};
};

/// A pattern for file or section names.
struct wildcard_spec {
  std::string_view name = "*";
  /// Patterns for files that do not count, last first.
  std::vector<std::string_view> exclude_name_list = {};
  sort_type sorted = sort_type::none;
};

/// A section that a wild statement selects.
struct wild_match {
  asection *section;
  /// The first of the statement's patterns that fits it; null when the statement has none.
  const wildcard_spec *pattern;
};

/// Selects input sections by the names of their files and by their own.
struct wild_statement {
  /// Nothing stands for all files.
  std::optional<std::string_view> filename;
  bool filenames_sorted = false;
  bool keep_sections = false;
  /// Without patterns, every section of the files is selected.
  std::vector<wildcard_spec> section_list;
  std::unique_ptr<flag_info> section_flag_list;
  /// All that it selects, in link order, including what an earlier statement takes.
  std::vector<wild_match> matches;
  /// What it has got, in output order.
  std::vector<input_section_statement> children;

  /// Whether the file pattern is a plain name, which also makes that file an input.
  bool names_one_file(char archive_separator) const {
    return filename && !has_wildcards(*filename) && filename->find(archive_separator) == std::string_view::npos;
  }
};

struct assignment_statement {
  /// An assignment or an assertion.
  etree_type *exp;
  /// The gap that moving the location counter leaves.
  std::optional<padding> pad = {};
};

struct data_statement {
  /// BYTE, SHORT, LONG, QUAD or SQUAD.
  token_kind type;
  etree_type *exp;
  orx_vma value = 0;
  asection *output_section = nullptr;
  orx_vma output_offset = 0;

  unsigned size() const {
    if (type == token_kind::BYTE) return sizeof(uint8_t);
    if (type == token_kind::SHORT) return sizeof(uint16_t);
    return type == token_kind::LONG ? sizeof(uint32_t) : sizeof(uint64_t);
  }
};

/// A relocation of the output, against `name` or, when that is empty, against `section`.
struct reloc_statement {
  orx_reloc_code_real_type reloc;
  const reloc_howto_type *howto;
  asection *section;
  std::string_view name;
  etree_type *addend_exp;
  orx_vma addend_value = 0;
  asection *output_section = nullptr;
  orx_vma output_offset = 0;

  unsigned size() const { return orx_get_reloc_size(*howto); }
};

struct fill_statement {
  const fill_type *fill;
};

/// CREATE_OBJECT_SYMBOLS
struct object_symbols_statement {};

/// CONSTRUCTORS: stands for the statements that make up the constructor sets.
struct constructors_statement {};

// ---- The rest.

/// Gives an output section the address named on the command line.
struct address_statement {
  std::string_view section_name;
  etree_type *address;
  const segment_type *segment = nullptr;
};

/// Names the format of the inputs that follow.
struct target_statement {
  std::string_view target;
};

struct output_statement {
  std::string name;
};

/// Archives that are searched again and again.
struct group_statement {
  std::unique_ptr<statement_list> children;
};

struct insert_statement {
  std::string_view where;
  bool is_before;
};

/// Output sections and input files are also on chains of their own, which own them.
struct statement {
  std::variant<lang_output_section_statement_type *, lang_input_statement_type *, assignment_statement,
               address_statement, wild_statement, input_section_statement, object_symbols_statement, fill_statement,
               data_statement, reloc_statement, target_statement, output_statement, group_statement, insert_statement,
               constructors_statement>
      kind;

  /// The statement, if it is of that kind.
  template <class Kind> Kind *as() { return std::get_if<Kind>(&kind); }

  lang_output_section_statement_type *as_output_section() {
    auto *const *section = as<lang_output_section_statement_type *>();
    return section ? *section : nullptr;
  }

  lang_input_statement_type *as_input() {
    auto *const *input = as<lang_input_statement_type *>();
    return input ? *input : nullptr;
  }
};

/// A program header that a script declares.
struct lang_phdr {
  std::string_view name;
  uint32_t type = 0;
  bool filehdr = false;
  bool phdrs = false;
  etree_type *at = nullptr;
  etree_type *flags = nullptr;
};

/// Output sections that must not refer to each other.
using lang_nocrossrefs = std::vector<std::string_view>;

} // namespace ld
