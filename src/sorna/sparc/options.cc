// The options that concern the processor.
#include "sorna/assembly.h"
#include "sorna/sparc/encoder.h"

namespace sorna {
namespace {

// These ids travel as plain ints in the rows of `options`, and md_parse_option casts them back, so
// an id needs both a row here and a case there.
enum sparc_option {
  option_variant,
  option_xarch,
  option_pic,
  option_version,
  option_bump,
  option_64,
  option_little_endian,
  option_little_endian_data,
  option_enforce_aligned_data,
  option_relax,
  option_no_relax,
  /// Asks for what is so anyway, or matters only in a 64-bit object.
  option_without_effect,
};

// A row gives the id, the letter or `no_letter`, the long name and whether an argument follows.
// Options that change nothing still need rows so that they are accepted; `Q` also has to take its
// argument, or the `y` of `-Qy` would be left over.
constexpr option_row<int> options[] = {
    {option_variant, 'A', {}, option_argument::required},
    {option_pic, 'K', {}, option_argument::required},
    {option_version, 'V'},
    {option_without_effect, 'Q', {}, option_argument::required},
    {option_without_effect, 's'},
    {option_without_effect, 'q'},
    {option_bump, no_letter, "bump"},
    {option_without_effect, no_letter, "sparc"},
    {option_xarch, no_letter, "xarch", option_argument::required},
    {option_without_effect, no_letter, "32"},
    {option_64, no_letter, "64"},
    {option_without_effect, no_letter, "TSO"},
    {option_without_effect, no_letter, "PSO"},
    {option_without_effect, no_letter, "RMO"},
    {option_little_endian, no_letter, "EL"},
    {option_without_effect, no_letter, "EB"},
    {option_enforce_aligned_data, no_letter, "enforce-aligned-data"},
    {option_little_endian_data, no_letter, "little-endian-data"},
    {option_without_effect, no_letter, "no-undeclared-regs"},
    {option_without_effect, no_letter, "undeclared-regs"},
    {option_relax, no_letter, "relax"},
    {option_no_relax, no_letter, "no-relax"},
};

// Starts with a line end and tabs, not with an option, because md_show_usage writes it straight
// behind the last variant name: its first words describe the list of variants.
constexpr std::string_view usage_text = "\n\t\t\tspecify variant of SPARC architecture\n"
                                        "-bump\t\t\twarn when assembler switches architectures\n"
                                        "-sparc\t\t\tignored\n"
                                        "--enforce-aligned-data\tforce .long, etc., to be aligned correctly\n"
                                        "-relax\t\t\trelax jumps and branches (default)\n"
                                        "-no-relax\t\tavoid changing any jumps and branches\n"
                                        "-32\t\t\tcreate 32 bit object file\n"
                                        "-64\t\t\tcreate 64 bit object file\n"
                                        "\t\t\t[default is 32]\n"
                                        "-TSO\t\t\tuse Total Store Ordering\n"
                                        "-PSO\t\t\tuse Partial Store Ordering\n"
                                        "-RMO\t\t\tuse Relaxed Memory Ordering\n"
                                        "\t\t\t[default is TSO]\n"
                                        "-KPIC\t\t\tgenerate PIC\n"
                                        "-V\t\t\tprint assembler version number\n"
                                        "-undeclared-regs\tignore application global register usage without\n"
                                        "\t\t\tappropriate .register directive (default)\n"
                                        "-no-undeclared-regs\tforce error on application global register usage\n"
                                        "\t\t\twithout appropriate .register directive\n"
                                        "-q\t\t\tignored\n"
                                        "-Qy, -Qn\t\tignored\n"
                                        "-s\t\t\tignored\n"
                                        "-EL\t\t\tgenerate code for a little endian machine\n"
                                        "-EB\t\t\tgenerate code for a big endian machine\n"
                                        "--little-endian-data\tgenerate code for a machine having big endian\n"
                                        "                        instructions and little endian data.\n";

// Being `[[noreturn]]`, it lets `option_64` stand without a `break` in md_parse_option.
[[noreturn]] void refuse_64_bit_objects(assembly &as) {
  as_fatal(as, "No compiled in support for %d bit object file format", 64);
}

} // namespace

std::span<const option_row<int>> sparc_encoder::md_options() { return options; }

// The result is false only when select_variant has refused a name, and by then the error has been
// reported. An unknown `-K` argument gets a warning and still counts as handled.
bool sparc_encoder::md_parse_option(int id, std::string_view argument) {
  switch (static_cast<sparc_option>(id)) {
  case option_variant: return select_variant("-A", argument);
  case option_xarch:
    // Tests the beginning of the name, so `-xarch=v9` and `-xarch=v9a` both end here before any
    // variant is selected, while `-xarch=v8plus` goes on to select_variant. The same names given
    // with `-A` do not pass this test.
    if (argument.starts_with("v9")) refuse_64_bit_objects(as_);
    return select_variant("-xarch=", argument);
  case option_pic:
    // The whole argument is compared, case included: `-KPIC` sets the flag, `-Kpic` only warns and
    // leaves it as it was.
    if (argument == "PIC")
      pic_code_ = true;
    else
      as_warn(as_, "Unrecognized option following -K");
    break;
  case option_version: as_.messages.print_version_id(as_); break;
  case option_bump: architecture_.warn_on_bump(); break;
  case option_64: refuse_64_bit_objects(as_);
  case option_little_endian: as_fatal(as_, "This target does not support -EL");
  case option_little_endian_data: as_fatal(as_, "This target does not support --little-endian-data");
  case option_enforce_aligned_data: enforce_aligned_data_ = true; break;
  // `-relax` and `-no-relax` write the same flag, so the later one on the command line wins.
  case option_relax: relax_ = true; break;
  case option_no_relax: relax_ = false; break;
  case option_without_effect: break;
  }
  return true;
}

// `option` is the spelling the user typed and serves only the message: `-xarch=` and `foo` are
// reported as `-xarch=foo`.
bool sparc_encoder::select_variant(std::string_view option, std::string_view name) {
  if (architecture_.select(name)) return true;
  as_bad(as_, "invalid architecture %s%s", option, name);
  return false;
}

void sparc_encoder::md_show_usage(output_stream &out) const {
  out.write("SPARC options:\n");
  // `column` and `separator` live outside the lambda because both lists share them: the `-xarch=`
  // names continue on the line where the `-A` names stopped, with a separator between.
  size_t column = 0;
  std::string_view separator;
  const auto list_variants = [&](std::string_view option, size_t last_column) {
    constexpr size_t gap = 5;
    for (const sparc_arch &variant : sparc_arch_table()) {
      // The exchange yields an empty string before the very first name and ` | ` from then on. It
      // is written before the line is broken, so a full line ends in a separator.
      out.write(std::exchange(separator, " | "));
      // The length of `option` is left out of this sum and is allowed for in the limits instead:
      // 70 with `-A` and 65 with `-xarch=` both let a name end at column 72.
      if (column + variant.name.size() > last_column) {
        out.put('\n');
        column = 0;
      }
      out.print("%s%s", option, variant.name);
      // The gap of 5 is two more than the three characters of ` | `, so `column` runs ahead of the
      // true position and lines break somewhat early. A six-letter name behind `-A` adds 2 + 6 + 5
      // = 13.
      column += option.size() + variant.name.size() + gap;
    }
  };
  list_variants("-A", 70);
  list_variants("-xarch=", 65);
  out.write(usage_text);
}

} // namespace sorna
