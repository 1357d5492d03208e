#include "corvel/trasker/option_tables.h"

namespace corvel {
namespace {

using enum copy_option;
using enum option_argument;

constexpr option_row<copy_option> copier_options[] = {
    {input_target, 'I', "input-target", required},
    {input_target, no_letter, "input-format", required},
    {input_target, 's', "", required},
    {output_target, 'O', "output-target", required},
    {output_target, no_letter, "output-format", required},
    {output_target, 'd', "", required},
    {target, 'F', "target", required},
    {target, no_letter, "format", required},
    {binary_architecture, 'B', "binary-architecture", required},
    {debugging, no_letter, "debugging"},
    {preserve_dates, 'p', "preserve-dates"},
    {deterministic, no_letter, "enable-deterministic-archives"},
    {not_deterministic, no_letter, "disable-deterministic-archives"},
    {only_section, 'j', "only-section", required},
    {add_debuglink, no_letter, "add-gnu-debuglink", required},
    {remove_section, 'R', "remove-section", required},
    {strip_all, 'S', "strip-all"},
    {strip_debug, 'g', "strip-debug"},
    {strip_dwo, no_letter, "strip-dwo"},
    {strip_unneeded, no_letter, "strip-unneeded"},
    {strip_symbol, 'N', "strip-symbol", required},
    {strip_unneeded_symbol, no_letter, "strip-unneeded-symbol", required},
    {only_keep_debug, no_letter, "only-keep-debug"},
    {extract_dwo, no_letter, "extract-dwo"},
    {extract_symbol, no_letter, "extract-symbol"},
    {keep_symbol, 'K', "keep-symbol", required},
    {keep_file_symbols, no_letter, "keep-file-symbols"},
    {localize_hidden, no_letter, "localize-hidden"},
    {localize_symbol, 'L', "localize-symbol", required},
    {globalize_symbol, no_letter, "globalize-symbol", required},
    {keep_global_symbol, 'G', "keep-global-symbol", required},
    {weaken_symbol, 'W', "weaken-symbol", required},
    {weaken, no_letter, "weaken"},
    {wildcard, 'w', "wildcard"},
    {discard_all, 'x', "discard-all"},
    {discard_locals, 'X', "discard-locals"},
    {interleave, 'i', "", required},
    {interleave, no_letter, "interleave", optional},
    {interleave_width, no_letter, "interleave-width", required},
    {byte, 'b', "byte", required},
    {gap_fill, no_letter, "gap-fill", required},
    {pad_to, no_letter, "pad-to", required},
    {set_start, no_letter, "set-start", required},
    {change_start, no_letter, "change-start", required},
    {change_start, no_letter, "adjust-start", required},
    {change_addresses, no_letter, "change-addresses", required},
    {change_addresses, no_letter, "adjust-vma", required},
    {change_section_address, no_letter, "change-section-address", required},
    {change_section_address, no_letter, "adjust-section-vma", required},
    {change_section_lma, no_letter, "change-section-lma", required},
    {change_section_vma, no_letter, "change-section-vma", required},
    {change_warnings, no_letter, "change-warnings"},
    {change_warnings, no_letter, "adjust-warnings"},
    {no_change_warnings, no_letter, "no-change-warnings"},
    {no_change_warnings, no_letter, "no-adjust-warnings"},
    {set_section_flags, no_letter, "set-section-flags", required},
    {add_section, no_letter, "add-section", required},
    {dump_section, no_letter, "dump-section", required},
    {rename_section, no_letter, "rename-section", required},
    {long_section_names, no_letter, "long-section-names", required},
    {change_leading_char, no_letter, "change-leading-char"},
    {remove_leading_char, no_letter, "remove-leading-char"},
    {reverse_bytes, no_letter, "reverse-bytes", required},
    {redefine_sym, no_letter, "redefine-sym", required},
    {redefine_syms, no_letter, "redefine-syms", required},
    {srec_len, no_letter, "srec-len", required},
    {srec_force_s3, no_letter, "srec-forceS3"},
    {strip_symbols, no_letter, "strip-symbols", required},
    {strip_unneeded_symbols, no_letter, "strip-unneeded-symbols", required},
    {keep_symbols, no_letter, "keep-symbols", required},
    {localize_symbols, no_letter, "localize-symbols", required},
    {globalize_symbols, no_letter, "globalize-symbols", required},
    {keep_global_symbols, no_letter, "keep-global-symbols", required},
    {weaken_symbols, no_letter, "weaken-symbols", required},
    {alt_machine_code, no_letter, "alt-machine-code", required},
    {writable_text, no_letter, "writable-text"},
    {readonly_text, no_letter, "readonly-text"},
    {pure, no_letter, "pure"},
    {impure, no_letter, "impure"},
    {prefix_symbols, no_letter, "prefix-symbols", required},
    {prefix_sections, no_letter, "prefix-sections", required},
    {prefix_alloc_sections, no_letter, "prefix-alloc-sections", required},
    {file_alignment, no_letter, "file-alignment", required},
    {image_base, no_letter, "image-base", required},
    {section_alignment, no_letter, "section-alignment", required},
    {heap, no_letter, "heap", required},
    {stack, no_letter, "stack", required},
    {subsystem, no_letter, "subsystem", required},
    {compress_debug_sections, no_letter, "compress-debug-sections"},
    {decompress_debug_sections, no_letter, "decompress-debug-sections"},
    {verbose, 'v', "verbose"},
    {version, 'V', "version"},
    {help, 'h', "help"},
    {help, 'H'},
    {info, no_letter, "info"},
};

constexpr std::string_view copier_usage = R"([option(s)] in-file [out-file]
 Copies a binary file, possibly transforming it in the process
 The options are:
  -I --input-target <name>         Read the input in this object format
  -O --output-target <name>        Write the output in this object format
  -F --target <name>               Use this format for both
  -B --binary-architecture <arch>  Give an input without an architecture this one
     --debugging                   Convert debugging information, if possible
  -p --preserve-dates              Give the output the times of the input
     --enable-deterministic-archives
                                   Write zero dates and owners in archives (default)
     --disable-deterministic-archives
                                   Write real dates and owners in archives
  -j --only-section <pattern>      Copy only the matching sections
     --add-gnu-debuglink <file>    Add a link to the debugging information in <file>
  -R --remove-section <pattern>    Remove the matching sections
  -S --strip-all                   Remove all symbols and relocations
  -g --strip-debug                 Remove debugging symbols and sections
     --strip-dwo                   Remove the sections of split DWARF
     --strip-unneeded              Remove the symbols that a link does not need
  -N --strip-symbol <name>         Remove this symbol
     --strip-unneeded-symbol <name>
                                   Remove this symbol unless a relocation needs it
     --only-keep-debug             Keep only the debugging information
     --extract-dwo                 Keep only the sections of split DWARF
     --extract-symbol              Keep only the symbols
  -K --keep-symbol <name>          Keep this symbol
     --keep-file-symbols           Keep the symbols that name source files
     --localize-hidden             Make hidden symbols local
  -L --localize-symbol <name>      Make this symbol local
     --globalize-symbol <name>     Make this symbol global
  -G --keep-global-symbol <name>   Make all other symbols local
  -W --weaken-symbol <name>        Make this symbol weak
     --weaken                      Make all global symbols weak
  -w --wildcard                    Take symbol names as shell patterns
  -x --discard-all                 Remove all local symbols
  -X --discard-locals              Remove the compiler's local labels
  -i --interleave[=<number>]       Copy only a part of every <number> bytes (4)
     --interleave-width <number>   Make that part <number> bytes wide
  -b --byte <number>               Begin that part at byte <number>
     --gap-fill <value>            Fill the gaps between sections with <value>
     --pad-to <address>            Extend the last section up to <address>
     --set-start <address>         Set the start address
     --change-start --adjust-start <amount>
                                   Add <amount> to the start address
     --change-addresses --adjust-vma <amount>
                                   Add <amount> to all addresses
     --change-section-address --adjust-section-vma <pattern>{=|+|-}<value>
                                   Change both addresses of the matching sections
     --change-section-lma <pattern>{=|+|-}<value>
                                   Change their load address
     --change-section-vma <pattern>{=|+|-}<value>
                                   Change their run-time address
     --[no-]change-warnings --[no-]adjust-warnings
                                   Warn of address changes that match no section
     --set-section-flags <pattern>=<flags>
                                   Set the flags of the matching sections
     --add-section <name>=<file>   Add a section that holds <file>
     --dump-section <name>=<file>  Write the contents of a section to <file>
     --rename-section <old>=<new>[,<flags>]
                                   Rename a section
     --long-section-names {enable|disable|keep}
                                   Allow long section names where COFF has them
     --change-leading-char         Give symbols the leading character of the output
     --remove-leading-char         Remove the leading character of global symbols
     --reverse-bytes <number>      Reverse each group of <number> bytes
     --redefine-sym <old>=<new>    Rename a symbol
     --redefine-syms <file>        Rename the symbols that <file> lists in pairs
     --srec-len <number>           Put at most <number> bytes in an S-record
     --srec-forceS3                Write S-records with 32-bit addresses only
     --strip-symbols <file>        -N for each name in <file>
     --strip-unneeded-symbols <file>
                                   --strip-unneeded-symbol for each name in <file>
     --keep-symbols <file>         -K for each name in <file>
     --localize-symbols <file>     -L for each name in <file>
     --globalize-symbols <file>    --globalize-symbol for each name in <file>
     --keep-global-symbols <file>  -G for each name in <file>
     --weaken-symbols <file>       -W for each name in <file>
     --alt-machine-code <index>    Use an alternative machine code
     --writable-text               Mark the text as writable
     --readonly-text               Mark the text as write-protected
     --pure                        Mark the file as demand-paged
     --impure                      Mark the file as not demand-paged
     --prefix-symbols <prefix>     Put <prefix> before every symbol name
     --prefix-sections <prefix>    Put <prefix> before every section name
     --prefix-alloc-sections <prefix>
                                   The same for allocated sections
     --file-alignment <number>     Set the file alignment of a PE image
     --image-base <address>        Set the base address of a PE image
     --section-alignment <number>  Set the section alignment of a PE image
     --heap <reserve>[.<commit>]   Set the heap of a PE image
     --stack <reserve>[.<commit>]  Set the stack of a PE image
     --subsystem <name>[:<version>]
                                   Set the subsystem of a PE image
     --compress-debug-sections     Compress the DWARF sections
     --decompress-debug-sections   Decompress the DWARF sections
  -v --verbose                     List each object file that is copied
  @<file>                          Read options from <file>
  -V --version                     Print the version
  -h --help                        Print this help
     --info                        List the object formats and architectures
)";

constexpr option_row<copy_option> stripper_options[] = {
    {input_target, 'I', "input-target", required},
    {input_target, no_letter, "input-format", required},
    {output_target, 'O', "output-target", required},
    {output_target, no_letter, "output-format", required},
    {target, 'F', "target", required},
    {target, no_letter, "format", required},
    {output_file, 'o', "output-file", required},
    {preserve_dates, 'p', "preserve-dates"},
    {deterministic, no_letter, "enable-deterministic-archives"},
    {not_deterministic, no_letter, "disable-deterministic-archives"},
    {remove_section, 'R', "remove-section", required},
    {strip_all, 's', "strip-all"},
    {strip_debug, 'g', "strip-debug"},
    {strip_debug, 'S'},
    {strip_debug, 'd'},
    {strip_dwo, no_letter, "strip-dwo"},
    {strip_unneeded, no_letter, "strip-unneeded"},
    {only_keep_debug, no_letter, "only-keep-debug"},
    {strip_symbol, 'N', "strip-symbol", required},
    {keep_symbol, 'K', "keep-symbol", required},
    {keep_file_symbols, no_letter, "keep-file-symbols"},
    {wildcard, 'w', "wildcard"},
    {discard_all, 'x', "discard-all"},
    {discard_locals, 'X', "discard-locals"},
    {verbose, 'v', "verbose"},
    {version, 'V', "version"},
    {help, 'h', "help"},
    {help, 'H'},
    {info, no_letter, "info"},
};

constexpr std::string_view stripper_usage = R"(<option(s)> in-file(s)
 Removes symbols and sections from files
 The options are:
  -I --input-target <name>         Read the input in this object format
  -O --output-target <name>        Write the output in this object format
  -F --target <name>               Use this format for both
  -o --output-file <file>          Write the result to <file>
  -p --preserve-dates              Give the output the times of the input
     --enable-deterministic-archives
                                   Write zero dates and owners in archives (default)
     --disable-deterministic-archives
                                   Write real dates and owners in archives
  -R --remove-section <pattern>    Remove the matching sections
  -s --strip-all                   Remove all symbols and relocations (default)
  -g -S -d --strip-debug           Remove debugging symbols and sections
     --strip-dwo                   Remove the sections of split DWARF
     --strip-unneeded              Remove the symbols that a link does not need
     --only-keep-debug             Keep only the debugging information
  -N --strip-symbol <name>         Remove this symbol
  -K --keep-symbol <name>          Keep this symbol
     --keep-file-symbols           Keep the symbols that name source files
  -w --wildcard                    Take symbol names as shell patterns
  -x --discard-all                 Remove all local symbols
  -X --discard-locals              Remove the compiler's local labels
  -v --verbose                     List each object file that is copied
  @<file>                          Read options from <file>
  -V --version                     Print the version
  -h --help                        Print this help
     --info                        List the object formats and architectures
)";

} // namespace

constexpr command_syntax copier_syntax{"trasker", copier_options, copier_usage};
constexpr command_syntax stripper_syntax{"strip", stripper_options, stripper_usage};

} // namespace corvel
