// The signature of a type entry is a 128-bit hash of what the reader of types looks at: the entry's tag and
// attributes, its children, and, in their place, the signatures of the entries its references lead to, with a
// reference to an entry already visited written as a number, so that a type that refers to itself has a signature
// too. Where the lines of the entry's text are, and where its next sibling is, leave the types read the same and take
// no part. An entry that holds an address, a location, a place in another section or unit, or a tag that the reader
// of types does not read in its place, has no signature, and neither has anything that leads to it.
#include "vesk/readers/dwarf/shared_types.h"

#include "formats/dwarf/entry_constants.h"
#include "libquarn/hash_functions.h"
#include "vesk/languages/language.h"
#include "vesk/readers/dwarf/symbol_reading.h"
#include "vesk/support/complaints.h"
#include "vesk/types/type.h"

#include <bit>
#include <climits>
#include <cstring>
#include <optional>
#include <string_view>

namespace vesk {
namespace {

/// Entries that one signature may visit, counting those visited again after a signature under them was found: a type
/// whose signature would cost more is read as it is.
constexpr size_t visit_budget = 20000;
/// How deep the way to an entry may go.
constexpr int depth_limit = 200;

/// A stream of 64-bit words, taken two at a time and mixed as MurmurHash3's 128-bit form mixes its blocks.
class signature_hasher {
public:
  void add(uint64_t word) {
    ++words_;
    if (!holding_) {
      held_ = word;
      holding_ = true;
      return;
    }
    holding_ = false;
    uint64_t k1 = held_ * c1, k2 = word * c2;
    h1_ ^= std::rotl(k1, 31) * c2;
    h1_ = (std::rotl(h1_, 27) + h2_) * 5 + 0x52dce729;
    h2_ ^= std::rotl(k2, 33) * c1;
    h2_ = (std::rotl(h2_, 31) + h1_) * 5 + 0x38495ab5;
  }
  void add(std::string_view text) {
    add(text.size());
    size_t at = 0;
    for (; at + 8 <= text.size(); at += 8) {
      uint64_t word;
      std::memcpy(&word, text.data() + at, 8);
      add(word);
    }
    uint64_t rest = 0;
    if (at < text.size()) std::memcpy(&rest, text.data() + at, text.size() - at);
    add(rest);
  }
  void add(const type_signature &signature) {
    add(signature.high);
    add(signature.low);
  }
  type_signature finish() const {
    uint64_t h1 = h1_, h2 = h2_;
    if (holding_) h1 ^= std::rotl(held_ * c1, 31) * c2;
    h1 ^= words_;
    h2 ^= words_;
    h1 += h2;
    h2 += h1;
    h1 = mix(h1);
    h2 = mix(h2);
    h1 += h2;
    h2 += h1;
    return {h1, h2};
  }

private:
  static constexpr uint64_t c1 = 0x87c37b91114253d5, c2 = 0x4cf5ad432745937f;
  static uint64_t mix(uint64_t k) {
    k ^= k >> 33;
    k *= 0xff51afd7ed558ccd;
    k ^= k >> 33;
    k *= 0xc4ceb9fe1a85ec53;
    return k ^ k >> 33;
  }
  uint64_t h1_ = 0x6a09e667f3bcc908, h2_ = 0xbb67ae8584caa73b, words_ = 0, held_ = 0;
  bool holding_ = false;
};

/// Words that stand for what is no attribute in the stream.
enum marker : uint64_t {
  marker_entry = 0x100000001,
  marker_back = 0x100000002,
  marker_children = 0x100000003,
};

/// The tags of the entries that a reference to a type may lead to.
bool is_type_tag(uint32_t tag) {
  switch (tag) {
  case DW_TAG_base_type:
  case DW_TAG_pointer_type:
  case DW_TAG_const_type:
  case DW_TAG_volatile_type:
  case DW_TAG_restrict_type:
  case DW_TAG_typedef:
  case DW_TAG_structure_type:
  case DW_TAG_union_type:
  case DW_TAG_enumeration_type:
  case DW_TAG_array_type:
  case DW_TAG_subroutine_type:
  case DW_TAG_unspecified_type: return true;
  default: return false;
  }
}

/// The children that the reader of an entry of tag `parent` reads as part of its type.
bool is_part_of(uint32_t parent, uint32_t child) {
  switch (parent) {
  case DW_TAG_structure_type:
  case DW_TAG_union_type: return child == DW_TAG_member || is_type_tag(child);
  case DW_TAG_enumeration_type: return child == DW_TAG_enumerator;
  case DW_TAG_array_type: return child == DW_TAG_subrange_type;
  case DW_TAG_subroutine_type: return child == DW_TAG_formal_parameter || child == DW_TAG_unspecified_parameters;
  default: return false;
  }
}

/// What a walk found for an entry: its signature, and the least number of an entry visited before it that its
/// description refers to (`INT_MAX` when none).
struct walked {
  type_signature signature;
  int lowest = INT_MAX;
};

/// One signature's walk. Each entry is numbered as it is first visited, and a reference to an entry visited before
/// is written as how many entries ago that was. Where an entry's description refers to no entry visited before it,
/// its signature is the same from every way in: it is kept, and the walk goes on as if the entries visited under it
/// had not been, so that the numbers after it are the same whether its signature was found now or before.
class signature_walk {
public:
  signature_walk(dwarf2_cu &cu, shared_type_scratch &scratch) : cu_(cu), scratch_(scratch) {}
  signature_walk(const signature_walk &) = delete;
  signature_walk &operator=(const signature_walk &) = delete;
  ~signature_walk() { forget_from(0); }

