#include "vesk/symbols/symbol_dumps.h"

#include "libquarn/file_name.h"
#include "libquarn/response_file.h"
#include "orx/core/handle.h"
#include "vesk/commands/command.h"
#include "vesk/commands/maintenance.h"
#include "vesk/languages/language.h"
#include "vesk/support/byte_cache.h"
#include "vesk/support/errors.h"
#include "vesk/support/hooks.h"
#include "vesk/support/interrupt.h"
#include "vesk/support/malloced.h"
#include "vesk/support/numbers.h"
#include "vesk/support/pager.h"
#include "vesk/support/regex.h"
#include "vesk/support/ui_file.h"
#include "vesk/symbols/block.h"
#include "vesk/symbols/demangling.h"
#include "vesk/symbols/minimal_symbols.h"
#include "vesk/symbols/objfile.h"
#include "vesk/symbols/program_space.h"
#include "vesk/symbols/symbol_reader.h"
#include "vesk/types/type.h"
#include "vesk/types/type_print_options.h"

#include <readline/tilde.h>

#include <cstdlib>
#include <memory>
#include <sys/stat.h>

namespace vesk {
namespace {

std::string tilde_expanded(const std::string &name) {
  unique_malloced_ptr<char> expanded(tilde_expand(name.c_str()));
  return expanded ? std::string(expanded.get()) : name;
}

void dump_msymbols(objfile &record, ui_file &out) {
  fprintf_filtered(out, "\nObject file %s:\n\n", objfile_name(record));
  if (record.minimal_symbol_count == 0) {
    fprintf_filtered(out, "No minimal symbols found.\n");
    return;
  }
  int index = 0;
  for (const minimal_symbol &symbol : objfile_msymbols(record)) {
    quit_if_interrupted();
    std::string line = ::format("[%2d] %c ", index, msymbol_type_letter(symbol.type));
    line += paddress(get_objfile_arch(record), symbol.address());
    line += ::format(" %s", symbol.linkage_name());
    if (symbol.ginfo.section >= 0) {
      const size_t section = size_t(symbol.ginfo.section);
      if (section < record.sections.size() && record.sections[section].the_orx_section)
        line += ::format(" section %s", record.sections[section].the_orx_section->name);
      else
        line += ::format(" spurious section %ld", long(symbol.ginfo.section));
    }
    if (!symbol.ginfo.demangled_name.empty()) line += ::format("  %s", symbol.ginfo.demangled_name);
    if (const char *filename = msymbol_filename(record, symbol)) line += ::format("  %s", filename);
    line += "\n";
    fputs_filtered(line, out);
    ++index;
  }
  if (record.minimal_symbol_count != index)
    warning("internal error:  minimal symbol count %d != %d", record.minimal_symbol_count, index);
  fprintf_filtered(out, "\n");
}

void maintenance_print_msymbols(command_args args, int) {
  hooks().dont_repeat();
  if (!args) error("print-msymbols takes an output file name and optional symbol file name");
  const std::vector<std::string> words = buildargv(args);
  if (words.empty()) error("print-msymbols takes an output file name and optional symbol file name");
  const std::string filename = tilde_expanded(words[0]);
  std::optional<struct stat> wanted;
  if (words.size() > 1) {
    struct stat st{};
    const std::string real = tilde_expanded(words[1]);
    if (::stat(real.c_str(), &st) != 0) perror_with_name(real);
    wanted = st;
  }
  std::unique_ptr<ui_file> out = vesk_fopen(filename, "w");
  if (!out) perror_with_name(filename);
  for (objfile *record : all_objfiles()) {
    if (wanted) {
      struct stat st{};
      if (::stat(objfile_name(*record).data(), &st) != 0 || st.st_dev != wanted->st_dev || st.st_ino != wanted->st_ino)
        continue;
    }
    dump_msymbols(*record, *out);
  }
  fprintf_filtered(*out, "\n\n");
}

std::string_view language_name(enum language lang) {
  if (const language_defn *defn = language_def(lang)) return defn->la_name;
  static constexpr const char *names[] = {"unknown", "auto",        "c",    "c++",     "d",
                                          "go",      "objective-c", "java", "fortran", "modula-2",
                                          "asm",     "pascal",      "ada",  "opencl",  "minimal"};
  return size_t(lang) < std::size(names) ? names[lang] : "unknown";
}

std::string section_suffix(const objfile &record, const symbol &sym) {
  if (sym.ginfo.section < 0 || size_t(sym.ginfo.section) >= record.sections.size()) return {};
  const asection *section = record.sections[size_t(sym.ginfo.section)].the_orx_section;
  return section ? ::format(" section %s", section->name) : std::string();
}

/// A type as the current language prints it, with its details and without typedef substitution.
void print_type_raw(type *t, std::string_view name, int show, int depth, ui_file &out) {
  current_language()->print_type(t, name, out, show, depth, type_print_raw_options);
}

std::string_view aggregate_keyword(const type *t) {
  switch (t->code()) {
  case TYPE_CODE_ENUM: return "enum";
  case TYPE_CODE_STRUCT: return "struct";
  default: return "union";
  }
}

/// One symbol of a dump: its declaration as the language writes it, then where it lives.
void print_symbol(veskarch *arch, const objfile &record, symbol &sym, int depth, ui_file &out) {
  print_spaces_filtered(depth, out);
  if (sym.domain == LABEL_DOMAIN) {
    const std::string_view name = demangle() ? symbol_natural_name(sym) : sym.ginfo.name;
    fprintf_filtered(out, "label %s at %s", name, paddress(arch, sym.ginfo.value.address));
    fprintf_filtered(out, "%s\n", section_suffix(record, sym));
    return;
  }
  if (sym.domain == STRUCT_DOMAIN) {
    if (sym.type != nullptr && sym.type->main_type->tag_name.empty())
      fprintf_filtered(out, "%s %s = ", aggregate_keyword(sym.type), sym.ginfo.name);
    if (sym.type != nullptr) print_type_raw(sym.type, "", 1, depth, out);
    fprintf_filtered(out, ";\n");
    return;
  }
  if (sym.aclass() == LOC_TYPEDEF) fprintf_filtered(out, "typedef ");
  if (sym.type != nullptr) {
    // An enumeration's values are symbols of their own in the dump.
    print_type_raw(sym.type, symbol_print_name(sym), sym.type->code() == TYPE_CODE_ENUM ? 0 : 1, depth, out);
    fprintf_filtered(out, "; ");
  } else {
    fprintf_filtered(out, "%s ", symbol_print_name(sym));
  }
  switch (sym.aclass()) {
  case LOC_CONST:
    fprintf_filtered(out, "const %s (%s)", plongest(sym.ginfo.value.ivalue), hex_string(sym.ginfo.value.ivalue));
    break;
  case LOC_CONST_BYTES: {
    const unsigned length = sym.type != nullptr ? check_typedef(sym.type)->length : 0;
    fprintf_filtered(out, "const %u hex bytes:", length);
    if (sym.ginfo.value.bytes == nullptr) fprintf_filtered(out, " <unavailable>");
    for (unsigned i = 0; sym.ginfo.value.bytes != nullptr && i < length; ++i)
      fprintf_filtered(out, " %02x", unsigned(sym.ginfo.value.bytes[i]));
    break;
  }
  case LOC_STATIC:
    fprintf_filtered(out, "static at %s%s", paddress(arch, sym.ginfo.value.address), section_suffix(record, sym));
    break;
  case LOC_REGISTER:
    fprintf_filtered(out, "%sregister %s", sym.is_argument ? "parameter " : "", plongest(sym.ginfo.value.ivalue));
    break;
  case LOC_ARG: fprintf_filtered(out, "arg at offset %s", hex_string(sym.ginfo.value.ivalue)); break;
  case LOC_REF_ARG: fprintf_filtered(out, "reference arg at %s", hex_string(sym.ginfo.value.ivalue)); break;
  case LOC_REGPARM_ADDR:
    fprintf_filtered(out, "address parameter register %s", plongest(sym.ginfo.value.ivalue));
    break;
  case LOC_LOCAL: fprintf_filtered(out, "local at offset %s", hex_string(sym.ginfo.value.ivalue)); break;
  case LOC_TYPEDEF: break;
  case LOC_LABEL:
    fprintf_filtered(out, "label at %s%s", paddress(arch, sym.ginfo.value.address), section_suffix(record, sym));
    break;
  case LOC_BLOCK: {
    const block *b = sym.ginfo.value.block;
    fprintf_filtered(out, "block object %s, %s..%s%s", host_address_to_string(b), paddress(arch, b ? b->startaddr : 0),
                     paddress(arch, b ? b->endaddr : 0), section_suffix(record, sym));
    break;
  }
  case LOC_UNRESOLVED: fprintf_filtered(out, "unresolved"); break;
  case LOC_OPTIMIZED_OUT: fprintf_filtered(out, "optimized out"); break;
  case LOC_COMPUTED: fprintf_filtered(out, "computed at runtime"); break;
  default: fprintf_filtered(out, "botched symbol class %x", unsigned(sym.aclass())); break;
  }
  fprintf_filtered(out, "\n");
}

int block_depth(const block *b) {
  int depth = 0;
  while ((b = b->superblock) != nullptr) ++depth;
  return depth;
}

void dump_symtab_1(objfile &record, symtab &s, ui_file &out) {
  veskarch *arch = get_objfile_arch(record);
  fprintf_filtered(out, "\nSymtab for file %s\n", s.filename);
  if (!s.dirname.empty()) fprintf_filtered(out, "Compilation directory is %s\n", s.dirname);
  fprintf_filtered(out, "Read from object file %s (%s)\n", objfile_name(record), host_address_to_string(&record));
  fprintf_filtered(out, "Language: %s\n", language_name(s.language));
  if (s.linetable != nullptr) {
    fprintf_filtered(out, "\nLine table:\n\n");
    for (const linetable_entry &item : s.linetable->items)
      fprintf_filtered(out, " line %d at %s\n", item.line, paddress(arch, item.pc));
  }
  if (!s.primary) {
    fprintf_filtered(out, "\nBlockvector same as previous symtab\n\n");
    return;
  }
  fprintf_filtered(out, "\nBlockvector:\n\n");
  if (s.blockvector != nullptr) {
    for (size_t i = 0; i < s.blockvector->blocks.size(); ++i) {
      const block *b = s.blockvector->blocks[i];
      const int depth = block_depth(b);
      print_spaces_filtered(2 * depth, out);
      fprintf_filtered(out, "block #%03d, object at %s", int(i), host_address_to_string(b));
      if (b->superblock != nullptr) fprintf_filtered(out, " under %s", host_address_to_string(b->superblock));
      fprintf_filtered(out, ", %d syms/buckets in %s..%s", b->dict ? dict_size(*b->dict) : 0,
                       paddress(arch, b->startaddr), paddress(arch, b->endaddr));
      if (b->function != nullptr) {
        fprintf_filtered(out, ", function %s", b->function->ginfo.name);
        if (!b->function->ginfo.demangled_name.empty())
          fprintf_filtered(out, ", %s", b->function->ginfo.demangled_name);
      }
      fprintf_filtered(out, "\n");
      if (b->dict == nullptr) continue;
      dict_iterator iter;
      for (symbol *sym = dict_iterator_first(*b->dict, iter); sym != nullptr; sym = dict_iterator_next(iter)) {
        quit_if_interrupted();
        auto caught = catch_exception(RETURN_MASK_ERROR, [&] { print_symbol(arch, record, *sym, 2 * depth + 1, out); });
        if (caught) exception_fprintf(*vesk_stderr(), *caught, "Error printing symbol:\n");
      }
    }
  }
  fprintf_filtered(out, "\n");
}

void dump_symtab(objfile &record, symtab &s, ui_file &out) {
  // The table's own language governs the dump when it has one.
  const language_defn *saved = current_language();
  if (s.language != language_unknown && s.language != language_auto)
    if (const language_defn *own = language_def(s.language)) current_language() = own;
  struct restore {
    const language_defn *saved;
    ~restore() { current_language() = saved; }
  } guard{saved};
  dump_symtab_1(record, s, out);
}

void maintenance_print_symbols(command_args args, int) {
  hooks().dont_repeat();
  if (args == nullptr) error("Arguments missing: an output file name and an optional symbol file name");
  const std::vector<std::string> words = buildargv(args);
  if (words.empty()) error("Arguments missing: an output file name and an optional symbol file name");
  const std::string filename = tilde_expanded(words[0]);
  std::unique_ptr<ui_file> out = vesk_fopen(filename, "w");
  if (!out) perror_with_name(filename);
  for (const auto &record : current_program_space()->objfiles)
    for (symtab *s : record->symtabs) {
      quit_if_interrupted();
      if (words.size() > 1 && filename_cmp(words[1], s->filename) != 0) continue;
      dump_symtab(*record, *s, *out);
    }
}

void maintenance_print_objfiles(command_args regexp, int) {
  hooks().dont_repeat();
  if (regexp != nullptr)
    if (const char *complaint = bsd_re_comp(regexp)) error("%s", complaint);
  for (objfile *record : all_objfiles()) {
    quit_if_interrupted();
    if (regexp != nullptr && !bsd_re_exec(std::string(objfile_name(*record)).c_str())) continue;
    printf_filtered("\nObject file %s:  ", objfile_name(*record));
    printf_filtered("Objfile at %s, orx at %s, %d minsyms\n\n", host_address_to_string(record),
                    host_address_to_string(record->oorx), record->minimal_symbol_count);
    if (record->sf != nullptr && record->sf->qf() != nullptr) record->sf->qf()->dump(*record);
    if (!record->symtabs.empty()) {
      printf_filtered("Symtabs:\n");
      for (const symtab *s : record->symtabs) {
        printf_filtered("%s at %s, ", s->filename, host_address_to_string(s));
        if (s->objfile != record) printf_filtered("NOT ON CHAIN!  ");
        wrap_here("  ");
      }
      printf_filtered("\n\n");
    }
  }
}

void maintenance_info_symtabs(command_args regexp, int) {
  hooks().dont_repeat();
  if (regexp != nullptr)
    if (const char *complaint = bsd_re_comp(regexp)) error("%s", complaint);
  for (objfile *record : all_objfiles()) {
    bool printed_objfile_start = false;
    for (symtab *s : record->symtabs) {
      quit_if_interrupted();
      if (regexp != nullptr && !bsd_re_exec(std::string(s->filename).c_str())) continue;
      if (!printed_objfile_start) {
        printf_filtered("{ objfile %s ", objfile_name(*record));
        wrap_here("  ");
        printf_filtered("((struct objfile *) %s)\n", host_address_to_string(record));
        printed_objfile_start = true;
      }
      printf_filtered("\t{ symtab %s ", s->filename);
      wrap_here("    ");
      printf_filtered("((struct symtab *) %s)\n", host_address_to_string(s));
      printf_filtered("\t  dirname %s\n", s->dirname.empty() ? std::string_view("(null)") : s->dirname);
      const std::string &fullname = cached_source(*s).fullname;
      printf_filtered("\t  fullname %s\n", fullname.empty() ? std::string_view("(null)") : fullname);
      printf_filtered("\t  blockvector ((struct blockvector *) %s)%s\n", host_address_to_string(s->blockvector),
                      s->primary ? " (primary)" : "");
      printf_filtered("\t  linetable ((struct linetable *) %s)\n", host_address_to_string(s->linetable));
      printf_filtered("\t  debugformat %s\n", cached_details(*s).debugformat);
      printf_filtered("\t}\n");
    }
    if (printed_objfile_start) printf_filtered("}\n");
  }
}

void maintenance_check_symtabs(command_args, int) {
  for (objfile *record : all_objfiles()) {
    bool printed_objfile_start = false;
    for (const symtab *s : record->symtabs) {
      quit_if_interrupted();
      if (s->blockvector != nullptr) continue;
      if (!printed_objfile_start) {
        printf_filtered("{ objfile %s ", objfile_name(*record));
        wrap_here("  ");
        printf_filtered("((struct objfile *) %s)\n", host_address_to_string(record));
        printed_objfile_start = true;
      }
      printf_filtered("  { symtab %s\n", s->filename);
      printf_filtered("    NULL blockvector\n");
      printf_filtered("  }\n");
    }
    if (printed_objfile_start) printf_filtered("}\n");
  }
}

void maintenance_expand_symtabs(command_args args, int) {
  std::vector<std::string> words = args != nullptr ? buildargv(args) : std::vector<std::string>();
  if (words.size() > 1) error("Extra arguments after regexp.");
  const char *regexp = words.empty() ? nullptr : words[0].c_str();
  if (regexp != nullptr)
    if (const char *complaint = bsd_re_comp(regexp)) error("%s", complaint);
  auto file_matcher = [regexp](std::string_view file, bool basenames) {
    return !basenames && (regexp == nullptr || bsd_re_exec(std::string(file).c_str()));
  };
  for (objfile *record : all_objfiles())
    if (record->sf != nullptr && record->sf->qf() != nullptr)
      record->sf->qf()->expand_symtabs_matching(
          *record, file_matcher, [](std::string_view) { return true; }, ALL_DOMAIN);
}

} // namespace

void print_objfile_statistics() {
  for (objfile *record : all_objfiles()) {
    quit_if_interrupted();
    printf_filtered("Statistics for '%s':\n", objfile_name(*record));
    const objstats &stats = record->stats;
    if (stats.n_stabs > 0) printf_filtered("  Number of \"stab\" symbols read: %d\n", stats.n_stabs);
    if (stats.n_minsyms > 0) printf_filtered("  Number of \"minimal\" symbols read: %d\n", stats.n_minsyms);
    if (stats.n_psyms > 0) printf_filtered("  Number of \"partial\" symbols read: %d\n", stats.n_psyms);
    if (stats.n_syms > 0) printf_filtered("  Number of \"full\" symbols read: %d\n", stats.n_syms);
    if (stats.n_types > 0) printf_filtered("  Number of \"types\" defined: %d\n", stats.n_types);
    if (record->sf != nullptr && record->sf->qf() != nullptr) record->sf->qf()->print_stats(*record);
    int symtabs = 0, with_lines = 0, with_blocks = 0;
    for (const symtab *s : record->symtabs) {
      ++symtabs;
      if (s->linetable != nullptr) ++with_lines;
      if (s->primary) ++with_blocks;
    }
    printf_filtered("  Number of symbol tables: %d\n", symtabs);
    printf_filtered("  Number of symbol tables with line tables: %d\n", with_lines);
    printf_filtered("  Number of symbol tables with blockvectors: %d\n", with_blocks);
    if (stats.sz_strtab > 0) printf_filtered("  Space used by a.out string tables: %d\n", stats.sz_strtab);
    printf_filtered("  Total memory used for objfile obstack: %d\n", int(record->objfile_obstack.memory_used()));
    printf_filtered("  Total memory used for ORX obstack: %d\n",
                    record->per_orx ? int(record->per_orx->storage.memory_used()) : 0);
    auto cache_memory = [](const bcache *cache) { return cache ? int(cache->memory_used()) : 0; };
    printf_filtered("  Total memory used for psymbol cache: %d\n", cache_memory(record->psymbol_cache));
    printf_filtered("  Total memory used for macro cache: %d\n",
                    cache_memory(record->per_orx ? record->per_orx->macro_cache : nullptr));
    printf_filtered("  Total memory used for file name cache: %d\n",
                    cache_memory(record->per_orx ? record->per_orx->filename_cache : nullptr));
  }
}

void print_symbol_bcache_statistics() {
  for (objfile *record : all_objfiles()) {
    quit_if_interrupted();
    printf_filtered("Byte cache statistics for '%s':\n", objfile_name(*record));
    // A record that never cached anything shows an empty cache, as one made at its creation would.
    auto show = [](const bcache *cache, std::string_view title) {
      if (cache != nullptr) {
        cache->print_statistics(*vesk_stdout(), title);
      } else {
        const bcache empty;
        empty.print_statistics(*vesk_stdout(), title);
      }
    };
    show(record->psymbol_cache, "partial symbol cache");
    show(record->per_orx ? record->per_orx->macro_cache : nullptr, "preprocessor macro cache");
    show(record->per_orx ? record->per_orx->filename_cache : nullptr, "file name cache");
  }
}

namespace {

/// The symbol tables of the current program space, the primary ones, and the blocks those own.
symtab_counts count_symtabs_and_blocks() {
  symtab_counts counts;
  for (const auto &record : current_program_space()->objfiles)
    for (const symtab *s : record->symtabs) {
      ++counts.nr_symtabs;
      if (!s->primary) continue;
      ++counts.nr_primary_symtabs;
      if (s->blockvector != nullptr) counts.nr_blocks += int(s->blockvector->blocks.size());
    }
  return counts;
}

} // namespace

void _initialize_symmisc() {
  symtab_counter() = count_symtabs_and_blocks;
  add_cmd("symbols", class_maintenance, maintenance_print_symbols,
          "Print dump of current symbol definitions.\nEntries in the full symbol table are dumped to file "
          "OUTFILE.\nIf a SOURCE file is specified, dump only that file's symbols.",
          tables().maintenanceprintlist);
  add_cmd("objfiles", class_maintenance, maintenance_print_objfiles,
          "Print dump of current object file definitions.\nWith an argument REGEXP, list the object files with "
          "matching names.",
          tables().maintenanceprintlist);
  add_cmd("symtabs", class_maintenance, maintenance_info_symtabs,
          "List the full symbol tables for all object files.\nThis does not include information about individual "
          "symbols, blocks, or\nlinetables --- just the symbol table structures themselves.\nWith an argument REGEXP, "
          "list the symbol tables with matching names.",
          tables().maintenanceinfolist);
  add_cmd("check-symtabs", class_maintenance, maintenance_check_symtabs,
          "Check consistency of currently expanded symtabs.", tables().maintenancelist);
  add_cmd("expand-symtabs", class_maintenance, maintenance_expand_symtabs,
          "Expand symbol tables.\nWith an argument REGEXP, only expand the symbol tables with matching names.",
          tables().maintenancelist);
  add_cmd("msymbols", class_maintenance, maintenance_print_msymbols,
          "Print dump of current minimal symbol definitions.\nEntries in the minimal symbol table are dumped to file "
          "OUTFILE.\nIf a SOURCE file is specified, dump only that file's minimal symbols.",
          tables().maintenanceprintlist);
}

} // namespace vesk
