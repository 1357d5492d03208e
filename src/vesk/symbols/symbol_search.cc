#include "vesk/symbols/symbol_search.h"

#include "libquarn/file_name.h"
#include "vesk/commands/command.h"
#include "vesk/commands/settings.h"
#include "vesk/languages/language.h"
#include "vesk/support/errors.h"
#include "vesk/support/file_names.h"
#include "vesk/support/hooks.h"
#include "vesk/support/interrupt.h"
#include "vesk/support/numbers.h"
#include "vesk/support/pager.h"
#include "vesk/support/sort_by_keys.h"
#include "vesk/symbols/block.h"
#include "vesk/symbols/language_hooks.h"
#include "vesk/symbols/line_lookup.h"
#include "vesk/symbols/objfile.h"
#include "vesk/symbols/partial_symtab.h"
#include "vesk/symbols/program_space.h"
#include "vesk/symbols/skip.h"
#include "vesk/symbols/source_listing.h"
#include "vesk/symbols/symbol_lookup.h"
#include "vesk/symbols/symbol_reader.h"
#include "vesk/types/type.h"
#include "vesk/types/type_print_options.h"

#include <regex.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace vesk {
namespace {

/// The minimal-symbol kinds of each search kind.
constexpr std::array<std::array<minimal_symbol_type, 4>, 3> kinds_of_search = {{
    {mst_data, mst_bss, mst_file_data, mst_file_bss},
    {mst_text, mst_file_text, mst_solib_trampoline, mst_text_gnu_ifunc},
    {mst_abs, mst_abs, mst_abs, mst_abs},
}};

bool accepted(search_domain kind, minimal_symbol_type type) {
  return std::ranges::find(kinds_of_search[kind], type) != kinds_of_search[kind].end();
}

/// A compiled expression, or none.
class search_pattern {
public:
  explicit search_pattern(const char *text) {
    if (!text) return;
    const int flags = REG_NOSUB | (hooks().names_case_sensitive() ? 0 : REG_ICASE);
    if (const int code = ::regcomp(&pattern_, text, flags); code != 0) {
      std::array<char, 256> message{};
      ::regerror(code, &pattern_, message.data(), message.size());
      error("Invalid regexp (%s): %s", message.data(), text);
    }
    compiled_ = true;
    if (flags == REG_NOSUB && is_literal(text)) literal_ = text;
  }
  ~search_pattern() {
    if (compiled_) ::regfree(&pattern_);
  }
  search_pattern(const search_pattern &) = delete;
  search_pattern &operator=(const search_pattern &) = delete;

  bool matches(std::string_view name) const {
    if (!compiled_) return true;
    // The matcher sees the name up to its first NUL, as a C string ends there.
    if (literal_) return name.substr(0, name.find('\0')).find(*literal_) != std::string_view::npos;
    text_.assign(name);
    return ::regexec(&pattern_, text_.c_str(), 0, nullptr, 0) == 0;
  }

private:
  /// An expression of plain characters only, which matches wherever its text occurs: in a basic expression none of
  /// these has a meaning of its own, alone or in sequence.
  static bool is_literal(std::string_view text) {
    return std::ranges::all_of(text, [](char c) {
      return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
             std::string_view("_:~<>,=!&%-/ @#").find(c) != std::string_view::npos;
    });
  }

