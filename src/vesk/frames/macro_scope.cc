#include "vesk/frames/macro_scope.h"

#include "vesk/frames/frame.h"
#include "vesk/symbols/line_lookup.h"
#include "vesk/symbols/macro_expansion.h"
#include "vesk/symbols/source_listing.h"
#include "vesk/symbols/symbol.h"

namespace vesk {

std::unique_ptr<macro_scope> default_macro_scope() {
  symtab_and_line position;
  std::optional<CORE_ADDR> pc;
  if (frame_info *frame = deprecated_safe_get_selected_frame()) pc = get_frame_pc_if_available(frame);
  if (pc) {
    position = find_pc_line(*pc, false);
  } else {
    // Where the listing stands, without choosing a default file: no symbols is no error here.
    const symtab_and_line current = get_current_source_symtab_and_line();
    position.symtab = current.symtab;
    position.line = current.line;
  }
  if (auto scope = sal_macro_scope(position)) return scope;
  return user_macro_scope();
}

} // namespace vesk
