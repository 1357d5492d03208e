/*
 * Runs the symbol listing, from the command line to the last printed line. The options are decoded
 * first, because the settings they fill steer what comes after: which symbols are read, how they
 * are sorted and what a line holds. A named file is then opened and taken either as an archive,
 * whose members are walked, or as a single object, and both ways end in display_object. There the
 * symbol table is read, selected from and sorted, and passed line by line to a printer made for
 * that object. An input that cannot be used is counted and the walk goes on, and the count becomes
 * the exit status.
 */
#include "corvel/nm/symbol_lister.h"

#include "corvel/common/files.h"
#include "corvel/common/messages.h"
#include "corvel/nm/symbol_places.h"
#include "corvel/nm/symbol_printer.h"
#include "libquarn/option_parser.h"
#include "orx/archive/archive.h"
#include "orx/core/error.h"
#include "orx/core/open.h"
#include "orx/core/operations.h"

#include <clocale>
#include <malloc.h>

// Where the C library's start file begins the initialised data, and where the linker ends the zeroed data.
extern "C" char __data_start[], end[];

namespace corvel {
namespace {

/// The bytes of the program's data segment: its static data and zeroed data, and the memory the allocator holds.
/// The break less the address of the environment means nothing once the loader puts the program, the libraries and
/// the heap apart, and comes out negative.
long data_segment_size() {
  // The arena field leaves out blocks that the allocator mapped one by one; hblkhd counts those,
  // so the two add up without overlap.
  const struct mallinfo2 heap = ::mallinfo2();
  return static_cast<long>(end - __data_start) + static_cast<long>(heap.arena + heap.hblkhd);
}

constexpr std::string_view usage_text = R"([option(s)] [file(s)]
 List symbols in [file(s)] (a.out by default).
 The options are:
  -a, --debug-syms       List the debugging symbols too
  -A, -o, --print-file-name  Begin every line with the file's name
  -B                     Use the bsd layout
  -C, --demangle[=STYLE] Show names as the programmer wrote them; STYLE is auto,
                          ostrel, lucid, arm, hp, edg, ostrel-v3, java, ombrin,
                          dlang or none
      --no-demangle      Show names as they are stored
  -D, --dynamic          List the dynamic symbols in place of the ordinary ones
      --defined-only     List only defined symbols
  -e                     (ignored)
  -f, --format=FORMAT    Use the layout bsd (the default), sysv or posix
  -g, --extern-only      List only external symbols
  -l, --line-numbers     Show where in the source each symbol is defined or used
  -n, -v, --numeric-sort Sort by address
  -p, --no-sort          Keep the order of the symbol table
  -P, --portability      Use the posix layout
  -r, --reverse-sort     Sort the other way round
      --plugin NAME      Load the specified plugin
  -S, --print-size       Show the sizes of defined symbols
  -s, --print-armap      Show the index of an archive
      --size-sort        Sort by size
      --special-syms     List symbols that are special to the target too
      --stats            Report the memory used
      --synthetic        List made-up symbols, such as those of PLT entries, too
  -t, --radix=RADIX      Print values in octal (o), decimal (d) or hexadecimal (x)
      --target=NAME      Read the files in this object format
  -u, --undefined-only   List only undefined symbols
  -X 32_64               (ignored)
  @FILE                  Read options from FILE
  -h, --help             Print this help
  -V, --version          Print the version

)";

/// More would wrap round to success.
constexpr int highest_status = 255;

enum class option_id {
  debug_syms,
  file_name,
  bsd,
  demangle,
  no_demangle,
  dynamic,
  defined_only,
  layout,
  extern_only,
  help,
  line_numbers,
  numeric_sort,
  no_sort,
  posix,
  reverse_sort,
  print_size,
  print_armap,
  size_sort,
  stats,
  synthetic,
  radix,
  target,
  plugin,
  undefined_only,
  version,
  word_size,
  ignored
};
using enum option_id;

// Spellings that share an id run the same case in decode_options. Demangling needs two rows
// because only the long spelling takes a style: in "-C auto" the word "auto" is an operand, while
// "--demangle=auto" carries it as the argument.
constexpr option_row<option_id> options[] = {
    {debug_syms, 'a', "debug-syms"},
    {file_name, 'A', "print-file-name"},
    {file_name, 'o'},
    {bsd, 'B'},
    {demangle, 'C'},
    {demangle, no_letter, "demangle", option_argument::optional},
    {no_demangle, no_letter, "no-cplus"},
    {no_demangle, no_letter, "no-demangle"},
    {dynamic, 'D', "dynamic"},
    {defined_only, no_letter, "defined-only"},
    {layout, 'f', "format", option_argument::required},
    {extern_only, 'g', "extern-only"},
    {help, 'h', "help"},
    {help, 'H'},
    {line_numbers, 'l', "line-numbers"},
    {numeric_sort, 'n', "numeric-sort"},
    {numeric_sort, 'v'},
    {no_sort, 'p', "no-sort"},
    {posix, 'P', "portability"},
    {reverse_sort, 'r', "reverse-sort"},
    {print_size, 'S', "print-size"},
    {print_armap, 's', "print-armap"},
    {size_sort, no_letter, "size-sort"},
    {stats, no_letter, "stats"},
    {synthetic, no_letter, "synthetic"},
    {radix, 't', "radix", option_argument::required},
    {target, no_letter, "target", option_argument::required},
    {plugin, no_letter, "plugin", option_argument::required},
    {undefined_only, 'u', "undefined-only"},
    {version, 'V', "version"},
    {word_size, 'X', {}, option_argument::required},
    {ignored, 'e'},
    // None of our formats has special symbols to hide.
    {ignored, no_letter, "special-syms"},
};

// Only the first letter counts, so "b", "bsd" and "Berkeley" all choose bsd. An empty name matches
// nowhere, since find_first_of then gives npos, and ends in the fatal error.
symbol_layout layout_named(std::string_view name) {
  if (name.find_first_of("bB") == 0) return symbol_layout::bsd;
  if (name.find_first_of("sS") == 0) return symbol_layout::sysv;
  if (name.find_first_of("pP") == 0) return symbol_layout::posix;
  fatal("%s: invalid output format", name);
}

// Looks at the first letter alone: "octal" gives 'o', while "hex" is refused because 'h' is not
// among the three. An empty name is refused as well, so name[0] exists when it is returned.
char radix_named(std::string_view name) {
  if (name.find_first_of("odx") != 0) fatal("%s: invalid radix", name);
  return name[0];
}

/// Appends the symbols that the format makes up from the file's ordinary or dynamic ones.
void add_synthetic_symbols(orx &file, orx_symbol_table &symbols, bool are_dynamic) {
  // Stands in for whichever of the two tables does not apply below.
  const orx_symbol_table none;
  // Three cases: the caller's symbols are already the dynamic ones; the file is dynamic or
  // executable and its dynamic table is read here; or it is neither, such as a relocatable object,
  // and an empty table is used, which counts as success in the next test.
  const auto dynamic_symbols = are_dynamic                        ? symbols
                               : file.flags.any(DYNAMIC | EXEC_P) ? orx_canonicalize_dynamic_symtab(file)
                                                                  : none;
  // An executable may well have no dynamic symbols, for example when it is linked statically.
  // These two errors therefore go on with an empty table, and any other is fatal.
  if (!dynamic_symbols && orx_get_error() != orx_error_invalid_operation && orx_get_error() != orx_error_no_symbols)
    orx_fatal(file.filename);
  // When the symbols are dynamic they go in the dynamic place only, and the ordinary place gets
  // the empty table. If the format makes nothing up, the caller's list stays as it was.
  if (const auto made_up = orx_get_synthetic_symtab(file, are_dynamic ? none : symbols, dynamic_symbols.value_or(none)))
    symbols.insert(symbols.end(), made_up->begin(), made_up->end());
}

} // namespace

