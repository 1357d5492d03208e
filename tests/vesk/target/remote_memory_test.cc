#include "../arch/arch_fixture.h"
#include "../readers/linked_program.h"
#include "../run/run_context_scope.h"
#include "../support/error_message.h"
#include "../support/internal_errors.h"
#include "libquarn/digest.h"
#include "scripted_stub.h"
#include "vesk/run/inferior.h"
#include "vesk/run/thread.h"
#include "vesk/support/errors.h"
#include "vesk/support/scoped_restore.h"
#include "vesk/symbols/program_space.h"
#include "vesk/target/memory_blocks.h"
#include "vesk/target/memory_regions.h"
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
  // Nor is a lost reply taken for one: the section cannot be checked.
  common().remote_timeout = 0;
  stub_says("+");
  EXPECT_EQ(error_of([] { compare_sections_command(".text", 0); }),
            "target memory fault, section .text, range 0x40000000 -- 0x40000008");
}

TEST_F(remote_memory_test, a_formatted_request_that_does_not_fit_a_packet_is_an_internal_error) {
  get_remote_state_raw().explicit_packet_size = 25;
  stub_replies({"OK"});
  EXPECT_EQ(remote_send_printf("vFlashErase:%s,%s", "1234", "5678"), PACKET_OK);
  EXPECT_EQ(debugger_sent(), frame("vFlashErase:1234,5678") + "+");
  // A reply that never came is no success.
  common().remote_timeout = 0;
  stub_says("+");
  EXPECT_EQ(remote_send_printf("vFlashDone"), PACKET_ERROR);
  debugger_sent();
  // The report asks its question at a terminal.
  testing::test_hooks terminal;
  install_hooks(&terminal);
  scoped_restore restore_confirm(confirm(), true);
  EXPECT_EQ(testing::internal_error_of([] { remote_send_printf("vFlashErase:%s,%s", "12345678", "00001000"); }),
            "Too long remote packet.");
  install_hooks(nullptr);
  EXPECT_EQ(debugger_sent(), "");
}

TEST_F(remote_memory_test, a_download_into_flash_erases_whole_blocks_and_programs_them_after_the_ram) {
  // A thread to transfer for, the stub's memory map, and "M" packets for the RAM.
  testing::run_context_scope run_context;
  const ptid_t thread{42000, 0, 1};
  add_thread_silent(thread);
  inferior_ptid() = thread;
  get_remote_state_raw().general_thread = thread;
  remote_protocol_packet(PACKET_qXfer_memory_map).support = PACKET_ENABLE;
  remote_protocol_packet(PACKET_X).support = PACKET_DISABLE;
  invalidate_target_mem_regions();
  const std::string map = "<memory-map><memory type=\"ram\" start=\"0x40000000\" length=\"0x1000\"/>"
                          "<memory type=\"flash\" start=\"0x40001000\" length=\"0x1000\">"
                          "<property name=\"blocksize\">0x20</property></memory></memory-map>";
  // One block crosses from the RAM into the flash; the flash it leaves unwritten in its erase block is kept.
  const uint8_t bytes[] = {1, 2, 3, 4, 5, 6, 7, 8};
  const std::vector<memory_write_request> requests = {{0x40000ffc, 0x40001004, bytes, {}}};
  stub_replies({"l" + map, "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", "OK", "OK", "OK", "OK", "OK"});
  EXPECT_EQ(target_write_memory_blocks(requests, flash_preserve), 0);
  EXPECT_EQ(debugger_sent(),
            frame("qXfer:memory-map:read::0,18b") + "+" + frame("m40001004,1c") + "+" + frame("M40000ffc,4:01020304") +
                "+" + frame("vFlashErase:40001000,00000020") + "+" + frame("vFlashWrite:40001000:\x05\x06\x07\x08") +
                "+" + frame("vFlashWrite:40001004:" + std::string(28, '\xaa')) + "+" + frame("vFlashDone") + "+");
  EXPECT_EQ(lookup_mem_region(0x40001010).attrib.mode, MEM_FLASH);

  // In discard mode nothing is read back; a refused erase ends the download.
  stub_replies({"OK", "E01"});
  EXPECT_EQ(error_of([&] { (void)target_write_memory_blocks(requests, flash_discard); }),
            "Error erasing flash with vFlashErase packet");
  std::string sent = debugger_sent();
  EXPECT_NE(sent.find(frame("vFlashErase:40001000,00000020")), std::string::npos) << sent;
  EXPECT_EQ(sent.find("$m"), std::string::npos) << sent;

  // A stub that knows no flash says so.
  stub_replies({"OK", ""});
  EXPECT_EQ(error_of([&] { (void)target_write_memory_blocks(requests, flash_discard); }),
            "Remote target does not support flash erase");
  debugger_sent();
  stub_replies({"OK", "OK", "OK", "E02"});
  EXPECT_EQ(error_of([&] { (void)target_write_memory_blocks(requests, flash_discard); }),
            "Error finishing flash operation");
  debugger_sent();
  stub_replies({"OK", "OK", "E03"});
  EXPECT_EQ(error_of([&] { (void)target_write_memory_blocks(requests, flash_discard); }),
            "Error writing data to flash");
  debugger_sent();

  invalidate_target_mem_regions();
  inferior_ptid() = null_ptid;
  init_thread_list();
  remote_protocol_packet(PACKET_qXfer_memory_map).support = PACKET_SUPPORT_UNKNOWN;
  remote_protocol_packet(PACKET_X).support = PACKET_SUPPORT_UNKNOWN;
}

} // namespace
} // namespace vesk
