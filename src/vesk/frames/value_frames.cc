/*
 * Answers the questions that values ask about frames by passing them to the frame, architecture
 * and symbol functions. One stateless object does this, handed over by the install function at the
 * end. The methods mostly adapt conventions: absent frames and invalid ids become null results,
 * integer flags become bools, pointer and length pairs become spans, and a zero base address
 * becomes an empty optional.
 */
#include "vesk/frames/value_frames.h"

#include "vesk/arch/regcache.h"
#include "vesk/arch/veskarch.h"
#include "vesk/frames/frame.h"
#include "vesk/languages/language.h"
#include "vesk/support/errors.h"
#include "vesk/symbols/symbol_lookup.h"
#include "vesk/target/target.h"
#include "vesk/values/value_services.h"

#include <cstring>

namespace vesk {
namespace {

class frame_value_services final : public value_frame_services {
public:
  // Asks whether there are frames first, so that a target without a stack yields null.
  frame_info *selected_frame() override {
    if (!has_stack_frames()) return nullptr;
    return get_selected_frame(nullptr);
  }
  frame_info *block_innermost_frame(const block *b) override { return vesk::block_innermost_frame(b); }
  // A null frame gives the null id, which suits values that belong to no frame.
  frame_id get_frame_id(frame_info *frame) override {
    return frame != nullptr ? vesk::get_frame_id(frame) : null_frame_id;
  }
  // An id that fails frame_id_p is answered with null, with no search of the stack.
  frame_info *frame_find_by_id(const frame_id &id) override {
    if (!frame_id_p(id)) return nullptr;
    return vesk::frame_find_by_id(id);
  }
  void select_frame(frame_info *frame) override { vesk::select_frame(frame); }
  const block *frame_block(frame_info *frame) override { return get_frame_block(frame, nullptr); }
  // Null passes through; the name lookup below answers a null architecture with -1 and the
  // register count with 0.
  veskarch *frame_arch(frame_info *frame) override { return frame != nullptr ? get_frame_arch(frame) : nullptr; }
  value_ref_ptr frame_register_value(frame_info *frame, int regnum) override {
    return get_frame_register_value(frame, regnum);
  }
  int register_size(veskarch *arch, int regnum) override { return vesk::register_size(arch, regnum); }
  std::string register_name(frame_info *frame, int regnum) override {
    const char *name = veskarch_register_name(get_frame_arch(frame), regnum);
    return name ? name : "";
  }
  // Searches raw and pseudo registers only, so a user register's name gives -1. Registers without
  // a name are passed over, and the first exact match wins.
  int user_reg_map_name_to_regnum(veskarch *arch, std::string_view name) override {
    if (arch == nullptr) return -1;
    const int count = num_raw_and_pseudo_registers(arch);
    for (int i = 0; i < count; ++i) {
      const char *own = veskarch_register_name(arch, i);
      if (own != nullptr && name == own) return i;
    }
    return -1;
  }
  int num_raw_and_pseudo_registers(veskarch *arch) override {
    return arch ? veskarch_num_regs(arch) + veskarch_num_pseudo_regs(arch) : 0;
  }
  struct type *register_type(veskarch *arch, int regnum) override { return vesk::register_type(arch, regnum); }
  bool convert_register_p(frame_info *frame, int regnum, struct type *t) override {
    return veskarch_convert_register_p(get_frame_arch(frame), regnum, t) != 0;
  }
  void value_to_register(frame_info *frame, int regnum, struct type *t, const uint8_t *bytes) override {
    veskarch_value_to_register(get_frame_arch(frame), frame, regnum, t, bytes);
  }
  bool register_to_value(frame_info *frame, int regnum, struct type *t, uint8_t *buffer, bool *optimized,
                         bool *unavailable) override {
    // The architecture function reports through int pointers, so locals take the flags. They are
    // copied out before the return, so callers get them on failure as well.
    int optimizedp = 0, unavailablep = 0;
    const int ok =
        veskarch_register_to_value(get_frame_arch(frame), frame, regnum, t, buffer, &optimizedp, &unavailablep);
    *optimized = optimizedp != 0, *unavailable = unavailablep != 0;
    return ok != 0;
  }
  bool get_frame_register_bytes(frame_info *frame, int regnum, int offset, int length, uint8_t *buffer, bool *optimized,
                                bool *unavailable) override {
    // The buffer must hold at least length bytes, and neither offset nor length may be negative,
    // as both are converted to unsigned types here.
    return vesk::get_frame_register_bytes(frame, regnum, CORE_ADDR(offset), std::span<uint8_t>(buffer, size_t(length)),
                                          *optimized, *unavailable);
  }
  void put_frame_register_bytes(frame_info *frame, int regnum, int offset, int length, const uint8_t *buffer) override {
    vesk::put_frame_register_bytes(frame, regnum, CORE_ADDR(offset), std::span<const uint8_t>(buffer, size_t(length)));
  }
  std::optional<CORE_ADDR> frame_args_address(frame_info *frame) override {
    const CORE_ADDR base = get_frame_args_address(frame);
    // Zero stands for "no base", so a base that really lies at address 0 can't be told from a
    // missing one. The locals base below follows the same rule.
    if (base == 0) return std::nullopt;
    return base;
  }
  std::optional<CORE_ADDR> frame_locals_address(frame_info *frame) override {
    const CORE_ADDR base = get_frame_locals_address(frame);
    if (base == 0) return std::nullopt;
    return base;
  }
  symbol *lookup_language_this(const language_defn &language, const block *b) override {
    return vesk::lookup_language_this(language.la_language, b);
  }
};

} // namespace

void install_value_frame_services() {
  // Static, so the object outlives this call and remains usable for as long as values ask it
  // questions.
  static frame_value_services services;
  set_frame_services(services);
}

} // namespace vesk
