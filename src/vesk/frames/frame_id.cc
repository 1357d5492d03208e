// Frame ids: their validity, comparison and order, and the trace forms of ids and frames.
#include "vesk/frames/frame_debug.h"
#include "vesk/frames/frame_unwind.h"

#include "libquarn/format.h"
#include "vesk/arch/veskarch.h"
#include "vesk/support/errors.h"
#include "vesk/support/numbers.h"
#include "vesk/support/ui_file.h"
#include "vesk/symbols/block.h"

namespace vesk {

// Decides whether frame ids are valid, equal or ordered on the stack, and writes ids, frames and
// their enumerators as text. The public comparisons get their answer from a silent static helper
// and then, when the debug level is non-zero, log both operands with the result. The printers only
// read fields that are already stored, so tracing computes nothing about a frame.
bool frame_id_p(const frame_id &id) {
  // The outermost marker has no stack address, so it is recognised by its exact contents:
  // `special_addr_p` set and all else zero or false. `null_frame_id` differs only in that flag and
  // stays invalid.
  const bool outer = id.stack_status == FID_STACK_INVALID && id.special_addr_p && id.stack_addr == 0 &&
                     id.code_addr == 0 && id.special_addr == 0 && !id.code_addr_p && id.artificial_depth == 0;
  const bool p = id.stack_status != FID_STACK_INVALID || outer;
  // `fprint_frame_id` must not call this function, or tracing would recurse.
  if (frame_debug()) {
    frame_log("{ frame_id_p (l=");
    fprint_frame_id(frame_log_file(), id);
    frame_log(format(") -> %d }\n", int(p)));
  }
  return p;
}

bool frame_id_artificial_p(const frame_id &id) { return frame_id_p(id) && id.artificial_depth != 0; }

// Not transitive, because of the wild cards: an id built wild at 0x1000 equals both (0x1000, code
// 0x400) and (0x1000, code 0x500), which differ from each other. Don't use it as the equality of a
// hashed or sorted container.
static bool ids_equal(const frame_id &l, const frame_id &r) {
  // Two outermost markers must match before the next test rejects ids without a stack address. Two
  // null ids lack the special flag and so compare unequal.
  if (l.stack_status == FID_STACK_INVALID && l.special_addr_p && r.stack_status == FID_STACK_INVALID &&
      r.special_addr_p)
    return true;
  if (l.stack_status == FID_STACK_INVALID || r.stack_status == FID_STACK_INVALID) return false;
  // Two ids with unavailable stacks, as built by `frame_id_build_unavailable_stack`, both hold
  // address 0 and pass here; their code addresses then tell them apart.
  if (l.stack_status != r.stack_status || l.stack_addr != r.stack_addr) return false;
  if (l.code_addr_p && r.code_addr_p && l.code_addr != r.code_addr) return false;
  if (l.special_addr_p && r.special_addr_p && l.special_addr != r.special_addr) return false;
  // Depth has no wild card: inline frames can share the stack address of their real frame.
  return l.artificial_depth == r.artificial_depth;
}

static void log_comparison(const char *name, const frame_id &l, const frame_id &r, bool result) {
  frame_log(format("{ %s (l=", name));
  fprint_frame_id(frame_log_file(), l);
  frame_log(",r=");
  fprint_frame_id(frame_log_file(), r);
  frame_log(format(") -> %d }\n", int(result)));
}

bool frame_id_eq(const frame_id &l, const frame_id &r) {
  const bool eq = ids_equal(l, r);
  if (frame_debug()) log_comparison("frame_id_eq", l, r, eq);
  return eq;
}

static bool ids_inner(veskarch *arch, const frame_id &l, const frame_id &r) {
  // Without two known addresses there is no order, so false here doesn't mean that `l` is outer to
  // `r`.
  if (l.stack_status != FID_STACK_VALID || r.stack_status != FID_STACK_VALID) return false;
  // The stack addresses are equal here and can't order the frames, so the blocks do. With depths 1
  // and 0 at 0x1000 and codes 0x420 and 0x400, `l` is inner if the block at 0x420 lies within the
  // one at 0x400.
  if (l.artificial_depth > r.artificial_depth && l.stack_addr == r.stack_addr && l.code_addr_p == r.code_addr_p &&
      l.special_addr_p == r.special_addr_p && l.special_addr == r.special_addr) {
    // Two inline levels of one real frame: the inner one's block lies within the outer one's.
    if (!l.code_addr_p || !r.code_addr_p) internal_error(__FILE__, __LINE__, "%s", "l.code_addr_p && r.code_addr_p");
    const block *lb = block_for_pc(l.code_addr);
    const block *rb = block_for_pc(r.code_addr);
    if (lb == nullptr || rb == nullptr) return false;
    return contained_in(lb, rb);
  }
  return veskarch_inner_than(arch, l.stack_addr, r.stack_addr);
}

bool frame_id_inner(veskarch *arch, const frame_id &l, const frame_id &r) {
  const bool inner = ids_inner(arch, l, r);
  if (frame_debug()) log_comparison("frame_id_inner", l, r, inner);
  return inner;
}

static void fprint_field(ui_file &file, const char *name, bool p, CORE_ADDR addr) {
  if (p)
    file.puts(format("%s=%s", name, hex_string(LONGEST(addr)).c_str()));
  else
    file.puts(format("!%s", name));
}

// Absent parts are marked with `!`, so the null id prints as `{!stack,!code,!special}`; a depth of
// 0 is left out.
void fprint_frame_id(ui_file &file, const frame_id &id) {
  file.puts("{");
  if (id.stack_status == FID_STACK_INVALID)
    file.puts("!stack");
  else if (id.stack_status == FID_STACK_UNAVAILABLE)
    file.puts("stack=<unavailable>");
  else
    file.puts(format("stack=%s", hex_string(LONGEST(id.stack_addr)).c_str()));
  file.puts(",");
  fprint_field(file, "code", id.code_addr_p, id.code_addr);
  file.puts(",");
  fprint_field(file, "special", id.special_addr_p, id.special_addr);
  if (id.artificial_depth != 0) file.puts(format(",artificial=%d", id.artificial_depth));
  file.puts("}");
}

std::string_view frame_type_name(frame_type type) {
  switch (type) {
  case NORMAL_FRAME: return "NORMAL_FRAME";
  case DUMMY_FRAME: return "DUMMY_FRAME";
  case INLINE_FRAME: return "INLINE_FRAME";
  case TAILCALL_FRAME: return "TAILCALL_FRAME";
  case SIGTRAMP_FRAME: return "SIGTRAMP_FRAME";
  case ARCH_FRAME: return "ARCH_FRAME";
  case SENTINEL_FRAME: return "SENTINEL_FRAME";
  }
  return "<unknown type>";
}

// Safe to call on a half-built frame: what isn't computed yet prints as `<unknown>` instead of
// starting an unwind.
void fprint_frame(ui_file &file, frame_info *fi) {
  if (fi == nullptr) {
    file.puts("<NULL frame>");
    return;
  }
  file.puts(format("{level=%d,type=", fi->level));
  if (fi->unwind != nullptr)
    file.puts(frame_type_name(fi->unwind->type));
  else
    file.puts("<unknown>");
  file.puts(",unwind=");
  if (fi->unwind != nullptr)
    file.puts(hex_string(LONGEST(reinterpret_cast<uintptr_t>(fi->unwind))));
  else
    file.puts("<unknown>");
  file.puts(",pc=");
  if (fi->next == nullptr || fi->next->prev_pc.status == CC_UNKNOWN)
    file.puts("<unknown>");
  else if (fi->next->prev_pc.status == CC_VALUE)
    file.puts(hex_string(LONGEST(fi->next->prev_pc.value)));
  else if (fi->next->prev_pc.status == CC_NOT_SAVED)
    file.puts("<not saved>");
  else
    file.puts("<unavailable>");
  file.puts(",id=");
  // `this_id.value` starts out as the outermost marker, so without this test an uncomputed id
  // would look like a real one.
  if (fi->this_id.p)
    fprint_frame_id(file, fi->this_id.value);
  else
    file.puts("<unknown>");
  file.puts(",func=");
  // Compare with 1, not for non-zero: -1 means the pc was unavailable and `addr` holds no function
  // start.
  if (fi->next != nullptr && fi->next->prev_func.p == 1)
    file.puts(hex_string(LONGEST(fi->next->prev_func.addr)));
  else
    file.puts("<unknown>");
  file.puts("}");
}

const char *frame_stop_reason_string(unwind_stop_reason reason) {
  switch (reason) {
  case UNWIND_NO_REASON: return "no reason";
  case UNWIND_NULL_ID: return "unwinder did not report frame ID";
  case UNWIND_OUTERMOST: return "outermost";
  case UNWIND_UNAVAILABLE: return "not enough registers or memory available to unwind further";
  case UNWIND_INNER_ID: return "previous frame inner to this frame (corrupt stack?)";
  case UNWIND_SAME_ID: return "previous frame identical to this frame (corrupt stack?)";
  case UNWIND_NO_SAVED_PC: return "frame did not save the PC";
  }
  internal_error(__FILE__, __LINE__, "%s", "Invalid frame stop reason");
}

// `UNWIND_FIRST`, `UNWIND_LAST` and `UNWIND_FIRST_ERROR` share values with other enumerators and
// can't have cases of their own; `UNWIND_FIRST_ERROR` yields "UNWIND_UNAVAILABLE".
const char *unwind_stop_reason_name(unwind_stop_reason reason) {
  switch (reason) {
  case UNWIND_NO_REASON: return "UNWIND_NO_REASON";
  case UNWIND_NULL_ID: return "UNWIND_NULL_ID";
  case UNWIND_OUTERMOST: return "UNWIND_OUTERMOST";
  case UNWIND_UNAVAILABLE: return "UNWIND_UNAVAILABLE";
  case UNWIND_INNER_ID: return "UNWIND_INNER_ID";
  case UNWIND_SAME_ID: return "UNWIND_SAME_ID";
  case UNWIND_NO_SAVED_PC: return "UNWIND_NO_SAVED_PC";
  }
  internal_error(__FILE__, __LINE__, "%s", "Invalid frame stop reason");
}

} // namespace vesk
