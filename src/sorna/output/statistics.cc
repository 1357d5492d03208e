/*
 * Notes the run time and program break at construction and prints how far both have moved,
 * followed by counts of fragments, fix-ups and local symbols.
 */
#include "sorna/output/statistics.h"

#include "libquarn/output_stream.h"
#include "libquarn/resources.h"
#include "sorna/assembly.h"

#include <unistd.h>

namespace sorna {
namespace {

// `sbrk(0)` moves nothing and returns the current break, so memory mapped elsewhere does not show
// up in the difference.
intptr_t program_break() { return reinterpret_cast<intptr_t>(sbrk(0)); }

// Starts at 1 because the loop stops on the last fragment without counting it. The chain must not
// be empty, and its root must lead to `frch_last`.
size_t count_frags(const subsection &chain) {
  size_t count = 1;
  for (const fragment *frag = chain.frch_root; frag != chain.frch_last; frag = frag->fr_next) ++count;
  return count;
}

} // namespace

statistics::statistics() : start_time_(get_run_time()), start_break_(program_break()) {}

void statistics::print(const assembly &as) const {
  output_stream &out = standard_error();
  const int64_t time = get_run_time() - start_time_;
  out.print("%s: total time in assembly: %ld.%06ld\n", as.arguments[0], time / microseconds_per_second,
            time % microseconds_per_second);
  out.print("%s: data size %ld\n", as.arguments[0], program_break() - start_break_);

  out.write("frag chains:\n");
  size_t fixups = 0;
  for (const segment *section : as.sections.all()) {
    fixups += section->fixups.size();
    for (const subsection &chain : section->subsections()) {
      // Adds fix-ups still held by a chain to those in the section's own list.
      fixups += chain.fixups.size();
      out.print("\n\t%#x %-10s\t%10d frags\n", reinterpret_cast<uintptr_t>(&chain), section->name, count_frags(chain));
    }
  }
  out.print("fixups: %d\n", fixups);
  out.print("%lu mini local symbols created, %lu converted\n", as.symbols.local_symbols().size(),
            as.symbols.local_symbol_conversion_count());
}

} // namespace sorna
