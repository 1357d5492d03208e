// Full recording over the stand-in program: the log that stepping builds, replay in both directions, the limit,
// navigation, the user's own writes, and bookmarks and the reverse commands on top.
#include "record_fixture.h"

#include "formats/elf/note.h"
#include "libquarn/byte_writer.h"
#include "libquarn/configuration.h"
#include "orx/core/handle.h"
#include "orx/targets/targets.h"
#include "support/scratch_directory.h"
#include "vesk/support/interrupt.h"
#include "vesk/support/orx_handles.h"
#include "vesk/support/queries.h"
#include "vesk/symbols/linespec.h"
#include "vesk/target/core/core_file.h"
#include <fstream>

#include <gtest/gtest.h>

namespace vesk {
namespace {

using testing::recorded_data;
using testing::recorded_entry;

class record_full_test : public testing::record_test {};

TEST_F(record_full_test, OpeningNeedsTheArchitecturesHookAndOnlyOneRecording) {
  set_veskarch_process_record(sparc(), nullptr);
  auto caught = catch_exception(RETURN_MASK_ERROR, [&] { open_recording(); });
  ASSERT_TRUE(caught);
  EXPECT_EQ(caught->message, "Process record: the current architecture doesn't support record function.");
  set_veskarch_process_record(sparc(), testing::test_process_record);
  open_recording();
  caught = catch_exception(RETURN_MASK_ERROR, [&] { open_recording(); });
  ASSERT_TRUE(caught);
  EXPECT_EQ(caught->message,
            "Process record target already running.  Use \"record stop\" to stop record target first.");
  EXPECT_EQ(current_target().shortname(), "record-full");
}

TEST_F(record_full_test, ReplayUndoesAndRedoesEachInstruction) {
  open_recording();
  record_steps(3);
  EXPECT_EQ(g1(), 3u);
  EXPECT_EQ(record_full_insn_count(), 3u);
  // Each instruction logged %g1, the pc pair and the word, then its end entry; the head comes first.
  EXPECT_EQ(record_full_current_log().size(), 1u + 3 * 5);

  EXPECT_EQ(step_backward().kind, TARGET_WAITKIND_STOPPED);
  EXPECT_EQ(g1(), 2u);
  EXPECT_EQ(data_word(), 2u);
  EXPECT_EQ(pc(), recorded_entry + 8);
  EXPECT_EQ(record_full_current_insn(), 2u);
  EXPECT_TRUE(target_record_is_replaying());

  step_backward();
  step_backward();
  EXPECT_EQ(g1(), 0u);
  EXPECT_EQ(data_word(), 0u);
  EXPECT_EQ(pc(), recorded_entry);
  // At the start of the log there is nothing more to undo.
  EXPECT_EQ(step_backward().kind, TARGET_WAITKIND_NO_HISTORY);

  // Forward again, replayed from the log without the process.
  const size_t resumes = process_.resumes.size();
  target_waitstatus status = step_once();
  EXPECT_EQ(status.kind, TARGET_WAITKIND_STOPPED);
  EXPECT_EQ(status.sig, VESK_SIGNAL_TRAP);
  EXPECT_EQ(g1(), 1u);
  EXPECT_EQ(data_word(), 1u);
  EXPECT_EQ(process_.resumes.size(), resumes);
  step_once();
  EXPECT_EQ(step_once().kind, TARGET_WAITKIND_NO_HISTORY);
  EXPECT_EQ(g1(), 3u);
  EXPECT_FALSE(target_record_is_replaying());
}

TEST_F(record_full_test, InfoRecordAndGotoFollowThePosition) {
  open_recording();
  info_record();
  EXPECT_EQ(out.release(), "Active record target: record-full\nRecord mode:\nNo instructions have been logged.\nMax "
                           "logged instructions is 200000.\n");
  record_steps(4);
  EXPECT_EQ(error_of("record goto 4"), "Already at target insn.");
  EXPECT_EQ(error_of("record goto 9"), "Target insn not found.");
  EXPECT_EQ(error_of("record goto 2"), "");
  EXPECT_EQ(g1(), 2u);
  EXPECT_EQ(data_word(), 2u);
  EXPECT_EQ(out.release().substr(0, 26), "Go backward to insn number");
  info_record();
  EXPECT_EQ(out.release(), "Active record target: record-full\nReplay mode:\nLowest recorded instruction number is "
                           "1.\nCurrent instruction number is 2.\nHighest recorded instruction number is 4.\nLog "
                           "contains 4 instructions.\nMax logged instructions is 200000.\n");
  EXPECT_EQ(error_of("record goto end"), "");
  EXPECT_EQ(g1(), 4u);
  EXPECT_EQ(error_of("record goto begin"), "");
  EXPECT_EQ(g1(), 0u);
  EXPECT_EQ(record_full_current_insn(), 0u);
  EXPECT_EQ(error_of("record goto begin junk"), "Junk after argument: junk.");
  out.release();
  // Deleting from the start leaves nothing after it, and recording goes on from there.
  run("record delete");
  EXPECT_EQ(record_full_insn_count(), 0u);
  EXPECT_FALSE(target_record_is_replaying());
  run("record delete");
  EXPECT_EQ(out.release(), "Already at end of record list.\n");
}

TEST_F(record_full_test, TheLimitKeepsTheNewestInstructions) {
  open_recording();
  record_full_options().stop_at_limit = false;
  record_steps(12);
  set_record("full insn-number-max", "10");
  EXPECT_EQ(record_full_insn_count(), 10u);
  set_record("full insn-number-max", "3");
  EXPECT_EQ(record_full_insn_count(), 3u);
  record_steps(2);
  EXPECT_EQ(record_full_insn_count(), 3u);
  EXPECT_EQ(record_full_last_insn_number(), 14u);
  out.release();
  info_record();
  EXPECT_NE(out.release().find("Lowest recorded instruction number is 12.\n"), std::string::npos);
}

TEST_F(record_full_test, ALowerLimitWhileReplayingTheOldestInstructionsMovesTheProgramToTheNewStart) {
  open_recording();
  record_steps(6);
  run("record goto 2");
  EXPECT_EQ(g1(), 2u);
  // Instructions 1 to 3 go, and with them the point the program was at: it is now where the log starts.
  set_record("full insn-number-max", "3");
  EXPECT_EQ(record_full_insn_count(), 3u);
  EXPECT_EQ(record_full_current_insn(), 0u);
  EXPECT_EQ(g1(), 3u);
  EXPECT_EQ(data_word(), 3u);
  EXPECT_EQ(pc(), recorded_entry + 12);
  out.release();
  info_record();
  EXPECT_NE(out.release().find("Lowest recorded instruction number is 4.\n"), std::string::npos);
  // What is left replays over the program as it was recorded.
  run("record goto end");
  EXPECT_EQ(g1(), 6u);
  EXPECT_EQ(data_word(), 6u);
  run("record goto begin");
  EXPECT_EQ(g1(), 3u);
  EXPECT_EQ(data_word(), 3u);
  // At the start of the log, the program moves on by the instruction that goes.
  set_record("full insn-number-max", "2");
  EXPECT_EQ(g1(), 4u);
  EXPECT_EQ(data_word(), 4u);
  EXPECT_EQ(record_full_current_insn(), 0u);
  run("record goto end");
  EXPECT_EQ(g1(), 6u);
}

TEST_F(record_full_test, AtTheLimitTheUserChoosesWhetherOldInstructionsGo) {
  open_recording();
  record_full_options().insn_max_num = 2;
  record_steps(2);
  auto caught = catch_exception(RETURN_MASK_ERROR, [&] { target_resume(testing::recorded_program, 1, VESK_SIGNAL_0); });
  ASSERT_TRUE(caught);
  EXPECT_EQ(caught->message, "Process record: stopped by user.");
  EXPECT_NE(asked_.find("Do you want to auto delete previous execution log entries"), std::string::npos);
  EXPECT_EQ(record_full_insn_count(), 2u);
  EXPECT_EQ(record_full_current_log().size(), 1u + 2 * 5) << "the failed instruction left entries behind";
  answer_ = 1;
  record_steps(1);
  EXPECT_FALSE(record_full_options().stop_at_limit);
  EXPECT_EQ(record_full_insn_count(), 2u);
  EXPECT_EQ(record_full_last_insn_number(), 3u);
}

TEST_F(record_full_test, ASignalAtAnEndEntryStopsForwardReplayAndAddressZeroIsNotLogged) {
  testing::recording_hook().log_address_zero = true;
  open_recording();
  record_steps(1);
  step_once(VESK_SIGNAL_USR1);
  record_steps(1);
  EXPECT_EQ(record_full_current_log().size(), 1u + 3 * 5);
  EXPECT_EQ(error_of("record goto begin"), "");
  // Continuing forward stops at the end entry of the instruction resumed with the signal.
  target_resume(testing::recorded_program, 0, VESK_SIGNAL_0);
  target_waitstatus status;
  (void)target_wait(testing::recorded_program, status, 0);
  set_executing(testing::recorded_program, false);
  set_running(testing::recorded_program, false);
  EXPECT_EQ(status.kind, TARGET_WAITKIND_STOPPED);
  EXPECT_EQ(status.sig, VESK_SIGNAL_USR1);
  EXPECT_EQ(record_full_current_insn(), 1u);
}

TEST_F(record_full_test, WritesByTheUserAreLoggedWithTheirOldValues) {
  open_recording();
  record_steps(2);
  // While recording, a register written by the user is one more instruction; undoing it gives the old value back.
  regcache_raw_write_unsigned(get_current_regcache(), SPARC_G1_REGNUM, 77);
  EXPECT_EQ(g1(), 77u);
  EXPECT_EQ(record_full_insn_count(), 3u);
  step_backward();
  EXPECT_EQ(g1(), 2u);

  // While replaying, the user is asked first; no leaves everything as it was.
  auto caught = catch_exception(RETURN_MASK_ERROR, [&] { write_memory_unsigned_integer(recorded_data, 4, true, 5); });
  ASSERT_TRUE(caught);
  EXPECT_EQ(caught->message, "Process record canceled the operation.");
  EXPECT_NE(asked_.find("writing to memory will make the execution log unusable"), std::string::npos);
  EXPECT_EQ(data_word(), 2u);
  EXPECT_EQ(record_full_insn_count(), 3u);
  // Yes discards the rest of the log, and the write becomes the last instruction.
  answer_ = 1;
  write_memory_unsigned_integer(recorded_data, 4, true, 5);
  EXPECT_EQ(data_word(), 5u);
  EXPECT_EQ(record_full_insn_count(), 3u);
  EXPECT_EQ(record_full_last_insn_number(), 3u);
  EXPECT_FALSE(target_record_is_replaying());
  step_backward();
  EXPECT_EQ(data_word(), 2u);
}

TEST_F(record_full_test, BookmarksNameInstructionsAndGoBackToThem) {
  open_recording();
  record_steps(2);
  run("bookmark");
  EXPECT_EQ(out.release(), "Saved bookmark 1 at 0x40001008\n");
  record_steps(1);
  run("bookmark");
  run_in(tables().deletelist, "bookmark 1 1");
  EXPECT_NE(err.release().find("warning: No bookmark #1."), std::string::npos);
  out.release();
  run("bookmark");
  EXPECT_EQ(out.release(), "Saved bookmark 3 at 0x4000100c\n");
  run_in(tables().infolist, "bookmarks 2 7");
  EXPECT_EQ(out.release(), "   2       0x4000100c    '3'\nNo bookmark #7\n");
  run("goto-bookmark begin");
  EXPECT_EQ(g1(), 0u);
  EXPECT_EQ(error_of("goto-bookmark 2"), "");
  EXPECT_EQ(g1(), 3u);
  EXPECT_EQ(error_of("goto-bookmark '1"), "Unbalanced quotes: '1");
  EXPECT_EQ(error_of("goto-bookmark 9"), "goto-bookmark: no bookmark found for '9'.");
}

TEST_F(record_full_test, ReverseCommandsRunTheForwardOnesOnceInReverse) {
  EXPECT_EQ(error_of("reverse-continue"), "Target double does not support this command.");
  open_recording();
  run_control_settings().execution_direction = EXEC_REVERSE;
  EXPECT_EQ(error_of("reverse-step"), "Already in reverse mode.  Use 'step' or 'set exec-dir forward'.");
  run_control_settings().execution_direction = EXEC_FORWARD;
  record_steps(3);
  // The command fails (it is no forward command at all) and the direction is forward again.
  EXPECT_NE(error_of("reverse-finish"), "");
  EXPECT_EQ(run_control_settings().execution_direction, EXEC_FORWARD);
  EXPECT_EQ(error_of("reverse-stepi"), "");
  EXPECT_EQ(run_control_settings().execution_direction, EXEC_FORWARD);
  EXPECT_EQ(g1(), 2u);
  EXPECT_EQ(pc(), recorded_entry + 8);
}

TEST_F(record_full_test, StoppingTheRecordingForgetsTheLog) {
  open_recording();
  record_steps(2);
  run("record stop");
  EXPECT_EQ(out.release(), "Process record is stopped and all execution logs are deleted.\n");
  EXPECT_EQ(find_record_target(), nullptr);
  EXPECT_EQ(record_full_insn_count(), 0u);
  EXPECT_EQ(g1(), 2u);
}

// The save file's section.

record_full_entry reg_entry(uint16_t num, std::vector<uint8_t> value) {
  record_full_entry e;
  e.type = record_full_reg;
  e.num = num;
  e.len = int(value.size());
  e.value.resize(value.size());
  std::copy(value.begin(), value.end(), e.value.data());
  return e;
}

record_full_entry mem_entry(CORE_ADDR addr, std::vector<uint8_t> value) {
  record_full_entry e = reg_entry(0, value);
  e.type = record_full_mem;
  e.addr = addr;
  return e;
}

record_full_entry end_entry(ULONGEST number, vesk_signal signal = VESK_SIGNAL_0) {
  record_full_entry e;
  e.insn_num = number;
  e.sigval = signal;
  return e;
}

int four_byte_registers(int regnum) { return regnum >= 0 && regnum < 72 ? 4 : -1; }

std::vector<uint8_t> section_of(std::initializer_list<const record_full_entry *> entries) {
  std::vector<uint8_t> section = {0x20, 0x09, 0x10, 0x16};
  for (const record_full_entry *e : entries) record_full_append_entry(section, *e);
  return section;
}

TEST(record_full_save_file, TheSectionHoldsEachEntryBigEndianAndReadsBack) {
  const record_full_entry reg = reg_entry(5, {1, 2, 3, 4}), mem = mem_entry(0x40100000, {9, 8, 7, 6}),
                          end = end_entry(1);
  const std::vector<uint8_t> section = section_of({&reg, &mem, &end});
  EXPECT_EQ(section.size(), 39u);
  EXPECT_EQ(std::vector<uint8_t>(section.begin() + 4, section.begin() + 13),
            (std::vector<uint8_t>{1, 0, 0, 0, 5, 1, 2, 3, 4}));
  EXPECT_EQ(std::vector<uint8_t>(section.begin() + 13, section.begin() + 26),
            (std::vector<uint8_t>{2, 0, 0, 0, 4, 0, 0, 0, 0, 0x40, 0x10, 0, 0}));
  record_full_section_contents read = record_full_parse_section(section, four_byte_registers, "f");
  ASSERT_EQ(read.entries.size(), 3u);
  EXPECT_EQ(read.insn_count, 1u);
  EXPECT_EQ(read.last_insn_number, 1u);
  auto it = read.entries.begin();
  EXPECT_EQ(it->type, record_full_reg);
  EXPECT_EQ(it->num, 5);
  EXPECT_EQ(std::vector<uint8_t>(it->value.bytes().begin(), it->value.bytes().end()),
            (std::vector<uint8_t>{1, 2, 3, 4}));
  ++it;
  EXPECT_EQ(it->addr, 0x40100000u);
  EXPECT_EQ(it->len, 4);
  ++it;
  EXPECT_EQ(it->type, record_full_end);
}

TEST(record_full_save_file, DamagedSectionsAreRefused) {
  const record_full_entry reg = reg_entry(5, {1, 2, 3, 4}), far_reg = reg_entry(300, {1, 2, 3, 4}),
                          mem = mem_entry(0x1000, {1, 2, 3, 4}), end = end_entry(1);
  std::vector<uint8_t> wrong_magic = section_of({&end});
  std::reverse(wrong_magic.begin(), wrong_magic.begin() + 4);
  std::vector<uint8_t> bad_type = section_of({&end});
  bad_type[4] = 3;
  std::vector<uint8_t> huge_memory = section_of({&mem});
  huge_memory[5] = 0x7f; // the length now claims far more bytes than the section holds
  std::vector<uint8_t> cut = section_of({&reg});
  cut.pop_back();
  std::vector<uint8_t> bad_signal = section_of({&end});
  bad_signal[5] = 0x10;
  const std::string truncated = "Failed to read %d bytes from core file f ('";
  for (const auto &[section, message] : std::vector<std::pair<std::vector<uint8_t>, std::string>>{
           {wrong_magic, "Version mis-match or file format error in core file f."},
           {bad_type, "Bad entry type in core file f."},
           {section_of({&far_reg}), "Bad register number 300 in core file f."},
           {huge_memory, "Failed to read 2130706436 bytes from core file f ("},
           {cut, "Failed to read 4 bytes from core file f ("},
           {{0x20, 0x09}, "Failed to read 4 bytes from core file f ("},
           {bad_signal, "Bad signal number 268435456 in core file f."},
       }) {
    auto caught =
        catch_exception(RETURN_MASK_ERROR, [&] { (void)record_full_parse_section(section, four_byte_registers, "f"); });
    ASSERT_TRUE(caught) << message;
    EXPECT_EQ(caught->message.substr(0, message.size()), message);
  }
}

} // namespace
} // namespace vesk