  regex_t pattern_{};
  bool compiled_ = false;
  /// The text of a case-sensitive expression that is plain characters, searched for without the matcher.
  std::optional<std::string> literal_;
  /// The name handed to the matcher, kept to reuse its room.
  mutable std::string text_;
};

constexpr std::string_view operator_characters = "+-*/%^&|!~=<>,()[]?:";

/// An expression that names an operator, spaced as the symbols' names are: "operator+" and "operator int".
std::optional<std::string> normalise_operator(const char *regexp) {
  if (std::strncmp(regexp, "operator", 8) != 0) return std::nullopt;
  const char after = regexp[8];
  if (std::isalpha(static_cast<unsigned char>(after)) || after == '_' || after == '$' || after == '\0')
    return std::nullopt;
  const char *opend = regexp + 8;
  while (*opend == ' ' || *opend == '\t') ++opend;
  const char *opname = opend;
  if (std::isalpha(static_cast<unsigned char>(*opend)) || *opend == '_' || *opend == '$') {
    // A conversion operator: its type name.
    while (std::isalnum(static_cast<unsigned char>(*opend)) || *opend == '_' || *opend == '$') ++opend;
  } else {
    while (*opend != '\0') {
      const char c = *opend;
      if (c < ' ' || c > '~' || (c != '\\' && operator_characters.find(c) == std::string_view::npos))
        error("`operator %s' not supported", opend);
      if (c == '(' && opend[1] != ')') error("`operator ()' must be specified without whitespace in `()'");
      if (c == '?' && opend[1] != ':') error("`operator ?:' must be specified without whitespace in `?:'");
      if (c == '[' && opend[1] != ']') error("`operator []' must be specified without whitespace in `[]'");
      if (c == '\\' && opend[1] == '[') {
        if (opend[2] == ']') error("mismatched quoting on brackets, try 'operator\\[\\]'");
        if (opend[2] != '\\' || opend[3] != ']') error("nothing is allowed between '[' and ']'");
        opend += 4;
        continue;
      }
      opend += c == '(' || c == '?' || c == '[' ? 2 : 1;
    }
  }
  const bool word = std::isalpha(static_cast<unsigned char>(*opname)) || *opname == '_' || *opname == '$';
  const ptrdiff_t blanks = opname - (regexp + 8);
  if (word ? blanks == 1 : blanks == 0) return std::nullopt;
  return ::format("operator%s%s", word ? " " : "", std::string_view(opname, size_t(opend - opname)));
}

bool file_matches(std::string_view file, const std::vector<std::string> &files, bool basenames) {
  if (files.empty()) return true;
  if (file.empty()) return false;
  for (const std::string &wanted : files)
    if (compare_filenames_for_search(file, basenames ? lbasename(wanted) : std::string_view(wanted))) return true;
  return false;
}

bool class_suits(const symbol &sym, search_domain kind) {
  const address_class aclass = sym.aclass();
  switch (kind) {
  case VARIABLES_DOMAIN:
    // A function that exists only inlined is no variable, though it has no block.
    return aclass != LOC_TYPEDEF && aclass != LOC_UNRESOLVED && aclass != LOC_BLOCK && !sym.is_inlined &&
           !(aclass == LOC_CONST && sym.type != nullptr && sym.type->code() == TYPE_CODE_ENUM);
  case FUNCTIONS_DOMAIN: return aclass == LOC_BLOCK;
  case TYPES_DOMAIN: return aclass == LOC_TYPEDEF;
  default: return false;
  }
}

bool same_result(const symbol_search &a, const symbol_search &b) {
  return !compare_search_syms(a, b) && !compare_search_syms(b, a);
}

/// The names that the global and static blocks of an object file's expanded units hold in the variables' domain.
/// A name found here is one that a lookup by linkage name finds, without hashing it again for every block; a name
/// missing here is looked up the long way, for units that were expanded since.
class expanded_names {
public:
  bool contains(objfile &record, std::string_view name) {
    auto [entry, made] = names_.try_emplace(&record);
    if (made) entry->second.fill(record);
    return entry->second.contains(name);
  }

private:
  /// The names of one object file's expanded units, found through a table of slots by open addressing, each slot
  /// the high half of its name's hash and the name's number: a set of a node for each of the tens of thousands of
  /// names in a large program's expanded units took longer to make than the listing's own search, a sorted array's
  /// search missed the caches at every step, and slots that held the names themselves made a table three times the
  /// size, whose fresh pages the kernel cleared.
  class name_table {
  public:
    void fill(objfile &main_objfile) {
      for (objfile *each = &main_objfile; each != nullptr;
           each = each == &main_objfile ? main_objfile.separate_debug_objfile : each->separate_debug_objfile_link)
        for (symtab *s : each->symtabs) {
          if (!s->primary || s->blockvector == nullptr) continue;
          for (block_enum which : {GLOBAL_BLOCK, STATIC_BLOCK}) {
            block_iterator iterator;
            for (symbol *sym = block_iterator_first(s->blockvector->blocks[size_t(which)], iterator); sym != nullptr;
                 sym = block_iterator_next(iterator))
              if (symbol_matches_domain(sym->ginfo.language, sym->domain, VAR_DOMAIN))
                names_.push_back(symbol_search_name(*sym));
          }
        }
      // At most half full, so that a search for a missing name ends soon.
      slots_.assign(std::bit_ceil(2 * names_.size() + 2), {});
      for (uint32_t number = 0; number < names_.size(); ++number) {
        const std::string_view name = names_[number];
        const size_t hash = std::hash<std::string_view>()(name);
        for (size_t at = hash & mask();; at = (at + 1) & mask()) {
          slot &here = slots_[at];
          if (here.number == 0) {
            here = {high_half(hash), number + 1};
            break;
          }
          if (here.hash == high_half(hash) && names_[here.number - 1] == name) break;
        }
      }
    }
    bool contains(std::string_view name) const {
      const size_t hash = std::hash<std::string_view>()(name);
      for (size_t at = hash & mask();; at = (at + 1) & mask()) {
        const slot &here = slots_[at];
        if (here.number == 0) return false;
        if (here.hash == high_half(hash) && names_[here.number - 1] == name) return true;
      }
    }

