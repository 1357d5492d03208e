// Virtual frames for the functions of a tail-call chain: they share the stack address of the real frame below
// them, differ in code address and depth, and answer the pc (and the stack pointer when it is known) along the
// chain.
#include "vesk/readers/dwarf/tailcall_frames.h"

#include "vesk/arch/veskarch.h"
#include "vesk/frames/frame.h"
#include "vesk/readers/dwarf/entry_values.h"
#include "vesk/readers/dwarf/frame_unwinder.h"
#include "vesk/support/errors.h"
#include "vesk/support/ui_file.h"

#include <memory>
#include <unordered_map>

namespace vesk {

class tailcall_cache {
public:
  frame_info *next_bottom_frame = nullptr;
  int refc = 1;
  std::unique_ptr<call_site_chain> chain;
  int chain_levels = 0;
  CORE_ADDR prev_pc = 0;
  std::optional<CORE_ADDR> prev_sp;
  int64_t entry_cfa_sp_offset = 0;
};

namespace {

/// The chains by their bottom frame.
std::unordered_map<frame_info *, std::unique_ptr<tailcall_cache>> &cache_table() {
  static std::unordered_map<frame_info *, std::unique_ptr<tailcall_cache>> table(50);
  return table;
}

void cache_ref(tailcall_cache &cache) {
  vesk_assert_as(cache.refc > 0, __func__, "cache->refc > 0");
  ++cache.refc;
}

void cache_unref(tailcall_cache *cache) {
  vesk_assert_as(cache->refc > 0, __func__, "cache->refc > 0");
  if (--cache->refc != 0) return;
  auto &table = cache_table();
  auto found = table.find(cache->next_bottom_frame);
  vesk_assert_as(found != table.end() && found->second.get() == cache, __func__,
                 "htab_find_slot (cache_htab, cache, NO_INSERT) != NULL");
  table.erase(found);
}

/// The frame's distance above the bottom of its chain: -1 for the bottom frame itself.
int existing_next_levels(frame_info *this_frame, const tailcall_cache &cache) {
  const int levels = frame_relative_level(this_frame) - frame_relative_level(cache.next_bottom_frame) - 1;
  vesk_assert_as(levels >= -1, __func__, "retval >= -1");
  return levels;
}

/// The cache kept in a virtual frame's slot: a reference to the chain.
class tailcall_slot final : public frame_cache {
public:
  explicit tailcall_slot(tailcall_cache *cache) : cache(cache) {}
  tailcall_cache *cache;
};

CORE_ADDR pretend_pc(frame_info *this_frame, const tailcall_cache &cache) {
  int next_levels = existing_next_levels(this_frame, cache);
  const call_site_chain *chain = cache.chain.get();
  vesk_assert_as(chain != nullptr, __func__, "chain != NULL");
  ++next_levels;
  vesk_assert_as(next_levels >= 0, __func__, "next_levels >= 0");
  if (next_levels < chain->callees) return chain->call_site[size_t(chain->length() - next_levels - 1)]->pc;
  next_levels -= chain->callees;
  if (chain->callees != chain->length()) {
    if (next_levels < chain->callers) return chain->call_site[size_t(chain->callers - next_levels - 1)]->pc;
    next_levels -= chain->callers;
  }
  vesk_assert_as(next_levels == 0, __func__, "next_levels == 0");
  return cache.prev_pc;
}

class tailcall_unwinder final : public frame_unwind {
public:
  constexpr tailcall_unwinder() : frame_unwind(TAILCALL_FRAME) {}

