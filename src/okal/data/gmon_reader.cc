#include "okal/data/gmon_reader.h"

#include "libquarn/mapped_file.h"
#include "okal/data/gmon_format.h"

#include <bit>
#include <cmath>
#include <unistd.h>

namespace okal {
namespace {

constexpr double scale_tolerance = 0.000001;
constexpr byte_order host_order = std::endian::native == std::endian::big ? byte_order::big : byte_order::little;

uint64_t units_in(address_range range) { return range.empty() ? 0 : (range.high - range.low) / histogram_unit; }

double scale_of(address_range range, size_t num_bins) {
  return num_bins == 0 ? 0 : static_cast<double>(units_in(range)) / static_cast<double>(num_bins);
}

} // namespace

gmon_contents gmon_reader::gmon_out_read(std::string_view filename) {
  const auto file = filename == "-" ? mapped_file::from_descriptor(STDIN_FILENO) : mapped_file::open(filename);
  if (!file) fatal_system_error(filename);
  filename_ = filename;
  in_ = byte_reader(file->bytes(), order_);
  contents_ = {.version = contents_.version};
  if (in_.size() < gmon_header_size) fail_too_short();

  const bool has_cookie = file->text().starts_with(gmon_cookie);
  if (options_.file_format == FF_MAGIC && !has_cookie) fail_bad_cookie();
  if (has_cookie && (options_.file_format == FF_MAGIC || options_.file_format == FF_AUTO))
    read_tagged();
  else
    read_bsd();
  return contents_;
}

void gmon_reader::read_tagged() {
  in_.skip(gmon_cookie.size());
  contents_.version = in_.u32();
  if (contents_.version > gmon_version) fatal("file `%s' has unsupported version %d", filename_, contents_.version);
  in_.seek(gmon_header_size);

  while (!in_.at_end()) {
    switch (const uint8_t tag = in_.u8()) {
    case GMON_TAG_TIME_HIST: hist_read_rec(); break;
    case GMON_TAG_CG_ARC: cg_read_rec(); break;
    case GMON_TAG_BB_COUNT: bb_read_rec(); break;
    default: fatal("%s: found bad tag %d (file corrupted?)", filename_, tag);
    }
  }
}

void gmon_reader::hist_read_rec() {
  data_.gmon_input.set(input_histogram);
  ++contents_.histogram_records;

  const address_range range = read_range();
  const uint32_t num_bins = in_.u32();
  const uint32_t rate = in_.u32();
  const std::string_view dimension = in_.sub_reader(gmon_dimension_size).c_string();
  const char abbreviation = static_cast<char>(in_.u8());
  check_complete();
  options_.trace(trace_samples, "[hist_read_rec] n_lowpc 0x%lx n_highpc 0x%lx ncnt %u\n", range.low, range.high,
                 num_bins);
  if (num_bins == 0 || units_in(range) == 0) fail_bad_histogram();

  if (data_.histograms.empty()) {
    if (rate == 0) fail_bad_histogram();
    data_.hz = rate;
    data_.hist_dimension = dimension;
    data_.hist_dimension_abbrev = abbreviation;
    data_.hist_scale = scale_of(range, num_bins);
  }
  check_same_units(dimension, abbreviation);
  histogram *record = data_.histograms.find(range);
  if (std::abs(data_.hist_scale - scale_of(range, num_bins)) > scale_tolerance ||
      (record && record->sample.size() != num_bins)) {
    standard_error().print("%s: different scales in histogram records", program_name());
    xexit(1);
  }
  if (!record && !data_.histograms.hist_clip_symbol_address(range).empty()) fatal("overlapping histogram records");
  if (const size_t present = in_.remaining() / gmon_bin_size; present < num_bins)
    fatal("%s: unexpected EOF after reading %u of %u samples", filename_, present, num_bins);

  if (!record) record = &data_.histograms.add(range, num_bins);
  for (uint64_t bin = 0; bin < num_bins; ++bin) {
    record->sample[bin] += in_.u16();
    options_.trace(trace_samples, "[hist_read_rec] 0x%lx: %u\n", range.low + bin * (range.high - range.low) / num_bins,
                   record->sample[bin]);
  }
}

void gmon_reader::check_same_units(std::string_view dimension, char abbreviation) const {
  if (dimension != data_.hist_dimension) {
    complain("dimension unit changed between histogram records");
    complain("from '%s'", data_.hist_dimension);
    fatal("to '%s'", dimension);
  }
  if (abbreviation != data_.hist_dimension_abbrev) {
    complain("dimension abbreviation changed between histogram records");
    complain("from '%c'", data_.hist_dimension_abbrev);
    fatal("to '%c'", abbreviation);
  }
}

void gmon_reader::cg_read_rec() {
  data_.gmon_input.set(input_call_graph);
  ++contents_.arc_records;

  const uint32_t from_pc = in_.u32(), self_pc = in_.u32(), count = in_.u32();
  check_complete();
  options_.trace(trace_samples, "[cg_read_rec] frompc 0x%lx selfpc 0x%lx count %lu\n", from_pc, self_pc, count);
  data_.arcs.cg_tally(from_pc, self_pc, count);
}

void gmon_reader::bb_read_rec() {
  data_.gmon_input.set(input_block_counts);
  ++contents_.block_records;

  const uint32_t count = in_.u32();
  if (contents_.version == 0) in_.c_string();
  check_complete();
  for (uint32_t i = 0; i < count; ++i) {
    const basic_block block = read_block();
    if (!in_.ok()) fatal_in_file(filename_, "unexpected end of file");
    if (options_.line_granularity)
      add_block(block);
    else if (!std::exchange(warned_of_blocks_, true))
      complain("warning: ignoring basic-block exec counts (use -l or --line)");
  }
}

basic_block gmon_reader::read_block() {
  if (contents_.version != 0) return {.addr = in_.u32(), .calls = in_.u32()};

  // The first version has the host's own long integers, and the block's file, function and line.
  byte_reader numbers(in_.bytes(2 * sizeof(uint64_t)), host_order);
  const uint64_t calls = numbers.u64();
  in_.c_string();
  in_.c_string();
  in_.u32();
  return {.addr = numbers.u64(), .calls = calls};
}

void gmon_reader::add_block(basic_block block) {
  Sym *symbol = data_.symtab.sym_lookup(block.addr);
  if (!symbol) return;
  options_.trace(trace_blocks, "[bb_read_rec] 0x%lx->0x%lx (%s:%d) cnt=%lu\n", block.addr, symbol->addr, symbol->name,
                 symbol->line_num, block.calls);
  const auto known = std::ranges::find(symbol->blocks, block.addr, &basic_block::addr);
  if (known != symbol->blocks.end())
    known->calls += block.calls;
  else if (symbol->blocks.size() < Sym::block_limit)
    symbol->blocks.push_back(block);
}

void gmon_reader::read_bsd() {
  data_.gmon_input.set(input_histogram | input_call_graph);
  const address_range range = read_range();
  const int32_t ncnt = in_.s32();
  const size_t header_size = read_bsd_version();
  const int64_t sample_bytes = ncnt - static_cast<int64_t>(header_size);
  if (sample_bytes < 0 || range.low > range.high) fail_bad_histogram();
  in_.seek(header_size);
  if (!in_.ok()) fail_too_short();

  const size_t num_bins = static_cast<size_t>(sample_bytes) / gmon_bin_size;
  options_.trace(trace_samples, "[gmon_out_read] lowpc 0x%lx highpc 0x%lx ncnt %d\n", range.low, range.high, ncnt);
  options_.trace(trace_samples, "[gmon_out_read] samp_bytes %d hist_num_bins %d\n", sample_bytes, num_bins);
  read_bsd_histogram(range, num_bins);

  while (true) {
    const uint32_t from_pc = in_.u32(), self_pc = in_.u32(), count = in_.u32();
    if (!in_.ok()) break;
    ++contents_.arc_records;
    options_.trace(trace_samples, "[gmon_out_read] frompc 0x%lx selfpc 0x%lx count %lu\n", from_pc, self_pc, count);
    data_.arcs.cg_tally(from_pc, self_pc, count);
  }

  if (data_.hz == 0) data_.hz = hertz();
  if (data_.hz == 0) {
    data_.hz = 1;
    standard_error().write("time is in ticks, not seconds\n");
  }
}

/// Takes the rate from a header that has one, and gives the header's size.
size_t gmon_reader::read_bsd_version() {
  if (in_.u32() != bsd44_version) {
    if (options_.file_format == FF_BSD44) fail_bad_cookie();
    return old_bsd_header_size;
  }
  const uint32_t rate = in_.u32();
  if (data_.histograms.empty()) data_.hz = rate;
  if (rate != data_.hz) fatal_in_file(filename_, "profiling rate incompatible with first gmon file");
  return bsd44_header_size;
}

void gmon_reader::read_bsd_histogram(address_range range, size_t num_bins) {
  // A file with calls alone has neither bins nor code for them.
  if ((num_bins == 0) != (units_in(range) == 0)) fail_bad_histogram();
  if (!data_.histograms.empty() &&
      (data_.histograms.front().range != range || data_.histograms.front().sample.size() != num_bins))
    fatal_in_file(filename_, "incompatible with first gmon file");
  if (const size_t present = in_.remaining() / gmon_bin_size; present < num_bins)
    fatal("unexpected EOF after reading %d/%d bins", present, num_bins);

  histogram *record = data_.histograms.find(range);
  if (!record) {
    record = &data_.histograms.add(range, num_bins);
    data_.hist_scale = scale_of(range, num_bins);
  }
  for (uint64_t &counter : record->sample) counter += in_.u16();
  if (num_bins != 0) ++contents_.histogram_records;
}

address_range gmon_reader::read_range() { return {.low = in_.u32(), .high = in_.u32()}; }

void gmon_reader::check_complete() const {
  if (!in_.ok()) fatal("%s: unexpected end of file", filename_);
}

void gmon_reader::fail_too_short() const { fatal_in_file(filename_, "file too short to be a gmon file"); }

void gmon_reader::fail_bad_cookie() const { fatal("file `%s' has bad magic cookie", filename_); }

void gmon_reader::fail_bad_histogram() const { fatal("file '%s' does not appear to be in gmon.out format", filename_); }

} // namespace okal