  private:
    struct slot {
      uint32_t hash = 0;   ///< The high half of the name's hash; the low bits chose the slot.
      uint32_t number = 0; ///< One more than the name's place in `names_`; 0 in a free slot.
    };
    static uint32_t high_half(size_t hash) { return uint32_t(uint64_t(hash) >> 32); }
    size_t mask() const { return slots_.size() - 1; }
    std::vector<std::string_view> names_;
    std::vector<slot> slots_;
  };

  std::unordered_map<objfile *, name_table> names_;
};

/// Whether the minimal symbol has a debugging counterpart: a symtab over a function, a symbol of a variable.
bool has_debug_counterpart(objfile &record, const minimal_symbol &msymbol, search_domain kind, expanded_names &known,
                           pc_symtab_finder &units) {
  if (kind == FUNCTIONS_DOMAIN) {
    if (units.finds(msymbol.address())) return true;
  }
  const std::string name = demangle_for_lookup(msymbol.linkage_name(), msymbol.ginfo.language);
  if (known.contains(record, name)) return true;
  return lookup_symbol_in_objfile_from_linkage_name(record, msymbol.linkage_name(), msymbol.ginfo.language) != nullptr;
}

void symtab_symbol_info(const char *regexp, search_domain kind) {
  vesk_assert(kind <= TYPES_DOMAIN);
  static constexpr const char *words[] = {"variable", "function", "type"};
  const std::vector<symbol_search> found = search_symbols(regexp, kind);
  if (regexp)
    printf_filtered("All %ss matching regular expression \"%s\":\n", words[kind], regexp);
  else
    printf_filtered("All defined %ss:\n", words[kind]);
  std::string last;
  bool printed_file = false, first_minimal = true;
  for (const symbol_search &result : found) {
    quit_if_interrupted();
    if (result.symbol != nullptr) {
      print_symbol_info(kind, result.symtab, result.symbol, result.block, printed_file ? last.c_str() : nullptr);
      last = std::string(symtab_to_filename_for_display(*result.symtab));
      printed_file = true;
      continue;
    }
    if (first_minimal) {
      printf_filtered("\nNon-debugging symbols:\n");
      first_minimal = false;
    }
    const veskarch *arch = get_objfile_arch(*result.msymbol.objfile);
    const bool narrow = hooks().address_bits(arch) <= 32 || arch == nullptr;
    printf_filtered("%s  %s\n",
                    narrow ? hex_string_custom(LONGEST(result.msymbol.address() & 0xffffffff), 8)
                           : hex_string_custom(LONGEST(result.msymbol.address()), 16),
                    std::string(result.msymbol.minsym->print_name()));
  }
}

/// Prints each name once, separated by ", ", with a place to break the line before each.
class name_list_printer {
public:
  void print(std::string_view name) {
    if (name.empty() || !seen_.insert(std::string(name)).second) return;
    if (!first_) printf_filtered(", ");
    first_ = false;
    wrap_here("");
    fputs_filtered(std::string(name), *vesk_stdout());
  }
  void restart() {
    seen_.clear();
    first_ = true;
  }

private:
  std::unordered_set<std::string> seen_;
  bool first_ = true;
};

void sources_info(command_args, int) {
  if (!have_full_symbols() && !have_partial_symbols()) error("No symbol table is loaded.  Use the \"file\" command.");
  name_list_printer printer;
  printf_filtered("Source files for which symbols have been read in:\n\n");
  for (const auto &record : current_program_space()->objfiles)
    for (symtab *s : record->symtabs) printer.print(symtab_to_fullname(*s));
  printf_filtered("\n\n");
  printf_filtered("Source files for which symbols will be read in on demand:\n\n");
  printer.restart();
  map_partial_symbol_filenames(
      [&](std::string_view filename, std::string_view fullname) {
        printer.print(fullname.empty() ? filename : fullname);
      },
      true);
  printf_filtered("\n");
}

/// A type as C names it, for a debugger that has no language to print it: its name, or what it is made of.
std::string plain_type_name(const type *t, int depth = 0) {
  if (t == nullptr) return "int";
  if (!t->name().empty() || depth > 8) return std::string(t->name());
  switch (t->code()) {
  case TYPE_CODE_PTR: return plain_type_name(t->target(), depth + 1) + " *";
  case TYPE_CODE_STRUCT: return "struct {...}";
  case TYPE_CODE_UNION: return "union {...}";
  case TYPE_CODE_ENUM: return "enum {...}";
  default: return "<unnamed type>";
  }
}

/// The declaration without a language: the type's name and the symbol's.
std::string plain_declaration(const symbol &sym, search_domain kind) {
  const type *t = sym.type;
  if (kind == TYPES_DOMAIN) {
    if (sym.domain != STRUCT_DOMAIN) return ::format("typedef %s %s;\n", plain_type_name(t), symbol_print_name(sym));
    return plain_type_name(t) + ";\n";
  }
  if (t != nullptr && t->code() == TYPE_CODE_FUNC) {
    std::string params;
    for (const field &f : t->fields()) params += (params.empty() ? "" : ", ") + plain_type_name(f.type);
    if (params.empty() && t->main_type->flag_prototyped) params = "void";
    return ::format("%s %s(%s);\n", plain_type_name(t->target()), symbol_print_name(sym), params);
  }
  return ::format("%s %s;\n", plain_type_name(t), symbol_print_name(sym));
}

/// Sorts the results as `compare_search_syms` orders them, finding each one's file and print name once: the
/// comparisons answer as that one's would, so equal results end where it would leave them. The symtabs' file names
/// are ranked once, equal names alike, so that results compare their files by rank.
void sort_results(std::vector<symbol_search> &results) {
  std::vector<const symtab *> owners;
  for (const symbol_search &result : results)
    if (owners.empty() || owners.back() != result.symtab) owners.push_back(result.symtab);
  std::ranges::sort(owners);
  owners.erase(std::unique(owners.begin(), owners.end()), owners.end());
  std::vector<const symtab *> by_name = owners;
  std::ranges::stable_sort(by_name,
                           [](const symtab *a, const symtab *b) { return filename_cmp(a->filename, b->filename) < 0; });
  std::unordered_map<const symtab *, size_t> rank;
  rank.reserve(by_name.size());
  for (size_t i = 0, r = 0; i < by_name.size(); ++i) {
    if (i > 0 && filename_cmp(by_name[i - 1]->filename, by_name[i]->filename) != 0) ++r;
    rank.emplace(by_name[i], r);
  }

  struct key {
    size_t file;
    int block;
    text_prefix prefix;
    std::string_view name;
  };
  sort_by_keys(
      std::span(results),
      [&](const symbol_search &r) {
        const std::string_view name = symbol_print_name(*r.symbol);
        return key{rank.at(r.symtab), r.block, text_prefix(name), name};
      },
      [](const key &a, const key &b) -> std::strong_ordering {
        if (a.file != b.file) return a.file <=> b.file;
        if (a.block != b.block) return a.block <=> b.block;
        return compare_texts(a.prefix, a.name, b.prefix, b.name);
      });
}

} // namespace

