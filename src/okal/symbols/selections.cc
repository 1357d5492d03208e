/*
 * Turns the user's symbol specifications into tables of address ranges and answers from them which
 * symbols and arcs are covered. A specification is parsed into a pattern, the pattern is matched
 * against the symbol table, and neighbouring matches are merged into runs that an address lookup
 * can find. Specifications with a slash also yield a pair of tables, one for callers and one for
 * callees. The queries rely on the order of Table_Id, where the excluding table is the including
 * one plus 1.
 */
#include "okal/symbols/selections.h"

#include "libquarn/ascii.h"
#include "libquarn/number_parsing.h"
#include "okal/symbols/executable.h"
#include "okal/symbols/source_files.h"

#include <algorithm>

namespace okal {
namespace {

constexpr std::string_view table_name[NUM_TABLES] = {"INCL_GRAPH", "EXCL_GRAPH", "INCL_ARCS", "EXCL_ARCS",
                                                     "INCL_FLAT",  "EXCL_FLAT",  "INCL_TIME", "EXCL_TIME",
                                                     "INCL_ANNO",  "EXCL_ANNO",  "INCL_EXEC", "EXCL_EXEC"};

/// A specification, or one half of an arc's. What it does not mention can be anything.
struct pattern {
  bool matches(const Sym &symbol, char leading_char) const {
    // A pattern without a file fits any symbol here, but a null file fits none, not even a symbol
    // that has no file itself.
    if (file && (!*file || *file != symbol.file)) return false;
    if (line != 0 && line != symbol.line_num) return false;
    // With a leading character of `_`, the name main matches the symbol _main.
    const bool has_prefix = leading_char != 0 && symbol.name.starts_with(leading_char);
    return name.empty() || name == symbol.name.substr(has_prefix ? 1 : 0);
  }

  std::string description() const {
    const std::string_view shown_file = !file ? "*" : *file ? std::string_view((*file)->name) : "<non-existent-file>";
    if (line != 0) return format("%s:%d", shown_file, line);
    return format("%s:%s", shown_file, name.empty() ? "*" : name);
  }

