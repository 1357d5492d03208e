#include "libquarn/terminal_width.h"

#include "libquarn/number_parsing.h"

#include <cstdlib>

int64_t columns_setting() {
  const char *setting = std::getenv("COLUMNS");
  return setting ? scan_signed(setting, 10).value : 0;
}
