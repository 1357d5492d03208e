// The maintenance commands that show the partial symbol tables and check them against the full ones expanded so far.
// They expand nothing.
#include "libquarn/file_name.h"
#include "libquarn/response_file.h"
#include "orx/core/handle.h"
#include "vesk/commands/command.h"
#include "vesk/support/errors.h"
#include "vesk/support/hooks.h"
#include "vesk/support/interrupt.h"
#include "vesk/support/malloced.h"
#include "vesk/support/numbers.h"
#include "vesk/support/pager.h"
#include "vesk/support/regex.h"
#include "vesk/support/ui_file.h"
#include "vesk/symbols/block.h"
#include "vesk/symbols/partial_symtab.h"
#include "vesk/symbols/program_space.h"
#include "vesk/symbols/symbol_lookup.h"

#include <readline/tilde.h>

#include <cstdlib>
#include <memory>

namespace vesk {
namespace {

// Readline's tilde_expand returns a malloc'd string that the caller must free, hence the owning
// pointer. The result is copied into a std::string before that pointer goes out of scope. If no
// string comes back, the name is returned as it was given.
std::string tilde_expanded(const std::string &name) {
  unique_malloced_ptr<char> expanded(tilde_expand(name.c_str()));
  return expanded ? std::string(expanded.get()) : name;
}

// Indexed by the numeric value of domain_enum, so the order must follow the enumerators. Each text
// carries its own trailing comma, which lets domain 1 print nothing at all. The null entry marks a
// value with no text: domain 2 gives "struct domain, ", while 3 gives "<invalid domain>, ", as
// does 5 or more.
constexpr const char *domain_names[] = {"undefined domain, ", "", "struct domain, ", nullptr, "label domain, "};

// Indexed by the numeric value of address_class. An enumerator inserted in the middle needs its
// text at the same position, or every later class is mislabelled. The last index is 14; higher
// values print as "<invalid location>".
constexpr const char *class_names[] = {"undefined",
                                       "constant int",
                                       "static",
                                       "register",
                                       "pass by value",
                                       "pass by reference",
                                       "register address parameter",
                                       "stack parameter",
                                       "type",
                                       "label",
                                       "function",
                                       "constant bytes",
                                       "unresolved",
                                       "optimized out",
                                       "computed at runtime"};

// Writes one line per symbol of a slice. The span points into the record's own list, which may
// move as it grows, so nothing may add partial symbols to that record while this runs.
void print_partial_symbols(veskarch *arch, std::span<partial_symbol *const> syms, const char *what, ui_file &out) {
  fprintf_filtered(out, "  %s partial symbols:\n", what);
  for (const partial_symbol *p : syms) {
    quit_if_interrupted();
    std::string line = ::format("    `%s'", p->ginfo.name);
    if (!p->ginfo.demangled_name.empty()) line += ::format("  `%s'", p->ginfo.demangled_name);
    line += ", ";
    // Converted to an unsigned type so that a single upper-bound test is enough before indexing; a
    // negative value would become huge and fail it too.
    const size_t domain = p->domain;
    line += domain < std::size(domain_names) && domain_names[domain] ? domain_names[domain] : "<invalid domain>, ";
    const size_t aclass = p->aclass;
    line += aclass < std::size(class_names) ? class_names[aclass] : "<invalid location>";
    line += ", " + paddress(arch, p->ginfo.value.address) + "\n";
    // The finished line is written as plain text, not as a format string, so a percent sign in a
    // symbol name is printed as it is.
    fputs_filtered(line, out);
  }
}

// The record must be the one that owns the table: the table holds only positions and counts, and
// these are resolved against the record's global and static lists.
void dump_psymtab(objfile &record, partial_symtab &psymtab, ui_file &out) {
  veskarch *arch = get_objfile_arch(record);
  if (psymtab.anonymous)
    fprintf_filtered(out, "\nAnonymous partial symtab (%s) ", psymtab.filename);
  else
    fprintf_filtered(out, "\nPartial symtab for source file %s ", psymtab.filename);
  fprintf_filtered(out, "(object %s)\n\n", host_address_to_string(&psymtab));
  fprintf_filtered(out, "  Read from object file %s (%s)\n", objfile_name(record), host_address_to_string(&record));
  if (psymtab.readin)
    fprintf_filtered(
        out, "  Full symtab was read (at %s by function at %s)\n", host_address_to_string(psymtab.symtab),
        host_address_to_string(psymtab.read_symtab ? static_cast<const void *>(&psymtab.read_symtab) : nullptr));
  fprintf_filtered(out, "  Relocate symbols by ");
  for (size_t i = 0; i < psymtab.section_offsets.size(); ++i) {
    if (i != 0) fprintf_filtered(out, ", ");
    // Offers a break before each offset, so that a long list wraps between addresses and not
    // inside one.
    wrap_here("    ");
    fputs_filtered(paddress(arch, psymtab.section_offsets[i]), out);
  }
  fprintf_filtered(out, "\n");
  fprintf_filtered(out, "  Symbols cover text addresses %s-%s\n", paddress(arch, psymtab.textlow),
                   paddress(arch, psymtab.texthigh));
  fprintf_filtered(out, "  Address map supported - %s.\n", psymtab.psymtabs_addrmap_supported ? "yes" : "no");
  fprintf_filtered(out, "  Depends on %d other partial symtabs.\n", psymtab.number_of_dependencies());
  for (int i = 0; i < psymtab.number_of_dependencies(); ++i) {
    const partial_symtab *dep = psymtab.dependencies[size_t(i)];
    fprintf_filtered(out, "    %d %s %s\n", i, host_address_to_string(dep), dep->filename);
  }
  if (psymtab.user != nullptr)
    fprintf_filtered(out, "  Shared partial symtab with user %s\n", host_address_to_string(psymtab.user));
  // The counts are tested first so that an empty slice leaves no heading without symbols under it.
  if (psymtab.n_global_syms > 0) print_partial_symbols(arch, psymtab_globals(record, psymtab), "Global", out);
  if (psymtab.n_static_syms > 0) print_partial_symbols(arch, psymtab_statics(record, psymtab), "Static", out);
  fprintf_filtered(out, "\n");
}

void maintenance_print_psymbols(command_args args, int) {
  hooks().dont_repeat();
  if (args == nullptr) error("print-psymbols takes an output file name and optional symbol file name");
  const std::vector<std::string> words = buildargv(args);
  // A null argument was handled above; this catches one that is present but holds no words, such
  // as only blanks, before words[0] is used.
  if (words.empty()) error("print-psymbols takes an output file name and optional symbol file name");
  const std::string filename = tilde_expanded(words[0]);
  // Mode "w" empties an existing file here, before any table is looked at, so a source name that
  // matches nothing still leaves an emptied file. The pointer owns the stream and releases it on
  // every way out of the function, errors included.
  std::unique_ptr<ui_file> out = vesk_fopen(filename, "w");
  if (!out) perror_with_name(filename);
  for (const auto &record : current_program_space()->objfiles) {
    // Must come before the walk, since a record whose partial symbols were not read yet would look
    // as if it had no tables. This happens for every record, even when a source name narrows the
    // dump.
    require_partial_symbols(*record, true);
    for (partial_symtab *ps : psymtabs_of(*record)) {
      quit_if_interrupted();
      // The optional second word is compared with the whole name stored in the table; the absolute
      // name is not consulted.
      if (words.size() > 1 && filename_cmp(words[1], ps->filename) != 0) continue;
      dump_psymtab(*record, *ps, *out);
    }
  }
}

// Lists the tables themselves, without their symbols. A null argument selects every table;
// otherwise it is a regular expression matched against each table's file name.
void maintenance_info_psymtabs(command_args regexp, int) {
  if (regexp != nullptr)
    if (const char *complaint = bsd_re_comp(regexp)) error("%s", complaint);
  for (objfile *record : all_objfiles()) {
    veskarch *arch = get_objfile_arch(*record);
    // The record's opening brace is held back until its first matching table, so a record without
    // matches prints nothing. The same flag decides on the closing brace after the loop.
    bool printed_objfile_start = false;
    for (partial_symtab *psymtab : psymtabs_of(require_partial_symbols(*record, true))) {
      quit_if_interrupted();
      // The stored name is a string_view, which need not end in a null character, so it is copied
      // into a string for the matcher. The temporary lives until the call is over.
      if (regexp != nullptr && !bsd_re_exec(std::string(psymtab->filename).c_str())) continue;
      if (!printed_objfile_start) {
        printf_filtered("{ objfile %s ", objfile_name(*record));
        wrap_here("  ");
        printf_filtered("((struct objfile *) %s)\n", host_address_to_string(record));
        printed_objfile_start = true;
      }
      printf_filtered("  { psymtab %s ", psymtab->filename);
      wrap_here("    ");
      printf_filtered("((struct partial_symtab *) %s)\n", host_address_to_string(psymtab));
      printf_filtered("    readin %s\n", psymtab->readin ? "yes" : "no");
      // Shows the field as it stands instead of calling psymtab_to_fullname, which would compute
      // and store the name. "(null)" therefore means that it has not been computed yet.
      printf_filtered("    fullname %s\n", psymtab->fullname.empty() ? "(null)" : psymtab->fullname.c_str());
      printf_filtered("    text addresses %s -- %s\n", paddress(arch, psymtab->textlow),
                      paddress(arch, psymtab->texthigh));
      printf_filtered("    psymtabs_addrmap_supported %s\n", psymtab->psymtabs_addrmap_supported ? "yes" : "no");
      printf_filtered("    globals ");
      // The slice is printed as a debugger array expression: with globals_offset 40 and
      // n_global_syms 3, it gives the address of element 40 followed by "@ 3". The address holds
      // only until the list next moves.
      if (psymtab->n_global_syms > 0)
        printf_filtered("(* (struct partial_symbol **) %s @ %d)\n",
                        host_address_to_string(record->global_psymbols.data() + psymtab->globals_offset),
                        psymtab->n_global_syms);
      else
        printf_filtered("(none)\n");
      printf_filtered("    statics ");
      if (psymtab->n_static_syms > 0)
        printf_filtered("(* (struct partial_symbol **) %s @ %d)\n",
                        host_address_to_string(record->static_psymbols.data() + psymtab->statics_offset),
                        psymtab->n_static_syms);
      else
        printf_filtered("(none)\n");
      printf_filtered("    dependencies ");
      if (psymtab->number_of_dependencies() > 0) {
        printf_filtered("{\n");
        for (const partial_symtab *dep : psymtab->dependencies)
          printf_filtered("      psymtab %s ((struct partial_symtab *) %s)\n", dep->filename,
                          host_address_to_string(dep));
        printf_filtered("    }\n");
      } else {
        printf_filtered("(none)\n");
      }
      printf_filtered("  }\n");
    }
    if (printed_objfile_start) printf_filtered("}\n");
  }
}

// Looks up each partial symbol of one slice in the block of the full table and reports those that
// are missing. The block and the flag must agree: the static slice goes with STATIC_BLOCK, the
// global one with GLOBAL_BLOCK.
void check_slice(objfile &record, partial_symtab &ps, const block *b, bool global) {
  for (const partial_symbol *p : global ? psymtab_globals(record, ps) : psymtab_statics(record, ps)) {
    quit_if_interrupted();
    // Search name and domain decide the match. Address and class are not compared, so a symbol
    // found with a different address passes.
    if (lookup_block_symbol(b, symbol_search_name(p->ginfo), p->domain) != nullptr) continue;
    printf_filtered("%s symbol `", global ? "Global" : "Static");
    puts_filtered(p->ginfo.name);
    printf_filtered("' only found in ");
    puts_filtered(ps.filename);
    printf_filtered(" psymtab\n");
  }
}

// Prints only disagreements, so no output means that none was found among the tables it could
// compare.
void maintenance_check_psymtabs(command_args, int) {
  for (const auto &record : current_program_space()->objfiles) {
    veskarch *arch = get_objfile_arch(*record);
    for (partial_symtab *ps : psymtabs_of(require_partial_symbols(*record, true))) {
      quit_if_interrupted();
      // An inverted range is reported and ends the checks for this table. Equal bounds pass, as
      // they mean that no code was seen.
      if (ps->texthigh < ps->textlow) {
        printf_filtered("Psymtab ");
        puts_filtered(ps->filename);
        printf_filtered(" covers bad range %s - %s\n", paddress(arch, ps->textlow), paddress(arch, ps->texthigh));
        continue;
      }
      // Only what was already expanded is checked; the check expands nothing.
      if (!ps->readin || ps->symtab == nullptr || ps->symtab->blockvector == nullptr) continue;
      const blockvector &bv = *ps->symtab->blockvector;
      check_slice(*record, *ps, bv.blocks.at(STATIC_BLOCK), false);
      const block *global = bv.blocks.at(GLOBAL_BLOCK);
      check_slice(*record, *ps, global, true);
      // The partial range must lie within the global block; a wider block is fine. For example,
      // 0x1000-0x1200 against a block of 0x1000-0x1180 is reported, because 0x1200 lies past its
      // end. A texthigh of zero, the default, means there is no range to compare.
      if (ps->texthigh != 0 && (ps->textlow < global->startaddr || ps->texthigh > global->endaddr)) {
        printf_filtered("Psymtab ");
        puts_filtered(ps->filename);
        printf_filtered(" covers %s - %s", paddress(arch, ps->textlow), paddress(arch, ps->texthigh));
        printf_filtered(" but symtab covers only %s - %s\n", paddress(arch, global->startaddr),
                        paddress(arch, global->endaddr));
      }
    }
  }
}

} // namespace

// Each command is added under its last word to the list of its prefix, so "psymbols" in
// maintenanceprintlist is typed as maintenance print psymbols.
void _initialize_psymtab() {
  add_cmd("psymbols", class_maintenance, maintenance_print_psymbols,
          "Print dump of current partial symbol definitions.\nEntries in the partial symbol table are dumped to file "
          "OUTFILE.\nIf a SOURCE file is specified, dump only that file's partial symbols.",
          tables().maintenanceprintlist);
  add_cmd("psymtabs", class_maintenance, maintenance_info_psymtabs,
          "List the partial symbol tables for all object files.\nThis does not include information about individual "
          "partial symbols,\njust the symbol table structures themselves.",
          tables().maintenanceinfolist);
  add_cmd("check-psymtabs", class_maintenance, maintenance_check_psymtabs,
          "Check consistency of currently expanded psymtabs versus symtabs.", tables().maintenancelist);
}

} // namespace vesk
