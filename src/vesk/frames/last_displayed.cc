#include "vesk/frames/last_displayed.h"

namespace vesk {
namespace {

std::optional<displayed_location> &last() {
  static std::optional<displayed_location> location;
  return location;
}

} // namespace

std::optional<displayed_location> last_displayed_location() { return last(); }
void set_last_displayed_location(std::optional<displayed_location> location) { last() = std::move(location); }

} // namespace vesk
