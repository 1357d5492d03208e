// The "record" commands' own reading of their arguments, through a recording layer of the test's own; and branch
// tracing over a tracer of the test's own that hands out blocks of the stand-in program's instructions.
#include "record_fixture.h"

#include "../../readers/linked_program.h"
#include "vesk/readers/symbol_file.h"
#include "vesk/target/btrace_data.h"

#include <gtest/gtest.h>

namespace vesk {
namespace {

using testing::recorded_entry;

/// A recording layer that notes each history request it gets.
class noting_recorder final : public target_ops {
public:
  std::string_view shortname() const override { return "record-noting"; }
  std::string_view longname() const override { return "Noting recorder"; }
  std::string_view doc() const override { return ""; }
  strata stratum() const override { return record_stratum; }
  // Every override turns its request into one line of text through note(), so a test can compare
  // the kind, size and flags of a request with a single string.
  void insn_history(int size, int flags) override { note("insn", size, flags); }
  void insn_history_from(ULONGEST from, int size, int flags) override {
    note("insn from " + std::to_string(from), size, flags);
  }
  void insn_history_range(ULONGEST begin, ULONGEST end, int flags) override {
    // A range carries no size, so a 0 stands in its place: bounds 100 and 90 with no flags read
    // "insn range 100,90 size 0 flags 0".
    note("insn range " + std::to_string(begin) + "," + std::to_string(end), 0, flags);
  }
  void call_history(int size, int flags) override { note("call", size, flags); }
  void call_history_from(ULONGEST from, int size, int flags) override {
    note("call from " + std::to_string(from), size, flags);
  }
  void call_history_range(ULONGEST begin, ULONGEST end, int flags) override {
    note("call range " + std::to_string(begin) + "," + std::to_string(end), 0, flags);
  }
  void save_record(const char *filename) override { requests.push_back(std::string("save ") + filename); }

  // Requests in the order they came. They pile up until a test clears them.
  std::vector<std::string> requests;

private:
  void note(const std::string &what, int size, int flags) {
    requests.push_back(what + " size " + std::to_string(size) + " flags " + std::to_string(flags));
  }
};

class record_history_test : public testing::record_test {
protected:
  // The sizes are held outside the fixture and the test raises one of them to unlimited, so both
  // sizes and their setshow copies go back to 10 here.
  ~record_history_test() override {
    record_state().insn_history_size = record_state().call_history_size = 10;
    record_state().insn_history_size_setshow = record_state().call_history_size_setshow = 10;
  }
  noting_recorder recorder_;
};

TEST_F(record_history_test, HistoryArgumentsBecomeTheLayersRequests) {
  push_target(recorder_);
  // Each command must give exactly one request. Without a number the configured size 10 is used,
  // negated for "-". "100,+5" and "100,-5" give a start and a signed size, while "100,90" goes on
  // as it stands, since the order of the bounds is left to the layer. Modifiers may share a slash
  // or have one each, and add up to one decimal number. The default file name ends in the number
  // 77 that "info record" prints for the process.
  for (const auto &[command, request] : std::vector<std::pair<const char *, std::string>>{
           {"record instruction-history", "insn size 10 flags 0"},
           {"record instruction-history +", "insn size 10 flags 0"},
           {"record instruction-history -", "insn size -10 flags 0"},
           {"record instruction-history /mr 100,+5", "insn from 100 size 5 flags 11"},
           {"record instruction-history /f/p 100,-5", "insn from 100 size -5 flags 20"},
           {"record instruction-history 100,90", "insn range 100,90 size 0 flags 0"},
           {"record instruction-history 7", "insn from 7 size 10 flags 0"},
           {"record function-call-history /il 3, 8", "call range 3,8 size 0 flags 3"},
           {"record function-call-history -", "call size -10 flags 0"},
           {"record save", "save vesk_record.77"},
           {"record save my.log", "save my.log"},
       }) {
    recorder_.requests.clear();
    EXPECT_EQ(error_of(command), "") << command;
    // This stops the test before the index below could reach into an empty list.
    ASSERT_EQ(recorder_.requests.size(), 1u) << command;
    EXPECT_EQ(recorder_.requests[0], request) << command;
  }
  // Each message quotes the text from where the reading stopped: "5,+x" has its sign taken and
  // names "x", and "1,2,3" has its range taken and names ",3". A sign in front is accepted alone
  // but not with a number, so "+5" is quoted whole.
  for (const auto &[command, message] : std::vector<std::pair<const char *, std::string>>{
           {"record function-call-history /x", "Invalid modifier: x."},
           {"record instruction-history /", "Missing modifier."},
           {"record instruction-history 5 junk", "Junk after argument: junk."},
           {"record instruction-history +5", "Expected positive number, got: +5."},
           {"record instruction-history 5,+x", "Expected positive number, got: x."},
           {"record function-call-history 1,2,3", "Junk after argument: ,3."},
       })
    EXPECT_EQ(error_of(command), message) << command;
  // An unlimited size is the largest int.
  set_record("instruction-history-size", "unlimited");
  // The last accepted command left "save my.log" in the list, and at(0) below would find that
  // instead.
  recorder_.requests.clear();
  run("record instruction-history");
  EXPECT_EQ(recorder_.requests.at(0), "insn size 2147483647 flags 0");
  (void)unpush_target(recorder_);
}

/// A tracer beneath the recording: it traces every thread and hands out the blocks the test sets.
class test_tracer final : public target_ops {
public:
  std::string_view shortname() const override { return "tracer"; }
  std::string_view longname() const override { return "Test tracer"; }
  std::string_view doc() const override { return ""; }
  strata stratum() const override { return thread_stratum; }
  int supports_btrace() override { return 1; }
  // The handle is just an address to pass back, the same for all threads. Nothing in this class
  // looks behind it, so casting the address of an int is enough.
  btrace_target_info *enable_btrace(ptid_t ptid) override {
    enabled.push_back(ptid);
    return reinterpret_cast<btrace_target_info *>(&handle_);
  }
  // Disabling and tearing down are counted apart, so that a test can tell which of the two ended
  // the tracing.
  void disable_btrace(btrace_target_info *) override { ++disabled; }
  void teardown_btrace(btrace_target_info *) override { ++torn_down; }
  // The blocks are moved out, so a second read gives an empty trace unless the test sets them
  // again. An empty read leaves the thread's earlier trace and its position in place, while new
  // blocks replace that trace.
  int read_btrace(std::vector<btrace_block> &out, btrace_target_info *, int) override {
    out = std::exchange(blocks, {});
    return 0;
  }

