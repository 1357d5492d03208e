#include "../support/error_message.h"
#include "support/scratch_directory.h"
#include "vesk/breakpoints/trace_experiment.h"
#include "vesk/breakpoints/trace_save.h"
#include "vesk/support/errors.h"
#include "vesk/target/target.h"

#include <gtest/gtest.h>

#include <cstring>

namespace vesk {
namespace {

/// A target holding a raw trace buffer, a status and one tracepoint and one variable to upload.
class trace_buffer_target final : public target_ops {
public:
  std::string_view shortname() const override { return "buffer"; }
  std::string_view longname() const override { return "Trace buffer"; }
  std::string_view doc() const override { return ""; }
  strata stratum() const override { return process_stratum; }
  int get_trace_status(trace_status &ts) override {
    ts = status;
    return 0;
  }
  void get_tracepoint_status(breakpoint *, uploaded_tp *utp) override {
    if (utp != nullptr) utp->hit_count = 2;
  }
  int upload_tracepoints(std::vector<std::unique_ptr<uploaded_tp>> &list) override {
    auto utp = std::make_unique<uploaded_tp>();
    utp->number = 1;
    utp->addr = 0x40001000;
    utp->actions = {"R0200"};
    utp->at_string = "main";
    list.push_back(std::move(utp));
    return 0;
  }
  int upload_trace_state_variables(std::vector<std::unique_ptr<uploaded_tsv>> &list) override {
    auto utsv = std::make_unique<uploaded_tsv>();
    utsv->number = 1;
    utsv->initial_value = -1;
    utsv->name = "n";
    list.push_back(std::move(utsv));
    return 0;
  }
  LONGEST get_raw_trace_data(uint8_t *buffer, ULONGEST offset, LONGEST length) override {
    if (offset >= raw.size()) return 0;
    const size_t count = std::min<size_t>(size_t(length), raw.size() - size_t(offset));
    std::memcpy(buffer, raw.data() + offset, count);
    return LONGEST(count);
  }
  int save_trace_data(const char *name) override {
    saved_by_target = name;
    return 0;
  }

