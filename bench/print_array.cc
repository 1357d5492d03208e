// Prints an int array of N distinct elements with no element limit, as `print` would with
// `set print elements unlimited`, and writes how many characters that made: what the benchmark of the value
// printer times.
//
//   print-array N
#include "vesk/support/ui_file.h"
#include "vesk/types/builtin_types.h"
#include "vesk/types/type_construction.h"
#include "vesk/values/target_integer.h"
#include "vesk/values/value.h"
#include "vesk/values/value_format.h"

#include <climits>
#include <cstdio>
#include <cstdlib>

int main(int argc, char **argv) {
  using namespace vesk;
  if (argc != 2 || std::atol(argv[1]) <= 0) {
    std::fputs("usage: print-array N\n", stderr);
    return 2;
  }
  const long count = std::atol(argv[1]);
  type *int_type = get_builtin_type(nullptr).builtin_int;
  value_ref_ptr array = allocate_value(lookup_array_range_type(int_type, 0, count - 1));
  for (long i = 0; i < count; ++i)
    store_signed_integer(value_contents_raw(*array).data() + 4 * i, 4, ORX_ENDIAN_BIG, i);
  value_print_options options = get_user_print_options();
  options.print_max = UINT_MAX;
  string_file out;
  common_val_print(array.get(), out, 0, options, nullptr);
  std::printf("%zu characters\n", out.string().size());
  return 0;
}
