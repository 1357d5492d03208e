// What values ask of frames: the selected frame, frames found again by id, and registers as a frame sees them.
#include "vesk/frames/frame.h"
#include "vesk/frames/frame_debug.h"
#include "vesk/frames/frame_initialise.h"
#include "vesk/frames/stack.h"
#include "vesk/frames/user_regs.h"

#include "vesk/arch/regcache.h"
#include "vesk/arch/veskarch.h"
#include "vesk/languages/language.h"
#include "vesk/symbols/block.h"
#include "vesk/symbols/code_entries.h"
#include "vesk/symbols/symbol_lookup.h"
#include "vesk/values/value_services.h"

namespace vesk {

namespace {

// Holds no state: each answer is worked out from the frame or architecture passed in. Most methods
// only forward, and the qualified vesk:: calls are needed because an unqualified name would find
// the member itself and recurse.
class frame_value_services final : public value_frame_services {
public:
  frame_info *selected_frame() override { return deprecated_safe_get_selected_frame(); }
  frame_info *block_innermost_frame(const block *b) override { return vesk::block_innermost_frame(b); }
  frame_id get_frame_id(frame_info *frame) override { return vesk::get_frame_id(frame); }
  frame_info *frame_find_by_id(const frame_id &id) override { return vesk::frame_find_by_id(id); }
  void select_frame(frame_info *frame) override { vesk::select_frame(frame); }
  const block *frame_block(frame_info *frame) override { return get_frame_block(frame, nullptr); }
  veskarch *frame_arch(frame_info *frame) override { return get_frame_arch(frame); }
  // Finds the symbol that a parameter of a merged block copy stands for at the frame's pc. Null
  // means there is no such source: the block is not a merged copy, the parameter is not among its
  // symbols, the pc is unavailable, or no entries are found for it.
  const symbol *merged_parameter_source(frame_info *frame, const symbol &param) override {
    const block *copy = function_block_of(get_frame_block(frame, nullptr));
    if (copy == nullptr || !block_merged_copy(copy)) return nullptr;
    block_iterator iterator;
    // The match is by address, not by name, so a parameter of the same name from another block
    // does not count.
    const symbol *sym = block_iterator_first(copy, iterator);
    while (sym != nullptr && sym != &param) sym = block_iterator_next(iterator);
    if (sym == nullptr) return nullptr;
    // A frame's pc may be unavailable, for example in a partial trace. Then entries stays null,
    // and the last line reads *pc only when entries is set, so the empty optional is never
    // dereferenced.
    const std::optional<CORE_ADDR> pc = get_frame_pc_if_available(frame);
    const std::shared_ptr<const function_entries> entries =
        pc ? function_entries::at(get_frame_arch(frame), *pc) : nullptr;
    return entries != nullptr ? entries->merged_parameter_source(*copy, param, *pc) : nullptr;
  }
  value_ref_ptr frame_register_value(frame_info *frame, int regnum) override {
    return get_frame_register_value(frame, regnum);
  }
  int register_size(veskarch *arch, int regnum) override { return vesk::register_size(arch, regnum); }
  // Lets the frame's architecture build the value, since how a type lies in a register can differ
  // between architectures.
  value_ref_ptr shape_register_value(struct type *t, int regnum, frame_info *frame) override {
    return veskarch_value_from_register(get_frame_arch(frame), t, regnum, frame);
  }
  bool register_to_value(frame_info *frame, int regnum, struct type *t, uint8_t *buffer, bool *optimized,
                         bool *unavailable) override {
    // The architecture function wants int pointers. Both flags are copied out whatever the result,
    // so a caller can see why a read failed.
    int opt = 0, unavail = 0;
    const bool ok = veskarch_register_to_value(get_frame_arch(frame), frame, regnum, t, buffer, &opt, &unavail) != 0;
    *optimized = opt != 0, *unavailable = unavail != 0;
    return ok;
  }
  std::optional<CORE_ADDR> frame_args_address(frame_info *frame) override {
    // Address 0 means that the frame has no such base and becomes an empty optional; the locals
    // base works alike.
    const CORE_ADDR addr = get_frame_args_address(frame);
    return addr != 0 ? std::optional(addr) : std::nullopt;
  }
  std::optional<CORE_ADDR> frame_locals_address(frame_info *frame) override {
    const CORE_ADDR addr = get_frame_locals_address(frame);
    return addr != 0 ? std::optional(addr) : std::nullopt;
  }
  std::string register_name(frame_info *frame, int regnum) override {
    veskarch *arch = get_frame_arch(frame);
    // The range test comes first because regnum may be a user register's number, which starts at
    // the raw and pseudo count. With 20 such registers, 19 is looked up, while 20 and -1 give an
    // empty name.
    const char *name =
        regnum >= 0 && regnum < num_raw_and_pseudo_registers(arch) ? veskarch_register_name(arch, regnum) : nullptr;
    return name != nullptr ? name : "";
  }
  unsigned frame_debug_level() override { return frame_debug(); }
  int frame_relative_level(frame_info *frame) override { return vesk::frame_relative_level(frame); }
  // The architecture must not be null. This count is also where user register numbers begin.
  int num_raw_and_pseudo_registers(veskarch *arch) override {
    return veskarch_num_regs(arch) + veskarch_num_pseudo_regs(arch);
  }
  struct type *register_type(veskarch *arch, int regnum) override { return vesk::register_type(arch, regnum); }
  bool convert_register_p(frame_info *frame, int regnum, struct type *t) override {
    return veskarch_convert_register_p(get_frame_arch(frame), regnum, t) != 0;
  }
  void value_to_register(frame_info *frame, int regnum, struct type *t, const uint8_t *bytes) override {
    veskarch_value_to_register(get_frame_arch(frame), frame, regnum, t, bytes);
  }
  bool get_frame_register_bytes(frame_info *frame, int regnum, int offset, int length, uint8_t *buffer, bool *optimized,
                                bool *unavailable) override {
    // The span takes its size from length, so the buffer must hold that many bytes and a negative
    // length must not be passed. The write below has the same preconditions.
    return vesk::get_frame_register_bytes(frame, regnum, CORE_ADDR(offset), std::span(buffer, size_t(length)),
                                          *optimized, *unavailable);
  }
  void put_frame_register_bytes(frame_info *frame, int regnum, int offset, int length, const uint8_t *buffer) override {
    vesk::put_frame_register_bytes(frame, regnum, CORE_ADDR(offset), std::span(buffer, size_t(length)));
  }
  // Covers user registers as well as raw and pseudo ones. A result at or above
  // num_raw_and_pseudo_registers belongs to a user register and is to be read through
  // value_of_user_reg.
  int user_reg_map_name_to_regnum(veskarch *arch, std::string_view name) override {
    return vesk::user_reg_map_name_to_regnum(arch, name);
  }
  // Takes user register numbers only; a raw or pseudo number ends in an internal error.
  value_ref_ptr value_of_user_reg(int regnum, frame_info *frame) override {
    return vesk::value_of_user_reg(regnum, frame);
  }
  symbol *lookup_language_this(const language_defn &language, const block *b) override {
    return vesk::lookup_language_this(language.la_language, b);
  }
};

} // namespace

void install_frame_value_services() {
  // Static, so that the object still exists after this function returns.
  static frame_value_services services;
  set_frame_services(services);
}

} // namespace vesk
