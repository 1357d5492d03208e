// Overlays of a linked program: which sections count as overlays, the conversion between their load and run
// addresses, the search by pc, and the program's own table of what is mapped.
#include "../readers/linked_program.h"
#include "../support/console_fixture.h"
#include "orx/core/section.h"
#include "orx/targets/targets.h"
#include "vesk/readers/elf/elf_reader.h"
#include "vesk/readers/symbol_file.h"
#include "vesk/support/errors.h"
#include "vesk/support/orx_handles.h"
#include "vesk/symbols/objfile.h"
#include "vesk/symbols/overlays.h"
#include "vesk/symbols/program_space.h"
#include "vesk/target/exec/exec_target.h"

#include <gtest/gtest.h>

namespace vesk {
namespace {

/// Two overlays share the run address 0x40001000 and are stored at 0x40002000 and 0x40003000; the table that
/// follows says that the first is mapped. `count` is what "_novlys" claims.
std::string overlay_source(int count) {
  // Each row of the table is four words: run address, size, load address and a flag that is 1
  // while the overlay is mapped. The sizes must agree with the code: two nops of 4 bytes make the
  // 8 of the first row, one nop the 4 of the second.
  return ::format(R"(	.text
	.global	start
start:	nop
	.section	.ovly0,"ax"
	nop
	nop
	.section	.ovly1,"ax"
	nop
	.data
	.global	_novlys, _ovly_table
_novlys:	.word	%d
_ovly_table:	.word	0x40001000, 8, 0x40002000, 1
	.word	0x40001000, 4, 0x40003000, 0)",
                  count);
}

// The run address stands before the colon and the load address in AT. Both must agree with the
// rows in overlay_source, or the table would describe other sections than those linked.
constexpr std::string_view overlay_script = R"(SECTIONS {
  .text 0x40000000 : { *(.text) }
  .ovly0 0x40001000 : AT(0x40002000) { *(.ovly0) }
  .ovly1 0x40001000 : AT(0x40003000) { *(.ovly1) }
  .data 0x40004000 : { *(.data) }
})";

class overlays_test : public testing::console_test {
protected:
  // The local statics make the library and the registration last for the whole process and happen
  // only once.
  static void SetUpTestSuite() {
    static orx_library library = orx_init(bare_metal_configuration);
    set_vesk_orx_library(library);
    [[maybe_unused]] static const bool registered = (initialize_progspace(), _initialize_elfread(), true);
  }
  // The overlay mode and the cached table are shared by all tests, so they go back to their
  // defaults; otherwise the next test would start in this one's mode.
  void TearDown() override {
    overlays() = overlay_state{};
    exec_close();
    free_all_objfiles();
  }

  // Assembles and links the program afresh, reads its symbols and attaches it as the executable,
  // then looks up the sections that the tests compare.
  void load(int count) {
    const std::string input = dir_.write("ov.s", overlay_source(count) + "\n");
    const std::string script = dir_.write("ov.ld", std::string(overlay_script));
    const std::string object = dir_ / "ov.o", program = dir_ / "ov";
    {
      // The inner block ends the capture once both tools have run, so only their output is
      // swallowed.
      const captured_output out(standard_output()), errors(standard_error());
      sorna::assembly as(bare_metal_configuration, buildargv(::format("as -o %s %s", object, input)));
      ASSERT_EQ(run_to_exit([&] { return as.run(); }), 0);
      ld::linker ld(bare_metal_configuration,
                    buildargv(::format("ld -T %s -e start -o %s %s", script, program, object)));
      ASSERT_EQ(run_to_exit([&] { return ld.run(); }), 0);
    }
    record_ = symbol_file_add(program, 0, nullptr, 0);
    exec_file_attach(program, 0);
    ovly0_ = section("ovly0");
    ovly1_ = section("ovly1");
    text_ = section("text");
  }
  obj_section *section(std::string_view name) {
    // The pointer returned points into the record's own list, so it is good only until TearDown
    // frees the objfiles. Names are given without their leading dot.
    for (obj_section &s : record_->sections)
      if (s.the_orx_section && s.the_orx_section->name == "." + std::string(name)) return &s;
    ADD_FAILURE() << name;
    return nullptr;
  }

  scratch_directory dir_;
  objfile *record_ = nullptr;
  obj_section *ovly0_ = nullptr, *ovly1_ = nullptr, *text_ = nullptr;
};