// Returns the number of files that failed, or 0 when all could be listed.
int symbol_lister::execute() {
  std::setlocale(LC_COLLATE, "");
  library.settings.program_path = arguments[0];
  std::vector<std::string_view> files = decode_options();
  // Stops before any file is opened, with the status of success, as the empty listing is what the
  // options ask for.
  if (settings_.order == symbol_order::by_size && settings_.undefined_only) {
    non_fatal("Using the --size-sort and --undefined-only options together");
    non_fatal("will produce no output, since undefined symbols have no size.");
    return 0;
  }
  // The default must be in place before the files are counted: "a.out" alone gives a size of 1 and
  // no heading, while two operands give 2 > 1 and a heading for each.
  if (files.empty()) files = {"a.out"};
  settings_.filename_per_file = files.size() > 1;

  // The limit is applied at each step, so 300 bad files give 255. Without it the system would keep
  // only the low eight bits, 300 - 256 = 44.
  int failures = 0;
  for (const std::string_view name : files)
    if (!display_file(name)) failures = std::min(failures + 1, highest_status);
  if (settings_.show_stats) non_fatal("data size %ld", data_segment_size());
  return failures;
}

// Fills settings_ and the library's settings, and returns the operands. Options that write the
// same field replace one another, so "-n -p" keeps the stored order and "-P -B" uses the bsd
// layout.
std::vector<std::string_view> symbol_lister::decode_options() {
  bool show_version = false;
  option_parser parser(arguments, options);
  while (const auto option = parser.next()) {
    if (option->kind == option_kind::invalid) exit_with_usage(usage_text, 1);
    switch (option->id) {
    case debug_syms: settings_.print_debug_syms = true; break;
    case file_name: settings_.filename_per_symbol = true; break;
    case bsd: settings_.layout = symbol_layout::bsd; break;
    case posix: settings_.layout = symbol_layout::posix; break;
    case layout: settings_.layout = layout_named(option->text()); break;
    // The style may be absent, as it is for -C, so the argument is handed on as it came.
    case demangle: settings_.names.enable_demangling(option->argument); break;
    case no_demangle: settings_.names.disable_demangling(); break;
    case dynamic: settings_.dynamic = true; break;
    case defined_only: settings_.defined_only = true; break;
    case undefined_only: settings_.undefined_only = true; break;
    case extern_only: settings_.external_only = true; break;
    case line_numbers: settings_.line_numbers = true; break;
    case numeric_sort: settings_.order = symbol_order::by_address; break;
    case no_sort: settings_.order = symbol_order::as_stored; break;
    case size_sort: settings_.order = symbol_order::by_size; break;
    case reverse_sort: settings_.reverse_sort = true; break;
    case print_size: settings_.print_size = true; break;
    case print_armap: settings_.print_armap = true; break;
    case stats: settings_.show_stats = true; break;
    case synthetic: settings_.show_synthetic = true; break;
    case radix:
      if (const char letter = radix_named(option->text()); letter != 'x') settings_.print_radix = letter;
      break;
    case target: settings_.target = option->text(); break;
    case plugin: library.settings.plugin = option->text(); break;
    case word_size:
      if (option->text() != "32_64") fatal("Only -X 32_64 is supported");
      break;
    // Help ends the program at once, while the version waits for the end of the loop: "-V -h"
    // prints the help, and an invalid option after -V still ends with status 1.
    case help: exit_with_usage(usage_text, 0, ".");
    case version: show_version = true; break;
    case ignored: break;
    }
  }
  if (show_version) print_version("nm");
  return parser.operands();
}

