// Full recording over the stand-in program: the log that stepping builds, replay in both directions, the limit,
// navigation, the user's own writes, and bookmarks and the reverse commands on top.
#include "record_fixture.h"

#include "vesk/support/queries.h"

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
