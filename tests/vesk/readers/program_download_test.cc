/*
 * Runs the load command end to end: a small program is linked to disk, the command downloads it
 * into a target held in memory, and the tests check the printed text, the bytes that arrived, the
 * program counter and the flash traffic. The command reaches the board's load, which hands over to
 * generic_load, and the bytes come back through xfer_partial. The target stack, the download hooks
 * and the current output are shared by the whole process, so the fixture sets them before a test
 * and takes them back after it. The transfer rate text depends on the clock and is tested apart,
 * with fixed times.
 */
#include "vesk/readers/program_download.h"

#include "linked_program.h"
#include "vesk/commands/top_level.h"
#include "vesk/console/builtin_commands.h"
#include "vesk/support/cli_out.h"
#include "vesk/target/memory_regions.h"
#include "vesk/target/target.h"

#include <filesystem>
#include <map>

namespace vesk {
namespace {

/// A board's memory: every byte written, by address, and the load operation of a remote target.
class board final : public target_ops {
public:
  std::string_view shortname() const override { return "board"; }
  std::string_view longname() const override { return "board"; }
  std::string_view doc() const override { return ""; }
  strata stratum() const override { return process_stratum; }
  bool has_memory() override { return true; }
  int64_t xfer_partial(target_object object, const char *, uint8_t *readbuf, const uint8_t *writebuf, ULONGEST offset,
                       ULONGEST length) override {
    // Only a pure write is served; a read, or a call without a write buffer, gets an I/O error.
    if (writebuf == nullptr || readbuf != nullptr) return TARGET_XFER_E_IO;
    // Noted before the failure check below, so a flash write that fails is listed too.
    if (object == TARGET_OBJECT_FLASH) flash_writes.emplace_back(offset, length);
    // Zero means that no write is to fail. Otherwise the whole request that covers the address
    // fails before a byte is stored: with fail_at 0x40010009, four bytes at 0x40010008 are
    // refused.
    if (fail_at != 0 && offset <= fail_at && fail_at < offset + length) return TARGET_XFER_E_IO;
    for (ULONGEST i = 0; i < length; ++i) memory[offset + i] = writebuf[i];
    return int64_t(length);
  }
  void load(const char *args, int from_tty) override { generic_load(args, from_tty); }

  std::vector<mem_region> memory_map() override { return map; }
  // The erase is recorded but memory is left as it is, so memory.size() counts programmed bytes
  // alone.
  void flash_erase(ULONGEST address, LONGEST length) override { erased.emplace_back(address, length); }
  void flash_done() override { ++flash_done_calls; }

  std::map<CORE_ADDR, uint8_t> memory;
  CORE_ADDR fail_at = 0;
  std::vector<mem_region> map;
  std::vector<std::pair<ULONGEST, ULONGEST>> erased, flash_writes;
  int flash_done_calls = 0;
};

// Keeps the last address given as the program counter; a pc still at 0 shows that the download
// ended before setting it.
class registers final : public program_download_hooks {
public:
  void write_pc(CORE_ADDR address) override { pc = address; }
  CORE_ADDR pc = 0;
};

class download : public testing::linked_program_test {
protected:
  download() {
    // The static makes the command register once per process, however many tests construct the
    // fixture.
    [[maybe_unused]] static const bool registered = (_initialize_program_download(), true);
    push_target(board_);
    install_download_hooks(&registers_);
    saved_uiout_ = current_uiout();
    current_uiout() = &uiout_;
    // The text is two instructions of 4 bytes and the data one word, which makes the load size 12.
    // The 64 bytes of .bss have no contents in the file and are not loaded.
    const std::string linked = testing::link_program(dir_, "prog", R"(	.text
	.global	start
start:	retl
	 nop
	.data
	.word	0x11223344
	.section .bss
	.skip	64)");
    // A name with a blank, which a plain load must keep whole.
    if (!linked.empty()) {
      // When linking fails program_ stays empty, and the first assertion of a test stops it there.
      program_ = dir_ / "my prog";
      std::filesystem::rename(linked, program_);
    }
  }
  ~download() override {
    current_uiout() = saved_uiout_;
    install_download_hooks(nullptr);
    (void)unpush_target(board_);
  }

  /// The command's output with the transfer rate, which depends on the clock, left out.
  std::string run(const std::string &command) {
    out.rewind();
    // An error becomes part of the result, after whatever was printed before it, so one comparison
    // covers both. The rate is cut from the text before the message is added, or the message would
    // be cut with it.
    auto caught = catch_exception(RETURN_MASK_ERROR, [&] { execute_command(command.c_str(), 0); });
    std::string text = out.release();
    if (const size_t rate = text.find("Transfer rate: "); rate != std::string::npos) text.resize(rate);
    return caught ? text + caught->message : text;
  }

