/*
 * Walks a COFF symbol table once from front to back and records its files, functions, blocks,
 * lines, variables and types in the model. `next_entry` takes a symbol off the front together with
 * its first auxiliary entry, and `handle` chooses the action by storage class. Structures, unions
 * and enumerations take their members from the same sequence, so parsing a type can move the walk
 * forward. Types are shared through slots by symbol number, which lets a reference come before its
 * definition. A failure is thrown and ends the walk in `parse_coff`.
 */
#include "corvel/debuginfo/coff/reader.h"

#include "corvel/common/messages.h"
#include "corvel/debuginfo/model/failure.h"
#include "orx/coff/symbol.h"
#include "orx/core/error.h"
#include "orx/core/handle.h"

namespace corvel {
namespace {

/// By their codes in a type word.
constexpr debug_basic_type base_types[N_BTMASK + 1] = {
    {"void"},
    {"void"},
    {"char", DEBUG_KIND_INT, 1},
    {"short", DEBUG_KIND_INT, 2},
    {"int", DEBUG_KIND_INT, 4},
    {"long", DEBUG_KIND_INT, 4},
    {"float", DEBUG_KIND_FLOAT, 4},
    {"double", DEBUG_KIND_FLOAT, 8},
    {{}, DEBUG_KIND_STRUCT},
    {{}, DEBUG_KIND_UNION},
    {{}, DEBUG_KIND_ENUM},
    {}, // A member of an enumeration.
    {"unsigned char", DEBUG_KIND_INT, 1, true},
    {"unsigned short", DEBUG_KIND_INT, 2, true},
    {"unsigned int", DEBUG_KIND_INT, 4, true},
    {"unsigned long", DEBUG_KIND_INT, 4, true},
};

// The index of "int" in `base_types`; array bounds get this type.
constexpr unsigned int_code = 4;

// The message goes out before the throw, since `parse_coff` turns the exception into a bare false.
template <class... Args> [[noreturn]] void give_up(format_string<Args...> text, const Args &...arguments) {
  non_fatal<Args...>(text, arguments...);
  throw debug_failure{};
}

/// A symbol with its entries.
struct coff_entry {
  const asymbol &symbol;
  size_t number; ///< Its index in the file's table, where auxiliary entries count too.
  internal_syment syment;
  std::optional<internal_auxent> auxent; ///< The first.
};

class coff_reader {
public:
  coff_reader(std::span<asymbol *const> symbols, debug_handle &model) : unread_(symbols), model_(model) {}

  void read() {
    while (!unread_.empty()) {
      const coff_entry entry = next_entry();
      // The last file symbol points behind its own symbols, where the globals of all files follow.
      if (entry.number == next_file_ && entry.syment.n_sclass != C_FILE) model_.debug_set_filename("*globals*");
      handle(entry);
    }
  }

private:
  coff_entry next_entry() {
    const asymbol &symbol = *unread_.front();
    const auto syment = orx_coff_get_syment(symbol);
    if (!syment) give_up("orx_coff_get_syment failed: %s", orx_errmsg());
    coff_entry entry{symbol, next_number_, *syment, std::nullopt};
    if (syment->n_numaux != 0) {
      entry.auxent = orx_coff_get_auxent(symbol, 0);
      if (!entry.auxent) give_up("orx_coff_get_auxent failed: %s", orx_errmsg());
    }
    unread_ = unread_.subspan(1);
    // Auxiliary entries take numbers of their own: symbol 5 with two of them makes the next symbol
    // 8. Tag and end indexes in the file count the same way.
    next_number_ += 1u + syment->n_numaux;
    return entry;
  }

  /// The next member of the type that `owner` describes; nothing behind the last.
  std::optional<coff_entry> next_member(const internal_auxent &owner) {
    // `x_endndx` is the number of the first entry behind the members. An end mark (C_EOS) is
    // consumed as well, so the walk goes on after it.
    if (unread_.empty() || next_number_ >= owner.x_endndx) return std::nullopt;
    const coff_entry member = next_entry();
    return member.syment.n_sclass == C_EOS ? std::nullopt : std::optional(member);
  }

