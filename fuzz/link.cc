// Any file as an input of a final link beside a sound object, and of a relocatable link on its own. The first byte
// chooses the output format, and the file follows it: ELF, with garbage collection and a map; a.out; or COFF, which the
// RTEMS triple has.
#include "ld/linker.h"
#include "sample_object.h"

#include <array>

namespace {

struct output_format {
  std::string_view name;
  /// Options of the final link. a.out places its text at 0 when it is not paged, and holds no DWARF sections.
  argument_vector final_options;
};

const std::array<output_format, 3> output_formats{{
    {"elf32-sparc", {"--gc-sections", "-Map", scratch() / "program.map"}},
    {"a.out-sunos-big", {"-N", "-Ttext", "0", "-S"}},
    {"coff-sparc", {}},
}};

void link(const output_format &format, argument_vector options, std::initializer_list<std::string> rest) {
  argument_vector arguments{"ld", "--oformat", std::string(format.name)};
  arguments.insert(arguments.end(), std::make_move_iterator(options.begin()), std::make_move_iterator(options.end()));
  arguments.insert(arguments.end(), rest);
  (void)run_program<ld::linker>(rtems_configuration, std::move(arguments));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  (void)assemble_sample();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size == 0) return 0;
  const output_format &format = output_formats[data[0] % output_formats.size()];
  const std::string input = input_file("damaged.o", as_text(data + 1, size - 1));
  link(format, format.final_options, {"-e", "entry", "-o", scratch() / "program", scratch() / "sample.o", input});
  link(format, {"-r"}, {"-o", scratch() / "partial.o", input});
  return 0;
}
