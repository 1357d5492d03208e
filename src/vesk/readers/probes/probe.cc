/*
 * Finds static probes and serves them to breakpoint locations, to "info probes" and to lookups by
 * name or pc, without depending on one kind. The searches reach the probes through objfile_probes,
 * which asks the record's reader; cached_probe_fns answers by running the registered kinds over
 * the record and keeping the result with it. The lists handed out hold plain pointers into that
 * cached vector, so they are good no longer than the record. Kinds must be registered in
 * all_probe_ops before a record's probes are first read, because a cached result is not built
 * again.
 */
#include "vesk/readers/probes/probe.h"

#include "libquarn/file_name.h"
#include "vesk/arch/arch_registry.h"
#include "vesk/arch/veskarch.h"
#include "vesk/commands/argument_parsing.h"
#include "vesk/commands/command.h"
#include "vesk/frames/frame.h"
#include "vesk/support/errors.h"
#include "vesk/support/regex.h"
#include "vesk/support/registry.h"
#include "vesk/support/ui_out.h"
#include "vesk/symbols/linespec.h"
#include "vesk/symbols/objfile.h"
#include "vesk/symbols/overlays.h"
#include "vesk/symbols/program_space.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace vesk {
namespace {

/// "-p" and "-probe": a probe of any kind. It reads no probes of its own.
class any_probe_ops final : public probe_ops {
public:
  bool is_linespec(const char **text) const override { return probe_is_linespec_by_keyword(text, {"-p", "-probe"}); }
  // This kind is registered beside the others, so sym_get_probes calls it too; appending anything
  // here would list probes twice.
  void get_probes(std::vector<std::unique_ptr<probe>> &, objfile &) const override {}
};

// Registered while the program starts, before any record is made.
registry_key<objfile, std::vector<std::unique_ptr<probe>>> probe_key;

// isspace takes the value of an unsigned char or EOF; without the cast a byte above 127 could
// arrive as a negative number.
bool is_white(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

/// The parts of a probe location's argument: [[OBJFILE:]PROVIDER:]NAME.
struct probe_spec {
  // Unset means that the location did not give the part, so it filters nothing. A part that is
  // given but empty is refused by split_probe_spec.
  std::optional<std::string> objfile_name, provider;
  std::string name;
};

// Splits at the first two colons, filling from the right: "longjmp" is a name, "libc:longjmp" a
// provider and a name, "a:b:c" all three parts. Further colons stay in the name, so "a:b:c:d" has
// the name "c:d".
probe_spec split_probe_spec(std::string_view argument) {
  probe_spec spec;
  const size_t first = argument.find(':');
  if (first == std::string_view::npos) {
    spec.name = argument;
  } else {
    const std::string_view rest = argument.substr(first + 1);
    const size_t second = rest.find(':');
    if (second == std::string_view::npos) {
      spec.provider = argument.substr(0, first);
      spec.name = rest;
    } else {
      spec.objfile_name = argument.substr(0, first);
      spec.provider = rest.substr(0, second);
      spec.name = rest.substr(second + 1);
    }
  }
  // "libc:" fails here for its empty name, ":longjmp" below for its empty provider.
  if (spec.name.empty()) error("no probe name specified");
  if (spec.provider && spec.provider->empty()) error("invalid provider name");
  if (spec.objfile_name && spec.objfile_name->empty()) error("invalid objfile name");
  return spec;
}

// Accepts the full name or its last component: a record for /lib/libc.so.6 answers to that path
// and to "libc.so.6". filename_cmp applies the host's rules for comparing file names.
bool objfile_is_named(const objfile &record, std::string_view name) {
  const std::string_view full = objfile_name(record);
  return filename_cmp(name, full) == 0 || filename_cmp(name, lbasename(full)) == 0;
}

/// One probe that "info probes" lists, with the record it came from.
struct listed_probe {
  // Both pointers are borrowed: the probe belongs to the record's cached vector.
  probe *p;
  objfile *record;
};

// A null pattern or a null kind filters nothing. The result is in record order; the caller sorts
// it.
std::vector<listed_probe> collect_probes(const char *objname, const char *provider, const char *name,
                                         const probe_ops *kind) {
  // The patterns are compiled before the loop, so a bad one is reported before the probes of a
  // record are read.
  std::optional<compiled_regex> provider_rx, name_rx, objname_rx;
  if (provider) provider_rx.emplace(provider, REG_NOSUB, "Invalid provider regexp");
  if (name) name_rx.emplace(name, REG_NOSUB, "Invalid probe regexp");
  if (objname) objname_rx.emplace(objname, REG_NOSUB, "Invalid object file regexp");

  std::vector<listed_probe> found;
  for (const auto &record : current_program_space()->objfiles) {
    if (!record->sf || !record->sf->probe_fns()) continue;
    // Tested before objfile_probes is called, so a record that the pattern rules out does not have
    // its probes read for this listing.
    if (objname_rx && !objname_rx->matches(std::string(objfile_name(*record)).c_str())) continue;
    for (const auto &p : objfile_probes(*record)) {
      if (kind && p->pops != kind) continue;
      // The name is a view that need not end in a null character, hence the copy for the matcher.
      if (provider_rx && !provider_rx->matches(std::string(p->provider).c_str())) continue;
      if (name_rx && !name_rx->matches(std::string(p->name).c_str())) continue;
      found.push_back({p.get(), record.get()});
    }
  }
  return found;
}

/// The extra columns of one kind, each as wide as its heading or its widest value among the listed probes.
void table_header_of_kind(const std::vector<listed_probe> &probes, const probe_ops &kind) {
  const std::vector<info_probe_column> headings = kind.gen_info_probes_table_header();
  for (size_t i = 0; i < headings.size(); ++i) {
    // A heading of 9 characters over values of 4 and 18 characters gives a width of 18.
    size_t width = headings[i].print_name.size();
    for (const listed_probe &listed : probes) {
      if (listed.p->pops != &kind) continue;
      const std::vector<std::optional<std::string>> values = kind.gen_info_probes_table_values(*listed.p);
      // Headings and values are paired by index, so a kind must return one entry for each heading,
      // an empty optional where it has no text.
      if (values.size() != headings.size())
        internal_error(__FILE__, __LINE__, "%s", "VEC_length (const_char_ptr, values) == headings_size");
      if (values[i]) width = std::max(width, values[i]->size());
    }
    current_uiout()->table_header(int(width), ui_left, headings[i].field_name, headings[i].print_name);
  }
}

// The table needs its column count when it is opened, before table_header_of_kind emits the
// headings; both must therefore go through the same kinds.
size_t extra_columns_of(const probe_ops *kind) {
  if (kind) return kind->gen_info_probes_table_header().size();
  size_t count = 0;
  for (const probe_ops *each : all_probe_ops()) count += each->gen_info_probes_table_header().size();
  return count;
}

void print_extra_fields(const probe &p) {
  const std::vector<info_probe_column> headings = p.pops->gen_info_probes_table_header();
  const std::vector<std::optional<std::string>> values = p.pops->gen_info_probes_table_values(p);
  if (values.size() != headings.size())
    internal_error(__FILE__, __LINE__, "%s", "VEC_length (const_char_ptr, values) == headings_size");
  for (size_t i = 0; i < headings.size(); ++i) {
    // An absent value is still emitted, as a skipped field, so that the cells after it keep their
    // columns.
    if (values[i])
      current_uiout()->field_string(headings[i].field_name, *values[i]);
    else
      current_uiout()->field_skip(headings[i].field_name);
  }
}

// Null until info_probes_cmdlist_get has made the prefix command, which uses it as its "already
// done" mark.
command_table *&info_probes_list() {
  static command_table *list = nullptr;
  return list;
}

// Serves both "info probes" and "info probes all": the null kind means no filter by kind.
void info_probes_command(command_args arguments, int from_tty) { info_probes_for_ops(arguments, from_tty, nullptr); }

} // namespace

// The base class reports zero arguments, so a kind that reports more must override this as well as
// the count.
value_ref_ptr probe_ops::evaluate_probe_argument(probe &, unsigned, frame_info *) const {
  internal_error(__FILE__, __LINE__, "%s", "probe kind cannot evaluate arguments");
}

void probe_ops::compile_to_ax(probe &, agent_expr &, axs_value &, unsigned) const {
  internal_error(__FILE__, __LINE__, "%s", "probe kind cannot compile arguments");
}

// The order has effects: probe_linespec_to_ops takes the first kind that accepts a text, and
// sym_get_probes appends probes kind by kind.
std::vector<const probe_ops *> &all_probe_ops() {
  static std::vector<const probe_ops *> kinds;
  return kinds;
}

const probe_ops &probe_ops_any() {
  static const any_probe_ops kind;
  return kind;
}

// The white space after the keyword keeps a short keyword from matching a longer one: for "-probe
// x", "-p" fails because 'r' follows it, and "-probe" then matches, leaving "x".
bool probe_is_linespec_by_keyword(const char **text, std::initializer_list<std::string_view> keywords) {
  const char *s = *text;
  for (std::string_view keyword : keywords) {
    // The character after the keyword is read only once the whole keyword has matched, so the read
    // stays within the terminated string.
    if (std::strncmp(s, keyword.data(), keyword.size()) == 0 && s[keyword.size()] != '\0' &&
        is_white(s[keyword.size()])) {
      *text = s + keyword.size() + 1;
      return true;
    }
  }
  return false;
}

// Relies on is_linespec leaving the text alone when it answers false, since the next kind tries
// the same text.
const probe_ops *probe_linespec_to_ops(const char **text) {
  if (text == nullptr || *text == nullptr) return nullptr;
  for (const probe_ops *kind : all_probe_ops())
    if (kind->is_linespec(text)) return kind;
  return nullptr;
}

std::vector<symtab_and_line> parse_probes(const char **text, linespec_result *canonical) {
  const char *start = *text;
  // The work is done on a copy of the position; the caller's text moves only at the end, so an
  // error leaves it where it was.
  const char *arg = start;
  const probe_ops *kind = probe_linespec_to_ops(&arg);
  // Callers must have established that a probe keyword starts the text; a miss is treated as an
  // internal error, not as bad input.
  if (kind == nullptr) internal_error(__FILE__, __LINE__, "%s", "probe_ops != NULL");
  arg = skip_spaces_const(arg);
  if (*arg == '\0') error("argument to `%s' missing", start);
  // The location ends at the first white space: in "-probe libc:longjmp if x" the text " if x" is
  // left for the caller.
  const char *arg_end = skip_to_space_const(arg);
  const probe_spec spec = split_probe_spec(std::string_view(arg, size_t(arg_end - arg)));

  std::vector<symtab_and_line> result;
  // Goes through all program spaces, whereas "info probes" and find_probe_by_pc look in the
  // current one.
  for (const auto &space : program_spaces()) {
    for (const auto &record : space->objfiles) {
      if (!record->sf || !record->sf->probe_fns()) continue;
      if (spec.objfile_name && !objfile_is_named(*record, *spec.objfile_name)) continue;
      for (const auto &p : objfile_probes(*record)) {
        // The one instance from probe_ops_any stands for "no filter" here, the part that a null
        // kind plays in collect_probes.
        if (kind != &probe_ops_any() && p->pops != kind) continue;
        if (spec.provider && p->provider != *spec.provider) continue;
        if (p->name != spec.name) continue;
        symtab_and_line sal;
        sal.pc = p->address;
        sal.explicit_pc = true;
        sal.section = find_pc_overlay(sal.pc);
        sal.pspace = space.get();
        sal.probe = p.get();
        result.push_back(sal);
      }
    }
  }
  if (result.empty())
    throw_error(NOT_FOUND_ERROR, "No probe matching objfile=`%s', provider=`%s', name=`%s'",
                spec.objfile_name ? spec.objfile_name->c_str() : "<any>",
                spec.provider ? spec.provider->c_str() : "<any>", spec.name);
  // The saved text runs from the keyword to the end of the name, for instance "-probe
  // libc:longjmp", so parse_probes can read it again.
  if (canonical) {
    canonical->special_display = true;
    canonical->pre_expanded = true;
    canonical->addr_string.assign(start, size_t(arg_end - start));
  }
  *text = arg_end;
  return result;
}

const std::vector<std::unique_ptr<probe>> &objfile_probes(objfile &record) {
  // The function returns a reference, so the empty answer has to outlive the call.
  static const std::vector<std::unique_ptr<probe>> none;
  if (!record.sf || !record.sf->probe_fns()) return none;
  return record.sf->probe_fns()->sym_get_probes(record);
}

// Compares exactly, unlike the patterns of "info probes"; an empty provider matches only probes
// whose provider is empty.
std::vector<probe *> find_probes_in_objfile(objfile &record, std::string_view provider, std::string_view name) {
  std::vector<probe *> found;
  for (const auto &p : objfile_probes(record))
    if (p->provider == provider && p->name == name) found.push_back(p.get());
  return found;
}

// May read the probes of the records it visits, if they are not cached yet. When several probes
// share the address, the first in record order wins.
probe *find_probe_by_pc(CORE_ADDR pc) {
  for (const auto &record : current_program_space()->objfiles)
    for (const auto &p : objfile_probes(*record))
      if (p->address == pc) return p.get();
  return nullptr;
}

unsigned get_probe_argument_count(probe &p, frame_info *frame) { return p.pops->get_probe_argument_count(p, frame); }
bool can_evaluate_probe_arguments(probe &p) { return p.pops->can_evaluate_probe_arguments(p); }
value_ref_ptr evaluate_probe_argument(probe &p, unsigned n, frame_info *frame) {
  return p.pops->evaluate_probe_argument(p, n, frame);
}

value_ref_ptr probe_safe_evaluate_at_pc(frame_info *frame, unsigned n) {
  probe *p = find_probe_by_pc(get_frame_pc(frame));
  // The count is checked first, so a kind that keeps the default count of zero does not reach the
  // internal error in the base class's evaluate_probe_argument.
  if (p == nullptr || n >= get_probe_argument_count(*p, frame)) return {};
  return evaluate_probe_argument(*p, n, frame);
}

// The arguments are patterns for provider, name and object file, in that order; one is looked for
// only when the one before it was present.
void info_probes_for_ops(const char *arguments, int, const probe_ops *kind) {
  std::optional<std::string> provider, name, objname;
  const char *rest = arguments;
  if (rest) provider = extract_arg_const(rest);
  if (provider) name = extract_arg_const(rest);
  if (name) objname = extract_arg_const(rest);

  std::vector<listed_probe> probes =
      collect_probes(objname ? objname->c_str() : nullptr, provider ? provider->c_str() : nullptr,
                     name ? name->c_str() : nullptr, kind);
  // Sorts by provider, then name, then address; the object file's name settles what is left, as
  // when two records have the same probe at the same address.
  std::sort(probes.begin(), probes.end(), [](const listed_probe &a, const listed_probe &b) {
    if (int c = a.p->provider.compare(b.p->provider)) return c < 0;
    if (int c = a.p->name.compare(b.p->name)) return c < 0;
    if (a.p->address != b.p->address) return a.p->address < b.p->address;
    return objfile_name(*a.record) < objfile_name(*b.record);
  });

  ui_out &out = *current_uiout();
  {
    // The four fixed columns are provider, name, address and object. The total must equal the
    // number of table_header calls that follow.
    ui_out_emit_table table(out, int(4 + extra_columns_of(kind)), int(probes.size()), "StaticProbes");
    // The starting widths are the lengths of the headings "Provider", "Name" and "Object".
    size_t provider_width = 8, name_width = 4, objname_width = 6;
    for (const listed_probe &listed : probes) {
      provider_width = std::max(provider_width, listed.p->provider.size());
      name_width = std::max(name_width, listed.p->name.size());
      objname_width = std::max(objname_width, objfile_name(*listed.record).size());
    }
    // "0x" and 16 hexadecimal digits make 18 characters for 64-bit addresses; "0x" and 8 digits
    // make 10 otherwise.
    const int address_width = veskarch_addr_bit(get_current_arch()) == 64 ? 18 : 10;
    out.table_header(int(provider_width), ui_left, "provider", "Provider");
    out.table_header(int(name_width), ui_left, "name", "Name");
    out.table_header(address_width, ui_left, "addr", "Where");
    if (kind)
      table_header_of_kind(probes, *kind);
    else
      for (const probe_ops *each : all_probe_ops()) table_header_of_kind(probes, *each);
    out.table_header(int(objname_width), ui_left, "object", "Object");
    out.table_body();
    for (const listed_probe &listed : probes) {
      ui_out_emit_tuple row(out, "probe");
      out.field_string("provider", listed.p->provider);
      out.field_string("name", listed.p->name);
      out.field_core_addr("addr", get_objfile_arch(*listed.record), listed.p->address);
      print_extra_fields(*listed.p);
      out.field_string("object", objfile_name(*listed.record));
      out.text("\n");
    }
  }
  // Printed after the block above has closed the table, which is emitted even when it has no rows.
  if (probes.empty()) out.message("No probes matched.\n");
}

command_table &info_probes_cmdlist_get() {
  // Whichever initializer calls first creates the prefix; later calls return the same table and do
  // not add the command again.
  if (info_probes_list() == nullptr) {
    static command_table list;
    info_probes_list() = &list;
    add_prefix_cmd("probes", class_info, info_probes_command,
                   "Show available static probes.\nUsage: info probes [all|TYPE [ARGS]]\nTYPE specifies the type of "
                   "the probe, and can be one of the following:\n  - stap\nIf you specify TYPE, there may be "
                   "additional arguments needed by the\nsubcommand.\nIf you do not specify any argument, or specify "
                   "`all', then the command\nwill show information about all types of probes.",
                   list, "info probes ", 0, tables().infolist);
  }
  return *info_probes_list();
}

const std::vector<std::unique_ptr<probe>> &cached_probe_fns::sym_get_probes(objfile &record) const {
  // An empty vector is cached like any other, so a record without probes is not scanned again.
  if (auto *cached = record.registry_data.get(probe_key)) return *cached;
  std::vector<std::unique_ptr<probe>> probes;
  for (const probe_ops *kind : all_probe_ops()) kind->get_probes(probes, record);
  return record.registry_data.set(probe_key, std::move(probes));
}

void cached_probe_fns::sym_relocate_probe(objfile &record, const std::vector<CORE_ADDR> &,
                                          const std::vector<CORE_ADDR> &delta) const {
  // Does not read probes for the sake of moving them: with nothing cached there is nothing to
  // adjust.
  auto *probes = record.registry_data.get(probe_key);
  if (probes == nullptr) return;
  // Checked after the early return, so a record without a known text section fails only when it
  // has a cached list.
  if (record.sect_index_text == -1) internal_error(__FILE__, __LINE__, "sect_index_text not initialized");
  // All the probes move by the displacement of the text section: with an index of 1 and delta {0,
  // 0x1000}, each kind is asked to move its probe by 0x1000.
  for (const auto &p : *probes) p->pops->relocate(*p, delta.at(size_t(record.sect_index_text)));
}

const cached_probe_fns &elf_probe_fns() {
  static const cached_probe_fns fns;
  return fns;
}

// Null until a function is assigned through the returned reference.
probe_expression_compiler &probe_agent_compiler() {
  static probe_expression_compiler compiler = nullptr;
  return compiler;
}

void _initialize_probe() {
  // The SystemTap kind registers itself first; the kind that matches any probe comes after it.
  all_probe_ops().push_back(&probe_ops_any());
  add_cmd("all", class_info, info_probes_command, "Show information about all type of probes.",
          info_probes_cmdlist_get());
}

} // namespace vesk