// Returns false if the file counts as a failure. An archive that was walked to its end is a
// success, whatever its members turned out to be.
bool symbol_lister::display_file(std::string_view name) {
  if (!is_usable_input(name)) return false;
  const auto file = orx_openr(library, name, settings_.target);
  if (!file) {
    orx_nonfatal(name);
    return false;
  }
  // Line lookup reads debugging sections, which may be stored compressed, so decompression is
  // asked for only with line numbers, and before the file's format is checked.
  file->flags.set(ORX_DECOMPRESS, settings_.line_numbers);
  // The archive check comes first; whatever is not an archive is tried as an object, and
  // display_object deals with a file that is neither.
  if (!orx_check_format(*file, orx_archive)) return display_object(*file, nullptr);
  display_archive(*file);
  return true;
}

void symbol_lister::display_archive(orx &archive) {
  // Only bsd needs the archive's name here, since its member headings hold the bare member name.
  // The other layouts put "archive[member]" in each member's heading.
  if (settings_.layout == symbol_layout::bsd && settings_.filename_per_file)
    standard_output().print("\n%s:\n", archive.filename);
  if (settings_.print_armap) print_archive_index(archive);
  // The result for a member is dropped, so one that is no object does not change the exit status.
  // A walk that breaks off is fatal, and the files after this archive are not listed.
  if (!for_each_member(archive, [&](orx &member) { display_object(member, &archive); })) orx_fatal(archive.filename);
}

