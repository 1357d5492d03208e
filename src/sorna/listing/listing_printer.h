// Laying out the listing, once the object is finished.
#pragma once

#include "libquarn/output_stream.h"
#include "sorna/listing/listing.h"

namespace sorna {

struct listing_contents {
  const std::deque<listing_line> &lines;
  paper_size paper;
  /// For the head of each page.
  std::string_view file_name;
};

/// Prints the parts that the options ask for: general information, the source with its bytes, and the symbols.
void print_listing(assembly &as, output_stream &out, const listing_contents &contents);

} // namespace sorna
