#include "../arch/arch_fixture.h"
#include "../readers/linked_program.h"
#include "../support/internal_errors.h"
#include "libquarn/digest.h"
#include "scripted_stub.h"
#include "vesk/run/inferior.h"
#include "vesk/run/thread.h"
#include "vesk/support/errors.h"
#include "vesk/support/scoped_restore.h"
#include "vesk/symbols/program_space.h"
#include "vesk/target/remote/remote_features.h"
#include "vesk/target/remote/remote_memory.h"
#include "vesk/target/remote/remote_target.h"

#include <gtest/gtest.h>

namespace vesk {
namespace {

/// The object-file library and the ELF reader, set up as the tests of linked programs set them up.
struct linked_programs final : testing::linked_program_test {
  static void set_up() { SetUpTestSuite(); }
  void TestBody() override {}
};

/// The message of the error that BODY raises; empty when it raises none.
template <class Body> std::string error_of(Body &&body) {
  try {
    body();
  } catch (const vesk_exception &e) {
    return e.message;
  }
  return {};
}

/// The scripted stub as the top of the target stack, with the program's executable open.
class remote_memory_test : public remote_protocol_test {
protected:
  static void SetUpTestSuite() { linked_programs::set_up(); }
  void SetUp() override {
    testing::start_architecture();
    if (current_inferior() == nullptr) initialize_inferiors(*current_program_space());
    remote_protocol_test::SetUp();
    init_all_packet_configs();
    remote_state &rs = get_remote_state_raw();
    rs.extended = rs.multi_process_aware = false;
    push_target(remote_);
  }
  void TearDown() override {
    program_space &space = *current_program_space();
    if (space.eorx != nullptr) vesk_orx_unref(std::exchange(space.eorx, nullptr));
    // The connection is the test's: it is closed before the layer, whose close would close it again.
    remote_protocol_test::TearDown();
    (void)unpush_target(remote_);
  }

  /// Links a program with eight bytes of text and four of data, and makes it the executable.
  bool open_program() {
    const std::string path = testing::link_program(dir_, "prog", R"(	.text
	.global	start
start:	retl
	 nop
	.data
	.word	0x11223344)");
    if (path.empty()) return false;
    orx_ref file = vesk_orx_open(path, std::nullopt, -1);
    if (!file || !orx_check_format(*file, orx_object)) return false;
    current_program_space()->eorx = file.release();
    return true;
  }

  void stub_replies(std::initializer_list<std::string_view> replies) {
    std::string all;
    for (std::string_view reply : replies) all += "+" + frame(reply);
    stub_says(all);
  }

  static std::string crc_of(std::span<const uint8_t> bytes) {
    return "C" + hexnumstr(xcrc32(byte_view(bytes.data(), bytes.size()), 0xffffffff));
  }

  remote_target remote_;
  scratch_directory dir_;
  string_file errors_;
};

TEST_F(remote_memory_test, compare_sections_checks_each_loaded_section_with_the_stubs_crc) {
  EXPECT_EQ(error_of([] { compare_sections_command(nullptr, 0); }), "command cannot be used without an exec file");
  ASSERT_TRUE(open_program());
  scoped_restore_ui_file warnings(vesk_stderr(), &errors_);
  const uint8_t text[] = {0x81, 0xc3, 0xe0, 0x08, 0x01, 0x00, 0x00, 0x00};
  // The text is what the program holds; the data has changed on the target.
  stub_replies({crc_of(text), "C1234"});
  compare_sections_command(nullptr, 0);
  EXPECT_EQ(printed_.release(), "Section .text, range 0x40000000 -- 0x40000008: matched.\n"
                                "Section .data, range 0x40010008 -- 0x4001000c: MIS-MATCHED!\n");
  EXPECT_EQ(debugger_sent(), frame("qCRC:40000000,8") + "+" + frame("qCRC:40010008,4") + "+");
  EXPECT_NE(
      errors_.string().find("warning: One or more sections of the remote executable does not match\nthe loaded file\n"),
      std::string::npos);

  // One section by its name; a name that no loaded section has.
  stub_replies({crc_of(text)});
  compare_sections_command(".text", 0);
  compare_sections_command(".bss", 0);
  EXPECT_EQ(printed_.release(), "Section .text, range 0x40000000 -- 0x40000008: matched.\n"
                                "No loaded section named '.bss'.\n");
  EXPECT_EQ(debugger_sent(), frame("qCRC:40000000,8") + "+");

  stub_replies({"E01"});
  EXPECT_EQ(error_of([] { compare_sections_command(".text", 0); }),
            "target memory fault, section .text, range 0x40000000 -- 0x40000008");
  stub_replies({""});
  EXPECT_EQ(error_of([] { compare_sections_command(".text", 0); }), "remote target does not support this operation");
}

TEST_F(remote_memory_test, a_formatted_request_that_does_not_fit_a_packet_is_an_internal_error) {
  get_remote_state_raw().explicit_packet_size = 25;
  stub_replies({"OK"});
  EXPECT_EQ(remote_send_printf("vFlashErase:%s,%s", "1234", "5678"), PACKET_OK);
  EXPECT_EQ(debugger_sent(), frame("vFlashErase:1234,5678") + "+");
  // The report asks its question at a terminal.
  testing::test_hooks terminal;
  install_hooks(&terminal);
  scoped_restore restore_confirm(confirm(), true);
  EXPECT_EQ(testing::internal_error_of([] { remote_send_printf("vFlashErase:%s,%s", "12345678", "00001000"); }),
            "Too long remote packet.");
  install_hooks(nullptr);
  EXPECT_EQ(debugger_sent(), "");
}

} // namespace
} // namespace vesk