namespace vesk {
namespace {

/// Saving a log and restoring it over its core file. SPARC writes and reads no core registers, so the tests give it
/// notes of one BSD flavour the object-file library reads, the program's memory regions, and a core handler that
/// takes the general registers back; all are off outside these tests.
bool &handler_accepts() {
  static bool accepts = false;
  return accepts;
}

std::vector<uint8_t> register_note_notes(veskarch *arch, orx &) {
  byte_vector notes;
  byte_writer out(notes);
  byte_vector process(0x7c + 31);
  elf_write_note(out, "NetBSD-CORE", 1, process);
  regcache &cache = get_current_regcache();
  target_fetch_registers(cache, -1);
  byte_vector registers;
  for (int regnum = 0; regnum < veskarch_num_regs(arch); ++regnum) {
    std::vector<uint8_t> bytes(size_t(register_size(arch, regnum)));
    regcache_raw_collect(cache, regnum, bytes);
    registers.insert(registers.end(), bytes.begin(), bytes.end());
  }
  elf_write_note(out, "NetBSD-CORE", 32, registers);
  return notes;
}

int program_regions(veskarch *, const find_memory_region_ftype &function) {
  if (int result = function(recorded_entry, 64, 1, 0, 1, 1)) return result;
  return function(recorded_data, 4, 1, 1, 0, 1);
}

/// Reads the general registers of the save files' core files, in number order, when the test lets it.
class saved_core_handler final : public core_fns {
public:
  saved_core_handler() : core_fns(orx_target_elf_flavour) {}
  bool core_sniffer(orx &) const override { return handler_accepts(); }
  void core_read_registers(regcache &cache, std::span<const uint8_t> contents, int which, CORE_ADDR) const override {
    if (which != 0) return;
    veskarch *arch = get_regcache_arch(cache);
    size_t at = 0;
    for (int regnum = 0; regnum < veskarch_num_regs(arch); ++regnum) {
      const size_t size = size_t(register_size(arch, regnum));
      if (at + size > contents.size()) break;
      regcache_raw_supply(cache, regnum, contents.subspan(at, size));
      at += size;
    }
  }
};

class record_save_test : public testing::record_test {
protected:
  static void SetUpTestSuite() {
    static orx_library library = orx_init(bare_metal_configuration);
    set_vesk_orx_library(library);
    [[maybe_unused]] static const bool registered = [] {
      static const saved_core_handler handler;
      deprecated_add_core_fns(handler);
      return true;
    }();
  }
  record_save_test() {
    set_veskarch_make_corefile_notes(saving_arch_, register_note_notes);
    set_veskarch_find_memory_regions(saving_arch_, program_regions);
  }
  ~record_save_test() override {
    handler_accepts() = false;
    if (target_ops *layer = find_record_target()) (void)unpush_target(*layer);
    pop_all_targets();
    // Opening a core changes the current architecture: the methods go from the one they were given to.
    set_veskarch_make_corefile_notes(saving_arch_, nullptr);
    set_veskarch_find_memory_regions(saving_arch_, nullptr);
    set_target_veskarch(saving_arch_);
  }
  /// The program is gone: only the save file is left.
  void end_program() {
    run("record stop");
    pop_all_targets();
    switch_to_thread(null_ptid);
    init_thread_list();
    registers_changed();
    current_inferior()->pid = 0;
  }
  uint32_t live_register(int regnum) {
    ULONGEST value = 0;
    EXPECT_EQ(regcache_raw_read_unsigned(get_current_regcache(), regnum, &value), REG_VALID);
    return uint32_t(value);
  }
  uint32_t live_word(CORE_ADDR address) {
    uint8_t bytes[4] = {};
    EXPECT_TRUE(target_read_memory(address, bytes, 4)) << address;
    return uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16 | uint32_t(bytes[2]) << 8 | bytes[3];
  }
  scratch_directory dir_;
  veskarch *const saving_arch_ = sparc();
};

TEST_F(record_save_test, ALogSavedWithItsCoreReplaysOverTheCore) {
  open_recording();
  record_steps(3);
  step_backward();
  const std::string path = dir_ / "run.log";
  run(("record save " + path).c_str());
  EXPECT_EQ(out.release(), ::format("Saved core file %s with execution log.\n", path));
  // The program is where it was, with the log it had.
  EXPECT_EQ(g1(), 2u);
  EXPECT_EQ(data_word(), 2u);
  EXPECT_EQ(record_full_current_insn(), 2u);
  EXPECT_EQ(record_full_insn_count(), 3u);

  end_program();
  handler_accepts() = true;
  run(("record full restore " + path).c_str());
  EXPECT_NE(out.release().find(::format("Restored records from core file %s.\n", path)), std::string::npos);
  ASSERT_EQ(current_target().shortname(), "record-core");
  // The core holds the start of the log.
  EXPECT_EQ(live_register(SPARC_G1_REGNUM), 0u);
  EXPECT_EQ(live_word(recorded_data), 0u);
  EXPECT_EQ(record_full_current_insn(), 0u);
  run_in(tables().infolist, "record");
  EXPECT_EQ(out.release(), "Active record target: record-core\nReplay mode:\nLowest recorded instruction number is "
                           "1.\nCurrent instruction number is 0.\nHighest recorded instruction number is 3.\nLog "
                           "contains 3 instructions.\nMax logged instructions is 200000.\n");
  run("record goto end");
  EXPECT_EQ(live_register(SPARC_G1_REGNUM), 3u);
  EXPECT_EQ(live_word(recorded_data), 3u);
  EXPECT_EQ(live_register(SPARC32_PC_REGNUM), recorded_entry + 12);
  run("record goto 1");
  EXPECT_EQ(live_register(SPARC_G1_REGNUM), 1u);
  EXPECT_EQ(live_word(recorded_data), 1u);
  // Only replay changes the saved program.
  auto caught = catch_exception(RETURN_MASK_ERROR, [&] { write_memory_unsigned_integer(recorded_data, 4, true, 9); });
  ASSERT_TRUE(caught);
  EXPECT_EQ(caught->message, "You can't do that without a process to debug.");
  EXPECT_EQ(error_of("record save again"), "You can't do that when your target is `record-core'");
}

TEST_F(record_save_test, ClosingTheCoreFileEndsTheReplayOverIt) {
  open_recording();
  record_steps(2);
  const std::string path = dir_ / "closed.log";
  run(("record save " + path).c_str());
  end_program();
  handler_accepts() = true;
  run(("record full restore " + path).c_str());
  ASSERT_EQ(current_target().shortname(), "record-core");
  core_file_command(nullptr, 0);
  // The replay read the core's sections: it goes with them, and memory comes from the executable alone again.
  EXPECT_EQ(find_record_target(), nullptr);
  EXPECT_EQ(core_orx(), nullptr);
  uint8_t bytes[4];
  EXPECT_FALSE(target_read_memory(recorded_data, bytes, 4));
}

TEST_F(record_save_test, ALimitBelowTheRestoredLogIsRaised) {
  open_recording();
  record_steps(3);
  const std::string path = dir_ / "three.log";
  run(("record save " + path).c_str());
  end_program();
  record_full_options().insn_max_num = 2;
  handler_accepts() = true;
  run(("record full restore " + path).c_str());
  EXPECT_NE(err.release().find("warning: Auto increase record/replay buffer limit to 3."), std::string::npos);
  EXPECT_EQ(record_full_options().insn_max_num, 3u);
}

} // namespace
} // namespace vesk

