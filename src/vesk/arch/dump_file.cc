#include "vesk/arch/dump_file.h"

#include "vesk/support/errors.h"
#include "vesk/support/ui_file.h"

#include <memory>
#include <string>

namespace vesk {

void with_dump_file(const char *args, const char *command, const std::function<void(ui_file &)> &dump) {
  if (args == nullptr || *args == '\0') {
    dump(*vesk_stdout());
    return;
  }
  std::unique_ptr<ui_file> file = vesk_fopen(args, "w");
  if (!file) perror_with_name(command);
  dump(*file);
}

} // namespace vesk
