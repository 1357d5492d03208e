/*
 * Exercises the target stack: layers of different strata are pushed, and reads, writes, searches,
 * documents and memory regions are then requested through the free target functions. Fake layers
 * record what reached them, so a test can check the route a request took (which layer answered, in
 * how many pieces, or whether the cache did) as well as its result. The stack, the data cache, the
 * region list, the permissions and the installed context are state that outlives a single test.
 * For that reason layers are popped while they still exist, and the fixture puts the rest back
 * when it is destroyed.
 */
#include "vesk/target/target.h"

#include "../languages/c_language_fixture.h"
#include "../support/console_fixture.h"
#include "../support/process_target_double.h"
#include "vesk/commands/command.h"
#include "vesk/support/errors.h"
#include "vesk/target/dcache.h"
#include "vesk/target/memory_regions.h"
#include "vesk/target/target_stack_state.h"
#include "vesk/values/command_evaluation.h"

#include <gtest/gtest.h>

#include <cstring>

namespace vesk {
namespace {

/// A layer of a chosen stratum with memory [base, base + size) filled with its own byte, which counts its
/// transfers and their lengths.
class test_layer : public target_ops {
public:
  // A size left at 0 gives a layer without memory, which is enough for tests that look only at
  // stacking order or at inherited operations.
  test_layer(std::string name, strata level, CORE_ADDR base = 0, size_t size = 0, uint8_t fill = 0)
      : name_(std::move(name)), level_(level), base_(base), bytes_(size, fill) {}
  std::string_view shortname() const override { return name_; }
  std::string_view longname() const override { return name_; }
  std::string_view doc() const override { return ""; }
  strata stratum() const override { return level_; }
  void close() override { ++closes; }
  bool has_memory() override { return !bytes_.empty(); }
  bool has_all_memory() override { return all_memory; }
  // Serves the part of a request that lies in this layer's memory and returns its length, which
  // may be short. With base 0x1000 and 16 bytes, a request for 8 bytes at 0x100c yields 4.
  int64_t xfer_partial(target_object object, const char *annex, uint8_t *readbuf, const uint8_t *writebuf,
                       ULONGEST offset, ULONGEST length) override {
    if (object != TARGET_OBJECT_MEMORY)
      return target_ops::xfer_partial(object, annex, readbuf, writebuf, offset, length);
    // Noted before the range check, so a request the layer cannot serve is counted too. An empty
    // list therefore proves that the layer was never asked for memory.
    transfers.push_back(length);
    // Zero means "nothing here" and is not an error, which lets the stack go on to the layer
    // beneath.
    if (offset < base_ || offset >= base_ + bytes_.size()) return 0;
    const size_t count = std::min<size_t>(length, base_ + bytes_.size() - offset);
    if (writebuf)
      std::memcpy(bytes_.data() + (offset - base_), writebuf, count);
    else
      std::memcpy(readbuf, bytes_.data() + (offset - base_), count);
    return int64_t(count);
  }
  // An arbitrary answer that is easy to recognise, so a test can tell that the call arrived at
  // this layer.
  int can_use_hw_breakpoint(int, int, int) override { return 7; }
  std::vector<mem_region> memory_map() override { return map; }

