/*
 * Holds the linker's option table and prints the option help from it, so that one list of rows
 * serves both the callers of ld_options and the help. Table order matters to the help: a row with
 * a description opens an entry, and the rows after it that have no description are further
 * spellings of that entry, up to the next described row. print_option_help cuts the table into
 * such runs, spell_entry turns each run into the left-hand column, and the description of the
 * run's first row goes on the right. The table is constant, and nothing here keeps state between
 * calls.
 */
#include "ld/options/option_table.h"

#include "libquarn/output_stream.h"

#include <utility>

namespace ld {
namespace {

// Fills the letter column of rows that have only a long name. It is the same value as no_letter,
// which spell_entry tests for, so such a row adds no one-letter spelling to the help. The opposite
// case, a letter without a long name, is an empty string in the name column, as for -g and -O.
constexpr char none = no_letter;
// Given in rows that take an argument but leave the help's argument column empty, either because
// the name already shows it, as in hash-size=<NUMBER>, or because the help shows none, as for -O
// and -dT. Rows with text in the argument column leave this field out.
constexpr option_argument required = option_argument::required;

// A name that contains "=" is matched as an abbreviation, so the help can show the argument inside it.
constexpr ld_option option_table[] = {
    {OPTION_HPUX_MODE, 'a', "", ONE_DASH, "Shared library control for HP/UX compatibility", "KEYWORD"},
    {OPTION_ARCHITECTURE, 'A', "architecture", TWO_DASHES, "Set architecture", "ARCH"},
    {OPTION_FORMAT, 'b', "format", TWO_DASHES, "Specify target for following input files", "TARGET"},
    {OPTION_MRI_SCRIPT, 'c', "mri-script", TWO_DASHES, "Read MRI format linker script", "FILE"},
    {OPTION_DEFINE_COMMON, 'd', "dc", ONE_DASH, "Force common symbols to be defined"},
    {OPTION_DEFINE_COMMON, none, "dp", ONE_DASH},
    {OPTION_ENTRY, 'e', "entry", TWO_DASHES, "Set start address", "ADDRESS"},
    {OPTION_EXPORT_DYNAMIC, 'E', "export-dynamic", TWO_DASHES, "Export all dynamic symbols"},
    {OPTION_NO_EXPORT_DYNAMIC, none, "no-export-dynamic", TWO_DASHES, "Undo the effect of --export-dynamic"},
    {OPTION_EB, none, "EB", ONE_DASH, "Link big-endian objects"},
    {OPTION_EL, none, "EL", ONE_DASH, "Link little-endian objects"},
    {OPTION_AUXILIARY, 'f', "auxiliary", TWO_DASHES, "Auxiliary filter for shared object symbol table", "SHLIB"},
    {OPTION_FILTER, 'F', "filter", TWO_DASHES, "Filter for shared object symbol table", "SHLIB"},
    {OPTION_IGNORE, 'g', "", ONE_DASH, "Ignored"},
    {OPTION_GPSIZE, 'G', "gpsize", TWO_DASHES, "Small data size (if no size, same as --shared)", "SIZE"},
    {OPTION_SONAME, 'h', "soname", ONE_DASH, "Set internal name of shared library", "FILENAME"},
    {OPTION_DYNAMIC_LINKER, 'I', "dynamic-linker", TWO_DASHES, "Set PROGRAM as the dynamic linker to use", "PROGRAM"},
    {OPTION_LIBRARY, 'l', "library", TWO_DASHES, "Search for library LIBNAME", "LIBNAME"},
    {OPTION_LIBRARY_PATH, 'L', "library-path", TWO_DASHES, "Add DIRECTORY to library search path", "DIRECTORY"},
    {OPTION_IGNORE, none, "sysroot=<DIRECTORY>", TWO_DASHES, "Override the default sysroot location", "", required},
    {OPTION_IGNORE, 'm', "", ONE_DASH, "Set emulation", "EMULATION"},
    {OPTION_PRINT_MAP, 'M', "print-map", TWO_DASHES, "Print map file on standard output"},
    {OPTION_NMAGIC, 'n', "nmagic", TWO_DASHES, "Do not page align data"},
    {OPTION_OMAGIC, 'N', "omagic", EXACTLY_TWO_DASHES, "Do not page align data, do not make text readonly"},
    {OPTION_NO_OMAGIC, none, "no-omagic", EXACTLY_TWO_DASHES, "Page align data, make text readonly"},
    {OPTION_OUTPUT, 'o', "output", EXACTLY_TWO_DASHES, "Set output file name", "FILE"},
    {OPTION_OPTIMIZE, 'O', "", ONE_DASH, "Optimize output file", "", required},
    {OPTION_PLUGIN, none, "plugin", ONE_DASH, "Load named plugin", "PLUGIN"},
    {OPTION_PLUGIN_OPT, none, "plugin-opt", ONE_DASH, "Send arg to last-loaded plugin", "ARG"},
    {OPTION_IGNORE, none, "flto", ONE_DASH, "Ignored for PELK LTO option compatibility", "", option_argument::optional},
    {OPTION_IGNORE, none, "flto-partition=", ONE_DASH, "Ignored for PELK LTO option compatibility", "", required},
    {OPTION_IGNORE, none, "fuse-ld=", ONE_DASH, "Ignored for PELK linker option compatibility", "", required},
    {OPTION_IGNORE, none, "Qy", ONE_DASH, "Ignored for SVR4 compatibility"},
    {OPTION_EMIT_RELOCS, 'q', "emit-relocs", TWO_DASHES, "Generate relocations in final output"},
    {OPTION_RELOCATABLE, 'r', "relocatable", TWO_DASHES, "Generate relocatable output"},
    {OPTION_RELOCATABLE, 'i', "", ONE_DASH},
    {OPTION_JUST_SYMBOLS, 'R', "just-symbols", TWO_DASHES, "Just link symbols (if directory, same as --rpath)", "FILE"},
    {OPTION_STRIP_ALL, 's', "strip-all", TWO_DASHES, "Strip all symbols"},
    {OPTION_STRIP_DEBUG, 'S', "strip-debug", TWO_DASHES, "Strip debugging symbols"},
    {OPTION_STRIP_DISCARDED, none, "strip-discarded", TWO_DASHES, "Strip symbols in discarded sections"},
    {OPTION_NO_STRIP_DISCARDED, none, "no-strip-discarded", TWO_DASHES, "Do not strip symbols in discarded sections"},
    {OPTION_TRACE, 't', "trace", TWO_DASHES, "Trace file opens"},
    {OPTION_SCRIPT, 'T', "script", TWO_DASHES, "Read linker script", "FILE"},
    {OPTION_DEFAULT_SCRIPT, none, "default-script", TWO_DASHES, "Read default linker script", "FILE"},
    {OPTION_DEFAULT_SCRIPT, none, "dT", ONE_DASH, "", "", required},
    {OPTION_UNDEFINED, 'u', "undefined", TWO_DASHES, "Start with undefined reference to SYMBOL", "SYMBOL"},
    {OPTION_UNIQUE, none, "unique", TWO_DASHES, "Don't merge input [SECTION | orphan] sections", "[=SECTION]"},
    {OPTION_UR, none, "Ur", ONE_DASH, "Build global constructor/destructor tables"},
    {OPTION_VERSION_LINE, 'v', "", ONE_DASH, "Print version information"},
    {OPTION_VERSION, none, "version", TWO_DASHES},
    {OPTION_EMULATIONS, 'V', "", ONE_DASH, "Print version and emulation information"},
    {OPTION_DISCARD_ALL, 'x', "discard-all", TWO_DASHES, "Discard all local symbols"},
    {OPTION_DISCARD_LOCALS, 'X', "discard-locals", TWO_DASHES, "Discard temporary local symbols (default)"},
    {OPTION_DISCARD_NONE, none, "discard-none", TWO_DASHES, "Don't discard any local symbols"},
    {OPTION_TRACE_SYMBOL, 'y', "trace-symbol", TWO_DASHES, "Trace mentions of SYMBOL", "SYMBOL"},
    {OPTION_DEFAULT_PATH, 'Y', "", ONE_DASH, "Default search path for Solaris compatibility", "PATH"},
    {OPTION_START_GROUP, '(', "start-group", TWO_DASHES, "Start a group"},
    {OPTION_END_GROUP, ')', "end-group", TWO_DASHES, "End a group"},
    {OPTION_ACCEPT_UNKNOWN_INPUT_ARCH, none, "accept-unknown-input-arch", TWO_DASHES,
     "Accept input files whose architecture cannot be determined"},
    {OPTION_NO_ACCEPT_UNKNOWN_INPUT_ARCH, none, "no-accept-unknown-input-arch", TWO_DASHES,
     "Reject input files whose architecture is unknown"},
    {OPTION_ADD_DT_NEEDED_FOR_DYNAMIC, none, "add-needed", NO_HELP},
    {OPTION_NO_ADD_DT_NEEDED_FOR_DYNAMIC, none, "no-add-needed", NO_HELP},
    {OPTION_ADD_DT_NEEDED_FOR_REGULAR, none, "as-needed", TWO_DASHES,
     "Only set DT_NEEDED for following dynamic libs if used"},
    {OPTION_NO_ADD_DT_NEEDED_FOR_REGULAR, none, "no-as-needed", TWO_DASHES,
     "Always set DT_NEEDED for dynamic libraries mentioned on\n"
     "                                the command line"},
    {OPTION_ASSERT, none, "assert", ONE_DASH, "Ignored for SunOS compatibility", "KEYWORD"},
    {OPTION_CALL_SHARED, none, "Bdynamic", ONE_DASH, "Link against shared libraries"},
    {OPTION_CALL_SHARED, none, "dy", ONE_DASH},
    {OPTION_CALL_SHARED, none, "call_shared", ONE_DASH},
    {OPTION_NON_SHARED, none, "Bstatic", ONE_DASH, "Do not link against shared libraries"},
    {OPTION_NON_SHARED, none, "dn", ONE_DASH},
    {OPTION_NON_SHARED, none, "non_shared", ONE_DASH},
    {OPTION_NON_SHARED, none, "static", ONE_DASH},
    {OPTION_SYMBOLIC, none, "Bsymbolic", ONE_DASH, "Bind global references locally"},
    {OPTION_SYMBOLIC_FUNCTIONS, none, "Bsymbolic-functions", ONE_DASH, "Bind global function references locally"},
    {OPTION_CHECK_SECTIONS, none, "check-sections", TWO_DASHES, "Check section addresses for overlaps (default)"},
    {OPTION_NO_CHECK_SECTIONS, none, "no-check-sections", TWO_DASHES, "Do not check section addresses for overlaps"},
    {OPTION_ADD_DT_NEEDED_FOR_DYNAMIC, none, "copy-dt-needed-entries", TWO_DASHES,
     "Copy DT_NEEDED links mentioned inside DSOs that follow"},
    {OPTION_NO_ADD_DT_NEEDED_FOR_DYNAMIC, none, "no-copy-dt-needed-entries", TWO_DASHES,
     "Do not copy DT_NEEDED links mentioned inside DSOs that follow"},
    {OPTION_CREF, none, "cref", TWO_DASHES, "Output cross reference table"},
    {OPTION_DEFSYM, none, "defsym", TWO_DASHES, "Define a symbol", "SYMBOL=EXPRESSION"},
    {OPTION_DEMANGLE, none, "demangle", TWO_DASHES, "Demangle symbol names [using STYLE]", "[=STYLE]"},
    {OPTION_EMBEDDED_RELOCS, none, "embedded-relocs", TWO_DASHES, "Generate embedded relocs"},
    {OPTION_WARN_FATAL, none, "fatal-warnings", TWO_DASHES, "Treat warnings as errors"},
    {OPTION_NO_WARN_FATAL, none, "no-fatal-warnings", TWO_DASHES, "Do not treat warnings as errors (default)"},
    {OPTION_FINI, none, "fini", ONE_DASH, "Call SYMBOL at unload-time", "SYMBOL"},
    {OPTION_FORCE_EXE_SUFFIX, none, "force-exe-suffix", TWO_DASHES, "Force generation of file with .exe suffix"},
    {OPTION_GC_SECTIONS, none, "gc-sections", TWO_DASHES, "Remove unused sections (on some targets)"},
    {OPTION_NO_GC_SECTIONS, none, "no-gc-sections", TWO_DASHES, "Don't remove unused sections (default)"},
    {OPTION_PRINT_GC_SECTIONS, none, "print-gc-sections", TWO_DASHES, "List removed unused sections on stderr"},
    {OPTION_NO_PRINT_GC_SECTIONS, none, "no-print-gc-sections", TWO_DASHES, "Do not list removed unused sections"},
    {OPTION_HASH_SIZE, none, "hash-size=<NUMBER>", TWO_DASHES, "Set default hash table size close to <NUMBER>", "",
     required},
    {OPTION_HELP, none, "help", TWO_DASHES, "Print option help"},
    {OPTION_INIT, none, "init", ONE_DASH, "Call SYMBOL at load-time", "SYMBOL"},
    {OPTION_MAP, none, "Map", ONE_DASH, "Write a map file", "FILE"},
    {OPTION_NO_DEFINE_COMMON, none, "no-define-common", TWO_DASHES, "Do not define Common storage"},
    {OPTION_NO_DEMANGLE, none, "no-demangle", TWO_DASHES, "Do not demangle symbol names"},
    {OPTION_NO_KEEP_MEMORY, none, "no-keep-memory", TWO_DASHES, "Use less memory and more disk I/O"},
    {OPTION_NO_UNDEFINED, none, "no-undefined", TWO_DASHES, "Do not allow unresolved references in object files"},
    {OPTION_ALLOW_SHLIB_UNDEFINED, none, "allow-shlib-undefined", TWO_DASHES,
     "Allow unresolved references in shared libraries"},
    {OPTION_NO_ALLOW_SHLIB_UNDEFINED, none, "no-allow-shlib-undefined", TWO_DASHES,
     "Do not allow unresolved references in shared libs"},
    {OPTION_ALLOW_MULTIPLE_DEFINITION, none, "allow-multiple-definition", TWO_DASHES, "Allow multiple definitions"},
    {OPTION_NO_UNDEFINED_VERSION, none, "no-undefined-version", TWO_DASHES, "Disallow undefined version"},
    {OPTION_DEFAULT_SYMVER, none, "default-symver", TWO_DASHES, "Create default symbol version"},
    {OPTION_DEFAULT_IMPORTED_SYMVER, none, "default-imported-symver", TWO_DASHES,
     "Create default symbol version for imported symbols"},
    {OPTION_NO_WARN_MISMATCH, none, "no-warn-mismatch", TWO_DASHES, "Don't warn about mismatched input files"},
    {OPTION_NO_WARN_SEARCH_MISMATCH, none, "no-warn-search-mismatch", TWO_DASHES,
     "Don't warn on finding an incompatible library"},
    {OPTION_NO_WHOLE_ARCHIVE, none, "no-whole-archive", TWO_DASHES, "Turn off --whole-archive"},
    {OPTION_NOINHIBIT_EXEC, none, "noinhibit-exec", TWO_DASHES, "Create an output file even if errors occur"},
    {OPTION_NOINHIBIT_EXEC, none, "noinhibit_exec", NO_HELP},
    {OPTION_NOSTDLIB, none, "nostdlib", ONE_DASH,
     "Only use library directories specified on\n"
     "                                the command line"},
    {OPTION_OFORMAT, none, "oformat", EXACTLY_TWO_DASHES, "Specify target of output file", "TARGET"},
    {OPTION_PRINT_OUTPUT_FORMAT, none, "print-output-format", TWO_DASHES, "Print default output format"},
    {OPTION_PRINT_SYSROOT, none, "print-sysroot", TWO_DASHES, "Print current sysroot"},
    {OPTION_IGNORE, none, "qmagic", ONE_DASH, "Ignored for Linux compatibility"},
    {OPTION_REDUCE_MEMORY_OVERHEADS, none, "reduce-memory-overheads", TWO_DASHES,
     "Reduce memory overheads, possibly taking much longer"},
    {OPTION_RELAX, none, "relax", TWO_DASHES, "Reduce code size by using target specific optimizations"},
    {OPTION_NO_RELAX, none, "no-relax", TWO_DASHES, "Do not use relaxation techniques to reduce code size"},
    {OPTION_RETAIN_SYMBOLS_FILE, none, "retain-symbols-file", TWO_DASHES, "Keep only symbols listed in FILE", "FILE"},
    {OPTION_RPATH, none, "rpath", ONE_DASH, "Set runtime shared library search path", "PATH"},
    {OPTION_RPATH_LINK, none, "rpath-link", ONE_DASH, "Set link time shared library search path", "PATH"},
    {OPTION_SHARED, none, "shared", ONE_DASH, "Create a shared library"},
    {OPTION_SHARED, none, "Bshareable", ONE_DASH},
    {OPTION_PIE, none, "pie", ONE_DASH, "Create a position independent executable"},
    {OPTION_PIE, none, "pic-executable", TWO_DASHES},
    {OPTION_SORT_COMMON, none, "sort-common", TWO_DASHES, "Sort common symbols by alignment [in specified order]",
     "[=ascending|descending]"},
    {OPTION_SORT_COMMON, none, "sort_common", NO_HELP, "", "[=ascending|descending]"},
    {OPTION_SORT_SECTION, none, "sort-section", TWO_DASHES, "Sort sections by name or maximum alignment",
     "name|alignment"},
    {OPTION_SPARE_DYNAMIC_TAGS, none, "spare-dynamic-tags", TWO_DASHES, "How many tags to reserve in .dynamic section",
     "COUNT"},
    {OPTION_SPLIT_BY_FILE, none, "split-by-file", TWO_DASHES, "Split output sections every SIZE octets", "[=SIZE]"},
    {OPTION_SPLIT_BY_RELOC, none, "split-by-reloc", TWO_DASHES, "Split output sections every COUNT relocs", "[=COUNT]"},
    {OPTION_STATS, none, "stats", TWO_DASHES, "Print memory usage statistics"},
    {OPTION_TARGET_HELP, none, "target-help", TWO_DASHES, "Display target specific options"},
    {OPTION_TASK_LINK, none, "task-link", TWO_DASHES, "Do task level linking", "SYMBOL"},
    {OPTION_TRADITIONAL_FORMAT, none, "traditional-format", TWO_DASHES, "Use same format as native linker"},
    {OPTION_SECTION_START, none, "section-start", TWO_DASHES, "Set address of named section", "SECTION=ADDRESS"},
    {OPTION_TBSS, none, "Tbss", ONE_DASH, "Set address of .bss section", "ADDRESS"},
    {OPTION_TDATA, none, "Tdata", ONE_DASH, "Set address of .data section", "ADDRESS"},
    {OPTION_TTEXT, none, "Ttext", ONE_DASH, "Set address of .text section", "ADDRESS"},
    {OPTION_TTEXT_SEGMENT, none, "Ttext-segment", ONE_DASH, "Set address of text segment", "ADDRESS"},
    {OPTION_TRODATA_SEGMENT, none, "Trodata-segment", ONE_DASH, "Set address of rodata segment", "ADDRESS"},
    {OPTION_TLDATA_SEGMENT, none, "Tldata-segment", ONE_DASH, "Set address of ldata segment", "ADDRESS"},
    {OPTION_UNRESOLVED_SYMBOLS, none, "unresolved-symbols=<method>", TWO_DASHES,
     "How to handle unresolved symbols.  <method> is:\n"
     "                                ignore-all, report-all, ignore-in-object-files,\n"
     "                                ignore-in-shared-libs",
     "", required},
    {OPTION_VERBOSE, none, "verbose", TWO_DASHES, "Output lots of information during link", "[=NUMBER]"},
    {OPTION_VERBOSE, none, "dll-verbose", NO_HELP, "", "[=NUMBER]"},
    {OPTION_VERSION_SCRIPT, none, "version-script", TWO_DASHES, "Read version information script", "FILE"},
    {OPTION_VERSION_EXPORTS_SECTION, none, "version-exports-section", TWO_DASHES,
     "Take export symbols list from .exports, using\n"
     "                                SYMBOL as the version.",
     "SYMBOL"},
    {OPTION_DYNAMIC_LIST_DATA, none, "dynamic-list-data", TWO_DASHES, "Add data symbols to dynamic list"},
    {OPTION_DYNAMIC_LIST_CPP_NEW, none, "dynamic-list-cpp-new", TWO_DASHES, "Use C++ operator new/delete dynamic list"},
    {OPTION_DYNAMIC_LIST_CPP_TYPEINFO, none, "dynamic-list-cpp-typeinfo", TWO_DASHES, "Use C++ typeinfo dynamic list"},
    {OPTION_DYNAMIC_LIST, none, "dynamic-list", TWO_DASHES, "Read dynamic list", "FILE"},
    {OPTION_WARN_COMMON, none, "warn-common", TWO_DASHES, "Warn about duplicate common symbols"},
    {OPTION_WARN_CONSTRUCTORS, none, "warn-constructors", TWO_DASHES,
     "Warn if global constructors/destructors are seen"},
    {OPTION_WARN_MULTIPLE_GP, none, "warn-multiple-gp", TWO_DASHES, "Warn if the multiple GP values are used"},
    {OPTION_WARN_ONCE, none, "warn-once", TWO_DASHES, "Warn only once per undefined symbol"},
    {OPTION_WARN_SECTION_ALIGN, none, "warn-section-align", TWO_DASHES,
     "Warn if start of section changes due to alignment"},
    {OPTION_WARN_SHARED_TEXTREL, none, "warn-shared-textrel", TWO_DASHES, "Warn if shared object has DT_TEXTREL"},
    {OPTION_WARN_ALTERNATE_EM, none, "warn-alternate-em", TWO_DASHES,
     "Warn if an object has alternate ELF machine code"},
    {OPTION_WARN_UNRESOLVED_SYMBOLS, none, "warn-unresolved-symbols", TWO_DASHES,
     "Report unresolved symbols as warnings"},
    {OPTION_ERROR_UNRESOLVED_SYMBOLS, none, "error-unresolved-symbols", TWO_DASHES,
     "Report unresolved symbols as errors"},
    {OPTION_WHOLE_ARCHIVE, none, "whole-archive", TWO_DASHES, "Include all objects from following archives"},
    {OPTION_WRAP, none, "wrap", TWO_DASHES, "Use wrapper functions for SYMBOL", "SYMBOL"},
    {OPTION_IGNORE_UNRESOLVED_SYMBOL, none, "ignore-unresolved-symbol", TWO_DASHES,
     "Unresolved SYMBOL will not cause an error or warning", "SYMBOL"},
    {OPTION_PUSH_STATE, none, "push-state", TWO_DASHES, "Push state of flags governing input file handling"},
    {OPTION_POP_STATE, none, "pop-state", TWO_DASHES, "Pop state of flags governing input file handling"},
};

/// The spellings of one help entry: all the letters, then all the long names.
std::string spell_entry(std::span<const ld_option> rows) {
  // Stays empty until the first spelling is added, and the lambda below relies on that to tell the
  // first from the rest. If each row given is NO_HELP, the result is empty. The table avoids such
  // entries by giving NO_HELP rows no description, so that they fall into the run of the row above
  // and vanish there.
  std::string text;
  // Appends one spelling to text, which it holds by reference, so the calls must come in the order
  // in which the spellings are to be read. A one-letter name arrives as a view of a single
  // character inside the row, with no terminating null, so its length has to go along with it.
  const auto add = [&text](std::string_view dashes, std::string_view name, std::string_view argument) {
    // The pieces are a lead-in, the dashes, the name, a blank if there is an argument, and the
    // argument. The lead-in is a two-blank indent for the first spelling and a comma for later
    // ones. The row of -e gives "  -e ADDRESS" and then ", --entry ADDRESS", the argument being
    // repeated after each spelling. An optional argument gets the blank as well, as in "--demangle
    // [=STYLE]".
    format_to(text, "%s%s%s%s%s", text.empty() ? "  " : ", ", dashes, name, argument.empty() ? "" : " ", argument);
  };
  // Letters go first over the whole run, which takes a loop of its own: the rows of -r and -i come
  // out as "-r, -i, --relocatable", where a single loop over the rows would put -i last. A letter
  // gets one dash whatever the row's control says.
  for (const ld_option &row : rows)
    if (row.shortopt != no_letter && row.control != NO_HELP) add("-", {&row.shortopt, 1}, row.arg);
  // Only ONE_DASH gives a single dash; TWO_DASHES and EXACTLY_TWO_DASHES look alike in the help.
  // Rows with an empty name, such as -a, have had their letter shown by the loop above and would
  // leave bare dashes here. NO_HELP has to be ruled out before the choice of dashes, or names like
  // noinhibit_exec would be shown with two.
  for (const ld_option &row : rows)
    if (!row.name.empty() && row.control != NO_HELP) add(row.control == ONE_DASH ? "-" : "--", row.name, row.arg);
  return text;
}

} // namespace

// The whole table in its own order, including the NO_HELP rows and the rows that only add a
// spelling. The span refers to static storage, so it stays valid for the life of the program. An
// option's value is no unique key: OPTION_IGNORE and OPTION_NON_SHARED, for instance, stand in
// several rows, and those of OPTION_ADD_DT_NEEDED_FOR_DYNAMIC are far apart.
std::span<const ld_option> ld_options() { return option_table; }

// Prints one entry per run of rows, in table order, and last a line for @FILE. A new alias must
// therefore stand directly below the row it belongs to, with an empty description; a described row
// put between the two would take the alias over. With a description of its own, the alias becomes
// a separate entry.
void print_option_help(output_stream &out) {
  // Column at which descriptions start, counted from 0. The second lines of long descriptions, as
  // for --no-as-needed, carry their indent as blanks inside the table's strings, so they do not
  // follow a change of this number.
  constexpr size_t text_column = 30;
  // The view of rows still to be printed shrinks from the front. At the top of each round it
  // starts with a row that opens an entry: the table's first row has a description, and the scan
  // below stops only at a described row or at the end.
  for (std::span<const ld_option> rest = option_table; !rest.empty();) {
    // Starts at 1 because the first row belongs to the entry whatever it holds, which also
    // guarantees that the outer loop ends. The size test has to come before the look at
    // rest[count], or the last entry would read past the table. After the row of -d and -dc, the
    // row of -dp has no description and the row of -e has one, so count ends at 2.
    size_t count = 1;
    while (count < rest.size() && rest[count].doc.empty()) ++count;
    // The run goes over whole, hidden rows too, as spell_entry does the filtering. The two
    // OPTION_DEFINE_COMMON rows give "  -d, -dc, -dp", 14 characters with the indent.
    std::string spellings = spell_entry(rest.first(count));
    // Spellings that reach the text column get a line to themselves, and the exchange leaves an
    // empty string so that the next print yields only padding before the description. The test is
    // >= so that at least one blank separates the two: "  -e ADDRESS, --entry ADDRESS" has 29
    // characters and shares its line, while "  -A ARCH, --architecture ARCH" has 30 and would
    // touch its description.
    if (spellings.size() >= text_column) out.print("%s\n", std::exchange(spellings, {}));
    // Pads on the right up to the text column, then prints the description of the first row, the
    // only one in the run that can have one. After a long entry the spellings are empty here, and
    // the line opens with 30 blanks.
    out.print("%-*s%s\n", text_column, spellings, rest[0].doc);
    rest = rest.subspan(count);
  }
  // @FILE is not a row of the table, so it is written by hand, with the same two-blank indent that
  // spell_entry gives and the same column. Its 7 characters are followed by 23 blanks.
  out.print("%-*s%s\n", text_column, "  @FILE", "Read options from FILE");
}

} // namespace ld
