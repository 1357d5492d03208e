// What the displays work on: one object with its symbols, within one run of the dumper.
#pragma once

#include "corvel/feyl/options.h"
#include "corvel/feyl/section_filter.h"
#include "libquarn/output_stream.h"
#include "orx/core/handle.h"

namespace corvel {

/// All that lasts from one file to the next.
struct dump_run {
  explicit dump_run(dump_options chosen) : options(std::move(chosen)), filter(options.only_list) {}

  dump_options options;
  section_filter filter;
  output_stream &out = standard_output();
  /// The first object whose relocations are listed sets the width of the heading for all.
  std::optional<size_t> relocation_heading_padding;
  /// Two warnings of the DWARF displays are rationed.
  unsigned num_bogus_warns = 0;
  bool warned_of_name_table_version = false;
  bool failed = false;
};

/// The offsets of a section from `start` up to, and without, `stop`.
struct offset_range {
  orx_vma start = 0, stop = 0;

  bool empty() const { return start >= stop; }
};

struct dumped_object {
  dumped_object(dump_run &owner, orx &object) : run(owner), options(owner.options), out(owner.out), file(object) {}

  /// Reading either table is fatal when it is damaged.
  void slurp_symtab();
  /// Unless the table is `required`, an object may simply have none.
  void slurp_dynamic_symtab(bool required);

  /// The part of `section` that lies between the start and the stop address.
  offset_range selected_range(const asection &section) const;

  /// The bytes of `section`; when they cannot be read, that is reported and the run has failed.
  std::optional<byte_view> read_contents(asection &section);

  /// A symbol's name as -C has it shown; valid until the next call.
  std::string_view shown_name(std::string_view name) { return run.options.names.shown(&file, name); }

  dump_run &run;
  const dump_options &options;
  output_stream &out;
  orx &file;
  orx_symbol_table syms, dynsyms, synthsyms;
};

} // namespace corvel