  bool sniffer(frame_info *this_frame, frame_cache_slot &this_cache) const override {
    frame_info *next = get_next_frame(this_frame);
    if (next == nullptr) return false;
    frame_info *bottom = next;
    while (bottom != nullptr && get_frame_type(bottom) == TAILCALL_FRAME) bottom = get_next_frame(bottom);
    vesk_assert_as(bottom != nullptr, "tailcall_frame_sniffer", "fi != NULL");
    auto found = cache_table().find(bottom);
    if (found == cache_table().end()) return false;
    tailcall_cache &cache = *found->second;
    cache_ref(cache);
    const int next_levels = existing_next_levels(this_frame, cache);
    vesk_assert_as(next_levels >= 0, "tailcall_frame_sniffer", "next_levels >= 0");
    vesk_assert_as(next_levels <= cache.chain_levels, "tailcall_frame_sniffer", "next_levels <= cache->chain_levels");
    if (next_levels == cache.chain_levels) {
      cache_unref(&cache);
      return false;
    }
    this_cache = std::make_unique<tailcall_slot>(&cache);
    return true;
  }
  void this_id(frame_info *this_frame, frame_cache_slot &this_cache, frame_id &id) const override {
    const tailcall_cache &cache = *static_cast<tailcall_slot &>(*this_cache).cache;
    frame_info *next = get_next_frame(this_frame);
    vesk_assert_as(next != nullptr, "tailcall_frame_this_id", "next_frame != NULL");
    id = get_frame_id(next);
    id.code_addr = get_frame_pc(this_frame);
    id.code_addr_p = true;
    id.artificial_depth = cache.chain_levels - existing_next_levels(this_frame, cache);
    vesk_assert_as(id.artificial_depth > 0, "tailcall_frame_this_id", "(*this_id).artificial_depth > 0");
  }
  value_ref_ptr prev_register(frame_info *this_frame, frame_cache_slot &this_cache, int regnum) const override {
    tailcall_cache *cache = static_cast<tailcall_slot &>(*this_cache).cache;
    vesk_assert_as(this_frame != cache->next_bottom_frame, "tailcall_frame_prev_register",
                   "this_frame != cache->next_bottom_frame");
    if (value_ref_ptr v = dwarf2_tailcall_prev_register_first(this_frame, cache, regnum)) return v;
    return frame_unwind_got_register(this_frame, regnum, regnum);
  }
  void dealloc_cache(frame_info *, frame_cache *this_cache) const override {
    cache_unref(static_cast<tailcall_slot *>(this_cache)->cache);
  }
  veskarch *prev_arch(frame_info *, frame_cache_slot &this_cache) const override {
    return get_frame_arch(static_cast<tailcall_slot &>(*this_cache).cache->next_bottom_frame);
  }
};

const tailcall_unwinder tailcall_frame_unwinder;

} // namespace

const frame_unwind &dwarf2_tailcall_frame_unwind() { return tailcall_frame_unwinder; }

void dwarf2_tailcall_sniffer_first(frame_info *this_frame, tailcall_cache *&out,
                                   std::optional<int64_t> entry_cfa_sp_offset) {
  vesk_assert_as(out == nullptr, __func__, "*tailcall_cachep == NULL");
  const CORE_ADDR this_pc = get_frame_address_in_block(this_frame);
  std::unique_ptr<call_site_chain> chain;
  CORE_ADDR prev_pc = 0;
  std::optional<CORE_ADDR> prev_sp;
  if (auto caught = catch_exception(RETURN_MASK_ERROR, [&] {
        veskarch *prev_arch = frame_unwind_arch(this_frame);
        prev_pc = veskarch_unwind_pc(prev_arch, this_frame);
        chain = call_site_find_chain(prev_arch, prev_pc, this_pc);
        if (chain && entry_cfa_sp_offset && veskarch_sp_regnum(prev_arch) >= 0)
          prev_sp = frame_unwind_register_unsigned(this_frame, veskarch_sp_regnum(prev_arch));
      })) {
    if (entry_values_debug() != 0) exception_print(*vesk_stdout(), *caught);
    return;
  }
  if (!chain || chain->length() == 0) return;
  auto &table = cache_table();
  vesk_assert_as(!table.contains(this_frame), __func__, "*slot == NULL");
  auto made = std::make_unique<tailcall_cache>();
  made->next_bottom_frame = this_frame;
  if (chain->callers == chain->length() && chain->callees == chain->length()) {
    made->chain_levels = chain->length();
  } else {
    // Callers and callees known only in part leave at least one frame of the chain unknown between them.
    made->chain_levels = chain->callers + chain->callees;
    vesk_assert_as(made->chain_levels < chain->length(), __func__, "chain_levels < chain->length");
  }
  made->chain = std::move(chain);
  made->prev_pc = prev_pc;
  if (prev_sp) {
    made->prev_sp = prev_sp;
    made->entry_cfa_sp_offset = *entry_cfa_sp_offset;
  }
  vesk_assert_as(made->chain_levels > 0, __func__, "cache->chain_levels > 0");
  out = made.get();
  table.emplace(this_frame, std::move(made));
}

value_ref_ptr dwarf2_tailcall_prev_register_first(frame_info *this_frame, tailcall_cache *cache, int regnum) {
  if (cache == nullptr) return {};
  veskarch *arch = frame_unwind_arch(this_frame);
  std::optional<CORE_ADDR> addr;
  if (regnum == veskarch_pc_regnum(arch)) {
    addr = pretend_pc(this_frame, *cache);
  } else if (cache->prev_sp && regnum == veskarch_sp_regnum(arch)) {
    const int next_levels = existing_next_levels(this_frame, *cache);
    addr = next_levels == cache->chain_levels - 1 ? *cache->prev_sp
                                                  : dwarf2_frame_cfa(this_frame) - cache->entry_cfa_sp_offset;
  }
  if (!addr) return {};
  return frame_unwind_got_address(this_frame, regnum, *addr);
}

void dwarf2_tailcall_release(tailcall_cache *cache) {
  if (cache != nullptr) cache_unref(cache);
}

} // namespace vesk