  board board_;
  registers registers_;
  cli_ui_out uiout_{out};
  ui_out *saved_uiout_ = nullptr;
  std::string program_;
};

TEST_F(download, LoadableSectionsAreWrittenAtTheirAddressesAndThePcAtTheEntry) {
  ASSERT_FALSE(program_.empty());
  // A load without arguments takes the file from here.
  current_program_space()->pspace_exec_filename = program_;
  EXPECT_EQ(run("load"), "Loading section .text, size 0x8 lma 0x40000000\n"
                         "Loading section .data, size 0x4 lma 0x40010008\n"
                         "Start address 0x40000000, load size 12\n");
  EXPECT_EQ(registers_.pc, 0x40000000u);
  EXPECT_EQ(board_.memory.size(), 12u);
  // The target is big-endian, so the highest byte of 0x11223344 lies at the lowest address.
  EXPECT_EQ(board_.memory[0x40010008], 0x11);
  EXPECT_EQ(board_.memory[0x4001000b], 0x44);
  current_program_space()->pspace_exec_filename.clear();

  // An offset moves the sections, not the entry point.
  board_.memory.clear();
  registers_.pc = 0;
  // The quotes keep the blank in the file name from ending it, now that an offset follows.
  EXPECT_EQ(run("load '" + program_ + "' 0x1000"), "Loading section .text, size 0x8 lma 0x40001000\n"
                                                   "Loading section .data, size 0x4 lma 0x40011008\n"
                                                   "Start address 0x40000000, load size 12\n");
  EXPECT_EQ(board_.memory.count(0x40011008), 1u);
  EXPECT_EQ(registers_.pc, 0x40000000u);
}

TEST_F(download, BadArgumentsAndFailedWritesEndTheDownload) {
  ASSERT_FALSE(program_.empty());
  const std::string quoted = "'" + program_ + "'";
  EXPECT_EQ(run("load " + quoted + " zz"), "Invalid download offset:zz.");
  EXPECT_EQ(run("load " + quoted + " 1 2"), "Too many parameters.");
  EXPECT_EQ(run("load " + dir_ / "none"), dir_ / "none" + ": No such file or directory.");
  dir_.write("text", "not an object");
  EXPECT_EQ(run("load " + dir_ / "text"),
            "\"" + dir_ / "text" + "\" is not an object file: File format not recognized");
  // The second byte of .data: .text goes through, .data fails, and the program counter must stay
  // untouched.
  board_.fail_at = 0x40010009;
  registers_.pc = 0;
  EXPECT_EQ(run("load " + quoted), "Loading section .text, size 0x8 lma 0x40000000\n"
                                   "Loading section .data, size 0x4 lma 0x40010008\nLoad failed");
  EXPECT_EQ(registers_.pc, 0u);
}

TEST_F(download, WithoutAThreadThePcCannotBeSet) {
  ASSERT_FALSE(program_.empty());
  // The sections are still written and the summary printed; setting the program counter is the
  // step that fails.
  install_download_hooks(nullptr);
  const std::string text = run("load '" + program_ + "'");
  EXPECT_NE(text.find("Start address 0x40000000, load size 12\nNo registers."), std::string::npos) << text;
}

TEST_F(download, TextInFlashIsErasedInWholeBlocksAndProgrammedAfterTheData) {
  ASSERT_FALSE(program_.empty());
  board_.map = {{.lo = 0x40000000, .hi = 0x40010000, .attrib = {.mode = MEM_FLASH, .blocksize = 0x1000}},
                {.lo = 0x40010000, .hi = 0x40020000, .attrib = {.mode = MEM_RW}}};
  // Needed after the map changes, so that the regions are asked for again.
  invalidate_target_mem_regions();
  // The data in RAM is written first, then the text is programmed.
  EXPECT_EQ(run("load '" + program_ + "'"), "Loading section .data, size 0x4 lma 0x40010008\n"
                                            "Loading section .text, size 0x8 lma 0x40000000\n"
                                            "Start address 0x40000000, load size 12\n");
  // The rest of the text's block is left erased.
  EXPECT_EQ(board_.erased, (std::vector<std::pair<ULONGEST, ULONGEST>>{{0x40000000, 0x1000}}));
  // The erase covers a block of 0x1000 bytes, while programming covers just the 8 bytes of text.
  EXPECT_EQ(board_.flash_writes, (std::vector<std::pair<ULONGEST, ULONGEST>>{{0x40000000, 8}}));
  EXPECT_EQ(board_.flash_done_calls, 1);
  EXPECT_EQ(board_.memory.size(), 12u);
  board_.map.clear();
  invalidate_target_mem_regions();
}

TEST(transfer_rate, MillisecondsKilobytesAndBits) {
  string_file text;
  cli_ui_out console(text);
  // 800 microseconds are less than one millisecond, so no rate can be worked out and the amount is
  // given instead: 100 bytes are 800 bits.
  print_transfer_performance(console, 100, 0, 5'000'100, 5'000'900);
  EXPECT_EQ(text.release(), "Transfer rate: 800 bits in <1 sec.\n");
  // 2,000,000 bytes in 2 seconds are 1,000,000 a second, which divided by 1024 gives 976; spread
  // over 1000 writes they are 2000 bytes each.
  print_transfer_performance(console, 2'000'000, 1000, 1'000'000, 3'000'000);
  EXPECT_EQ(text.release(), "Transfer rate: 976 KB/sec, 2000 bytes/write.\n");
  // Below a kilobyte a second the rate stays in bytes.
  print_transfer_performance(console, 500, 1, 0, 1'000'000);
  EXPECT_EQ(text.release(), "Transfer rate: 500 bytes/sec, 500 bytes/write.\n");
}

} // namespace
} // namespace vesk
