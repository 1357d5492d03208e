/*
 * Prints the texts with which the assembler describes itself: its options, its version and its
 * configuration. The help is put together in order from a formatted heading, the listing
 * sub-options, one large fixed text and the processor's own options, which the SPARC encoder
 * writes to the same stream. Help and configuration both go through that encoder, so it must exist
 * before they are called. None of the functions ends the program; they return to the caller when
 * the text is written.
 */
#include "sorna/usage.h"

#include "libquarn/product.h"
#include "sorna/assembly.h"
#include "sorna/sparc/encoder.h"

namespace sorna {
namespace {

// The first entry is a heading, printed with the same format as the rest. Each entry is one
// finished line of two aligned columns without a line end, which show_usage adds.
constexpr std::string_view listing_sub_options[] = {
    "Sub-options [default hls]:",       "c      omit false conditionals",
    "d      omit debugging directives", "g      include general info",
    "h      include high-level source", "l      include assembly",
    "m      include macro expansions",  "n      omit forms processing",
    "s      include symbols",           "=FILE  list to FILE (must be last sub-option)",
};

// The literal is interrupted before the `.size` line because a raw string would print `\t` as two
// characters. The three tabs and two spaces that follow bring the text to column 26, where the
// other descriptions begin. It ends with a line end, so the processor's heading starts on a fresh
// line.
constexpr std::string_view other_options = R"(  --alternate             initially turn on alternate macro syntax
  --compress-debug-sections
                          compress DWARF debug sections using zlib
  --nocompress-debug-sections
                          don't compress DWARF debug sections
  -D                      produce assembler debugging messages
  --debug-prefix-map OLD=NEW
                          map OLD to NEW in debug information
  --defsym SYM=VAL        define symbol SYM to given value
  --execstack             require executable stack for this object
  --noexecstack           don't require executable stack for this object
  --size-check=[error|warning]
)"
                                           "\t\t\t"
                                           R"(  ELF .size directive check (default --size-check=error)
  -f                      skip whitespace and comment preprocessing
  -g --gen-debug          generate debugging information
  --gstabs                generate STABS debugging information
  --gstabs+               generate STABS debug info with Ostrel extensions
  --gdwarf-2              generate DWARF2 debugging information
  --gdwarf-sections       generate per-function section names for DWARF line information
  --hash-size=<value>     set the hash table size close to <value>
  --help                  show this message and exit
  --target-help           show target specific options
  -I DIR                  add DIR to search list for .include directives
  -J                      don't warn about signed overflow
  -K                      warn when differences altered for long displacements
  -L,--keep-locals        keep local symbols (e.g. starting with `L')
  -M,--mri                assemble in MRI compatibility mode
  --MD FILE               write dependency information in FILE (default none)
  -nocpp                  ignored
  -o OBJFILE              name the object-file output OBJFILE (default a.out)
  -R                      fold data section into text section
  --reduce-memory-overheads
                          prefer smaller memory use at the cost of longer
                          assembly times
  --statistics            print various measured statistics from execution
  --strip-local-absolute  strip local absolute symbols
  --traditional-format    Use same format as native assembler when possible
  --version               print assembler version number and exit
  -W  --no-warn           suppress warnings
  --warn                  don't suppress warnings
  --fatal-warnings        treat warnings as errors
  -w                      ignored
  -X                      ignored
  -Z                      generate object file even after errors
  --listing-lhs-width     set the width in words of the output data column of
                          the listing
  --listing-lhs-width2    set the width in words of the continuation lines
                          of the output data column; ignored if smaller than
                          the width of the first line
  --listing-rhs-width     set the max width in characters of the lines from
                          the source file
  --listing-cont-lines    set the maximum number of continuation lines used
                          for the output data column of the listing
  @FILE                   read options from FILE
)";

} // namespace

// Uses the first argument as the program name, so `arguments` must not be empty.
void show_usage(const assembly &as) {
  output_stream &out = standard_output();
  out.print("Usage: %s [option...] [asmfile...]\nOptions:\n", as.arguments[0]);
  out.write("  -a[sub-option...]       turn on listings\n");
  // The empty string padded to 22 places, the tab and the two spaces put each entry at column 26,
  // in line with the descriptions in `other_options`. The padding depends on tab stops of 8.
  for (const std::string_view line : listing_sub_options) out.print("%22s\t  %s\n", "", line);
  out.write(other_options);
  as.sparc->md_show_usage(out);
  // The processor's text already ends its last line, so the leading line end here makes a blank
  // line.
  out.print("\nReport bugs to %s\n", product::bug_address);
}

void show_version(const assembly &as) {
  standard_output().print("%s assembler %s%s\n%s%sThis assembler was configured for a target of `%s'.\n",
                          product::maker, product::corvel_package, product::corvel_version, product::copyright_line,
                          product::warranty_notice, as.configuration.triple);
}

// Writes to standard error, unlike the two functions above, so a script that captures standard
// output does not see it. The alias and the canonical name are the same triple, since no shorter
// name is kept beside it, and the processor type is fixed in the text. Only the target format is
// asked of the encoder.
void show_configuration(const assembly &as) {
  const std::string_view triple = as.configuration.triple;
  standard_error().print("alias = %s\ncanonical = %s\ncpu-type = sparc\norx-target = %s\n", triple, triple,
                         as.sparc->sparc_target_format());
}

} // namespace sorna