  // Newest block first, the order in which the trace is expected. Both addresses of a block are
  // those of instructions, so the end is included.
  std::vector<btrace_block> blocks;
  std::vector<ptid_t> enabled;
  int disabled = 0, torn_down = 0;

private:
  int handle_ = 0;
};

class record_btrace_test : public testing::record_test {
protected:
  record_btrace_test() {
    // 0x100 bytes make 64 four-byte instructions, enough for every block in these tests; the
    // longest ends at offset 0x60.
    for (CORE_ADDR at = recorded_entry; at < recorded_entry + 0x100; at += 4)
      process_.write_word(at, testing::recorded_nop);
    push_target(tracer_);
  }
  ~record_btrace_test() override {
    // The recording layer goes before the tracer, because its removal ends tracing through the
    // tracer beneath it. A test may have removed it already, hence the check.
    if (target_ops *layer = find_record_target()) (void)unpush_target(*layer);
    (void)unpush_target(tracer_);
  }
  test_tracer tracer_;
};

TEST_F(record_btrace_test, BlocksBecomeInstructionsOldestFirst) {
  run("record btrace");
  EXPECT_EQ(tracer_.enabled.size(), 1u);
  EXPECT_EQ(error_of("target record-btrace"), "The process is already being recorded.");
  // The newer block, 0x10 to 0x18, holds three instructions and the older one, 0 to 4, holds two.
  // Turned round, they give the five addresses expected below.
  tracer_.blocks = {{recorded_entry + 0x10, recorded_entry + 0x18}, {recorded_entry, recorded_entry + 4}};
  thread_info &tp = inferior_thread();
  btrace_fetch(tp);
  std::vector<CORE_ADDR> pcs;
  for (const btrace_inst &insn : thread_btrace(tp).itrace) pcs.push_back(insn.pc);
  EXPECT_EQ(pcs, (std::vector<CORE_ADDR>{recorded_entry, recorded_entry + 4, recorded_entry + 0x10,
                                         recorded_entry + 0x14, recorded_entry + 0x18}));
  // With no symbols at all, no instruction belongs to a function segment.
  EXPECT_TRUE(thread_btrace(tp).ftrace.empty());
  run_in(tables().infolist, "record");
  EXPECT_EQ(out.release(), "Active record target: record-btrace\nRecorded 5 instructions in 0 functions for thread 1 "
                           "(process 77).\n");

  // A block whose end no whole instruction reaches is corrupt; the rest of the trace stays.
  btrace_compute(tp, {{recorded_entry + 0x20, recorded_entry + 0x22}, {recorded_entry, recorded_entry}});
  // From 0x20 the next instruction is at 0x24, past the end 0x22. The instruction at 0x20 is kept,
  // and with the single one of the older block that makes two; the five of the earlier trace are
  // gone.
  EXPECT_NE(err.release().find("warning: Recorded trace may be corrupted."), std::string::npos);
  EXPECT_EQ(thread_btrace(tp).itrace.size(), 2u);

  run("record stop");
  EXPECT_EQ(tracer_.disabled, 1);
  EXPECT_TRUE(thread_btrace(tp).itrace.empty());
}

TEST_F(record_btrace_test, HistoryWalksTheInstructionList) {
  run("record btrace");
  thread_info &tp = inferior_thread();
  // The end is included, so offsets 0 to 96 give 25 instructions, numbered 0 to 24. The copy in
  // "blocks" refills the tracer after a read has emptied it.
  std::vector<btrace_block> blocks = {{recorded_entry, recorded_entry + 4 * 24}};
  tracer_.blocks = blocks;
  // The first request shows the last ten; "-" the ten before them; then the start is reached.
  run("record instruction-history");
  const std::string last = out.release();
  // 25 less 10 is 15, so the first request shows 15 to 24, the next 5 to 14, and the third the
  // remaining five, 0 to 4.
  EXPECT_EQ(last.substr(0, 3), "15\t");
  EXPECT_NE(last.find("24\t"), std::string::npos);
  EXPECT_EQ(last.find("14\t"), std::string::npos);
  run("record instruction-history -");
  EXPECT_EQ(out.release().substr(0, 2), "5\t");
  run("record instruction-history -");
  EXPECT_EQ(out.release().substr(0, 2), "0\t");
  run("record instruction-history -");
  EXPECT_EQ(out.release(), "At the start of the branch trace record.\n");
  EXPECT_EQ(thread_btrace(tp).insn_iterator.end, 0u);

  tracer_.blocks = blocks;
  run("record instruction-history 5,+3");
  const std::string range = out.release();
  EXPECT_EQ(range.substr(0, 2), "5\t");
  EXPECT_NE(range.find("\n7\t"), std::string::npos);
  // The line break in front ties the match to the start of a line. "5,+3" covers 5, 6 and 7.
  EXPECT_EQ(range.find("\n8\t"), std::string::npos);
  tracer_.blocks = blocks;
  // The command passes reversed bounds on, as the first test shows; it is the branch tracing layer
  // that refuses them.
  EXPECT_EQ(error_of("record instruction-history 5,3"), "Bad range.");
  tracer_.blocks = blocks;
  // The highest number is 24 although the same blocks were read several times, because each new
  // trace replaces the one before.
  EXPECT_EQ(error_of("record instruction-history 40"), "Range out of bounds.");
  tracer_.blocks = blocks;
  // Without symbols there are no function segments to show.
  out.release();
  EXPECT_EQ(error_of("record function-call-history"), "");
  EXPECT_EQ(out.release(), "");
}

TEST_F(record_btrace_test, TracingNeedsATracerAndTakesNoArguments) {
  (void)unpush_target(tracer_);
  EXPECT_EQ(error_of("record btrace"), "Target does not support branch tracing.");
  // There is still no tracer here, so this message shows that the argument is checked before the
  // support for tracing.
  EXPECT_EQ(error_of("record btrace 1"), "Invalid argument.");
  push_target(tracer_);
  // Unlike "record btrace", the target command takes a list of threads. The layer is pushed, but
  // thread 1 is not traced.
  EXPECT_EQ(error_of("target record-btrace 2"), "");
  EXPECT_TRUE(tracer_.enabled.empty()) << "thread 1 is not in the list";
}

TEST_F(record_btrace_test, TracingEndsWithTheLayerAndAnotherRecordingTracesAgain) {
  run("record btrace");
  ASSERT_EQ(tracer_.enabled.size(), 1u);
  // The layer goes without "record stop", as when the program ends.
  (void)unpush_target(*find_record_target());
  EXPECT_EQ(tracer_.torn_down, 1);
  EXPECT_EQ(tracer_.disabled, 0);
  run("record btrace");
  // A second entry shows that the teardown also cleared the thread's own tracing state, so the new
  // recording enables it afresh.
  EXPECT_EQ(tracer_.enabled.size(), 2u);
  run("record stop");
  EXPECT_EQ(tracer_.disabled, 1);
  // "record stop" switches tracing off before the layer goes, which leaves nothing to tear down;
  // the 1 is from the earlier removal.
  EXPECT_EQ(tracer_.torn_down, 1);
  // With the tracer gone from beneath it first, the layer still goes.
  run("record btrace");
  (void)unpush_target(tracer_);
  EXPECT_NO_THROW((void)unpush_target(*find_record_target()));
  EXPECT_EQ(find_record_target(), nullptr);
}

TEST(btrace_document, BlocksAndTheirVersion) {
  // Addresses may be hexadecimal or decimal: 4096 is 0x1000. The parser keeps the order of the
  // document and leaves the turning round to the later computation.
  std::optional<std::vector<btrace_block>> blocks = parse_xml_btrace(
      "<btrace version=\"1.0\"><block begin=\"0x1010\" end=\"0x1018\"/><block begin=\"4096\" end=\"0x1004\"/>"
      "</btrace>");
  ASSERT_TRUE(blocks);
  ASSERT_EQ(blocks->size(), 2u);
  EXPECT_EQ((*blocks)[1].begin, 0x1000u);
  EXPECT_EQ((*blocks)[1].end, 0x1004u);
  string_file err;
  scoped_restore_ui_file restore_err(vesk_stderr(), &err);
  EXPECT_FALSE(parse_xml_btrace("<btrace version=\"2.0\"></btrace>"));
  EXPECT_NE(err.string().find("Unsupported btrace version: \"2.0\""), std::string::npos) << err.string();
}

} // namespace
} // namespace vesk

