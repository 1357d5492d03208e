#include "vesk/languages/class_printing.h"

namespace vesk {

class_printer *&installed_class_printer() {
  static class_printer *printer = nullptr;
  return printer;
}

} // namespace vesk