void symbol_lister::print_archive_index(orx &archive) {
  if (!archive.has_armap) return;
  const std::span<const carsym> index = orx_archive_map(archive);
  standard_output().write("\nArchive index:\n");
  // The same number picks the index entry and the member that defines it. The member is fetched
  // even for an entry with an empty name, which is then left out.
  for (size_t i = 0; i < index.size(); ++i) {
    const orx *member = orx_get_elt_at_index(archive, i);
    if (!member) orx_fatal("orx_get_elt_at_index");
    if (!index[i].name.empty())
      standard_output().print("%s in %s\n", settings_.names.shown(&archive, index[i].name), member->filename);
  }
}

// Returns false only for a file that is not a recognised object. One without symbols gets its
// heading and a message, and counts as a success.
bool symbol_lister::display_object(orx &file, const orx *archive) {
  if (!is_recognised_as(file, orx_object, file.filename)) return false;
  const symbol_printer printer(settings_, file, archive);
  printer.print_heading();
  const orx_symbol_table symbols = read_symbols(file);
  if (symbols.empty()) {
    non_fatal("%s: no symbols", file.filename);
    return true;
  }

  // Made once for the object and only on demand, because its constructor reads the whole symbol
  // table again.
  std::optional<symbol_places> places;
  if (settings_.line_numbers) places.emplace(file);
  output_stream &out = standard_output();
  for (const listed_symbol &listed : select_symbols(file, symbols, settings_)) {
    // Looked up before the line is begun: a lookup can end in a fatal error, which would otherwise
    // leave half a line in the output buffer.
    const auto place = places ? places->find(*listed.symbol) : std::nullopt;
    printer.append_line(out.buffer(), listed);
    if (place) out.print("\t%s:%u", *place->filename, place->line);
    out.put('\n');
  }
  return true;
}

// Returns an empty table when there is nothing to list; a failure to read the ordinary table is
// fatal.
orx_symbol_table symbol_lister::read_symbols(orx &file) const {
  // The flag is not consulted for dynamic symbols, which a stripped shared library can still have.
  if (!settings_.dynamic && file.flags.none(HAS_SYMS)) return {};
  auto symbols = orx_read_minisymbols(file, settings_.dynamic);
  // The flag promised ordinary symbols, so failing to read them is an error. A failed read of
  // dynamic symbols is taken as having none.
  if (!symbols && !settings_.dynamic) orx_fatal(file.filename);
  // Leaves before made-up symbols are added, so a file with no stored symbols gets none of those
  // either.
  if (!symbols || symbols->empty()) return {};
  if (settings_.show_synthetic) add_synthetic_symbols(file, *symbols, settings_.dynamic);
  // The table lies inside the optional, so a plain return would copy it.
  return std::move(*symbols);
}

} // namespace corvel
