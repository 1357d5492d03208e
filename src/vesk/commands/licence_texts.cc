// The texts of "show copying" and "show warranty": the product's copyright and warranty notices, printed a line at a
// time through the pager so that the user can stop at any page.

#include "vesk/commands/licence_texts.h"

#include "libquarn/product.h"
#include "vesk/commands/command.h"
#include "vesk/support/pager.h"

#include <string_view>

namespace vesk {
namespace {

/// Each line of `text` with a call of its own.
void print_lines(std::string_view text) {
  while (!text.empty()) {
    const size_t end = text.find('\n');
    const size_t length = end == std::string_view::npos ? text.size() : end + 1;
    puts_filtered(text.substr(0, length));
    text.remove_prefix(length);
  }
}

} // namespace

void show_copying_command(command_args, int) {
  print_lines(product::copyright_line);
  print_lines(product::licence_notice);
  puts_filtered("\n");
  print_lines(product::warranty_notice);
  print_lines(product::fitness_notice);
}

void show_warranty_command(command_args, int) {
  print_lines(product::warranty_notice);
  print_lines(product::fitness_notice);
  puts_filtered("\n");
}

void _initialize_copying() {
  auto &t = tables();
  add_cmd("copying", no_set_class, show_copying_command, "Conditions for redistributing copies of VESK.", t.showlist);
  add_cmd("warranty", no_set_class, show_warranty_command, "Various kinds of warranty you do not have.", t.showlist);
  add_info("copying", show_copying_command, "Conditions for redistributing copies of VESK.");
  add_info("warranty", show_warranty_command, "Various kinds of warranty you do not have.");
}

} // namespace vesk
