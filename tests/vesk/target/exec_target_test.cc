// The executable's layer over a linked program: memory from its sections, through the whole transfer path and the
// disassembly driver, nothing for addresses or objects that the file does not hold, and its listing.
#include "vesk/target/exec/exec_target.h"

#include "../arch/arch_fixture.h"
#include "../readers/linked_program.h"
#include "../support/process_target_double.h"
#include "vesk/arch/disassembly.h"
#include "vesk/support/cli_out.h"
#include "vesk/support/errors.h"
#include "vesk/target/target.h"

#include <gtest/gtest.h>

namespace vesk {
namespace {

// save %sp, -96, %sp; mov 1, %o0; ret; restore; and a word of data.
constexpr std::string_view program_source = R"(	.text
	.global	start
start:	save	%sp, -96, %sp
	mov	1, %o0
	ret
	 restore
	.data
counter:	.word	0x11223344)";

class exec_target_test : public testing::linked_program_test {
protected:
  void SetUp() override {
    program_ = testing::link_program(dir_, "prog", program_source);
    ASSERT_FALSE(program_.empty());
    exec_file_attach(program_, 0);
  }
  void TearDown() override {
    pop_all_targets();
    exec_close();
    linked_program_test::TearDown();
  }
  std::string program_;
};

TEST_F(exec_target_test, TheProgramsBytesAreReadThroughTheStack) {
  ASSERT_EQ(current_target().shortname(), "exec");
  EXPECT_TRUE(target_has_memory());
  uint8_t word[4];
  ASSERT_TRUE(target_read_code(0x40000000, word, 4));
  EXPECT_EQ(word[0], 0x9d);
  EXPECT_EQ(word[3], 0xa0);
  // Nothing is there between the sections.
  EXPECT_FALSE(target_read_memory(0x3ffffffc, word, 4));
}

TEST_F(exec_target_test, TheDisassemblerReadsTheProgramFromTheFile) {
  string_file out;
  cli_ui_out console(out);
  testing::start_architecture();
  vesk_disassembly(target_veskarch(), console, nullptr, DISASM_SHOW_BYTES, -1, 0x40000000, 0x40000010);
  const std::string text = out.release();
  EXPECT_NE(text.find("9d e3 bf a0\tsave  %sp, -96, %sp"), std::string::npos) << text;
  EXPECT_NE(text.find("81 e8 00 00\trestore"), std::string::npos) << text;
}

TEST_F(exec_target_test, OtherObjectsAreFailuresAndNotTheirEnd) {
  uint8_t buffer[16];
  // A document the file cannot give is an error, so that a reader of documents does not take it as empty.
  EXPECT_EQ(target_xfer_partial(current_target(), TARGET_OBJECT_AUXV, nullptr, buffer, nullptr, 0, 16),
            TARGET_XFER_E_IO);
  EXPECT_FALSE(target_read_alloc(current_target(), TARGET_OBJECT_AUXV, nullptr).has_value());
}

TEST_F(exec_target_test, ALiveProcessHidesTheFile) {
  testing::process_target_double process;
  push_target(process);
  uint8_t word[4];
  EXPECT_FALSE(target_read_memory(0x40000000, word, 4));
  EXPECT_EQ(process.memory_reads(), 1u);
  (void)unpush_target(process);
  // The exec layer stays beneath a process layer and serves again once it is gone.
  EXPECT_TRUE(target_read_memory(0x40000000, word, 4));
}

TEST_F(exec_target_test, InfoFilesListsTheEntryAndTheSections) {
  string_file out;
  scoped_restore_ui_file restore{vesk_stdout(), &out};
  current_target().beneath->files_info();
  const std::string text = out.release();
  EXPECT_NE(text.find("file type elf32-sparc.\n\tEntry point: 0x40000000\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\t0x40000000 - 0x40000010 is .text\n"), std::string::npos) << text;
}

TEST_F(exec_target_test, AFileCanBeReadByAddressWithoutTheStack) {
  std::unique_ptr<target_ops> layer = target_orx_reopen(*current_program_space()->eorx);
  uint8_t word[4];
  ASSERT_EQ(layer->xfer_partial(TARGET_OBJECT_MEMORY, nullptr, word, nullptr, 0x40000004, 4), 4);
  EXPECT_EQ(word[0], 0x90);
  EXPECT_EQ(layer->xfer_partial(TARGET_OBJECT_MEMORY, nullptr, word, nullptr, 0x3ffffff0, 4), 0);
  EXPECT_EQ(layer->xfer_partial(TARGET_OBJECT_AUXV, nullptr, word, nullptr, 0, 4), TARGET_XFER_E_IO);
  EXPECT_FALSE(target_is_pushed(*layer));
}

TEST_F(exec_target_test, ClosingTheFileTakesTheLayerOff) {
  exec_close();
  EXPECT_EQ(current_target().shortname(), "None");
  EXPECT_FALSE(target_has_memory());
}

} // namespace
} // namespace vesk