namespace vesk {
namespace {

/// Branch tracing over a program with symbols, so that instructions belong to functions.
class record_btrace_functions_test : public record_btrace_test {
protected:
  static void SetUpTestSuite() {
    testing::start_architecture();
    static orx_library library = orx_init(bare_metal_configuration);
    set_vesk_orx_library(library);
    // The comma expression runs both initialisers once, in this order, even if the suite is set up
    // again.
    [[maybe_unused]] static const bool registered = (initialize_progspace(), _initialize_elfread(), true);
  }
  record_btrace_functions_test() {
    // With four-byte instructions, start covers offsets 0 and 4 and inner covers 8 and 12. The
    // link address has to match recorded_entry for the blocks of the test to fall into these
    // functions.
    const std::string program = testing::link_program(dir_, "calls",
                                                      "        .global start\n"
                                                      "start:  nop\n"
                                                      "        nop\n"
                                                      "inner:  nop\n"
                                                      "        nop\n",
                                                      "0x40001000");
    EXPECT_FALSE(program.empty());
    current_program_space()->symfile_object_file = symbol_file_add(program, 0, nullptr, 0);
  }
  // This runs before dir_ and the base fixture are destroyed, so the object files are released
  // while the linked program's directory still exists.
  ~record_btrace_functions_test() override { free_all_objfiles(); }
  scratch_directory dir_;
};

TEST_F(record_btrace_functions_test, EachRunOfOneFunctionIsASegment) {
  run("record btrace");
  // The program ran start, called inner and came back to start.
  const std::vector<btrace_block> blocks = {{recorded_entry + 4, recorded_entry + 4},
                                            {recorded_entry + 8, recorded_entry + 12},
                                            {recorded_entry, recorded_entry + 4}};
  tracer_.blocks = blocks;
  run("record function-call-history /i");
  // Coming back to start opens a new segment instead of extending the first. A segment of one
  // instruction shows a single number, "4", and not a range.
  EXPECT_EQ(out.release(), "0\t0-1\tstart\n1\t2-3\tinner\n2\t4\tstart\n");
  run("record function-call-history");
  // No new blocks were set, so the trace and the position after its last segment are kept.
  EXPECT_EQ(out.release(), "At the end of the branch trace record.\n");
  tracer_.blocks = blocks;
  run("record function-call-history /l 1,+1");
  EXPECT_EQ(out.release(), "1\t\tinner\n");
  tracer_.blocks = blocks;
  run_in(tables().infolist, "record");
  EXPECT_EQ(out.release(), "Active record target: record-btrace\nRecorded 5 instructions in 3 functions for thread 1 "
                           "(process 77).\n");
}

} // namespace
} // namespace vesk