  void handle(const coff_entry &entry) {
    const std::string_view name = entry.symbol.name;
    switch (entry.syment.n_sclass) {
    case C_EFCN:
    case C_EXTDEF:
    case C_ULABEL:
    case C_USTATIC:
    case C_LINE:
    case C_ALIAS:
    case C_HIDDEN: break;
    case C_FILE:
      next_file_ = entry.syment.n_value;
      model_.debug_set_filename(name);
      break;
    case C_STAT:
    case C_EXT:
    case C_WEAKEXT:
      // A function is just remembered here, because its record needs the address and line of the
      // ".bf" that follows. A section's symbol is dropped.
      if (entry.syment.is_function())
        function_.emplace(entry);
      else if (!entry.syment.is_section())
        parse_coff_symbol(entry);
      break;
    case C_FCN:
      if (name == ".bf") begin_function(entry);
      if (name == ".ef") end_function(entry);
      break;
    case C_BLOCK:
      if (name == ".bb") require(model_.debug_start_block(entry.symbol.address()));
      if (name == ".eb") require(model_.debug_end_block(entry.symbol.address()));
      break;
    default: parse_coff_symbol(entry);
    }
  }

  void begin_function(const coff_entry &marker) {
    if (!function_) give_up("%ld: .bf without preceding function", marker.number);
    const auto &[symbol, number, syment, auxent] = *function_;
    const debug_type return_type = parse_coff_type(marker, coff_inner_type(syment.n_type), false);
    require(model_.debug_record_function(symbol.name, return_type, syment.n_sclass != C_STAT, marker.symbol.address()));

    // Lines count from that of the marker. The first entry stands for the function.
    const unsigned base = marker.auxent ? marker.auxent->x_lnno - 1u : 0;
    const std::span<const alent> lines = symbol.the_orx->xvec->get_lineno(*symbol.the_orx, symbol);
    for (size_t i = 1; i < lines.size(); ++i)
      require(model_.debug_record_line(lines[i].line_number + base, lines[i].offset + marker.symbol.section->vma));

    // Without a size the end is 0, which still marks the function as open; `end_function` then
    // takes the address of ".ef", the larger of the two.
    function_end_ = auxent ? symbol.address() + auxent->x_fsize : 0;
    function_.reset();
  }

  void end_function(const coff_entry &marker) {
    if (!function_end_) give_up("%ld: unexpected .ef\n", marker.number);
    require(model_.debug_end_function(std::max(*function_end_, marker.symbol.address())));
    function_end_.reset();
  }

  void parse_coff_symbol(const coff_entry &entry) {
    const std::string_view name = entry.symbol.name;
    // Comes before the choice by class, since for a tag it also consumes the members; skipping it
    // would leave them to be handled as loose symbols.
    const debug_type type = parse_coff_type(entry, entry.syment.n_type, true);
    const auto variable = [&](debug_var_kind kind) {
      require(model_.debug_record_variable(name, {kind, type, entry.symbol.address()}));
    };
    const auto parameter = [&](debug_parm_kind kind) {
      require(model_.debug_record_parameter({name, type, kind, entry.symbol.address()}));
    };

    switch (entry.syment.n_sclass) {
    case C_AUTO: return variable(DEBUG_LOCAL);
    case C_EXT:
    case C_WEAKEXT: return variable(DEBUG_GLOBAL);
    // An open function is told by the presence of `function_end_`, not by its value, so an end of
    // 0 counts too.
    case C_STAT: return variable(function_end_ ? DEBUG_LOCAL_STATIC : DEBUG_STATIC);
    case C_REG: return variable(DEBUG_REGISTER);
    case C_ARG: return parameter(DEBUG_PARM_STACK);
    case C_REGPARM: return parameter(DEBUG_PARM_REG);
    case C_TPDEF: require(model_.debug_name_type(name, type)); break;
    case C_STRTAG:
    case C_UNTAG:
    // Replaces the unnamed type that parsing stored in the slot, so that later references show the
    // tag.
    case C_ENTAG: coff_get_slot(entry.number) = require(model_.debug_tag_type(name, type)); break;
    default: break;
    }
  }

