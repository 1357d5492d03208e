/*
 * Prints what the driver can tell about its paths, usage, version and configuration. The usage
 * text comes from two tables that print_entries lays out, and the "-print-" queries are answered
 * from the search paths and specs in driver_state. Some answers read fields that spec_setup fills,
 * such as paths.variant and the sysroot suffixes, so the specs must be loaded and the variant
 * selected before answer_query runs. Usage and version go to standard output, the configuration to
 * standard error.
 */
#include "pelk/driver/reports.h"

#include "libquarn/split_list.h"

#include <utility>

namespace pelk {
namespace {

// One entry of the usage text. Newlines split a description over several rows, and either part may
// be empty: print_entries then gives the other part a row of its own.
struct usage_entry {
  std::string_view option, description;
};

// Printed before the hint about "-v --help". The "--help=" form is far wider than the option
// column, so its description sits in the next entry, which has no option.
constexpr usage_entry help_options[] = {
    {"-pass-exit-codes", "Exit with highest error code from a phase"},
    {"--help", "Display this information"},
    {"--target-help", "Display target specific command line options"},
    {"--help={common|optimizers|params|target|warnings|[^]{joined|separate|undocumented}}[,...]", ""},
    {"", "Display specific types of command line options"},
};

// Printed after the hint, in this order. Continuation lines carry no padding of their own, as
// print_entries indents them.
constexpr usage_entry other_options[] = {
    {"--version", "Display compiler version information"},
    {"-dumpspecs", "Display all of the built in spec strings"},
    {"-dumpversion", "Display the version of the compiler"},
    {"-dumpmachine", "Display the compiler's target processor"},
    {"-print-search-dirs", "Display the directories in the compiler's search path"},
    {"-print-libpelk-file-name", "Display the name of the compiler's companion library"},
    {"-print-file-name=<lib>", "Display the full path to library <lib>"},
    {"-print-prog-name=<prog>", "Display the full path to compiler component <prog>"},
    {"-print-multiarch", "Display the target's normalized Ostrel triplet, used as\n"
                         "a component in the library path"},
    {"-print-multi-directory", "Display the root directory for versions of libpelk"},
    {"-print-multi-lib", "Display the mapping between command line options and\n"
                         "multiple library search directories"},
    {"-print-multi-os-directory", "Display the relative path to OS libraries"},
    {"-print-sysroot", "Display the target libraries directory"},
    {"-print-sysroot-headers-suffix", "Display the sysroot suffix used to find headers"},
    {"-Wa,<options>", "Pass comma-separated <options> on to the assembler"},
    {"-Wp,<options>", "Pass comma-separated <options> on to the preprocessor"},
    {"-Wl,<options>", "Pass comma-separated <options> on to the linker"},
    {"-Xassembler <arg>", "Pass <arg> on to the assembler"},
    {"-Xpreprocessor <arg>", "Pass <arg> on to the preprocessor"},
    {"-Xlinker <arg>", "Pass <arg> on to the linker"},
    {"-save-temps", "Do not delete intermediate files"},
    {"-save-temps=<arg>", "Do not delete intermediate files"},
    {"-no-canonical-prefixes", "Do not canonicalize paths when building relative\n"
                               "prefixes to other pelk components"},
    {"-pipe", "Use pipes rather than intermediate files"},
    {"-time", "Time the execution of each subprocess"},
    {"-specs=<file>", "Override built-in specs with the contents of <file>"},
    {"-std=<standard>", "Assume that the input sources are for <standard>"},
    {"--sysroot=<directory>", "Use <directory> as the root directory for headers\nand libraries"},
    {"-B <directory>", "Add <directory> to the compiler's search paths"},
    {"-v", "Display the programs invoked by the compiler"},
    {"-###", "Like -v but options quoted and commands not executed"},
    {"-E", "Preprocess only; do not compile, assemble or link"},
    {"-S", "Compile only; do not assemble or link"},
    {"-c", "Compile and assemble, but do not link"},
    {"-o <file>", "Place the output into <file>"},
    {"-pie", "Create a position independent executable"},
    {"-shared", "Create a shared library"},
    {"-x <language>", "Specify the language of the following input files\n"
                      "Permissible languages include: c c++ assembler none\n"
                      "'none' means revert to the default behavior of\n"
                      "guessing the language based on the file's extension"},
};

void print_entries(std::span<const usage_entry> entries) {
  // Two spaces, 24 columns and one more space start the descriptions at column 28.
  // "-print-libpelk-file-name" just fills the 24; a longer option such as
  // "-print-multi-os-directory" is not cut and pushes its description to the right.
  constexpr int option_width = 24;
  // A copy of the entry, because the inner loop empties option while the table is constant.
  for (auto [option, description] : entries) {
    // Without a description the loop below has no line to print, and the option would be lost.
    if (description.empty()) standard_output().print("  %s\n", option);
    // The exchange hands the option over once and leaves it empty, so the second and later lines
    // start with blanks of the same width.
    for (const std::string_view line : split_nonempty(description, "\n"))
      standard_output().print("  %-*s %s\n", option_width, std::exchange(option, {}), line);
  }
}

void print_line(std::string_view text) { standard_output().print("%s\n", text); }

// Programs are listed from exec_prefixes and libraries from startfile_prefixes, both of which
// spec_setup may have extended. The "=" is part of the printed text, so a script that reads a list
// has to drop it.
void print_search_directories(const search_paths &paths) {
  standard_output().print("install: %s\n", paths.install_directory());
  standard_output().print("programs: =%s\n", paths.build_search_list(paths.exec_prefixes, false, false));
  standard_output().print("libraries: =%s\n", paths.build_search_list(paths.startfile_prefixes, false, true));
}

} // namespace

// The order of the tests, not that of the command line, decides between several queries: with
// "-print-prog-name=ld -print-search-dirs" the directories are printed and the program is not.
// True means that a query was dealt with, even if nothing was printed.
bool answer_query(driver_state &state) {
  const pelk_options &opts = state.options.opts;
  const search_paths &paths = state.paths;
  if (opts.x_print_search_dirs) {
    print_search_directories(paths);
  } else if (opts.x_print_file_name) {
    print_line(paths.find_file(*opts.x_print_file_name));
  } else if (opts.x_print_prog_name) {
    // A program that is not found is printed just as it was asked for, which leaves the search to
    // whoever runs it.
    print_line(paths.find_program(*opts.x_print_prog_name).value_or(*opts.x_print_prog_name));
  } else if (opts.x_print_multi_lib) {
    print_multilib_info(state.specs.library_variants(), state.diagnostics);
  } else if (opts.x_print_multi_directory) {
    // A variant without a directory prints as ".", so the answer can still be joined to a path.
    print_line(paths.variant.multilib_dir.value_or("."));
  } else if (opts.x_print_multiarch) {
    // Without a multiarch directory an empty line is still printed.
    print_line(paths.variant.multiarch_dir.value_or(""));
  } else if (opts.x_print_sysroot) {
    // Without a system root nothing is printed, not even an empty line, yet the query counts as
    // answered.
    if (paths.target_system_root) print_line(*paths.target_system_root + paths.sysroot_suffix);
  } else if (opts.x_print_multi_os_directory) {
    print_line(paths.variant.multilib_os_dir.value_or("."));
  } else if (opts.x_print_sysroot_headers_suffix) {
    // The test is on the spec and not on its expansion. A spec that is present may expand to
    // nothing for the given switches, and then an empty line is printed instead of the error.
    if (state.specs.value_of("sysroot_hdrs_suffix_spec").empty())
      state.diagnostics.fatal_error("not configured with sysroot headers suffix");
    print_line(paths.sysroot_headers_suffix);
  } else {
    return false;
  }
  return true;
}

void print_usage(std::string_view progname, bool verbose) {
  standard_output().print("Usage: %s [options] file...\nOptions:\n", progname);
  print_entries(help_options);
  // Left out under "-v", since the user has then already done what the hint suggests.
  if (!verbose) print_line("  (Use '-v --help' to display command line options of sub-processes)");
  print_entries(other_options);
  standard_output().print("\nOptions starting with -g, -f, -m, -O, -W, or --param are automatically\n"
                          " passed on to the various sub-processes invoked by %s.  In order to pass\n"
                          " other options on to these processes the -W<letter> options must be used.\n",
                          progname);
}

// Nothing is printed after the ending, so the caller supplies any closing punctuation and the
// newline.
void print_bug_address(std::string_view ending) {
  standard_output().print("\nFor bug reporting instructions, please see:\n%s%s\n", product::bug_address, ending);
}

// The package text runs straight into the version, so any space between them has to be part of the
// package text. The three notices are joined in the same way.
void print_version(std::string_view progname) {
  standard_output().print("%s %s%s\n%s%s%s\n", progname, product::pelk_package, product::pelk_version,
                          product::copyright_line, product::warranty_notice, product::fitness_notice);
}

// Reads the "version" spec, so the specs must have been set up before this is called.
void print_configuration(const driver_state &state) {
  const target_configuration &target = state.configuration;
  fnotice(standard_error(), "Target: %s\n", target.triple);
  fnotice(standard_error(), "Configured with: --target=%s --prefix=%s --with-cpu=%s\n", target.triple, product::prefix,
          configured_cpu);
  fnotice(standard_error(), "Thread model: %s\n", target.system == target_system::rtems ? "rtems" : "single");
  // The driver can run a compiler of another version than its own. If the spec differs from
  // compiler_version, the line names both, the driver's first.
  if (const std::string_view version = state.specs.value_of("version"); version == compiler_version)
    fnotice(standard_error(), "pelk version %s %s\n", product::pelk_version, product::pelk_package);
  else
    fnotice(standard_error(), "pelk driver version %s %sexecuting pelk version %s\n", product::pelk_version,
            product::pelk_package, version);
}

} // namespace pelk
