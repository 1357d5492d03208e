// The machine interface's memory commands over a memory of the test's own that ends part-way through a request, as
// a target says when an object ends: the words and bytes past the end are marked, not invented, and a pattern is
// repeated to the count asked for.
#include "../arch/arch_fixture.h"
#include "vesk/languages/c/c_language.h"
#include "vesk/languages/language.h"
#include "vesk/mi/command_groups.h"
#include "vesk/mi/command_table.h"
#include "vesk/mi/output.h"
#include "vesk/support/scoped_restore.h"
#include "vesk/target/target.h"
#include "vesk/values/parse.h"

#include <gtest/gtest.h>

#include <vector>

namespace vesk {
namespace {

/// Memory from `base` for as many bytes as `bytes` holds; a read beyond them finds the end of the object.
class short_memory final : public target_ops {
public:
  std::string_view shortname() const override { return "short"; }
  std::string_view longname() const override { return "short"; }
  std::string_view doc() const override { return ""; }
  strata stratum() const override { return process_stratum; }
  bool has_all_memory() override { return true; }
  bool has_memory() override { return true; }
  int64_t xfer_partial(target_object object, const char *, uint8_t *readbuf, const uint8_t *writebuf, ULONGEST offset,
                       ULONGEST length) override {
    if (object != TARGET_OBJECT_MEMORY || offset < base) return TARGET_XFER_E_IO;
    if (offset >= base + bytes.size()) return 0;
    const ULONGEST count = std::min<ULONGEST>(length, base + bytes.size() - offset);
    for (ULONGEST i = 0; i < count; ++i) {
      if (readbuf != nullptr) readbuf[i] = bytes[offset - base + i];
      if (writebuf != nullptr) bytes[offset - base + i] = writebuf[i];
    }
    return int64_t(count);
  }

  static constexpr CORE_ADDR base = 0x1000;
  std::vector<uint8_t> bytes;
};

class mi_data_commands : public testing::arch_test {
protected:
  mi_data_commands() {
    [[maybe_unused]] static const bool registered = [] {
      _initialize_language();
      _initialize_parse();
      _initialize_c_language();
      if (mi_lookup("data-read-memory") == nullptr) _initialize_mi_cmd_data();
      return true;
    }();
    set_language(language_c);
    hooks.address_width = 32;
    push_target(memory_);
    current_uiout() = &out_;
  }
  ~mi_data_commands() override { (void)unpush_target(memory_); }

  /// The results of one command, or its error message.
  std::string run(std::string_view name, mi_arguments argv) {
    const mi_cmd *row = mi_lookup(name);
    EXPECT_NE(row, nullptr) << name;
    if (auto caught = catch_exception(RETURN_MASK_ALL, [&] { row->argv_func(name, argv); })) {
      out_.rewind();
      return caught->message;
    }
    // The results follow the record's class, so the first comes after a comma.
    std::string text = out_.contents();
    out_.rewind();
    return text.starts_with(",") ? text.substr(1) : text;
  }