bool compare_search_syms(const symbol_search &a, const symbol_search &b) {
  // Results of one symtab, most of a sorted list, share their file name.
  if (a.symtab != b.symtab)
    if (int c = filename_cmp(a.symtab->filename, b.symtab->filename); c != 0) return c < 0;
  if (a.block != b.block) return a.block < b.block;
  return symbol_print_name(*a.symbol) < symbol_print_name(*b.symbol);
}

std::vector<symbol_search> search_symbols(const char *regexp, search_domain kind,
                                          const std::vector<std::string> &files) {
  vesk_assert(kind <= TYPES_DOMAIN);
  std::optional<std::string> rewritten;
  if (regexp != nullptr) rewritten = normalise_operator(regexp);
  const search_pattern pattern(rewritten ? rewritten->c_str() : regexp);
  program_space *space = current_program_space();

  for (const auto &record : space->objfiles)
    if (record->sf != nullptr && record->sf->qf() != nullptr)
      record->sf->qf()->expand_symtabs_matching(
          *record,
          files.empty() ? std::function<bool(std::string_view, bool)>()
                        : [&](std::string_view file, bool basenames) { return file_matches(file, files, basenames); },
          [&](std::string_view name) { return pattern.matches(name); }, kind);

  // The minimal symbols that had no debugging counterpart when they were first looked at, in table order: a later
  // lookup may have expanded a unit that holds one, so they are looked at again before they are listed, but those
  // that had one keep it, as expanding only adds symbols.
  expanded_names known;
  pc_symtab_finder units;
  std::optional<std::vector<bound_minimal_symbol>> without_counterpart;
  if (files.empty() && (kind == VARIABLES_DOMAIN || kind == FUNCTIONS_DOMAIN)) {
    without_counterpart.emplace();
    for (const auto &record : space->objfiles)
      for (minimal_symbol &msymbol : objfile_msymbols(*record)) {
        quit_if_interrupted();
        if (msymbol.created_by_vesk || !accepted(kind, msymbol.type) || !pattern.matches(msymbol.natural_name()))
          continue;
        if (!has_debug_counterpart(*record, msymbol, kind, known, units))
          without_counterpart->push_back({&msymbol, record.get()});
      }
  }

  std::vector<symbol_search> results;
  for (const auto &record : space->objfiles)
    for (symtab *s : record->symtabs) {
      if (!s->primary || s->blockvector == nullptr) continue;
      for (int which : {GLOBAL_BLOCK, STATIC_BLOCK}) {
        block_iterator iterator;
        for (symbol *sym = block_iterator_first(s->blockvector->blocks[size_t(which)], iterator); sym != nullptr;
             sym = block_iterator_next(iterator)) {
          quit_if_interrupted();
          symtab *own = sym->symtab != nullptr ? sym->symtab : s;
          const bool in_files =
              file_matches(own->filename, files, false) ||
              ((basenames_may_differ() || files.empty() || file_matches(lbasename(own->filename), files, true)) &&
               file_matches(symtab_to_fullname(*own), files, false));
          if (!in_files || !class_suits(*sym, kind) || !pattern.matches(symbol_natural_name(*sym))) continue;
          results.push_back({which, own, sym, {}});
        }
      }
    }
  sort_results(results);
  results.erase(std::unique(results.begin(), results.end(), same_result), results.end());

  if (without_counterpart) {
    for (const bound_minimal_symbol &candidate : *without_counterpart) {
      quit_if_interrupted();
      if (!has_debug_counterpart(*candidate.objfile, *candidate.minsym, kind, known, units))
        results.push_back({0, nullptr, nullptr, candidate});
    }
  } else if (files.empty() && kind != FUNCTIONS_DOMAIN) {
    for (const auto &record : space->objfiles)
      for (minimal_symbol &msymbol : objfile_msymbols(*record)) {
        quit_if_interrupted();
        if (msymbol.created_by_vesk || !accepted(kind, msymbol.type) || !pattern.matches(msymbol.natural_name()))
          continue;
        if (has_debug_counterpart(*record, msymbol, kind, known, units)) continue;
        results.push_back({0, nullptr, nullptr, {&msymbol, record.get()}});
      }
  }
  return results;
}