  std::optional<const Source_File *> file; ///< Null for a file that no symbol comes from.
  uint64_t line = 0;
  std::string_view name;
};

/// FILE:NAME, FILE:LINE, or one of the three alone, of which a file is known by its dot.
pattern parse_spec(std::string_view spec, const source_files &sources) {
  std::string_view file;
  if (const size_t colon = spec.rfind(':'); colon != std::string_view::npos) {
    file = spec.substr(0, colon);
    spec.remove_prefix(colon + 1);
  } else if (spec.find('.') != std::string_view::npos) {
    std::swap(file, spec);
  }

  pattern parsed;
  if (!file.empty()) parsed.file = sources.source_file_lookup_name(file);
  if (!spec.empty() && ascii::is_digit(spec.front()))
    parsed.line = scan_unsigned(spec, 10).value;
  else
    parsed.name = spec;
  return parsed;
}

/// A copy of the first symbol of each run of matching ones, stretched to the end of the last.
std::vector<Sym> matching_runs(const pattern &wanted, const Sym_Table &symtab, char leading_char) {
  std::vector<Sym> runs;
  bool in_run = false;
  for (const Sym &symbol : symtab) {
    const bool matches = wanted.matches(symbol, leading_char);
    if (matches && !in_run) runs.push_back(symbol);
    // A symbol that ends before it starts leaves the end of the run as it was.
    if (matches && symbol.end_addr >= symbol.addr) runs.back().end_addr = symbol.end_addr;
    in_run = matches;
  }
  return runs;
}

/// A lookup sees only the last run that starts before an address, so each run takes over the reach of those that it
/// lies within.
Sym_Table table_of_runs(std::vector<Sym> runs, uint64_t text_end, tracer trace) {
  std::ranges::stable_sort(
      runs, [](const Sym &a, const Sym &b) { return a.addr != b.addr ? a.addr < b.addr : a.end_addr > b.end_addr; });
  uint64_t reach = 0;
  // Take the runs 0x100-0x900 and 0x200-0x300. A lookup of 0x500 meets the second, whose end is
  // raised to 0x900 here, so the address still counts as covered. The sort puts the longer of two
  // runs with the same start first, so that the shorter one inherits its end.
  for (Sym &run : runs) run.end_addr = reach = std::max(reach, run.end_addr);
  return Sym_Table(std::move(runs), text_end, trace);
}

void trace_arcs(const tracer &trace, const Sym_Table &callers, const Sym_Table &callees, Table_Id table) {
  if (!trace.shows(trace_selections)) return;
  const auto described = [](const Sym &run) {
    return format("%s:%s(%lx-%lx)", run.file ? run.file->name : "*", run.name, run.addr, run.end_addr);
  };
  for (const Sym &caller : callers) {
    for (const Sym &callee : callees)
      trace(trace_selections, "[sym_id_parse]: arc %s -> %s to %s\n", described(caller), described(callee),
            table_name[table]);
  }
}

} // namespace

selections::selections(const settings &options, const executable &program, const Sym_Table &symtab,
                       const source_files &sources) {
  const tracer &trace = options.trace;
  std::array<std::vector<Sym>, NUM_TABLES> runs;
  for (auto id = options.id_list.rbegin(); id != options.id_list.rend(); ++id) {
    const size_t slash = id->spec.find('/');
    const pattern left = parse_spec(id->spec.substr(0, slash), sources);
    std::vector<Sym> found = matching_runs(left, symtab, program.leading_char());
    // The caller's half goes into the plain table too, which is how selects_arc can tell from
    // syms_ that there are including arcs. It is copied before `found` is moved from below.
    runs[id->which_table].insert(runs[id->which_table].end(), found.begin(), found.end());
    if (slash == std::string_view::npos) {
      trace(trace_selections, "[parse_id] %s -> %s\n", id->spec, left.description());
      continue;
    }

    const pattern right = parse_spec(id->spec.substr(slash + 1), sources);
    trace(trace_selections, "[parse_id] %s -> %s/%s\n", id->spec, left.description(), right.description());
    arcs_.push_back({id->which_table, table_of_runs(std::move(found), program.text_end(), {}),
                     table_of_runs(matching_runs(right, symtab, program.leading_char()), program.text_end(), {})});
  }

  for (const arc_selection &each : arcs_) trace_arcs(trace, each.callers, each.callees, each.table);
  for (size_t table = 0; table < NUM_TABLES; ++table) {
    trace(trace_selections, "[sym_id_parse] syms[%s]:\n", table_name[table]);
    syms_[table] = table_of_runs(std::move(runs[table]), program.text_end(), trace);
  }
}

bool selections::selects(Table_Id including, const Sym &symbol) const {
  // Once the including table has runs, the excluding one is not consulted.
  return syms_[including].empty() ? !covers(including + 1, symbol) : covers(including, symbol);
}

bool selections::rejects(Table_Id including, const Sym &symbol) const {
  // An inclusion outweighs an exclusion, and a symbol in neither table is not rejected.
  return !covers(including, symbol) && covers(including + 1, symbol);
}

bool selections::selects_arc(const Sym &from, const Sym &to) const {
  if (syms_[INCL_ARCS].empty()) return !sym_id_arc_is_present(EXCL_ARCS, from, to);
  return sym_id_arc_is_present(INCL_ARCS, from, to);
}

bool selections::sym_id_arc_is_present(Table_Id table, const Sym &from, const Sym &to) const {
  return std::ranges::any_of(arcs_, [&](const arc_selection &each) {
    // Both ends must fit the same specification: a/b and c/d do not cover a call from a to d. The
    // callee must also end within its run, while for the caller its start is enough.
    if (each.table != table || !each.callers.sym_lookup(from.addr)) return false;
    const Sym *run = each.callees.sym_lookup(to.addr);
    return run && to.end_addr <= run->end_addr;
  });
}

} // namespace okal
