/*
 * Checks the printed line for a section and the filter that picks sections by name or flag.
 * Sections are built by hand, so no object file is needed.
 */
#include "vesk/console/maintenance_commands.h"

#include "../support/console_fixture.h"
#include "orx/core/section.h"

#include <gtest/gtest.h>

namespace vesk {
namespace {

class section_listing : public testing::console_test {};

TEST_F(section_listing, ALineHasTheRangeThePositionTheNameAndTheFlags) {
  asection text{};
  text.name = ".text";
  text.vma = 0x1000;
  text.size = 4;
  text.filepos = 0x34;
  text.flags = SEC_ALLOC | SEC_LOAD | SEC_CODE | SEC_HAS_CONTENTS | SEC_READONLY;
  // The end address is vma + size, 0x1000 + 4 = 0x1004. The flags come out in the printer's own
  // order, not in that of the expression above.
  print_section_info(text, true, 0, 8);
  print_section_info(text, false, 0, 8);
  EXPECT_EQ(out.release(),
            " [0]     0x00001000->0x00001004 at 0x00000034: .text ALLOC LOAD READONLY CODE HAS_CONTENTS\n"
            "    0x00001000->0x00001004 at 0x00000034: .text ALLOC LOAD READONLY CODE HAS_CONTENTS\n");
}

TEST_F(section_listing, ArgumentsSelectByWholeNamesAndFlags) {
  asection text{}, data{};
  text.name = ".text";
  text.flags = SEC_CODE;
  data.name = ".data";
  data.flags = SEC_DATA;
  // An empty filter matches any section.
  EXPECT_TRUE(section_matches("", data));
  EXPECT_TRUE(section_matches(".text CODE", text));
  EXPECT_FALSE(section_matches(".text CODE", data));
  // Names are compared whole, so a beginning such as ".tex" does not match.
  EXPECT_FALSE(section_matches(".tex", text));
  EXPECT_TRUE(section_matches("DATA", data));
}

} // namespace
} // namespace vesk
