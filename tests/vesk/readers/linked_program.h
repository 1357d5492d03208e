// Programs for the debugger's tests, made in process by the project's own assembler and linker.
#pragma once

#include "../support/console_fixture.h"
#include "ld/linker.h"
#include "libquarn/configuration.h"
#include "libquarn/output_stream.h"
#include "libquarn/program.h"
#include "libquarn/response_file.h"
#include "orx/targets/targets.h"
#include "sorna/assembly.h"
#include "support/scratch_directory.h"
#include "vesk/readers/elf/elf_reader.h"
#include "vesk/support/orx_handles.h"
#include "vesk/symbols/objfile.h"
#include "vesk/symbols/program_space.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace vesk::testing {

/// Assembles `source` as NAME.o in `directory`, and runs the linker with `options`; false when a step failed.
inline bool assemble_and_link(const scratch_directory &directory, std::string_view name, std::string_view source,
                              std::string_view options) {
  const std::string input = directory.write(std::string(name) + ".s", std::string(source) + "\n");
  const std::string object = directory / (std::string(name) + ".o");
  const captured_output out(standard_output()), errors(standard_error());
  sorna::assembly as(bare_metal_configuration, buildargv(::format("as -o %s %s", object, input)));
  if (run_to_exit([&] { return as.run(); }) != 0) return false;
  ld::linker ld(bare_metal_configuration, buildargv(::format("ld %s", options)));
  return run_to_exit([&] { return ld.run(); }) == 0;
}

/// Assembles `source` and links it at `text_address` as `name` in `directory`; the program's path, or empty when a
/// step failed.
inline std::string link_program(const scratch_directory &directory, std::string_view name, std::string_view source,
                                std::string_view text_address = "0x40000000") {
  const std::string object = directory / (std::string(name) + ".o"), program = directory / name;
  if (!assemble_and_link(directory, name, source,
                         ::format("-Ttext %s -e start -o %s %s", text_address, program, object)))
    return {};
  return program;
}

/// Tests that read linked programs: the ELF reader registered once, and every object-file record freed after each
/// test.
class linked_program_test : public console_test {
protected:
  static void SetUpTestSuite() {
    static orx_library library = orx_init(bare_metal_configuration);
    set_vesk_orx_library(library);
    [[maybe_unused]] static const bool registered = (initialize_progspace(), _initialize_elfread(), true);
  }
  void TearDown() override { free_all_objfiles(); }

  scratch_directory dir_;
};

} // namespace vesk::testing