namespace vesk {
namespace {

TEST_F(record_save_test, ALogThatCannotBeReadLeavesTheCoreWithoutARecording) {
  open_recording();
  record_steps(1);
  const std::string path = dir_ / "damaged.log";
  run(("record save " + path).c_str());
  end_program();
  std::string bytes;
  {
    std::ifstream in(path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  const size_t magic = bytes.find("\x20\x09\x10\x16");
  ASSERT_NE(magic, std::string::npos);
  bytes[magic] = 0x16;
  std::ofstream(path, std::ios::binary) << bytes;
  handler_accepts() = true;
  EXPECT_EQ(error_of(("record full restore " + path).c_str()),
            ::format("Version mis-match or file format error in core file %s.", path));
  EXPECT_EQ(find_record_target(), nullptr);
  EXPECT_EQ(current_target().shortname(), "core");
}

TEST_F(record_full_test, RunControlsStepsAreRecordedOneInstructionEach) {
  open_recording();
  run("stepi");
  EXPECT_EQ(record_full_insn_count(), 1u);
  EXPECT_EQ(g1(), 1u);
  run("stepi 2");
  EXPECT_EQ(record_full_insn_count(), 3u);
  EXPECT_EQ(pc(), recorded_entry + 12);
  run("reverse-stepi 2");
  EXPECT_EQ(g1(), 1u);
  EXPECT_EQ(record_full_current_insn(), 1u);
}

TEST_F(record_full_test, AtTheTerminalDeletingAsksFirst) {
  open_recording();
  record_steps(3);
  run("record goto 1");
  run("bookmark");
  execute_command("record delete", 1);
  EXPECT_NE(asked_.find("Delete the log from this point forward"), std::string::npos);
  EXPECT_EQ(record_full_insn_count(), 3u);
  // Away from the terminal all bookmarks go without a question.
  run_in(tables().deletelist, "bookmark");
  EXPECT_TRUE(bookmarks().chain.empty());
  EXPECT_EQ(asked_.find("Delete all bookmarks?"), std::string::npos);
  answer_ = 1;
  execute_command("record delete", 1);
  EXPECT_EQ(record_full_insn_count(), 1u);
  EXPECT_EQ(record_full_last_insn_number(), 1u);
  // Recording goes on from the point deleted from, with the next number.
  record_steps(1);
  EXPECT_EQ(record_full_last_insn_number(), 2u);
}

TEST_F(record_full_test, AnInterruptStopsARecordedRunAtTheNextInstruction) {
  open_recording();
  // The program runs freely under the recording: it is stepped an instruction at a time until something stops it.
  // The user interrupts it during its second instruction.
  auto step = process_.on_resume;
  process_.on_resume = [&](testing::process_target_double &self, const auto &request) {
    step(self, request);
    if (self.resumes.size() == 2) set_quit_flag();
  };
  target_resume(testing::recorded_program, 0, VESK_SIGNAL_0);
  target_waitstatus status;
  (void)target_wait(testing::recorded_program, status, 0);
  set_executing(testing::recorded_program, false);
  set_running(testing::recorded_program, false);
  EXPECT_EQ(status.kind, TARGET_WAITKIND_STOPPED);
  EXPECT_EQ(status.sig, VESK_SIGNAL_INT);
  EXPECT_FALSE(quit_flag_pending());
  EXPECT_EQ(record_full_insn_count(), 2u);
  EXPECT_EQ(g1(), 2u);
}

TEST_F(record_full_test, AStepWithNoSuccessorToPlantABreakpointAtEndsCleanly) {
  // With a pc pair of zeros the architecture finds no instruction to plant a step breakpoint at.
  process_.set_register(SPARC32_PC_REGNUM, 0);
  process_.set_register(SPARC32_NPC_REGNUM, 0);
  registers_changed();
  reinit_frame_cache();
  open_recording();
  auto caught = catch_exception(RETURN_MASK_ALL, [] { execute_command("stepi", 0); });
  EXPECT_FALSE(caught) << caught->message;
  // The target steps it: one instruction, not a run to the recording's limit.
  EXPECT_EQ(record_full_insn_count(), 1u);
  ASSERT_FALSE(process_.resumes.empty());
  EXPECT_EQ(process_.resumes.back().step, 1);
}

} // namespace
} // namespace vesk

namespace vesk {
namespace {

/// A user breakpoint at exactly ADDRESS, made as the break commands make one from a decoded location.
breakpoint &breakpoint_at(veskarch *arch, CORE_ADDR address) {
  linespec_result canonical;
  canonical.addr_string = format("*0x%x", address);
  linespec_sals set;
  symtab_and_line sal;
  sal.pspace = current_program_space();
  sal.pc = address;
  sal.explicit_pc = true;
  set.sals.push_back(sal);
  canonical.sals.push_back(std::move(set));
  create_breakpoints_sal(arch, canonical, "", "", bp_breakpoint, disp_donttouch, -1, 0, 0, bkpt_breakpoint_ops, 0, 1, 0,
                         0);
  return *all_breakpoints().back();
}

TEST_F(record_full_test, BreakpointsStopReplayInBothDirections) {
  open_recording();
  record_steps(4);
  breakpoint &b = breakpoint_at(sparc(), recorded_entry + 4);
  out.release();
  run("reverse-continue");
  EXPECT_EQ(pc(), recorded_entry + 4);
  EXPECT_EQ(g1(), 1u);
  const std::string said = out.release();
  EXPECT_NE(said.find(::format("Breakpoint %d, 0x40001004", b.number)), std::string::npos) << said << err.release();
  // The program's own code is not touched while the log replays.
  EXPECT_EQ(process_.read_word(recorded_entry + 4), testing::recorded_nop);
  run("continue");
  EXPECT_EQ(g1(), 4u);
  EXPECT_NE(out.release().find("No more reverse-execution history."), std::string::npos);
  delete_breakpoint(&b);
}

} // namespace
} // namespace vesk