void print_symbol_info(search_domain kind, symtab *s, const symbol *sym, int block, const char *last) {
  const std::string_view file = symtab_to_filename_for_display(*s);
  if (last == nullptr || filename_cmp(last, file) != 0) printf_filtered("\nFile %s:\n", std::string(file));
  if (kind != TYPES_DOMAIN && block == STATIC_BLOCK) printf_filtered("static ");
  const language_defn *lang = current_language();
  if (lang == nullptr || sym->type == nullptr) {
    fputs_filtered(plain_declaration(*sym, kind), *vesk_stdout());
    return;
  }
  if (kind == TYPES_DOMAIN && sym->domain != STRUCT_DOMAIN) {
    lang->print_typedef(sym->type, const_cast<symbol *>(sym), *vesk_stdout());
    return;
  }
  const std::string name(sym->aclass() == LOC_TYPEDEF ? std::string_view() : symbol_print_name(*sym));
  lang->print_type(sym->type, name, *vesk_stdout(), 0, 0, default_ptype_flags());
  printf_filtered(";\n");
}

unsigned &symtab_create_debug() {
  static unsigned level = 0;
  return level;
}

void _initialize_symbol_search() {
  add_setshow_boolean_cmd(
      "basenames-may-differ", class_obscure, &basenames_may_differ(),
      "Set whether a source file may have multiple base names.",
      "Show whether a source file may have multiple base names.",
      "(A \"base name\" is the name of a file with the directory part removed.\nExample: The base name of "
      "\"/home/user/hello.c\" is \"hello.c\".)\nIf set, VESK will canonicalize file names (e.g., expand "
      "symlinks)\nbefore comparing them.  Canonicalization is an expensive operation,\nbut it allows the same file "
      "be known by more than one base name.\nIf not set (the default), all source files are assumed to have just\n"
      "one base name, and vesk will do file name comparisons more efficiently.",
      nullptr, nullptr, tables().setlist, tables().showlist);
  add_setshow_zuinteger_cmd("symtab-create", class_maintenance, &symtab_create_debug(),
                            "Set debugging of symbol table creation.", "Show debugging of symbol table creation.",
                            "When enabled (non-zero), debugging messages are printed when building\nsymbol tables.  A "
                            "value of 1 (one) normally provides enough information.\nA value greater than 1 provides "
                            "more verbose information.",
                            nullptr, nullptr, tables().setdebuglist, tables().showdebuglist);
  add_info(
      "variables", [](command_args args, int) { symtab_symbol_info(args, VARIABLES_DOMAIN); },
      "All global and static variable names, or those matching REGEXP.");
  if (compatibility().dbx_commands)
    add_com(
        "whereis", class_info, [](command_args args, int) { symtab_symbol_info(args, VARIABLES_DOMAIN); },
        "All global and static variable names, or those matching REGEXP.");
  add_info(
      "functions", [](command_args args, int) { symtab_symbol_info(args, FUNCTIONS_DOMAIN); },
      "All function names, or those matching REGEXP.");
  add_info(
      "types", [](command_args args, int) { symtab_symbol_info(args, TYPES_DOMAIN); },
      "All type names, or those matching REGEXP.");
  add_info("sources", sources_info, "Source files in the program.");
  if (compatibility().xdb_commands) {
    add_com("lf", class_info, sources_info, "Source files in the program");
    add_com(
        "lg", class_info, [](command_args args, int) { symtab_symbol_info(args, VARIABLES_DOMAIN); },
        "All global and static variable names, or those matching REGEXP.");
  }
}

} // namespace vesk