  /// The entry's signature, or nothing.
  std::optional<type_signature> of(die_info *die) {
    if (!is_type_tag(die->tag) || !at_file_level(die)) return std::nullopt;
    const std::optional<walked> found = walk(die, 0);
    if (!found) return std::nullopt;
    signature_hasher hasher;
    hasher.add(scratch_.unit);
    hasher.add(found->signature);
    return hasher.finish();
  }

private:
  /// A type that a function's scope holds is read with it, and only when it is read; one of the unit's own or of a
  /// structure's is read in every unit that holds it.
  static bool at_file_level(const die_info *die) {
    for (const die_info *scope = die->parent; scope != nullptr; scope = scope->parent) switch (scope->tag) {
      case DW_TAG_compile_unit:
      case DW_TAG_partial_unit: return true;
      case DW_TAG_structure_type:
      case DW_TAG_union_type: continue;
      default: return false;
      }
    return false;
  }

  std::optional<walked> walk(die_info *die, int depth) {
    if (die->signature_known == signature_found) return walked{die->signature};
    if (die->signature_known == signature_refused) return std::nullopt;
    if (die->signature_number >= 0) {
      signature_hasher hasher;
      hasher.add(marker_back);
      hasher.add(uint64_t(next_ - die->signature_number));
      return walked{hasher.finish(), die->signature_number};
    }
    if (++visits_ > visit_budget || depth > depth_limit) return std::nullopt;
    const int number = next_++;
    const size_t place = order_.size();
    die->signature_number = number;
    order_.push_back(die);
    bool refused = false;
    std::optional<walked> found = describe(die, depth, refused);
    if (!found) {
      // A refusal holds from every way in; a walk that ran out of room says nothing of the entry.
      if (refused) die->signature_known = signature_refused;
      return std::nullopt;
    }
    if (found->lowest >= number) {
      die->signature_known = signature_found;
      die->signature = found->signature;
      forget_from(place);
      next_ = number;
      found->lowest = INT_MAX;
    }
    return found;
  }

  /// Forgets the numbers of the entries visited from `place` on.
  void forget_from(size_t place) {
    for (size_t at = place; at < order_.size(); ++at) order_[at]->signature_number = -1;
    order_.resize(place);
  }

  /// Writes the entry into a hasher of its own; `refused` tells a refusal from a walk out of room.
  std::optional<walked> describe(die_info *die, int depth, bool &refused) {
    signature_hasher hasher;
    hasher.add(marker_entry);
    hasher.add(die->tag);
    int lowest = INT_MAX;
    for (const attribute &attr : die->attrs) {
      switch (attr.name) {
      // Where the entry's text is, and where the next entry is: the types read are the same.
      case DW_AT_sibling:
      case DW_AT_decl_file:
      case DW_AT_decl_line:
      case DW_AT_decl_column: continue;
      // Entries that lead on to others are read through them.
      case DW_AT_specification:
      case DW_AT_abstract_origin:
      case DW_AT_signature: refused = true; return std::nullopt;
      default: break;
      }
      hasher.add(uint64_t(attr.name) << 32 | attr.form);
      switch (attr.form) {
      case DW_FORM_ref1:
      case DW_FORM_ref2:
      case DW_FORM_ref4:
      case DW_FORM_ref8:
      case DW_FORM_ref_udata: {
        die_info *target = cu_.header.contains(attr.u.unsnd) ? cu_.die_hash.find(attr.u.unsnd) : nullptr;
        if (target == nullptr || !is_type_tag(target->tag) || !at_file_level(target)) {
          refused = true;
          return std::nullopt;
        }
        const std::optional<walked> found = walk(target, depth + 1);
        if (!found) return refuse_if_known(target, refused);
        hasher.add(found->signature);
        lowest = std::min(lowest, found->lowest);
        break;
      }
      case DW_FORM_string:
      case DW_FORM_strp:
      case DW_FORM_GNU_str_index:
      case DW_FORM_GNU_strp_alt: hasher.add(attr.u.str ? std::string_view(attr.u.str) : std::string_view()); break;
      case DW_FORM_data1:
      case DW_FORM_data2:
      case DW_FORM_sdata:
      case DW_FORM_udata:
      case DW_FORM_flag:
      case DW_FORM_flag_present: hasher.add(attr.u.unsnd); break;
      // Before version 4 these may be places in other sections.
      case DW_FORM_data4:
      case DW_FORM_data8:
        if (cu_.header.version < 4) {
          refused = true;
          return std::nullopt;
        }
        hasher.add(attr.u.unsnd);
        break;
      default: refused = true; return std::nullopt;
      }
    }
    hasher.add(marker_children);
    for (die_info *child = die->child; child != nullptr && child->tag != 0; child = child->sibling) {
      if (!is_part_of(die->tag, child->tag)) {
        refused = true;
        return std::nullopt;
      }
      const std::optional<walked> found = walk(child, depth + 1);
      if (!found) return refuse_if_known(child, refused);
      hasher.add(found->signature);
      lowest = std::min(lowest, found->lowest);
    }
    return walked{hasher.finish(), lowest};
  }