  /// `has_members` says whether the auxiliary entry may describe a list of members; each array takes the next of its
  /// dimensions.
  debug_type parse_coff_type(const coff_entry &entry, unsigned word, bool has_members, size_t dimension = 0) {
    const nesting_level level(depth_);
    if (word <= N_BTMASK) {
      // No derivations are left. A tag index of 0 means that the entry refers to no other symbol.
      if (!entry.auxent || entry.auxent->x_tagndx == 0) return parse_coff_base_type(entry, word, has_members);
      const debug_type &slot = coff_get_slot(entry.auxent->x_tagndx);
      // The tag may come later, or its members may be in the middle of being read, as with a
      // structure that points to itself. The indirect type then reaches the definition through the
      // slot once that is filled.
      return slot ? slot : model_.debug_make_indirect_type(&slot);
    }

    const unsigned inner = coff_inner_type(word);
    switch (coff_outer_derivation(word)) {
    case coff_derivation::pointer:
      return model_.debug_make_pointer_type(parse_coff_type(entry, inner, has_members, dimension));
    case coff_derivation::function:
      return model_.debug_make_function_type(parse_coff_type(entry, inner, has_members, dimension));
    case coff_derivation::array: {
      const bool counted = entry.auxent && dimension < entry.auxent->x_dimen.size();
      // With dimensions 2 and 3 stored, the outer array takes the first and gets bounds 0 to 1,
      // and its element takes the second and gets 0 to 2. A missing dimension gives count 0 and an
      // upper bound of -1.
      const orx_signed_vma count = counted ? entry.auxent->x_dimen[dimension] : 0;
      const debug_type element = parse_coff_type(entry, inner, false, dimension + 1);
      return model_.debug_make_array_type(element, basic_type(int_code), 0, count - 1, false);
    }
    default: give_up("parse_coff_type: Bad type code 0x%x", word);
    }
  }

  debug_type parse_coff_base_type(const coff_entry &entry, unsigned code, bool has_members) {
    // Null makes a type without members, so no further entries are consumed, as for return types
    // and array elements.
    const internal_auxent *const members = has_members && entry.auxent ? &*entry.auxent : nullptr;
    switch (base_types[code].kind) {
    case DEBUG_KIND_STRUCT: return coff_get_slot(entry.number) = parse_coff_struct_type(true, members);
    case DEBUG_KIND_UNION: return coff_get_slot(entry.number) = parse_coff_struct_type(false, members);
    case DEBUG_KIND_ENUM: return coff_get_slot(entry.number) = parse_coff_enum_type(members);
    default: return basic_type(code);
    }
  }

  debug_type basic_type(unsigned code) {
    // A reference into the cache, so each code is made and named once.
    debug_type &type = basic_[code];
    if (type) return type;
    type = model_.debug_make_basic_type(base_types[code]);
    if (!base_types[code].name.empty()) type = require(model_.debug_name_type(base_types[code].name, type));
    return type;
  }

  debug_type parse_coff_struct_type(bool structp, const internal_auxent *owner) {
    if (!owner) return model_.debug_make_struct_type(structp, 0, {});
    std::vector<debug_field> fields;
    while (const auto member = next_member(*owner)) {
      debug_field field{member->symbol.name, parse_coff_type(*member, member->syment.n_type, true)};
      const auto value = static_cast<unsigned>(member->symbol.address());
      const uint8_t storage_class = member->syment.n_sclass;
      // Member offsets are in bytes, those of bit-fields already in bits: a member at byte 4 gets
      // position 32.
      if (storage_class == C_MOS || storage_class == C_MOU) field.bitpos = value * bits_per_byte;
      if (storage_class == C_FIELD) {
        field.bitpos = value;
        field.bitsize = member->auxent ? member->auxent->x_size : 0;
      }
      fields.push_back(field);
    }
    return model_.debug_make_struct_type(structp, owner->x_size, std::move(fields));
  }

  debug_type parse_coff_enum_type(const internal_auxent *owner) {
    if (!owner) return model_.debug_make_enum_type(std::nullopt);
    std::vector<debug_enumerator> members;
    // Entries of other classes are consumed but left out. The cast keeps negative values:
    // 0xffffffff becomes -1.
    while (const auto member = next_member(*owner))
      if (member->syment.n_sclass == C_MOE)
        members.push_back({member->symbol.name, static_cast<int32_t>(member->symbol.address())});
    return model_.debug_make_enum_type(std::move(members));
  }

  /// The type that the symbol `number` defines.
  debug_type &coff_get_slot(size_t number) {
    // The map holds pointers, so a slot keeps its address when the map grows; indirect types rely
    // on that.
    debug_type *&slot = slots_[number];
    if (!slot) slot = model_.make_slot();
    return *slot;
  }

  std::span<asymbol *const> unread_;
  size_t next_number_ = 0;
  debug_handle &model_;
  std::optional<size_t> next_file_;
  std::optional<coff_entry> function_;  ///< Until its ".bf".
  std::optional<orx_vma> function_end_; ///< From there until its ".ef".
  std::unordered_map<size_t, debug_type *> slots_;
  std::array<debug_type, std::size(base_types)> basic_{};
  unsigned depth_ = 0;
};

} // namespace

bool parse_coff(std::span<asymbol *const> symbols, debug_handle &model) {
  // On failure the model keeps what was recorded before.
  try {
    coff_reader(symbols, model).read();
    return true;
  } catch (const debug_failure &) {
    return false;
  }
}

} // namespace corvel