TEST_F(overlays_test, with_overlay_debugging_off_every_section_is_ordinary) {
  load(2);
  EXPECT_FALSE(section_is_overlay(ovly0_));
  EXPECT_FALSE(section_is_mapped(ovly0_));
  // With the mode off an address comes back unchanged, even one that lies in the overlay's run or
  // load range.
  EXPECT_EQ(overlay_unmapped_address(0x40001004, ovly0_), 0x40001004u);
  EXPECT_EQ(overlay_mapped_address(0x40002004, ovly0_), 0x40002004u);
  EXPECT_EQ(find_pc_overlay(0x40001000), nullptr);
  EXPECT_EQ(find_pc_mapped_section(0x40001000), nullptr);
  EXPECT_FALSE(section_is_overlay(nullptr));
}

TEST_F(overlays_test, manual_mode_converts_addresses_and_prefers_the_mapped_overlay) {
  load(2);
  overlays().overlay_debugging = ovly_on;
  EXPECT_TRUE(section_is_overlay(ovly0_));
  EXPECT_FALSE(section_is_overlay(text_));
  // The section is 8 bytes long, so 0x40001007 is its last byte and 0x40001008 is already outside.
  EXPECT_TRUE(pc_in_mapped_range(0x40001007, ovly0_));
  EXPECT_FALSE(pc_in_mapped_range(0x40001008, ovly0_));
  EXPECT_TRUE(pc_in_unmapped_range(0x40002000, ovly0_));
  // The offset is kept: 0x40001004 is 4 past the run address, which gives 0x40002000 + 4.
  EXPECT_EQ(overlay_unmapped_address(0x40001004, ovly0_), 0x40002004u);
  EXPECT_EQ(overlay_mapped_address(0x40002004, ovly0_), 0x40001004u);
  // This address is outside the overlay's load range, so there is nothing to convert.
  EXPECT_EQ(overlay_mapped_address(0x40005000, ovly0_), 0x40005000u);
  // Neither is mapped: the last one in section order that holds the pc.
  EXPECT_EQ(find_pc_overlay(0x40001000), ovly1_);
  EXPECT_EQ(symbol_overlayed_address(0x40001000, ovly0_), 0x40002000u);
  ovly0_->ovly_mapped = 1;
  EXPECT_EQ(find_pc_overlay(0x40001000), ovly0_);
  EXPECT_EQ(find_pc_mapped_section(0x40001000), ovly0_);
  EXPECT_EQ(symbol_overlayed_address(0x40001000, ovly0_), 0x40001000u);
  // A load address belongs to one overlay alone, so ovly1 is found although ovly0 is the one
  // mapped.
  EXPECT_EQ(find_pc_overlay(0x40003000), ovly1_);
}

TEST_F(overlays_test, auto_mode_reads_the_program_s_table_again_once_it_may_have_changed) {
  load(2);
  overlays().overlay_debugging = ovly_auto;
  overlays().overlay_update = simple_overlay_update;
  overlays().overlay_cache_invalid = true;
  EXPECT_TRUE(section_is_mapped(ovly0_));
  EXPECT_FALSE(section_is_mapped(ovly1_));
  EXPECT_EQ(overlays().cache_ovly_table.size(), 8u);
  // Falsifies the flag by hand: it can only become true again if the table is really read anew.
  ovly0_->ovly_mapped = 0;
  overlays().overlay_cache_invalid = true;
  EXPECT_TRUE(section_is_mapped(ovly0_));
}

TEST_F(overlays_test, a_count_beyond_the_section_that_holds_the_table_reads_nothing) {
  // 0x10000000 rows of 16 bytes are 0x100000000 bytes, a size that would wrap to 0 in 32 bits. The
  // message shows that the count is instead held against the two rows that fit.
  load(0x10000000);
  overlays().overlay_debugging = ovly_auto;
  overlays().overlay_update = simple_overlay_update;
  overlays().overlay_cache_invalid = true;
  const auto caught = catch_exception(RETURN_MASK_ERROR, [&] { section_is_mapped(ovly0_); });
  ASSERT_TRUE(caught);
  EXPECT_EQ(caught->message, "Error reading inferior's overlay table: `_novlys' says 268435456 entries, but "
                             "`_ovly_table' has room for 2.");
  EXPECT_TRUE(overlays().cache_ovly_table.empty());
}

} // namespace
} // namespace vesk