  /// Passes a refusal of an entry on to the one that leads to it.
  static std::optional<walked> refuse_if_known(const die_info *die, bool &refused) {
    refused = die->signature_known == signature_refused;
    return std::nullopt;
  }

  dwarf2_cu &cu_;
  shared_type_scratch &scratch_;
  /// The entries numbered and not yet forgotten, in the order visited.
  std::vector<die_info *> order_;
  int next_ = 0;
  size_t visits_ = 0;
};

/// What a type entry looks like from outside, cheaply: its tag and name, or, for an entry without a name, its tag and
/// the shape of what it refers to. Two entries of one signature have one shape; a type that no other entry of its
/// shape precedes has no entry to share with, and describing it would only cost its signature.
uint64_t shape_of(die_info *die, dwarf2_cu &cu) {
  uint64_t shape = die->tag;
  for (int depth = 0; die != nullptr && depth < 8; ++depth) {
    const attribute *name = die->own_attr(DW_AT_name);
    if (name != nullptr && attr_form_is_string(name) && name->u.str != nullptr)
      return hash_name(name->u.str) ^ shape * 0x9e3779b97f4a7c15;
    const attribute *target = die->own_attr(DW_AT_type);
    if (target == nullptr || !attr_form_is_ref(target) || !cu.header.contains(target->u.unsnd)) break;
    die = cu.die_hash.find(target->u.unsnd);
    if (die != nullptr) shape = shape * 31 + die->tag;
  }
  return shape;
}

/// The unit's share of every signature: its language, its producer and the header fields the readers consult.
type_signature unit_signature(const dwarf2_cu &cu) {
  signature_hasher hasher;
  hasher.add(uint64_t(cu.language));
  hasher.add(uint64_t(cu.header.version) << 16 | uint64_t(cu.header.addr_size) << 8 | cu.header.offset_size);
  hasher.add(uint64_t(cu.producer != nullptr));
  if (cu.producer != nullptr) hasher.add(std::string_view(cu.producer));
  return hasher.finish();
}

} // namespace

void begin_shared_types(dwarf2_cu &cu) {
  cu.shared_types.reset();
  const dwarf2_per_cu_data &unit = *cu.per_cu;
  if (unit.per_objfile == nullptr || unit.is_debug_types || unit.is_dwz || cu.dwo_unit != nullptr ||
      cu.types_read_before)
    return;
  cu.shared_types = std::make_unique<shared_type_scratch>();
}

type_reading::type_reading(dwarf2_cu &cu) : cu_(cu), complaints_(symfile_complaints().total()) {}

type_reading::~type_reading() {
  if (cu_.shared_types && symfile_complaints().total() != complaints_) cu_.shared_types->unshareable = true;
}

type *find_shared_type(die_info *die, dwarf2_cu &cu) {
  shared_type_scratch *scratch = cu.shared_types.get();
  // The language is known once the unit's own entry has been read.
  if (scratch == nullptr || cu.language != language_c) return nullptr;
  if (scratch->unit == type_signature{}) scratch->unit = unit_signature(cu);
  if (cu.per_cu->per_objfile->type_shapes.insert(shape_of(die, cu)).second) return nullptr;
  const std::optional<type_signature> signature = signature_walk(cu, *scratch).of(die);
  if (!signature) return nullptr;
  auto &table = cu.per_cu->per_objfile->shared_types;
  if (const auto found = table.find(*signature); found != table.end()) {
    die->type_shared = true;
    return set_die_type(die, found->second, cu);
  }
  scratch->offered.emplace_back(die, *signature);
  return nullptr;
}

void end_shared_types(dwarf2_cu &cu) {
  const std::unique_ptr<shared_type_scratch> scratch = std::move(cu.shared_types);
  if (scratch == nullptr || scratch->unshareable) return;
  auto &table = cu.per_cu->per_objfile->shared_types;
  for (const auto &[die, signature] : scratch->offered)
    if (die->type != nullptr) table.try_emplace(signature, die->type);
}

} // namespace vesk
