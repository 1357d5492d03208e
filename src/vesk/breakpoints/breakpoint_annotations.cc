/*
 * Routes breakpoint creation, deletion and modification through one callback that annotates the
 * change by breakpoint number.
 */
#include "vesk/breakpoints/breakpoint_annotations.h"

#include "vesk/breakpoints/breakpoint.h"
#include "vesk/support/annotations.h"
#include "vesk/support/observers.h"

void vesk::_initialize_annotate() {
  const auto changed = [](breakpoint *b) { annotate_breakpoint_changed(b->number); };
  observers().breakpoint_created.attach(changed);
  // The callback reads b->number, so deletion must be notified while the breakpoint still exists.
  observers().breakpoint_deleted.attach(changed);
  observers().breakpoint_modified.attach(changed);
}
