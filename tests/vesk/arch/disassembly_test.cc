/*
 * Runs the disassembler over two SPARC words held in a fake target layer and checks the text it
 * prints. The fixture pushes that layer on the target stack, so instruction bytes travel from the
 * layer's transfer method through the target stack into the printer, and the lines come out
 * through the captured console. Each release of the output also empties it, so every expectation
 * covers just the calls since the one before. The destructor pops the layer again, because the
 * stack is shared with other tests.
 */
#include "vesk/arch/disassembly.h"

#include "arch_fixture.h"
#include "vesk/support/cli_out.h"
#include "vesk/support/errors.h"
#include "vesk/target/target.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace vesk {
namespace {

/// A layer whose memory is a few words at 0x1000.
class memory_layer final : public target_ops {
public:
  std::string_view shortname() const override { return "memory"; }
  std::string_view longname() const override { return "memory"; }
  std::string_view doc() const override { return ""; }
  strata stratum() const override { return file_stratum; }
  bool has_memory() override { return true; }
  int64_t xfer_partial(target_object, const char *, uint8_t *readbuf, const uint8_t *, ULONGEST offset,
                       ULONGEST length) override {
    // Addresses outside the eight bytes, and write requests, which come with no read buffer, are
    // refused.
    if (offset < base || offset >= base + bytes.size() || !readbuf) return TARGET_XFER_E_IO;
    // A request that runs off the end is cut short: at 0x1004 for 8 bytes, 4 are copied and
    // reported.
    const size_t count = std::min<size_t>(length, base + bytes.size() - offset);
    std::memcpy(readbuf, bytes.data() + (offset - base), count);
    return int64_t(count);
  }
  static constexpr ULONGEST base = 0x1000;
  // nop (sethi 0, %g0) and retl (jmpl %o7 + 8, %g0).
  std::vector<uint8_t> bytes{0x01, 0x00, 0x00, 0x00, 0x81, 0xc3, 0xe0, 0x08};
};

class disassembly : public testing::arch_test {
protected:
  disassembly() {
    hooks.address_width = 32;
    push_target(layer_);
  }
  ~disassembly() override { (void)unpush_target(layer_); }
  memory_layer layer_;
  cli_ui_out console_{out};
};

TEST_F(disassembly, EachInstructionIsALineWithItsAddress) {
  vesk_disassembly(sparc(), console_, nullptr, DISASM_SHOW_BYTES, -1, 0x1000, 0x1008);
  const std::string text = out.release();
  EXPECT_NE(text.find("0x00001000:\t01 00 00 00\tnop \n"), std::string::npos) << text;
  EXPECT_NE(text.find("0x00001004:\t81 c3 e0 08\tretl"), std::string::npos) << text;
  // The count of 1 stops the listing after the first instruction although the range holds two.
  vesk_disassembly(sparc(), console_, nullptr, 0, 1, 0x1000, 0x1008);
  // The printer ends each mnemonic with a blank, as the dumper shows it.
  EXPECT_EQ(out.release(), "   0x00001000:\tnop \n");
}

TEST_F(disassembly, CodeThatCannotBeReadIsAMemoryError) {
  // The range starts on the readable word at 0x1004, so the failure comes with the second word and
  // the message names 0x1008, not the start.
  auto caught =
      catch_exception(RETURN_MASK_ERROR, [&] { vesk_disassembly(sparc(), console_, nullptr, 0, -1, 0x1004, 0x100c); });
  ASSERT_TRUE(caught);
  EXPECT_EQ(caught->error, MEMORY_ERROR);
  EXPECT_EQ(caught->message, "Cannot access memory at address 0x1008");
}

TEST_F(disassembly, CountsAndLengths) {
  // A count of 0 prints nothing, whereas -1 above sets no limit.
  vesk_disassembly(sparc(), console_, nullptr, 0, 0, 0x1000, 0x1008);
  EXPECT_EQ(out.release(), "");
  vesk_disassembly(sparc(), console_, nullptr, DISASM_NO_PC_MARK, -1, 0x1000, 0x1008);
  // With this flag the three blanks that stand before the address in the listing above are gone.
  EXPECT_EQ(out.release(), "0x00001000:\tnop \n0x00001004:\tretl \n");
  string_file text;
  int delay = -1;
  EXPECT_EQ(vesk_print_insn(sparc(), 0x1004, text, &delay), 4);
  EXPECT_EQ(text.release(), "retl ");
  EXPECT_EQ(vesk_insn_length(sparc(), 0x1000), 4);
  // These bytes are passed directly, so the length is found although the layer has no memory at
  // 0x8000.
  const uint8_t call[] = {0x40, 0x00, 0x00, 0x02};
  EXPECT_EQ(vesk_buffered_insn_length(sparc(), call, 4, 0x8000), 4);
}

} // namespace
} // namespace vesk
