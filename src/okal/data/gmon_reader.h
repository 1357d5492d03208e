// Adds data files to a profile.
#pragma once

#include "libquarn/byte_reader.h"
#include "okal/data/profile.h"

namespace okal {

/// What one file held.
struct gmon_contents {
  uint32_t version = 0; ///< That of the last tagged file so far.
  size_t histogram_records = 0;
  size_t arc_records = 0;
  size_t block_records = 0;
};

class gmon_reader {
public:
  gmon_reader(const settings &options, profile &data, byte_order order)
      : options_(options), data_(data), order_(order) {}

  /// "-" is standard input. Ends the run when the file is damaged or does not fit those before it.
  gmon_contents gmon_out_read(std::string_view filename);

private:
  void read_tagged();
  void hist_read_rec();
  void check_same_units(std::string_view dimension, char abbreviation) const;
  void cg_read_rec();
  void bb_read_rec();
  basic_block read_block();
  void add_block(basic_block block);

  void read_bsd();
  size_t read_bsd_version();
  void read_bsd_histogram(address_range range, size_t num_bins);

  address_range read_range();
  void check_complete() const;
  [[noreturn]] void fail_too_short() const;
  [[noreturn]] void fail_bad_cookie() const;
  [[noreturn]] void fail_bad_histogram() const;

  const settings &options_;
  profile &data_;
  byte_order order_;
  bool warned_of_blocks_ = false;

  // The file in hand.
  std::string_view filename_;
  byte_reader in_;
  gmon_contents contents_;
};

} // namespace okal
