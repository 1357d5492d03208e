/*
 * Adds the contents of a counts file to the functions that the object already holds.
 * read_count_file checks the header and the stamp, then hands the records one by one to a
 * counts_reader until that says stop. A function record selects the function to which the counter
 * records after it belong, so the order of records matters. What was added before a stop stays.
 */
#include "pelk/diagnostics/diagnostic_context.h"
#include "pelk/yenth/object_files.h"
#include "pelk/yenth/record_file.h"

#include <bit>
#include <set>

namespace pelk {
namespace {

constexpr size_t function_words = 3, counter_words = 2;
constexpr unsigned histogram_buckets = 252, bucket_set_words = 8, bucket_words = 1 + 2 * counter_words;

class counts_reader {
public:
  // The map holds indexes into object.functions, so that list must keep its order while the reader
  // lives.
  explicit counts_reader(covered_object &object) : object_(object) {
    for (size_t index = 0; index < object.functions.size(); ++index)
      by_ident_.emplace(object.functions[index]->ident, index);
  }

  /// False, after a message, when reading must stop.
  bool read(record &in) {
    if (!in.ok()) return corrupted();
    if (in.tag == tag_program_summary) return read_summary(in);
    if (in.tag == tag_function && in.words_left() == function_words) return read_function(in);
    if (in.tag == tag_arc_counters && function_) return read_counters(in);
    return true;
  }

private:
  bool corrupted() const {
    fnotice(standard_error(), "%s:corrupted\n", object_.da_file_name);
    return false;
  }

  bool mismatch() const {
    fnotice(standard_error(), "%s:profile mismatch for '%s'\n", object_.da_file_name, function_->name);
    return false;
  }

  /// Only the number of runs is used; the rest must merely be in order.
  bool read_summary(record &in) {
    in.read_unsigned(); // The checksum,
    in.read_unsigned(); // and the number of counters.
    const unsigned runs = in.read_unsigned();
    for (int sums = 0; sums < 3; ++sums) in.read_counter();

    size_t buckets = 0;
    for (unsigned word = 0; word < bucket_set_words; ++word) {
      const uint32_t present = in.read_unsigned();
      // The highest bit set must name a bucket below 252. In word 7, bit 27 gives 224 + 28 = 252
      // and passes; bit 28 gives 253 and does not.
      if (32 * word + std::bit_width(present) > histogram_buckets) return corrupted();
      buckets += std::popcount(present);
    }
    // Each bucket present takes 5 words, so 3 buckets need 15 more. The totals below change only
    // once this has held.
    if (!in.ok() || in.words_left() < buckets * bucket_words) return corrupted();
    ++object_.program_count;
    object_.object_runs += runs;
    return true;
  }

  bool read_function(record &in) {
    const uint32_t ident = in.read_unsigned();
    // Functions can share an ident: the next one after the last found is meant.
    auto found = by_ident_.lower_bound({ident, next_index_});
    // Past the last function with this ident the search starts over. If indexes 4 and 9 share it,
    // successive records select 4, 9 and then 4 again.
    if (found == by_ident_.end() || found->first != ident) found = by_ident_.lower_bound({ident, 0});
    if (found == by_ident_.end() || found->first != ident) {
      fnotice(standard_error(), "%s:unknown function '%u'\n", object_.da_file_name, ident);
      // Without a current function, read() passes over the counters that follow, and reading goes
      // on with the next record.
      function_ = nullptr;
      next_index_ = 0;
      return true;
    }
    function_ = object_.functions[found->second].get();
    next_index_ = found->second + 1;
    return (in.read_unsigned() == function_->lineno_checksum && in.read_unsigned() == function_->cfg_checksum) ||
           mismatch();
  }

  bool read_counters(record &in) {
    if (in.words_left() != counter_words * function_->num_counts) return mismatch();
    // The first record makes the counters, all zero, and later ones for the same function add to
    // them. A function with no counters still gets an empty list here, which marks it as present
    // in the file.
    if (!function_->counts) function_->counts.emplace(function_->num_counts);
    for (execution_count &count : *function_->counts) count += in.read_counter();
    return true;
  }

  covered_object &object_;
  std::set<std::pair<uint32_t, size_t>> by_ident_;
  function_info *function_ = nullptr;
  size_t next_index_ = 0;
};

} // namespace

void read_count_file(covered_object &object) {
  const std::string &name = object.da_file_name;
  auto file = record_file::open(name);
  // Set only when the file cannot be opened. After the other early returns the functions have no
  // counts and the flag is false, so process_file drops them.
  object.no_data_file = !file;
  if (!file) return fnotice(standard_error(), "%s:cannot open data file, assuming not executed\n", name);
  if (!file->read_header("ynda")) return fnotice(standard_error(), "%s:not a yenth data file\n", name);
  if (file->version != expected_record_version())
    fnotice(standard_error(), "%s:version '%.4s', prefer version '%.4s'\n", name, file->version,
            expected_record_version());
  if (file->stamp != object.bbg_stamp) return fnotice(standard_error(), "%s:stamp mismatch with notes file\n", name);

  counts_reader reader(object);
  while (auto next = file->next_record())
    if (!reader.read(*next)) break;
}

} // namespace pelk
