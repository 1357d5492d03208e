// The settings and the state of one link. The linker fills it and hands it to every link operation.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "orx/link/generic/already_linked.h"
#include "orx/link/generic/callbacks.h"
#include "orx/link/generic/hash_table.h"
#include "orx/link/generic/link_order.h"
#include "orx/link/generic/name_set.h"
#include "orx/link/generic/version_tree.h"

/// Which symbols are left out of the output.
enum orx_link_strip { strip_none, strip_debugger, strip_some, strip_all };

/// Which local symbols are left out of the output.
enum orx_link_discard {
  discard_sec_merge, ///< Local labels in mergeable sections, and only in a final link.
  discard_none,
  discard_l, ///< Local labels.
  discard_all,
};

/// Which definitions in an archive do not count when a common symbol is being satisfied.
enum orx_link_common_skip_ar_symbols {
  orx_link_common_skip_none,
  orx_link_common_skip_text,
  orx_link_common_skip_data,
  orx_link_common_skip_all,
};

/// How unresolved references are reported.
enum report_method { RM_NOT_YET_SET, RM_IGNORE, RM_GENERATE_WARNING, RM_GENERATE_ERROR };

/// What the command line and the script ask of a link.
struct orx_link_options {
  bool shared = false;      ///< The output is position-independent: a shared library, or with `executable` a PIE.
  bool executable = false;  ///< The output is a program.
  bool pie = false;         ///< The output is a position-independent executable.
  bool relocatable = false; ///< The output is an object: relocations are copied, not applied.
  bool static_link = false;
  bool task_link = false;
  bool emitrelocations = false;    ///< A final link writes its relocations too.
  bool traditional_format = false; ///< Stabs and exception frames are not edited.
  bool optimize = false;
  bool keep_memory = false;
  bool reduce_memory_overheads = false;

  bool gc_sections = false;
  bool print_gc_sections = false;
  std::vector<std::string> gc_sym_list; ///< The roots of section garbage collection.

  orx_link_strip strip = strip_none;
  orx_link_discard discard = discard_sec_merge;
  bool strip_discarded = false; ///< Symbols of discarded sections are left out.
  orx_name_set keep_hash;       ///< The names kept under `strip_some`.

  orx_link_common_skip_ar_symbols common_skip_ar_symbols = orx_link_common_skip_none;
  report_method unresolved_syms_in_objects = RM_NOT_YET_SET;
  report_method unresolved_syms_in_shared_libs = RM_NOT_YET_SET;
  bool allow_multiple_definition = false;
  bool warn_alternate_em = false; ///< Warn of inputs with an alternative ELF machine code.
  bool notice_all = false;        ///< `notice` is called for every symbol.
  orx_name_set notice_hash;       ///< The names for which `notice` is called.
  orx_name_set wrap_hash;         ///< The names being wrapped.
  orx_name_set ignore_hash;       ///< The names whose undefined references the linker does not report.
  char wrap_char = 0;             ///< A first character that is skipped when a name is looked up in `wrap_hash`.
  char path_separator = 0;        ///< Separates archive and member in a script's file names.
  int pei386_auto_import = 0;     ///< When not 0, "__imp_N" in an archive map also satisfies N.

  bool lto_plugin_active = false;
  bool loading_lto_outputs = false; ///< The objects now being loaded are the plug-in's output.

  int disable_target_specific_optimizations = 0; ///< Relaxation: 0 asked for, 1 off by default, 2 turned off.
  int relax_pass = 0;
  int relax_trip = 0;

  bool symbolic = false; ///< References inside a shared library bind to its own definitions.
  bool nocopyreloc = false;
  bool export_dynamic = false;
  bool dynamic = false;      ///< A dynamic list selects the dynamic symbols.
  bool dynamic_data = false; ///< All data symbols count as being in the dynamic list.
  std::unique_ptr<orx_elf_version_expr_head> dynamic_list;
  orx_elf_version_script version_info;
  bool create_default_symver = false;   ///< Unversioned exported symbols get a version named after the output.
  bool default_imported_symver = false; ///< Unversioned imported symbols get one named after their library.
  bool allow_undefined_version = false;
  bool emit_hash = false;
  bool emit_gnu_hash = false;
  bool combreloc = false; ///< Dynamic relocations are combined and sorted.
  bool new_dtags = false;
  bool warn_shared_textrel = false;
  bool error_textrel = false;
  std::string init_function;
  std::string fini_function;
  unsigned spare_dynamic_tags = 0;
  orx_vma flags = 0;   ///< The value of DT_FLAGS.
  orx_vma flags_1 = 0; ///< The value of DT_FLAGS_1.

  bool eh_frame_hdr = false;
  bool no_ld_generated_unwind_info = false;
  bool execstack = false;
  bool noexecstack = false;
  int64_t stacksize = 0;   ///< Positive: the size of the stack segment; negative: none is wanted.
  bool user_phdrs = false; ///< The script gives the program headers itself.
  bool relro = false;
  orx_vma relro_start = 0;
  orx_vma relro_end = 0;

  /// Whether `strip` leaves the symbol `name` out whatever else it is.
  bool strips(std::string_view name) const {
    return strip == strip_all || (strip == strip_some && !keep_hash.contains(name));
  }

  /// Whether local labels, such as those of compiler-made constants, are left out of `section`.
  bool discards_labels_in(const asection &section) const {
    return discard == discard_l || (discard == discard_sec_merge && !relocatable && section.flags.any(SEC_MERGE));
  }

  /// Whether debugging information is left out.
  bool strips_debugging() const { return strip == strip_all || strip == strip_debugger; }
};

/// One link.
struct orx_link_info : orx_link_options {
  orx_link_callbacks *callbacks = nullptr;
  orx *output_orx = nullptr;
  std::vector<orx *> input_orxs;                     ///< In link order. They stay open until the link is over.
  std::unique_ptr<orx_link_hash_table> hash;         ///< The global symbols, from `link_hash_table_create`.
  orx_section_already_linked_table already_linked;   ///< The link-once sections kept so far.
  asection *create_object_symbols_section = nullptr; ///< Inputs with a section here get a symbol of their name.

  /// The inputs of a foreign format whose canonical symbols have been given their final values.
  std::unordered_set<const orx *> settled_inputs;

  /// The pieces that make up an output section. The linker lists them just before the final link.
  std::vector<orx_link_order> &link_orders(const asection &output) { return link_orders_[&output]; }

  /// The input sections of an output section, in the order in which the script took them.
  std::vector<asection *> &mapped_inputs(const asection &output) { return mapped_inputs_[&output]; }

private:
  std::unordered_map<const asection *, std::vector<orx_link_order>> link_orders_;
  std::unordered_map<const asection *, std::vector<asection *>> mapped_inputs_;
};

/// Looks up the target of an undefined reference in `file`: a wrapped name N stands for "__wrap_N", and "__real_N"
/// for N.
orx_link_hash_entry *orx_wrapped_link_hash_lookup(const orx &file, orx_link_info &info, std::string_view name,
                                                  link_lookup how = {});

/// For the entry "__wrap_N" of a wrapped name, the entry of N (null when there is none); any other entry as it is.
orx_link_hash_entry *unwrap_hash_lookup(orx_link_info &info, const orx &file, orx_link_hash_entry &entry);
