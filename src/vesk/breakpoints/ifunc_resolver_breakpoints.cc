#include "vesk/breakpoints/ifunc_resolver_breakpoints.h"

#include "vesk/arch/regcache.h"
#include "vesk/arch/veskarch.h"
#include "vesk/breakpoints/breakpoint.h"
#include "vesk/frames/frame.h"
#include "vesk/readers/elf/gnu_ifunc.h"
#include "vesk/run/inferior.h"
#include "vesk/run/thread.h"
#include "vesk/support/errors.h"
#include "vesk/symbols/function_start.h"
#include "vesk/symbols/line_lookup.h"
#include "vesk/symbols/overlays.h"
#include "vesk/symbols/program_space.h"
#include "vesk/target/target.h"
#include "vesk/types/builtin_types.h"
#include "vesk/values/scalar_conversion.h"
#include "vesk/values/value.h"

namespace vesk {

void ifunc_resolver_stop(breakpoint &b) {
  vesk_assert(b.type == bp_gnu_ifunc_resolver);
  frame_info *caller = get_prev_frame(get_current_frame());
  if (caller == nullptr) error("Cannot find the caller of the indirect function's resolver.");
  const frame_id caller_id = get_stack_frame_id(caller);
  const CORE_ADDR caller_pc = get_frame_pc(caller);
  veskarch *caller_arch = get_frame_arch(caller);
  // As the momentary breakpoint records it: no thread when the stopped one is not known yet.
  const int thread =
      inferior_ptid() != null_ptid && in_thread_list(inferior_ptid()) ? pid_to_thread_id(inferior_ptid()) : -1;

  // One return breakpoint for each call that is still out, in the resolver's ring.
  for (breakpoint *waiting = b.related_breakpoint; waiting != &b; waiting = waiting->related_breakpoint) {
    vesk_assert(waiting->type == bp_gnu_ifunc_resolver_return);
    vesk_assert(waiting->loc.size() == 1);
    vesk_assert(frame_id_p(waiting->frame));
    if (waiting->thread == thread && waiting->loc.front()->requested_address == caller_pc &&
        frame_id_eq(waiting->frame, caller_id))
      return;
  }

  symtab_and_line sal;
  sal.pspace = current_inferior()->pspace;
  sal.pc = caller_pc;
  sal.section = find_pc_overlay(caller_pc);
  sal.explicit_pc = true;
  // Making the breakpoint may flush the frames; the caller's frame is not used after it.
  breakpoint *catcher = set_momentary_breakpoint(caller_arch, sal, caller_id, bp_gnu_ifunc_resolver_return);
  vesk_assert(catcher->related_breakpoint == catcher);
  catcher->related_breakpoint = b.related_breakpoint;
  b.related_breakpoint = catcher;
}

void ifunc_resolver_return_stop(breakpoint &b) {
  vesk_assert(b.type == bp_gnu_ifunc_resolver_return);
  // Every call still out is answered by this return: their breakpoints go, up to the resolver's own.
  breakpoint *resolver = b.related_breakpoint;
  breakpoint *doomed = &b;
  while (doomed->type != bp_gnu_ifunc_resolver) {
    if (doomed->type != bp_gnu_ifunc_resolver_return)
      internal_error(__FILE__, __LINE__, "handle_inferior_event: Invalid gnu-indirect-function breakpoint type %d",
                     int(doomed->type));
    resolver = doomed->related_breakpoint;
    delete_breakpoint(doomed);
    doomed = resolver;
  }
  vesk_assert(resolver->loc.size() == 1);

  veskarch *arch = resolver->loc.front()->arch;
  const builtin_type &types = get_builtin_type(arch);
  value_ref_ptr function = allocate_value(types.builtin_func_func);
  function->lval = lval_memory;
  set_value_address(*function, resolver->loc.front()->related_address);
  value_ref_ptr returned = allocate_value(types.builtin_func_ptr);
  veskarch_return_value(arch, function.get(), returned->type, &get_current_regcache(),
                        value_contents_raw(*returned).data(), nullptr);
  const CORE_ADDR target = veskarch_convert_from_func_ptr_addr(arch, value_as_address(*returned), &current_target());
  vesk_assert(resolver->pspace == current_program_space() || resolver->pspace == nullptr);
  elf_gnu_ifunc_record_cache(resolver->addr_string, target);

  symtab_and_line sal = find_pc_line(target, false);
  sal.pc = target;
  // As for a breakpoint on the chosen function by name: past its prologue, where its arguments are in place.
  skip_prologue_sal(sal);
  resolver->type = bp_breakpoint;
  update_breakpoint_locations(*resolver, {sal}, {});
}

namespace {

class resolver_breakpoint_stops final : public ifunc_resolver_stops {
public:
  void resolver_stop(breakpoint &b) const override { ifunc_resolver_stop(b); }
  void resolver_return_stop(breakpoint &b) const override { ifunc_resolver_return_stop(b); }
};

} // namespace

void _initialize_ifunc_resolver_breakpoints() {
  static const resolver_breakpoint_stops stops;
  gnu_ifunc_resolver_stops() = &stops;
}

} // namespace vesk
