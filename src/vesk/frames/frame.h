// Frames: the stack of calls of a stopped thread, built from the innermost frame outwards by unwinders and kept in a
// cache that every resume and register change flushes. Frame records live until that flush; code that keeps a frame
// across a resume keeps its `frame_id` and finds the frame again.
#pragma once

#include "vesk/frames/frame_id.h"
#include "vesk/support/core_addr.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>

namespace vesk {

class address_space;
class program_space;
class frame_unwind;
class frame_base;
class veskarch;
class regcache;
class ui_file;
class value_ref_ptr;
struct block;
struct symbol;
struct symtab_and_line;

enum frame_type : unsigned char {
  NORMAL_FRAME,
  /// A function the debugger called.
  DUMMY_FRAME,
  INLINE_FRAME,
  TAILCALL_FRAME,
  SIGTRAMP_FRAME,
  ARCH_FRAME,
  SENTINEL_FRAME
};

/// Why a frame has no caller; reasons from `UNWIND_FIRST_ERROR` on are errors that a backtrace reports.
enum unwind_stop_reason : unsigned char {
  UNWIND_NO_REASON,
  UNWIND_NULL_ID,
  UNWIND_OUTERMOST,
  UNWIND_UNAVAILABLE,
  UNWIND_INNER_ID,
  UNWIND_SAME_ID,
  UNWIND_NO_SAVED_PC,
  UNWIND_FIRST = UNWIND_NO_REASON,
  UNWIND_LAST = UNWIND_NO_SAVED_PC,
  UNWIND_FIRST_ERROR = UNWIND_UNAVAILABLE
};

enum cached_copy_status : unsigned char { CC_UNKNOWN, CC_VALUE, CC_NOT_SAVED, CC_UNAVAILABLE };

/// What an unwinder or a frame base works out about one frame, kept with the frame and freed with it; each one's
/// cache derives from this.
class frame_cache {
public:
  virtual ~frame_cache() = default;
};

/// One built frame. Its caches of the caller's architecture, pc and function live here, in the frame inner to the
/// one they describe, because this frame's unwinder computes them.
class frame_info {
public:
  /// 0 for the innermost frame, one more for each caller; -1 for the sentinel.
  int level = 0;
  program_space *pspace = nullptr;
  address_space *aspace = nullptr;
  /// The unwinder chosen for this frame, and its own cache of this frame.
  const frame_unwind *unwind = nullptr;
  std::unique_ptr<frame_cache> prologue_cache;
  struct {
    bool p = false;
    veskarch *arch = nullptr;
  } prev_arch;
  struct {
    cached_copy_status status = CC_UNKNOWN;
    CORE_ADDR value = 0;
  } prev_pc;
  struct {
    CORE_ADDR addr = 0;
    /// 0 not computed, 1 known, -1 the pc is unavailable.
    int p = 0;
  } prev_func;
  struct {
    bool p = false;
    frame_id value = outer_frame_id;
  } this_id;
  const frame_base *base = nullptr;
  std::unique_ptr<frame_cache> base_cache;
  /// The innermost block of the frame's own code and the address in it (`get_frame_block`), once found: the frame's
  /// pc, its inlined callees and the stop's inlined copies do not change while the frame lives. The block holds while
  /// the symbols stay as they were (`generation`): an object file dropped takes its blocks with it.
  struct {
    bool p = false;
    const block *value = nullptr;
    CORE_ADDR addr_in_block = 0;
    unsigned long generation = 0;
  } block_of;
  /// The called frame (the sentinel's is itself), and the caller once sought.
  frame_info *next = nullptr;
  bool prev_p = false;
  frame_info *prev = nullptr;
  unwind_stop_reason stop_reason = UNWIND_NO_REASON;
};

// Identity.

/// Whether `id` names a frame: its stack address is known or unavailable, or it is the outermost marker.
bool frame_id_p(const frame_id &id);
/// Whether `id` names an inline frame.
bool frame_id_artificial_p(const frame_id &id);
/// Equality with wild cards: a missing code or special address matches any; an invalid id equals nothing.
bool frame_id_eq(const frame_id &l, const frame_id &r);
/// Whether `l` is inner to (younger than) `r` on `arch`'s stack.
bool frame_id_inner(veskarch *arch, const frame_id &l, const frame_id &r);
/// The trace form of an id and of a frame.
void fprint_frame_id(ui_file &file, const frame_id &id);
void fprint_frame(ui_file &file, frame_info *frame);
std::string_view frame_type_name(frame_type type);
/// "no reason", "outermost", ...; another value is an internal error.
const char *frame_stop_reason_string(unwind_stop_reason reason);
/// The enumerator's name, for traces: "UNWIND_OUTERMOST", ...
const char *unwind_stop_reason_name(unwind_stop_reason reason);

/// The frame's computed id; `null_frame_id` for a null frame.
frame_id get_frame_id(frame_info *frame);
/// The stack address of the frame's id.
CORE_ADDR get_frame_base(frame_info *frame);
/// The id of the first frame at or outward of `frame` that is neither inline nor a tail call.
frame_id get_stack_frame_id(frame_info *frame);

// The chain.

/// The innermost frame, built on first use. "No registers.", "No stack.", "No memory.", "No selected thread.",
/// "Invalid selected thread." or "Target is executing." when there is none.
frame_info *get_current_frame();
/// Whether there is a stack to show; never raises.
bool has_stack_frames();
/// A level-0 frame at a stack address and pc the user gave; it is neither cached nor current.
frame_info *create_new_frame(CORE_ADDR stack_addr, CORE_ADDR pc);
/// The sentinel below frame 0, reading the registers of `regcache`.
frame_info *create_sentinel_frame(program_space *pspace, regcache *regcache);
/// The caller, subject to the backtrace settings; null at the end of the stack.
frame_info *get_prev_frame(frame_info *frame);
/// The caller with no policy, only the checks that keep the chain sound.
frame_info *get_prev_frame_1(frame_info *frame);
/// The inner frame, or null for frame 0.
frame_info *get_next_frame(frame_info *frame);
/// Why `frame` has no caller; `UNWIND_NO_REASON` when the caller was not sought yet.
unwind_stop_reason get_frame_unwind_stop_reason(frame_info *frame);
/// 0 innermost, one more for each caller; -1 for a null frame.
int frame_relative_level(frame_info *frame);
frame_type get_frame_type(frame_info *frame);
bool frame_unwinder_is(frame_info *frame, const frame_unwind *unwinder);
program_space *get_frame_program_space(frame_info *frame);
address_space *get_frame_address_space(frame_info *frame);
program_space *frame_unwind_program_space(frame_info *frame);
/// The frame with id `id`, or null.
frame_info *frame_find_by_id(const frame_id &id);
/// Follows callers past inline and tail-call frames.
frame_info *skip_artificial_frames(frame_info *frame);
/// About the caller of the frame's real stack frame.
frame_id frame_unwind_caller_id(frame_info *frame);
CORE_ADDR frame_unwind_caller_pc(frame_info *frame);
veskarch *frame_unwind_caller_arch(frame_info *frame);
/// Returns from `frame` at once: the caller's registers become the thread's.
void frame_pop(frame_info *frame);
/// The source position of the frame (the call site for a return address).
symtab_and_line find_frame_sal(frame_info *frame);
/// Drops every frame.
void reinit_frame_cache();
/// Installs a frame's unwinder as its candidate before sniffing and undoes it when the sniffer declines.
void frame_prepare_for_sniffer(frame_info *frame, const frame_unwind *unwind);
void frame_cleanup_after_sniffer(frame_info *frame);

// Properties, computed once and kept in the next frame.

CORE_ADDR get_frame_pc(frame_info *frame);
/// The pc, or nothing when it cannot be read (`NOT_AVAILABLE_ERROR`); other errors go on.
std::optional<CORE_ADDR> get_frame_pc_if_available(frame_info *frame);
/// The caller's resume address, unwound from `this_frame`.
CORE_ADDR frame_unwind_pc(frame_info *this_frame);
/// An address certain to lie inside the frame's function: one before a return address.
CORE_ADDR get_frame_address_in_block(frame_info *frame);
std::optional<CORE_ADDR> get_frame_address_in_block_if_available(frame_info *frame);
/// The start of the frame's function, 0 when none is known; "PC not available" when the pc cannot be read.
CORE_ADDR get_frame_func(frame_info *frame);
std::optional<CORE_ADDR> get_frame_func_if_available(frame_info *frame);
veskarch *get_frame_arch(frame_info *frame);
/// The architecture of the frame outer to `next_frame`.
veskarch *frame_unwind_arch(frame_info *next_frame);
/// 0 for frames that are not normal frames.
CORE_ADDR get_frame_base_address(frame_info *frame);
CORE_ADDR get_frame_locals_address(frame_info *frame);
CORE_ADDR get_frame_args_address(frame_info *frame);

// Selection.

void select_frame(frame_info *frame);
/// The selected frame, selecting the innermost when none is; `message`, when given, is the whole error when there
/// is no stack.
frame_info *get_selected_frame(const char *message);
frame_info *get_selected_frame_if_set();
frame_info *deprecated_safe_get_selected_frame();

// Registers of frames. An operation named `frame_unwind_...` takes the inner frame and answers for its caller; the
// `get_frame_...` one takes a frame and answers for it.

value_ref_ptr frame_unwind_register_value(frame_info *next_frame, int regnum);
value_ref_ptr get_frame_register_value(frame_info *frame, int regnum);

/// Where register `regnum` lives and, when `buffer` is given, its bytes (zeros when it is missing).
struct frame_register_location {
  bool optimized = false;
  bool unavailable = false;
  uint8_t lval = 0;
  CORE_ADDR addr = 0;
  int realnum = -1;
};
frame_register_location frame_register_unwind(frame_info *next_frame, int regnum, uint8_t *buffer);
frame_register_location frame_register(frame_info *frame, int regnum, uint8_t *buffer);
/// Where register `regnum` finally lives, following register-to-register saves inward.
frame_register_location frame_register_unwind_location(frame_info *frame, int regnum);

/// "Register %d was not saved" or "Register %d is not available" when the register is missing.
void frame_unwind_register(frame_info *next_frame, int regnum, uint8_t *buffer);
void get_frame_register(frame_info *frame, int regnum, uint8_t *buffer);
int64_t frame_unwind_register_signed(frame_info *next_frame, int regnum);
int64_t get_frame_register_signed(frame_info *frame, int regnum);
uint64_t frame_unwind_register_unsigned(frame_info *next_frame, int regnum);
uint64_t get_frame_register_unsigned(frame_info *frame, int regnum);
/// False, with zeros in `buffer`, when the register is missing.
bool deprecated_frame_register_read(frame_info *frame, int regnum, uint8_t *buffer);
std::optional<uint64_t> read_frame_register_unsigned(frame_info *frame, int regnum);

/// Stores a register of `frame` where its caller will find it.
void put_frame_register(frame_info *frame, int regnum, const uint8_t *buffer);
/// Reads `buffer.size()` bytes from `offset` in register `regnum` on through the registers after it; false, with
/// the flags set, when one of them is missing. "Bad debug information detected: ..." when the registers are too
/// short.
bool get_frame_register_bytes(frame_info *frame, int regnum, CORE_ADDR offset, std::span<uint8_t> buffer,
                              bool &optimized, bool &unavailable);
void put_frame_register_bytes(frame_info *frame, int regnum, CORE_ADDR offset, std::span<const uint8_t> buffer);

/// All registers of `frame` as its caller would see them, in a cache of their own.
std::unique_ptr<regcache> frame_save_as_regcache(frame_info *frame);
CORE_ADDR get_frame_sp(frame_info *frame);

// Memory on behalf of a frame.

void get_frame_memory(frame_info *frame, CORE_ADDR addr, std::span<uint8_t> buffer);
/// False when the target could not read it.
bool safe_frame_unwind_memory(frame_info *frame, CORE_ADDR addr, std::span<uint8_t> buffer);
int64_t get_frame_memory_signed(frame_info *frame, CORE_ADDR addr, int len);
uint64_t get_frame_memory_unsigned(frame_info *frame, CORE_ADDR addr, int len);

// Functions and blocks at a frame's code address.

/// The innermost block of the frame, past the blocks of inlined functions that have frames of their own.
const block *get_frame_block(frame_info *frame, CORE_ADDR *addr_in_block);
/// The start of the function holding `pc`, from the symbol tables or else the minimal symbols; 0 when unknown.
CORE_ADDR get_pc_function_start(CORE_ADDR pc);
/// The function of the frame's block (an inlined function's for an inline frame), or null.
symbol *get_frame_function(frame_info *frame);
/// The innermost frame, from the selected one outward, whose block lies within `bl`; null when none runs it.
frame_info *block_innermost_frame(const block *bl);

} // namespace vesk