  trace_status status;
  std::string raw;
  std::string saved_by_target;
};

class TraceSave : public ::testing::Test {
protected:
  TraceSave() {
    target.status.running_known = true;
    target.status.stop_reason = tstop_command;
    target.status.traceframe_count = 1;
    trace_regblock_size() = 4;
    push_target(target);
  }
  ~TraceSave() override {
    unpush_target(target);
    trace_regblock_size() = 0;
  }
  trace_buffer_target target;
  scratch_directory dir;
};

/// One frame of tracepoint 1: a register block, 2 bytes of memory at 0x1000 and variable 1 = 7, big-endian.
const std::string one_frame = std::string("\0\x01\0\0\0\x21", 6) + "R" + std::string("\x11\x22\x33\x44", 4) + "M" +
                              std::string("\0\0\0\0\0\0\x10\0\0\x02\xab\xcd", 12) + "V" +
                              std::string("\0\0\0\x01\0\0\0\0\0\0\0\x07", 12);

TEST_F(TraceSave, ATraceFileHoldsTheDefinitionsThenTheFramesAsTheTargetGaveThem) {
  target.raw = one_frame;
  const std::string name = dir / "run.tf";
  trace_save_tfile(name.c_str(), false);
  const std::string expected = std::string("\x7fTRACE0\n") + "R 4\n" + "status 0;tstop::0;tframes:1\n" +
                               "tsv 1:ffffffffffffffff:0:6e\n" + "tp T1:40001000:E:0:0\n" + "tp A1:40001000:R0200\n" +
                               "tp Z1:40001000:at:0:4:6d61696e\n" + "tp V1:40001000:2:0\n" + "\n" + one_frame +
                               std::string(4, '\0');
  EXPECT_EQ(dir.read("run.tf"), expected);
}

TEST_F(TraceSave, TheTargetSavesItselfWhenAskedAndCtfCannot) {
  const std::string name = dir / "remote.tf";
  trace_save_tfile(name.c_str(), true);
  EXPECT_EQ(target.saved_by_target, name);
  EXPECT_FALSE(dir.names().contains("remote.tf"));
  EXPECT_EQ(error_of([&] { trace_save_ctf(name.c_str(), true); }),
            "Target failed to save trace data to '" + name + "'.");
}

uint32_t word_at(const std::string &bytes, size_t at) {
  uint32_t value;
  std::memcpy(&value, bytes.data() + at, 4);
  return value;
}

TEST_F(TraceSave, ACtfDirectoryHasMetadataAndAStreamOfAlignedPacketsOfAtLeastAPage) {
  // A frame of size 0 is a frame event alone, then the frame with a variable block.
  target.raw = std::string("\0\x01\0\0\0\0", 6) + std::string("\0\x02\0\0\0\x0d", 6) + "V" +
               std::string("\0\0\0\x03\xff\xff\xff\xff\xff\xff\xff\xfe", 12);
  const std::string name = dir / "ctf";
  trace_save_ctf(name.c_str(), false);
  // Saving again into the directory that now exists overwrites its files.
  trace_save_ctf(name.c_str(), false);
  const std::string metadata = dir.read("ctf/metadata");
  EXPECT_TRUE(metadata.starts_with("/* CTF 1.8 */\n"));
  EXPECT_NE(metadata.find("\tbyte_order = le;\n"), std::string::npos);
  EXPECT_NE(metadata.find("ascii contents[4];"), std::string::npos);
  const std::string stream = dir.read("ctf/datastream");
  ASSERT_EQ(stream.size(), 4096u);
  EXPECT_EQ(word_at(stream, 0), 0xC1FC1FC1u);
  // The definitions' packet: its content size in bits is in the context, and a zero word follows its content.
  const uint32_t first_bits = word_at(stream, 4);
  EXPECT_EQ(word_at(stream, 8), first_bits + 32);
  size_t packet = first_bits / 8 + 4;
  // The empty frame: magic, sizes, tracepoint number and the frame event's id at offset 16.
  EXPECT_EQ(word_at(stream, packet), 0xC1FC1FC1u);
  EXPECT_EQ(word_at(stream, packet + 4), 20u * 8);
  EXPECT_EQ(stream[packet + 12], 1);
  EXPECT_EQ(word_at(stream, packet + 16), 3u);
  packet += 20 + 4;
  // The frame with a variable: its event id at a multiple of 4, the value at the next multiple of 8.
  EXPECT_EQ(stream[packet + 12], 2);
  EXPECT_EQ(word_at(stream, packet + 20), 1u);
  int64_t value;
  std::memcpy(&value, stream.data() + packet + 24, 8);
  EXPECT_EQ(value, -2);
  EXPECT_EQ(word_at(stream, packet + 32), 3u);
  // The filler packet reaches the page's end.
  packet += 36 + 4;
  EXPECT_EQ(word_at(stream, packet), 0xC1FC1FC1u);
  EXPECT_EQ(word_at(stream, packet + 8), (4096 - packet) * 8);
}

TEST_F(TraceSave, AShortBufferOrAnUnknownBlockIsRefused) {
  target.raw = one_frame.substr(0, 20);
  const std::string name = dir / "short";
  EXPECT_EQ(error_of([&] { trace_save_ctf(name.c_str(), false); }), "Failure to get requested trace buffer data");
  target.raw = std::string("\0\x01\0\0\0\x01", 6) + "Q";
  EXPECT_EQ(error_of([&] { trace_save_ctf(name.c_str(), false); }), "Unknown block type 'Q' (0x51) in trace frame");
  // A register block said to be far larger than its frame is refused before anything is read or reserved for it.
  trace_regblock_size() = 0x7fffffff;
  target.raw = std::string("\0\x01\0\0\0\x05", 6) + "R" + std::string(4, '\x11');
  EXPECT_EQ(error_of([&] { trace_save_ctf(name.c_str(), false); }), "Failure to get requested trace buffer data");
}

} // namespace
} // namespace vesk