  short_memory memory_;
  mi_ui_out out_{2};
  scoped_restore<ui_out *> restore_uiout_{current_uiout()};
};

TEST_F(mi_data_commands, WordsPastTheEndOfWhatWasReadAreNotAvailable) {
  memory_.bytes = {'a', 'b', 0x01, 'c', 'd', 'e'};
  EXPECT_EQ(run("data-read-memory", {"0x1000", "x", "1", "2", "4", "."}),
            "addr=\"0x00001000\",nr-bytes=\"6\",total-bytes=\"8\",next-row=\"0x00001004\",prev-row=\"0x00000ffc\","
            "next-page=\"0x00001008\",prev-page=\"0x00000ff8\",memory=[{addr=\"0x00001000\",data=[\"0x61\",\"0x62\","
            "\"0x01\",\"0x63\"],ascii=\"ab.c\"},{addr=\"0x00001004\",data=[\"0x64\",\"0x65\",\"N/A\",\"N/A\"],"
            "ascii=\"deXX\"}]");
  // A word that only begins in what was read is not shown either; without ASCHAR there is no ascii result.
  EXPECT_EQ(run("data-read-memory", {"0x1000", "x", "4", "1", "2"}),
            "addr=\"0x00001000\",nr-bytes=\"6\",total-bytes=\"8\",next-row=\"0x00001008\",prev-row=\"0x00000ff8\","
            "next-page=\"0x00001008\",prev-page=\"0x00000ff8\",memory=[{addr=\"0x00001000\",data=[\"0x61620163\","
            "\"N/A\"]}]");
  EXPECT_EQ(run("data-read-memory", {"0x2000", "x", "1", "1", "1"}), "Unable to read memory.");
}

TEST_F(mi_data_commands, APatternIsRepeatedToTheCountAndCutToIt) {
  struct {
    mi_arguments argv;
    std::vector<uint8_t> written;
  } cases[] = {
      {{"0x1000", "0102", "5"}, {1, 2, 1, 2, 1, 0, 0}},
      {{"0x1000", "0a0B0c", "2"}, {0x0a, 0x0b, 0, 0, 0, 0, 0}},
      {{"0x1000", "ff"}, {0xff, 0, 0, 0, 0, 0, 0}},
      {{"0x1000", "", "0"}, {0, 0, 0, 0, 0, 0, 0}},
  };
  for (const auto &c : cases) {
    memory_.bytes.assign(7, 0);
    EXPECT_EQ(run("data-write-memory-bytes", c.argv), "");
    EXPECT_EQ(memory_.bytes, c.written) << c.argv[1];
  }
}

TEST_F(mi_data_commands, AWordIsWrittenAtItsColumnOffsetWhereverTheAddressWraps) {
  struct {
    mi_arguments argv;
    std::vector<uint8_t> written;
  } cases[] = {
      {{"0x1000", "x", "2", "0x0102"}, {1, 2, 0, 0, 0, 0}},
      {{"-o", "2", "0x1000", "x", "2", "0x0102"}, {0, 0, 0, 0, 1, 2}},
      {{"-o", "-1", "0x1004", "x", "4", "-2"}, {0xff, 0xff, 0xff, 0xfe, 0, 0}},
      // 2^63 - 1 words of two bytes fall two bytes short of going once round the address space.
      {{"-o", "9223372036854775807", "0x1002", "x", "2", "0x0102"}, {1, 2, 0, 0, 0, 0}},
  };
  for (const auto &c : cases) {
    memory_.bytes.assign(6, 0);
    EXPECT_EQ(run("data-write-memory", c.argv), "");
    EXPECT_EQ(memory_.bytes, c.written) << c.argv[1];
  }
}

TEST_F(mi_data_commands, ABadPatternOrCountWritesNothing) {
  struct {
    mi_arguments argv;
    const char *error;
  } cases[] = {
      {{"0x1000", "", "3"}, "Usage: ADDR DATA [COUNT]."},
      {{"0x1000"}, "Usage: ADDR DATA [COUNT]."},
      {{"0x1000", "01", "2", "3"}, "Usage: ADDR DATA [COUNT]."},
      {{"0x1000", "012"}, "Hex-encoded '012' must have an even number of characters."},
      {{"0x1000", "0g"}, "Invalid argument"},
      {{"0x1000", " 1"}, "Invalid argument"},
      {{"0x1000", "01", "-1"}, "Invalid argument"},
      {{"0x1000", "01", "2x"}, "Invalid argument"},
  };
  for (const auto &c : cases) {
    memory_.bytes.assign(4, 0);
    EXPECT_EQ(run("data-write-memory-bytes", c.argv), c.error);
    EXPECT_EQ(memory_.bytes, std::vector<uint8_t>(4, 0));
  }
}

} // namespace
} // namespace vesk
