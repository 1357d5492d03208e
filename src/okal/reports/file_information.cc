/*
 * Prints how many records of each kind a profile data file holds.
 */
#include "okal/data/gmon_reader.h"
#include "okal/reports/reports.h"

namespace okal {

void print_file_information(report &out, std::string_view filename, const gmon_contents &contents) {
  const auto print_records = [](size_t count, std::string_view kind) {
    standard_output().print("\t%d %s record%s\n", count, kind, count == 1 ? "" : "s");
  };
  standard_output().print("File `%s' (version %d) contains:\n", filename, contents.version);
  print_records(contents.histogram_records, "histogram");
  print_records(contents.arc_records, "call-graph");
  print_records(contents.block_records, "basic-block count");
  // Nothing here calls start_page, so the flag is cleared by hand; otherwise the next report could
  // take itself for the first and leave out its form feed.
  out.first_output = false;
}

} // namespace okal
