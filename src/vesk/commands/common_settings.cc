/*
 * Holds the settings object, built on first call and shared by reference.
 */
#include "vesk/commands/common_settings.h"

vesk::common_settings &vesk::common() {
  static common_settings settings;
  return settings;
}
