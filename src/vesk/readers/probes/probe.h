// Static probes: marked places in a program (the C library's `longjmp`, the C++ run time's throw and catch) that an
// object file describes in a section of its own, each with a provider, a name, an address and, perhaps, descriptions
// of its arguments. This is the layer that does not depend on the kind of probe: the probe record, the operations of
// a kind, the registered kinds, probe locations for breakpoints, "info probes", and the lookups by name and by pc.
#pragma once

#include "vesk/support/core_addr.h"
#include "vesk/symbols/symbol.h"
#include "vesk/symbols/symbol_reader.h"
#include "vesk/values/value.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vesk {

class frame_info;
class objfile;
class veskarch;
class command_table;
struct agent_expr;
struct axs_value;
struct linespec_result;
class probe_ops;

/// One probe of an object file. A kind's own record derives from it.
struct probe {
  virtual ~probe() = default;

  /// The operations of the probe's kind.
  const probe_ops *pops = nullptr;
  class objfile *objfile = nullptr;
  /// Texts inside the object file's data, which lives as long as the record.
  std::string_view name, provider;
  /// Where the probe is in the program.
  CORE_ADDR address = 0;
};

/// An extra column that a kind adds to "info probes": its machine name and its heading.
struct info_probe_column {
  std::string field_name, print_name;
};

/// The operations of one kind of probe.
class probe_ops {
public:
  virtual ~probe_ops() = default;

  /// Whether the location text starts with this kind's keyword; when it does, the text is moved past it.
  virtual bool is_linespec(const char **text) const = 0;
  /// Appends this kind's probes of the record.
  virtual void get_probes(std::vector<std::unique_ptr<probe>> &probes, objfile &record) const = 0;
  virtual void relocate(probe & /*p*/, CORE_ADDR /*delta*/) const {}
  virtual unsigned get_probe_argument_count(probe & /*p*/, frame_info * /*frame*/) const { return 0; }
  virtual bool can_evaluate_probe_arguments(probe & /*p*/) const { return false; }
  virtual value_ref_ptr evaluate_probe_argument(probe &p, unsigned n, frame_info *frame) const;
  /// Appends bytecode that computes argument N.
  virtual void compile_to_ax(probe &p, agent_expr &ax, axs_value &value, unsigned n) const;
  /// Raises and lowers the counter through which the program learns that someone watches the probe.
  virtual void set_semaphore(probe & /*p*/, veskarch * /*arch*/) const {}
  virtual void clear_semaphore(probe & /*p*/, veskarch * /*arch*/) const {}
  /// The kind's extra columns of "info probes", and one text (or nothing, for an empty cell) for each of them.
  virtual std::vector<info_probe_column> gen_info_probes_table_header() const { return {}; }
  virtual std::vector<std::optional<std::string>> gen_info_probes_table_values(const probe & /*p*/) const { return {}; }
};

/// The registered kinds, in registration order: SystemTap's first, then the kind that matches any probe.
std::vector<const probe_ops *> &all_probe_ops();
/// The kind of probe that "-p" and "-probe" name: it matches probes of every kind and reads none itself.
const probe_ops &probe_ops_any();

/// The first kind whose keyword starts the text, which is then moved past the keyword; null when none does.
const probe_ops *probe_linespec_to_ops(const char **text);
/// Whether the text starts with one of the keywords followed by white space; when it does, the text is moved past
/// the keyword and that one character.
bool probe_is_linespec_by_keyword(const char **text, std::initializer_list<std::string_view> keywords);

/// The places of the probes that the location at TEXT names, moving TEXT past it; "No probe matching ..." (a
/// not-found error) when there is none. With CANONICAL, its text is the location as given.
std::vector<symtab_and_line> parse_probes(const char **text, linespec_result *canonical);

/// The record's probes, read on first request; empty for a record whose reader has no probes.
const std::vector<std::unique_ptr<probe>> &objfile_probes(objfile &record);
/// The record's probes of that provider and name, in the record's order.
std::vector<probe *> find_probes_in_objfile(objfile &record, std::string_view provider, std::string_view name);
/// The first probe at PC among the current program space's records.
probe *find_probe_by_pc(CORE_ADDR pc);

unsigned get_probe_argument_count(probe &p, frame_info *frame);
bool can_evaluate_probe_arguments(probe &p);
value_ref_ptr evaluate_probe_argument(probe &p, unsigned n, frame_info *frame);
/// The value of argument N of the probe at the frame's pc; null when there is no probe there or it has no such
/// argument.
value_ref_ptr probe_safe_evaluate_at_pc(frame_info *frame, unsigned n);

/// The body of the "info probes" commands; a null kind lists every kind.
void info_probes_for_ops(const char *arguments, int from_tty, const probe_ops *kind);
/// The sub-commands of "info probes", the prefix made on first use whatever the order of start-up.
command_table &info_probes_cmdlist_get();

/// The probe operations of a reader that keeps probes per record, as the ELF reader does.
class cached_probe_fns final : public sym_probe_fns {
public:
  const std::vector<std::unique_ptr<probe>> &sym_get_probes(objfile &record) const override;
  void sym_relocate_probe(objfile &record, const std::vector<CORE_ADDR> &new_offsets,
                          const std::vector<CORE_ADDR> &delta) const override;
};
const cached_probe_fns &elf_probe_fns();

/// Where the probe layer hands an expression to the agent compiler, which lies above it.
using probe_expression_compiler = void (*)(const struct expression &exp, int *pc, agent_expr &ax, axs_value &value);
probe_expression_compiler &probe_agent_compiler();

void _initialize_probe();

} // namespace vesk