  int closes = 0;
  // Set by a test to claim that what this layer lacks does not exist at all, so that no lower
  // layer is tried.
  bool all_memory = false;
  std::vector<mem_region> map;
  std::vector<ULONGEST> transfers;
  std::vector<uint8_t> &bytes() { return bytes_; }

private:
  std::string name_;
  strata level_;
  CORE_ADDR base_;
  std::vector<uint8_t> bytes_;
};

/// A current thread with a program, so that transfers may use the data cache.
class test_context final : public target_context {
public:
  // Writable by the test, which changes it to make later reads come from another thread.
  ptid_t thread{42, 1, 0};
  ptid_t inferior_ptid() override { return thread; }
  bool have_program_record() override { return true; }
};

/// Takes the test's layers off the stack before they go out of scope; declared after them.
struct stack_guard {
  // Locals are destroyed in reverse order, so a guard declared after the layers runs first, while
  // the stack's pointers to them are still valid.
  ~stack_guard() { pop_all_targets(); }
};

// Puts the shared target state back to its defaults after a test, so that a permission, cache size
// or trace level set by one test does not leak into the next.
class target_stack : public testing::console_test {
protected:
  ~target_stack() override {
    pop_all_targets();
    invalidate_target_mem_regions();
    // The installed context is a local of the test body and is gone by now, so the pointer to it
    // must not remain for the next test.
    install_target_context(nullptr);
    targetdebug() = 0;
    permissions() = {};
    dcache_config() = {};
    target_dcache_forget(nullptr);
  }
};

TEST_F(target_stack, OnlyTheDummyLayerHasNothing) {
  EXPECT_EQ(current_target().shortname(), "None");
  uint8_t byte;
  EXPECT_FALSE(target_read_memory(0x1000, &byte, 1));
  // Resuming and loading are both impossible here but fail with different texts: the first asks
  // for a process, the second names the target that cannot do it.
  auto caught = catch_exception(RETURN_MASK_ERROR, [] { target_resume(minus_one_ptid, 0, VESK_SIGNAL_0); });
  ASSERT_TRUE(caught);
  EXPECT_EQ(caught->message, "You can't do that without a process to debug.");
  caught = catch_exception(RETURN_MASK_ERROR, [] { target_load("", 0); });
  ASSERT_TRUE(caught);
  EXPECT_EQ(caught->message, "You can't do that when your target is `None'");
  EXPECT_EQ(target_pid_to_str(pid_to_ptid(42)), "process 42");
  EXPECT_FALSE(target_has_memory() || target_has_stack() || target_has_registers());
}

TEST_F(target_stack, APushReplacesTheLayerOfItsStratumAndKeepsTheOthers) {
  test_layer file("file", file_stratum), first("first", process_stratum), second("second", process_stratum);
  stack_guard guard;
  push_target(first);
  // The file layer is pushed last yet does not become current: the stratum decides the position,
  // not the order of pushing.
  push_target(file);
  EXPECT_EQ(current_target().shortname(), "first");
  push_target(second);
  EXPECT_EQ(first.closes, 1);
  EXPECT_FALSE(target_is_pushed(first));
  const auto layers = target_stack_layers();
  // The third layer is the one at the bottom that remains when nothing is pushed.
  ASSERT_EQ(layers.size(), 3u);
  EXPECT_EQ(layers[0], &second);
  EXPECT_EQ(layers[1], &file);
  EXPECT_TRUE(unpush_target(second));
  // The second removal finds nothing and says so by returning false. It must not close the layer
  // again, which the count of one close below confirms.
  EXPECT_FALSE(unpush_target(second));
  EXPECT_EQ(second.closes, 1);
}

TEST_F(target_stack, AnOperationOfALowerLayerStaysVisibleAboveIt) {
  test_layer file("file", file_stratum);
  // Overrides just what it must to be a layer, so an answer to any other operation has to come
  // from beneath it.
  class bare final : public target_ops {
    std::string_view shortname() const override { return "bare"; }
    std::string_view longname() const override { return "bare"; }
    std::string_view doc() const override { return ""; }
    strata stratum() const override { return process_stratum; }
  } process;
  stack_guard guard;
  push_target(file);
  push_target(process);
  // The upper layer does not define this operation, so the 7 can come only from the file layer.
  EXPECT_EQ(target_can_use_hw_breakpoint(0, 1, 0), 7);
  // An operation that no layer has gives its answer at the bottom.
  EXPECT_EQ(target_ranged_break_num_registers(), -1);
  EXPECT_EQ(target_insert_fork_catchpoint(1), 1);
}

TEST_F(target_stack, ForbiddenWritesFailBeforeAnyLayerIsAsked) {
  test_layer process("process", process_stratum, 0x1000, 16);
  stack_guard guard;
  push_target(process);
  permissions().may_write_memory = false;
  const uint8_t byte = 1;
  auto caught = catch_exception(RETURN_MASK_ERROR, [&] { (void)target_write_memory(0x1000, &byte, 1); });
  ASSERT_TRUE(caught);
  EXPECT_EQ(caught->message, "Writing to memory is not allowed (addr 1000, len 1)");
  // The layer does cover 0x1000 and would have taken the byte. An empty transfer list shows that
  // the permission was checked before the request went down the stack.
  EXPECT_TRUE(process.transfers.empty());
}

TEST_F(target_stack, LongWritesGoInPiecesOfAtMost4096Bytes) {
  test_layer process("process", process_stratum, 0x10000, 10000);
  stack_guard guard;
  push_target(process);
  const std::vector<uint8_t> data(10000, 0xab);
  ASSERT_TRUE(target_write_memory(0x10000, data.data(), data.size()));
  // 10000 bytes in pieces of at most 4096 need three transfers or more, for example 4096 + 4096 +
  // 1808.
  ASSERT_GE(process.transfers.size(), 3u);
  for (ULONGEST length : process.transfers) EXPECT_LE(length, 4096u);
  // The layer started out filled with zeros, so equality shows that the pieces together covered
  // the whole span without a gap or a shift.
  EXPECT_EQ(process.bytes(), data);
}

TEST_F(target_stack, MemoryMissingFromALayerComesFromBeneathUnlessItHasAllMemory) {
  test_layer exec("exec", file_stratum, 0x2000, 16, 0xee), core("core", process_stratum, 0x1000, 16, 0xcc);
  stack_guard guard;
  push_target(exec);
  push_target(core);
  uint8_t byte = 0;
  // 0x2004 lies outside the upper layer's [0x1000, 0x1010), which returns 0 for it, so the byte
  // comes from the file layer below.
  ASSERT_TRUE(target_read_memory(0x2004, &byte, 1));
  EXPECT_EQ(byte, 0xee);
  // The same address now fails although the file layer still holds it, because the upper layer
  // claims to have all memory and ends the search.
  core.all_memory = true;
  EXPECT_FALSE(target_read_memory(0x2004, &byte, 1));
}

TEST_F(target_stack, AReadStopsAtARegionsEndAndGoesOnInTheNext) {
  test_layer process("process", process_stratum, 0x1000, 0x2000);
  // Given out of order, as a target may.
  process.map = {{.lo = 0x1004, .hi = 0x2000, .attrib = {.mode = MEM_RO}}, {.lo = 0x1000, .hi = 0x1004}};
  stack_guard guard;
  push_target(process);
  // Makes the next access fetch the map of the layer just pushed instead of using a list obtained
  // earlier.
  invalidate_target_mem_regions();
  uint8_t bytes[8];
  // A single transfer ends at the region boundary: 0x1004 - 0x1000 = 4 of the 8 bytes asked for.
  // The full read on the next line repeats transfers until it has all 8.
  EXPECT_EQ(target_xfer_partial(current_target(), TARGET_OBJECT_MEMORY, nullptr, bytes, nullptr, 0x1000, 8), 4);
  EXPECT_EQ(target_read(current_target(), TARGET_OBJECT_MEMORY, nullptr, bytes, 0x1000, 8), 8);
  // A read-only region refuses writes; reads still reach the target.
  EXPECT_FALSE(target_write_memory(0x1800, bytes, 1));
  EXPECT_TRUE(target_read_memory(0x1800, bytes, 1));
  // Outside every region nothing may be read while regions exist.
  EXPECT_FALSE(target_read_memory(0x2800, bytes, 1));
  // The layer has memory at 0x2800, so it is the region list that refused the read. The lookup
  // answers with a region for the gap, which starts where the last defined region ends.
  EXPECT_EQ(lookup_mem_region(0x2800).lo, 0x2000u);
  EXPECT_EQ(mem_regions_in_use()[0].number, 0);
}

TEST_F(target_stack, StackReadsGoThroughTheDataCacheAGroupOfLinesAtATime) {
  test_context context;
  install_target_context(&context);
  testing::process_target_double process;
  // Fills exactly 512 bytes, one aligned group of eight 64-byte lines. Each word holds its own
  // address.
  for (CORE_ADDR a = 0x1000; a < 0x1200; a += 4) process.write_word(a, uint32_t(a));
  stack_guard guard;
  push_target(process);
  uint8_t byte;
  // A miss fills the eight lines of its aligned group in one transfer; the lines above are frames to come.
  ASSERT_TRUE(target_read_stack(0x1043, &byte, 1));
  ASSERT_EQ(process.reads.size(), 1u);
  // The address 0x1043 is rounded down to the 512-byte boundary 0x1000, and the whole group comes
  // in one request.
  EXPECT_EQ(process.reads[0], std::make_pair(CORE_ADDR(0x1000), ULONGEST(512)));
  ASSERT_TRUE(target_read_stack(0x1010, &byte, 1));
  ASSERT_TRUE(target_read_stack(0x11f0, &byte, 1));
  // 0x1010 and 0x11f0 fall in the first and last line of the group already fetched, so neither
  // caused another transfer.
  EXPECT_EQ(process.memory_reads(), 1u);
  EXPECT_EQ(target_dcache_get()->tree.size(), 8u);
  ASSERT_NE(target_dcache_get(), nullptr);
  // Counts the uses of a single line: of the three reads just 0x1010 lies in [0x1000, 0x1040),
  // while 0x1043 belongs to the next line.
  EXPECT_EQ(target_dcache_get()->tree.at(0x1000)->refs, 1);
  // Plain memory is not cached when no region asks for it.
  ASSERT_TRUE(target_read_memory(0x1010, &byte, 1));
  // The bytes at 0x1010 are in the cache, yet the plain read went to the target, as the second
  // transfer shows.
  EXPECT_EQ(process.memory_reads(), 2u);
}

TEST_F(target_stack, AGroupReadKeepsTheLinesBeforeAFaultAndFallsBackToOneLine) {
  test_context context;
  install_target_context(&context);
  testing::process_target_double process;
  // Readable memory stops at 0x1080, after two of the group's eight lines, so a request for the
  // whole group runs into the fault.
  for (CORE_ADDR a = 0x1000; a < 0x1080; a += 4) process.write_word(a, uint32_t(a));
  stack_guard guard;
  push_target(process);
  uint8_t byte;
  // The top of the memory ends the group: the two lines read before the fault are kept.
  ASSERT_TRUE(target_read_stack(0x1043, &byte, 1));
  // The word at 0x1040 holds 0x1040 with its most significant byte first, so its last byte, at
  // 0x1043, is 0x40.
  EXPECT_EQ(byte, 0x40);
  EXPECT_EQ(target_dcache_get()->tree.size(), 2u);
  // Taken after the first read because a group that faults may take more than one transfer. What
  // matters is that the number does not grow afterwards.
  const size_t reads = process.memory_reads();
  ASSERT_TRUE(target_read_stack(0x1000, &byte, 1));
  EXPECT_EQ(process.memory_reads(), reads);
  // A line beyond the memory fails as it did alone.
  EXPECT_FALSE(target_read_stack(0x1100, &byte, 1));
}

TEST_F(target_stack, AStopDropsTheDataLinesAndKeepsTheCodeLines) {
  test_context context;
  install_target_context(&context);
  testing::process_target_double process;
  for (CORE_ADDR a = 0x1000; a < 0x3000; a += 4) process.write_word(a, uint32_t(a));
  stack_guard guard;
  push_target(process);
  uint8_t byte;
  // One line is filled by a code read and the other by a stack read. The addresses are 0x1000
  // apart, so they belong to different groups and the two fills cannot cover each other.
  ASSERT_TRUE(target_read_code(0x1000, &byte, 1));
  ASSERT_TRUE(target_read_stack(0x2000, &byte, 1));
  const size_t reads = process.memory_reads();
  target_dcache_invalidate_data();
  ASSERT_TRUE(target_read_code(0x1000, &byte, 1));
  EXPECT_EQ(process.memory_reads(), reads);
  ASSERT_TRUE(target_read_stack(0x2000, &byte, 1));
  // The single extra transfer is the stack line being fetched again; the code line was read just
  // before without one.
  EXPECT_EQ(process.memory_reads(), reads + 1);
  // A raw write, as a breakpoint makes, reaches the code line that outlives the stops.
  const uint8_t trap[4] = {0x91, 0xd0, 0x20, 0x01};
  ASSERT_TRUE(target_write_raw_memory(0x1000, trap, 4));
  target_dcache_invalidate_data();
  uint8_t read_back[4];
  ASSERT_TRUE(target_read_code(0x1000, read_back, 4));
  EXPECT_EQ(std::memcmp(read_back, trap, 4), 0);
  // Emptying the cache drops the code lines too.
  target_dcache_invalidate();
  ASSERT_TRUE(target_read_code(0x1000, &byte, 1));
  // Of the two transfers since the count was taken, one refetched the stack line and the other is
  // this code read after the cache was emptied. Reading the trap bytes back added none, so the raw
  // write had updated the cached copy in place.
  EXPECT_EQ(process.memory_reads(), reads + 2);
}

TEST_F(target_stack, TheCacheReplacesTheLineFilledFirst) {
  test_context context;
  install_target_context(&context);
  testing::process_target_double process;
  for (CORE_ADDR a = 0x1000; a < 0x1100; a += 4) process.write_word(a, 0);
  stack_guard guard;
  push_target(process);
  // Two lines is the smallest size at which a third line forces out one of two candidates.
  dcache_config().size = 2;
  uint8_t byte;
  // The repeated reads make this the most used line. It is still the one replaced below, which
  // shows that the order of filling decides and not the number of uses.
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(target_read_stack(0x1000, &byte, 1));
  ASSERT_TRUE(target_read_stack(0x1040, &byte, 1));
  ASSERT_TRUE(target_read_stack(0x1080, &byte, 1));
  const dcache_struct &cache = *target_dcache_get();
  EXPECT_EQ(cache.tree.size(), 2u);
  EXPECT_EQ(cache.tree.count(0x1000), 0u);
  EXPECT_EQ(cache.tree.count(0x1040), 1u);
}

TEST_F(target_stack, WritesThroughTheCacheUpdateItOnlyWhenTheTargetTookThem) {
  test_context context;
  install_target_context(&context);
  testing::process_target_double process;
  for (CORE_ADDR a = 0x1000; a < 0x1200; a += 4) process.write_word(a, 0);
  stack_guard guard;
  push_target(process);
  uint8_t bytes[4];
  ASSERT_TRUE(target_read_stack(0x1000, bytes, 4));
  const uint8_t word[4] = {1, 2, 3, 4};
  ASSERT_EQ(target_write(current_target(), TARGET_OBJECT_STACK_MEMORY, nullptr, word, 0x1000, 4), 4);
  ASSERT_TRUE(target_read_stack(0x1000, bytes, 4));
  // The new byte is visible while the transfer count stays at one, so the write changed the cached
  // line as well as the target.
  EXPECT_EQ(bytes[3], 4);
  EXPECT_EQ(process.memory_reads(), 1u);
  // Another thread empties the cache first.
  context.thread = ptid_t{42, 2, 0};
  ASSERT_TRUE(target_read_stack(0x1000, bytes, 4));
  EXPECT_EQ(process.memory_reads(), 2u);
}

TEST_F(target_stack, TheTraceDumpsOneLineOfBytesAtLevelOne) {
  test_layer process("process", process_stratum, 0x1000, 100, 0x5a);
  stack_guard guard;
  push_target(process);
  targetdebug() = 1;
  string_file log;
  // Declared after the string that receives the log, so the old stream is back in place before
  // that string is destroyed.
  scoped_restore_ui_file restore_log{vesk_stdlog(), &log};
  alignas(16) uint8_t buffer[112];
  EXPECT_EQ(target_xfer_partial(current_target(), TARGET_OBJECT_MEMORY, nullptr, buffer, nullptr, 0x1000, 100), 100);
  const std::string text = log.release();
  EXPECT_NE(text.find("process:target_xfer_partial (2, (null), 0x"), std::string::npos) << text;
  EXPECT_NE(text.find(", 0x1000, 100) = 100, bytes =\n 5a 5a"), std::string::npos) << text;
  EXPECT_NE(text.find(" 5a ...\n"), std::string::npos) << text;
  targetdebug() = 2;
  (void)target_xfer_partial(current_target(), TARGET_OBJECT_MEMORY, nullptr, buffer, nullptr, 0x1000, 100);
  const std::string full = log.release();
  // At level two the dump is complete: 100 bytes make six rows of 16 and one of 4, and with the
  // heading line that gives eight newlines.
  EXPECT_EQ(std::count(full.begin(), full.end(), '\n'), 8) << full;
  targetdebug() = 0;
}

TEST_F(target_stack, ARobustReadReportsTheReadableHeadOfABrokenSpan) {
  test_layer process("process", process_stratum, 0x1000, 0x10);
  stack_guard guard;
  push_target(process);
  // Twice as many bytes are asked for as exist. The result is one piece that ends, exclusively, at
  // the first unreadable byte, rather than a failure of the whole span.
  const auto pieces = read_memory_robust(current_target(), 0x1000, 0x20);
  ASSERT_EQ(pieces.size(), 1u);
  EXPECT_EQ(pieces[0].begin, 0x1000u);
  EXPECT_EQ(pieces[0].end, 0x1010u);
}

TEST_F(target_stack, AStringIsReadAWordAtATime) {
  testing::process_target_double process;
  process.write(0x1000, {'x', 'x', 'x', 'a', 'b', 'c', 0, 'y'});
  stack_guard guard;
  push_target(process);
  std::string text;
  int error = -1;
  // The count includes the terminating NUL: a, b, c and 0 make 4. The 'y' that was fetched in the
  // same word as the NUL is not returned.
  EXPECT_EQ(target_read_string(0x1003, text, 100, error), 4);
  EXPECT_EQ(error, 0);
  EXPECT_EQ(text, std::string("abc\0", 4));
  ASSERT_EQ(process.reads.size(), 2u);
  // The string starts at the last byte of its word, so the first read begins at the aligned
  // address 0x1000 and the three bytes before the string are thrown away.
  EXPECT_EQ(process.reads[0].first, 0x1000u);
  EXPECT_EQ(process.reads[1].first, 0x1004u);
}

TEST_F(target_stack, AStringEndingJustBeforeUnreadableMemoryIsRead) {
  // Readable memory ends at 0x1010; the last 8-byte piece of each string crosses that end.
  test_layer process("process", process_stratum, 0x1000, 0x10, 'z');
  process.bytes()[0xc] = 0;
  stack_guard guard;
  push_target(process);
  char buffer[32];
  // Eight bytes from 0x1009 would reach 0x1011, one past the end of the memory. The NUL at 0x100c
  // comes earlier, so the string is complete and the failure beyond it must not surface.
  read_memory_string(0x1009, buffer, int(sizeof buffer));
  EXPECT_STREQ(buffer, "zzz");
  // With no NUL before the end, the first unreadable byte is the error.
  process.bytes()[0xc] = 'z';
  auto caught = catch_exception(RETURN_MASK_ERROR, [&] { read_memory_string(0x1009, buffer, int(sizeof buffer)); });
  ASSERT_TRUE(caught);
  EXPECT_EQ(caught->message, "Cannot access memory at address 0x1010");
}

TEST_F(target_stack, NormalisedRangesAreSortedAndDisjoint) {
  // 10 + 5 = 15 is where the second range starts, so these two only touch, and they are still
  // joined into one range of length 10. The input is deliberately in descending order.
  std::vector<mem_range> ranges{{30, 1}, {15, 5}, {10, 5}};
  normalize_mem_ranges(ranges);
  ASSERT_EQ(ranges.size(), 2u);
  EXPECT_EQ(ranges[0].start, 10u);
  EXPECT_EQ(ranges[0].length, 10);
  EXPECT_EQ(ranges[1].start, 30u);
  EXPECT_TRUE(mem_ranges_overlap(10, 5, 14, 1));
  // Ranges exclude their end: [10, 15) holds 14 but not 15. Touching ranges therefore do not
  // overlap, although normalising merges them.
  EXPECT_FALSE(mem_ranges_overlap(10, 5, 15, 1));
}

TEST_F(target_stack, AMemoryMapGivesRegionsAndFlashNeedsItsBlockSize) {
  const auto map = parse_memory_map(R"(<memory-map>
  <memory type="ram" start="0x40000000" length="0x1000"/>
  <memory type="flash" start="0x10000" length="0x20000">
    <property name="colour">blue</property>
    <property name="blocksize">0x1000</property>
  </memory>
</memory-map>)");
  ASSERT_TRUE(map);
  ASSERT_EQ(map->size(), 2u);
  // The upper bound is start plus length and is itself outside the region. The unknown "colour"
  // property of the flash entry is passed over without failing the map.
  EXPECT_EQ((*map)[0].lo, 0x40000000u);
  EXPECT_EQ((*map)[0].hi, 0x40001000u);
  EXPECT_EQ((*map)[0].attrib.mode, MEM_RW);
  EXPECT_EQ((*map)[1].attrib.mode, MEM_FLASH);
  EXPECT_EQ((*map)[1].attrib.blocksize, 0x1000);
  // Rejected in turn: flash without a block size, an unknown type, a missing type, a map with no
  // regions, and a block size that is not a number, even on RAM where none is required.
  for (
      const char *bad :
      {R"(<memory-map><memory type="flash" start="0" length="16"/></memory-map>)",
       R"(<memory-map><memory type="disk" start="0" length="16"/></memory-map>)",
       R"(<memory-map><memory start="0" length="16"/></memory-map>)", "<memory-map/>",
       R"(<memory-map><memory type="ram" start="0" length="16"><property name="blocksize">x</property></memory></memory-map>)"})
    EXPECT_FALSE(parse_memory_map(bad)) << bad;
}

TEST_F(target_stack, AMapWhoseRegionsOverlapIsDropped) {
  test_layer process("process", process_stratum, 0x1000, 16);
  // The two regions share [0x1800, 0x2000). The whole map is discarded, not just one of the two.
  process.map = {{.lo = 0x1000, .hi = 0x2000}, {.lo = 0x1800, .hi = 0x3000}};
  push_target(process);
  stack_guard guard;
  invalidate_target_mem_regions();
  EXPECT_TRUE(mem_regions_in_use().empty());
  EXPECT_NE(err.release().find("warning: Overlapping regions in memory map: ignoring"), std::string::npos);
}

TEST_F(target_stack, ARunTargetMustBeTheOnlyOne) {
  class runner final : public test_layer {
  public:
    runner() : test_layer("runner", process_stratum) {}
    int can_run() override { return 1; }
  } one, two;
  target_stack_state &state = stack_state();
  // The list of registered targets outlives the test, so it is kept here and put back at the end.
  const auto saved = state.registered;
  state.registered = {&one};
  EXPECT_EQ(find_default_run_target("run"), &one);
  state.registered = {&one, &two};
  // With two candidates that can run there is no default. A caller that passes the name of an
  // action gets an error, while one that passes null gets a null result and can handle it quietly.
  auto caught = catch_exception(RETURN_MASK_ERROR, [] { (void)find_default_run_target("run"); });
  ASSERT_TRUE(caught);
  EXPECT_EQ(caught->message, "Don't know how to run.  Try \"help target\".");
  EXPECT_EQ(find_default_run_target(nullptr), nullptr);
  state.registered = saved;
}

TEST_F(target_stack, SearchesFindPatternsAcrossTheirChunks) {
  test_layer process("process", process_stratum, 0x10000, 40000);
  push_target(process);
  stack_guard guard;
  const uint8_t pattern[] = {1, 2, 3, 4};
  // Across the first chunk's end, at 16000 bytes.
  std::copy(std::begin(pattern), std::end(pattern), process.bytes().begin() + 15998);
  CORE_ADDR found = 0;
  EXPECT_EQ(target_search_memory(0x10000, 40000, pattern, 4, found), 1);
  EXPECT_EQ(found, 0x10000u + 15998);
  const uint8_t missing[] = {9, 9};
  // Three results are told apart: 1 for found, 0 for absent from a fully readable span, and -1
  // when the span runs into unreadable memory, here past the layer's 40000 bytes.
  EXPECT_EQ(target_search_memory(0x10000, 40000, missing, 2, found), 0);
  EXPECT_EQ(target_search_memory(0x10000, 50000, missing, 2, found), -1);
}

TEST_F(target_stack, DocumentsOfAnySizeAreReadWhole) {
  class document_layer final : public test_layer {
  public:
    document_layer() : test_layer("docs", process_stratum) {}
    int64_t xfer_partial(target_object object, const char *, uint8_t *readbuf, const uint8_t *, ULONGEST offset,
                         ULONGEST length) override {
      if (object != TARGET_OBJECT_OSDATA) return TARGET_XFER_E_IO;
      ++reads;
      if (offset >= text.size()) return 0;
      // At most 1000 bytes per call, so the 10000-byte document takes at least ten reads, and the
      // reader must go on after a short one until it gets 0.
      const size_t count = std::min<size_t>({length, text.size() - offset, 1000});
      std::copy_n(text.begin() + std::ptrdiff_t(offset), count, readbuf);
      return int64_t(count);
    }
    std::string text = std::string(10000, 'x');
    int reads = 0;
  } layer;
  push_target(layer);
  stack_guard guard;
  const auto text = target_read_stralloc(current_target(), TARGET_OBJECT_OSDATA, "processes");
  ASSERT_TRUE(text);
  EXPECT_EQ(*text, layer.text);
  // The explicit length keeps the embedded NUL in the document. The text reader returns what
  // precedes it, "ab", and warns that more followed.
  layer.text = std::string("ab\0c", 4);
  EXPECT_EQ(target_read_stralloc(current_target(), TARGET_OBJECT_OSDATA, nullptr), "ab");
  EXPECT_NE(err.release().find("target object 15, annex (none), contained unexpected null characters"),
            std::string::npos);
}

TEST_F(target_stack, ADocumentThatNeverEndsIsRefusedAtSixtyFourMegabytes) {
  // The target hands out what it is asked for, in pieces of up to a megabyte and a byte (so that they do not end on
  // the limit), and notes how far into the document the reader asked.
  class endless_layer final : public test_layer {
  public:
    endless_layer() : test_layer("endless", process_stratum) {}
    int64_t xfer_partial(target_object, const char *, uint8_t *readbuf, const uint8_t *, ULONGEST offset,
                         ULONGEST length) override {
      const size_t count = std::min<size_t>(length, (1 << 20) + 1);
      std::fill_n(readbuf, count, 'x');
      // Records the end of the range requested, not of the bytes delivered, so it exposes a reader
      // that asks beyond the limit even if it would discard the excess.
      furthest = std::max<ULONGEST>(furthest, offset + length);
      return int64_t(count);
    }
    ULONGEST furthest = 0;
  } layer;
  push_target(layer);
  stack_guard guard;
  constexpr ULONGEST limit = ULONGEST(64) << 20;
  // The text reader and the raw reader must both keep the limit, so the same checks run for each.
  for (const bool text : {true, false}) {
    layer.furthest = 0;
    try {
      if (text)
        (void)target_read_stralloc(current_target(), TARGET_OBJECT_OSDATA, "processes");
      else
        (void)target_read_alloc(current_target(), TARGET_OBJECT_OSDATA, "processes");
      ADD_FAILURE() << "no error";
    } catch (const vesk_exception &e) {
      EXPECT_EQ(e.message, "Target object 15, annex processes, is larger than 67108864 bytes; not read.");
    }
    // Refused at the first byte past the limit: the reader never asked for more, nor made room for it.
    EXPECT_EQ(layer.furthest, limit + 1) << text;
  }
}

TEST_F(target_stack, AFileOfTheTargetThatCannotBeClosedIsStillReadOrEndsWithItsOwnError) {
  // A target whose reads end in the user's interrupt after the first, or not at all, and whose close ends in it too,
  // as a remote stub's do while the request that ended the read stays raised.
  class file_layer final : public test_layer {
  public:
    file_layer() : test_layer("files", process_stratum) {}
    int fileio_open(const char *, int, int, int &) override { return 3; }
    int fileio_pread(int, uint8_t *buffer, int length, ULONGEST offset, int &) override {
      // The first read still succeeds, so the interrupt arrives when part of the file has already
      // been collected.
      if (offset > 0 && interrupted) quit();
      if (offset > 0 || length < 3) return 0;
      std::copy_n("abc", 3, buffer);
      return 3;
    }
    int fileio_close(int, int &) override {
      ++closes_of_files;
      quit();
    }
    bool interrupted = false;
    int closes_of_files = 0;
  } layer;
  push_target(layer);
  stack_guard guard;
  // The close at the end throws, yet the contents were read completely, so they are returned and
  // the failure of the close is dropped.
  const auto text = target_fileio_read_stralloc("/etc/motd");
  ASSERT_TRUE(text);
  EXPECT_EQ(*text, "abc");
  layer.interrupted = true;
  // The mask has to admit quits as well as errors, since the exception expected here is the user's
  // interrupt.
  const auto caught = catch_exception(RETURN_MASK_ALL, [] { (void)target_fileio_read_alloc("/etc/motd"); });
  ASSERT_TRUE(caught);
  EXPECT_EQ(caught->reason, RETURN_QUIT);
  // One close for each of the two reads: the file is closed even when reading it was interrupted.
  EXPECT_EQ(layer.closes_of_files, 2);
}

/// Runs the command NAME of TABLE with ARGS, as its prefix would.
void run_in(command_table &table, const char *name, const char *args) {
  const char *text = name;
  cmd_list_element *c = lookup_cmd(text, table, "", 0, true);
  cmd_func(c, args, 0);
}

TEST_F(target_stack, RegionsAreEnabledDisabledAndDeletedByNumber) {
  // The comma expression turns the registration call into an initialiser, and the static keeps it
  // from running again if this test is repeated in the same process.
  [[maybe_unused]] static const bool registered = (_initialize_mem(), true);
  test_layer process("process", process_stratum, 0x1000, 16);
  process.map = {{.lo = 0x1000, .hi = 0x2000, .attrib = {.mode = MEM_RO}},
                 {.lo = 0x2000, .hi = 0x3000},
                 {.lo = 0x3000, .hi = 0x4000}};
  push_target(process);
  stack_guard guard;
  invalidate_target_mem_regions();
  EXPECT_EQ(lookup_mem_region(0x1800).attrib.mode, MEM_RO);
  // The first edit takes a copy of the target's regions, numbered from 0.
  run_in(tables().disablelist, "mem", "0 7");
  EXPECT_EQ(out.release(), "No memory region number 7.\n");
  const std::vector<mem_region> &regions = mem_regions_in_use();
  ASSERT_EQ(regions.size(), 3u);
  EXPECT_FALSE(regions[0].enabled_p);
  // A disabled region no longer applies; with others defined, the gap it leaves is inaccessible.
  EXPECT_EQ(lookup_mem_region(0x1800).attrib.mode, MEM_NONE);
  // Without arguments the command applies to every region.
  run_in(tables().enablelist, "mem", nullptr);
  EXPECT_TRUE(mem_regions_in_use()[0].enabled_p);
  run_in(tables().deletelist, "mem", "0-1");
  ASSERT_EQ(mem_regions_in_use().size(), 1u);
  // The remaining region keeps its number 2; deletion does not renumber the list.
  EXPECT_EQ(mem_regions_in_use()[0].number, 2);
  // Drops the edited copy and returns to the target's own three regions, including the two just
  // deleted.
  run_in(tables().cmdlist, "mem", "auto");
  EXPECT_EQ(mem_regions_in_use().size(), 3u);
}

TEST_F(target_stack, TheUsersRegionsAreNumberedPastTheTargetsCopiedOnes) {
  [[maybe_unused]] static const bool registered = (_initialize_mem(), true);
  install_command_evaluator();
  const language_defn *language = testing::use_c_language();
  test_layer process("process", process_stratum, 0x1000, 16);
  process.map = {{.lo = 0x1000, .hi = 0x2000, .number = 0},
                 {.lo = 0x2000, .hi = 0x3000, .number = 1, .attrib = {.mode = MEM_FLASH, .blocksize = 0x100}},
                 {.lo = 0x3000, .hi = 0x4000, .number = 2}};
  push_target(process);
  stack_guard guard;
  invalidate_target_mem_regions();
  reset_mem_regions();
  ASSERT_EQ(mem_regions_in_use().size(), 3u);
  run_in(tables().cmdlist, "mem", "0x50000000 0x50001000");
  std::vector<int> numbers;
  for (const mem_region &region : mem_regions_in_use()) numbers.push_back(region.number);
  // The copied regions hold 0 to 2, so the user's region gets 3 and a number given to a command
  // stays unambiguous.
  EXPECT_EQ(numbers, (std::vector<int>{0, 1, 2, 3}));
  // Deleting the user's region leaves the target's flash alone; the next one gets a number never used.
  run_in(tables().deletelist, "mem", "3");
  run_in(tables().cmdlist, "mem", "0x60000000 0x60001000");
  numbers.clear();
  for (const mem_region &region : mem_regions_in_use()) numbers.push_back(region.number);
  // Number 3 is free again after the deletion but is not handed out a second time.
  EXPECT_EQ(numbers, (std::vector<int>{0, 1, 2, 4}));
  EXPECT_EQ(lookup_mem_region(0x2800).attrib.mode, MEM_FLASH);
  err.release();
  current_language() = language;
  // The fixture invalidates only the target's regions, so the test itself clears the list that its
  // commands edited.
  reset_mem_regions();
}

TEST(target_wait_status, TracesNameTheKindAndTheSignalsEnumerator) {
  // Sets the integer and the signal whatever the kind is. The text shows just the one that belongs
  // to the kind: the exit status for an exit, the signal for a stop or a death by signal, and
  // neither for the rest.
  auto text = [](target_waitkind kind, int integer, vesk_signal sig) {
    target_waitstatus status{};
    status.kind = kind;
    status.integer = integer;
    status.sig = sig;
    return target_waitstatus_to_string(status);
  };
  EXPECT_EQ(text(TARGET_WAITKIND_EXITED, 3, VESK_SIGNAL_0), "status->kind = exited, status = 3");
  EXPECT_EQ(text(TARGET_WAITKIND_STOPPED, 0, VESK_SIGNAL_TRAP), "status->kind = stopped, signal = VESK_SIGNAL_TRAP");
  EXPECT_EQ(text(TARGET_WAITKIND_SIGNALLED, 0, VESK_SIGNAL_SEGV),
            "status->kind = signalled, signal = VESK_SIGNAL_SEGV");
  EXPECT_EQ(text(TARGET_WAITKIND_NO_RESUMED, 0, VESK_SIGNAL_0), "status->kind = no-resumed");
  // 99 matches no enumerator, and the trace must still produce a text for it.
  EXPECT_EQ(text(target_waitkind(99), 0, VESK_SIGNAL_0), "status->kind = unknown???");
}

} // namespace
} // namespace vesk
