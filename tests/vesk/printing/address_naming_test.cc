// Addresses named one after another, as `x` names the start of each line: the same names as one lookup for each.
#include "../arch/arch_fixture.h"
#include "../readers/linked_program.h"
#include "vesk/printing/symbolic_addresses.h"
#include "vesk/support/numbers.h"
#include "vesk/support/ui_file.h"
#include "vesk/symbols/minimal_symbols.h"
#include "vesk/symbols/objfile.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <string_view>

namespace vesk {
namespace {

class address_naming : public testing::linked_program_test {};

TEST_F(address_naming, NamesInRisingOrderAreThoseOfALookupForEach) {
  // Sized data with gaps after them, a label without a size inside an object and one after it, an object whose
  // start another one's size still covers, and code.
  const std::string path = testing::link_program(dir_, "prog", R"(	.text
	.global	start
	.type	start, #function
start:	retl
	 nop
	.size	start, .-start
	.data
	.global	first
	.type	first, #object
first:	.word	1, 2
	.size	first, 4
	.global	inner
inner:	.word	3
	.size	inner, 4
	.word	4, 5
	.global	wide
	.type	wide, #object
wide:	.word	6, 7
	.size	wide, 16
	.global	nested
	.type	nested, #object
nested:	.word	10
	.size	nested, 4
	.word	9
	.global	after
after:	.word	11, 12, 13
	.size	after, 12)");
  ASSERT_FALSE(path.empty());
  objfile *record = symbol_file_add(path, 0, nullptr, 0);
  ASSERT_NE(record, nullptr);
  testing::start_architecture();
  veskarch *arch = target_veskarch();
  ASSERT_NE(arch, nullptr);
  const bound_minimal_symbol start = lookup_minimal_symbol("start"), first = lookup_minimal_symbol("first");
  ASSERT_TRUE(start);
  ASSERT_TRUE(first);

  for (const CORE_ADDR from : {start.address(), first.address() - 8}) {
    address_namer namer;
    for (CORE_ADDR address = from; address < from + 80; address += 2) {
      std::string named = "line:";
      string_file looked_up;
      namer.print_address(arch, address, named);
      print_address(arch, address, looked_up);
      EXPECT_EQ(named, "line:" + looked_up.string()) << std::hex << address;
    }
  }
  // The names do change along the way, and stop past the end of a symbol's size.
  const std::string_view lines[] = {"<first>",  "",         "<inner>",   "",        "",          "<wide>",
                                    "<wide+4>", "<nested>", "<wide+12>", "<after>", "<after+4>", "<after+8>"};
  std::string shown;
  address_namer namer;
  for (CORE_ADDR address = first.address(); address < first.address() + 4 * std::size(lines); address += 4) {
    namer.print_address(arch, address, shown);
    shown += '\n';
  }
  std::string expected;
  for (size_t i = 0; i < std::size(lines); ++i)
    expected += paddress(arch, first.address() + 4 * i) + (lines[i].empty() ? "" : " ") + std::string(lines[i]) + "\n";
  EXPECT_EQ(shown, expected);
}

} // namespace
} // namespace vesk
