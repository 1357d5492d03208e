/*
 * Encodes a whole profile in memory and then puts the bytes in place of the destination file.
 * gmon_out_write picks one of two layouts, and the chosen method appends fields strictly in file
 * order, since nothing is revisited once written. Counts wider than their fields are drained in
 * portions over repeated entries; this is done on copies, because the profile is const and the
 * reports still need it afterwards.
 */
#include "okal/data/gmon_writer.h"

#include "libquarn/byte_writer.h"
#include "libquarn/replacement_file.h"
#include "okal/data/gmon_format.h"

#include <limits>

namespace okal {
namespace {

constexpr uint64_t largest_bin = std::numeric_limits<uint16_t>::max();
constexpr uint64_t largest_count = std::numeric_limits<uint32_t>::max();
/// Beyond this a count comes from damage, and its records would fill the disk.
constexpr uint64_t largest_continued_count = largest_count << 16;

/// Takes as much off `count` as a field can hold.
uint64_t take_portion(uint64_t &count, uint64_t largest) {
  // With a limit of 65535, a count of 70000 yields 65535 and leaves 4465; the next call yields
  // 4465 and leaves 0, which is what the callers' loops wait for.
  const uint64_t portion = std::min(count, largest);
  count -= portion;
  return portion;
}

class gmon_writer {
public:
  gmon_writer(const settings &options, const profile &data, byte_writer out, std::string_view filename)
      : options_(options), data_(data), out_(out), filename_(filename) {}

  void write_tagged() {
    out_.text(gmon_cookie);
    out_.u32(gmon_version);
    out_.zeros(gmon_header_size - out_.offset());
    for (const histogram &each : data_.histograms) hist_write_hist(each);
    cg_write_arcs(true);
    if (data_.gmon_input.any(input_block_counts)) bb_write_blocks();
  }

  void write_bsd() {
    const histogram &first = data_.histograms.front();
    // The short header has no field for the rate, so a rate other than hertz() needs the longer
    // header even when plain BSD format was chosen.
    const bool with_rate = options_.file_format == FF_BSD44 || data_.hz != hertz();
    const size_t header_size = with_rate ? bsd44_header_size : old_bsd_header_size;
    word(first.range.low);
    word(first.range.high);
    word(header_size + first.sample.size() * gmon_bin_size);
    if (with_rate) {
      out_.u32(bsd44_version);
      out_.u32(data_.hz);
      out_.zeros(header_size - out_.offset());
    }
    // The bins are written once, with no record to repeat, so a counter above 65535 ends the run
    // instead of being split.
    for (const uint64_t counter : first.sample) {
      check_fits(counter, largest_bin);
      out_.unsigned_of(gmon_bin_size, counter);
    }
    cg_write_arcs(false);
  }

private:
  void word(uint64_t value) { out_.u32(static_cast<uint32_t>(value)); }

  void check_fits(uint64_t count, uint64_t largest) const {
    if (count > largest) fatal("%s: a count of %lu is too large for the file format", filename_, count);
  }

  void hist_write_hist(histogram rest) {
    if (rest.sample.empty()) return;
    // A counter of 150000 is spread over three records as 65535, 65535 and 18930; one that is used
    // up sooner is written as zero in the rest. Testing last gives a histogram of zeros its one
    // record. The return above also keeps an empty vector from std::ranges::max, which needs an
    // element.
    do {
      out_.u8(GMON_TAG_TIME_HIST);
      word(rest.range.low);
      word(rest.range.high);
      word(rest.sample.size());
      out_.u32(data_.hz);
      out_.text(data_.hist_dimension);
      out_.zeros(gmon_dimension_size - data_.hist_dimension.size());
      out_.u8(static_cast<uint8_t>(data_.hist_dimension_abbrev));
      for (uint64_t &counter : rest.sample) out_.unsigned_of(gmon_bin_size, take_portion(counter, largest_bin));
    } while (std::ranges::max(rest.sample) != 0);
  }

  void cg_write_arcs(bool tagged) {
    for (const Sym &parent : data_.symtab) {
      for (auto arc = parent.cg.children.rbegin(); arc != parent.cg.children.rend(); ++arc) write_arc(**arc, tagged);
    }
  }

  void write_arc(Arc rest, bool tagged) {
    options_.trace(trace_samples, "[%s] frompc 0x%lx selfpc 0x%lx count %lu\n", tagged ? "cg_write_arcs" : "dumpsum",
                   rest.parent->addr, rest.child->addr, rest.count);
    // An arc with a count of zero still gets one record. A count of 5000000000 becomes 4294967295
    // and 705032705.
    do {
      if (tagged) out_.u8(GMON_TAG_CG_ARC);
      word(rest.parent->addr);
      word(rest.child->addr);
      word(take_portion(rest.count, largest_count));
    } while (rest.count != 0);
  }

  void bb_write_blocks() {
    // The entries are gathered first because their number precedes them in the file, and splitting
    // can make it larger than the number of blocks. The limit keeps one block to at most 65536
    // entries.
    std::vector<basic_block> entries;
    for (const Sym &symbol : data_.symtab) {
      for (basic_block rest : symbol.blocks) {
        check_fits(rest.calls, largest_continued_count);
        do entries.push_back({rest.addr, take_portion(rest.calls, largest_count)});
        while (rest.calls != 0);
      }
    }
    out_.u8(GMON_TAG_BB_COUNT);
    word(entries.size());
    for (const basic_block &entry : entries) {
      word(entry.addr);
      word(entry.calls);
    }
  }

  const settings &options_;
  const profile &data_;
  byte_writer out_;
  std::string_view filename_;
};

} // namespace

void gmon_out_write(const settings &options, const profile &data, byte_order order, std::string_view filename) {
  byte_vector bytes;
  gmon_writer writer(options, data, byte_writer(bytes, order), filename);
  if (options.file_format == FF_BSD || options.file_format == FF_BSD44)
    writer.write_bsd();
  else
    writer.write_tagged();

  // The file is not touched until encoding is over, because check_fits may end the run halfway
  // through.
  auto file = replacement_file::update(filename);
  if (!file || !file->write(byte_view(bytes)) || !file->commit()) fatal_system_error(filename);
}

} // namespace okal
