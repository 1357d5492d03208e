#include "vesk/support/extension.h"

namespace {
vesk::extension_language none;
vesk::extension_language *current = &none;
} // namespace

vesk::extension_language &vesk::extension() { return *current; }
void vesk::set_extension(extension_language &language) { current = &language; }

vesk::extension_installation &vesk::extension_facts() {
  static extension_installation facts;
  return facts;
}
