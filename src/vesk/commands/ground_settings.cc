/*
 * Registers three settings whose variables belong to the support services, passing each variable's
 * address so that the command works on the service's own copy. Complaints are also tied to the
 * common verbose flag.
 */
#include "vesk/commands/ground_settings.h"

#include "vesk/commands/common_settings.h"
#include "vesk/commands/settings.h"
#include "vesk/support/complaints.h"
#include "vesk/support/observable.h"
#include "vesk/support/pager.h"
#include "vesk/support/xml/xml_support.h"

void vesk::_initialize_observer() {
  auto &t = tables();
  add_setshow_zuinteger_cmd("observer", class_maintenance, &observer_debug(), "Set observer debugging.",
                            "Show observer debugging.", "When non-zero, observer debugging is enabled.", {},
                            show_sentence("Observer debugging is %s.\n"), t.setdebuglist, t.showdebuglist);
}

// The flag is linked by address, not copied, so a later change of the verbose setting is seen
// without another call. The object behind `common()` must therefore live as long as complaints can
// be made.
void vesk::_initialize_complaints() {
  // With verbose messages on, every complaint prints as a subsequent one.
  complaints_verbose() = &common().info_verbose;
  auto &t = tables();
  add_setshow_zinteger_cmd(
      "complaints", class_support, &stop_whining(), "Set max number of complaints about incorrect symbols.",
      "Show max number of complaints about incorrect symbols.", {}, {},
      show_sentence("Max number of complaints about incorrect symbols is %s.\n"), t.setlist, t.showlist);
}

void vesk::_initialize_xml_support() {
  auto &t = tables();
  add_setshow_boolean_cmd("xml", class_maintenance, &debug_xml(), "Set XML parser debugging.",
                          "Show XML parser debugging.", "When set, debugging messages for XML parsers are displayed.",
                          {}, show_sentence("XML debugging is %s.\n"), t.setdebuglist, t.showdebuglist);
}
