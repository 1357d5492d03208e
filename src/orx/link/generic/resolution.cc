#include "orx/link/generic/resolution.h"

#include <algorithm>

#include "orx/core/error.h"
#include "orx/core/handle.h"
#include "orx/core/numbers.h"

namespace {

/// What the new symbol is.
enum link_row { UNDEF_ROW, UNDEFW_ROW, DEF_ROW, DEFW_ROW, COMMON_ROW, INDR_ROW, WARN_ROW, SET_ROW };

enum link_action : uint8_t {
  UND,   ///< Becomes undefined.
  WEAK,  ///< Becomes weakly undefined.
  DEF,   ///< Becomes defined.
  DEFW,  ///< Becomes weakly defined.
  COM,   ///< Becomes common.
  REF,   ///< A definition is referred to.
  CREF,  ///< A common symbol meets a definition.
  CDEF,  ///< A definition replaces a common symbol.
  NOACT, ///< Nothing changes.
  BIG,   ///< The larger of two common symbols wins.
  MDEF,  ///< Defined twice.
  MIND,  ///< Indirect twice, which is fine for the same target.
  IND,   ///< Becomes indirect.
  CIND,  ///< An indirect symbol replaces a common one.
  SET,   ///< A set gains an element.
  MWARN, ///< A warning is put in front.
  WARN,  ///< The same, but a symbol that has been referred to draws it at once.
  CYCLE, ///< Goes on with the linked entry.
  REFC,  ///< The same, after noting the reference.
  WARNC, ///< The same, after giving the warning.
};

// clang-format off
constexpr link_action link_actions[][8] = {
  //               new    undef  undefw def   defw   common indir  warning
  /* UNDEF_ROW  */ {UND,   NOACT, UND,   REF,   REF,   NOACT, REFC,  WARNC},
  /* UNDEFW_ROW */ {WEAK,  NOACT, NOACT, REF,   REF,   NOACT, REFC,  WARNC},
  /* DEF_ROW    */ {DEF,   DEF,   DEF,   MDEF,  DEF,   CDEF,  MDEF,  CYCLE},
  /* DEFW_ROW   */ {DEFW,  DEFW,  DEFW,  NOACT, NOACT, NOACT, NOACT, CYCLE},
  /* COMMON_ROW */ {COM,   COM,   COM,   CREF,  COM,   BIG,   REFC,  WARNC},
  /* INDR_ROW   */ {IND,   IND,   IND,   MDEF,  IND,   CIND,  MIND,  CYCLE},
  /* WARN_ROW   */ {MWARN, WARN,  WARN,  WARN,  WARN,  WARN,  WARN,  NOACT},
  /* SET_ROW    */ {SET,   SET,   SET,   SET,   SET,   SET,   CYCLE, CYCLE},
};
// clang-format on

/// Without better knowledge, a common symbol is aligned to its size, up to 16 bytes.
constexpr unsigned max_common_alignment_power = 4;

/// The common symbol by which an object says that it holds nothing but intermediate code.
constexpr std::string_view slim_object_marker = "__ostrel_lto_slim";

link_row classify(const link_symbol &symbol) {
  if (orx_is_ind_section(symbol.section) || symbol.flags.any(BSF_INDIRECT)) return INDR_ROW;
  if (symbol.flags.any(BSF_WARNING)) return WARN_ROW;
  if (symbol.flags.any(BSF_CONSTRUCTOR)) return SET_ROW;
  if (orx_is_und_section(symbol.section)) return symbol.flags.any(BSF_WEAK) ? UNDEFW_ROW : UNDEF_ROW;
  if (symbol.flags.any(BSF_WEAK)) return DEFW_ROW;
  return orx_is_com_section(symbol.section) ? COMMON_ROW : DEF_ROW;
}

/// For names like "_GLOBAL_.I.x" and "__GLOBAL_$D$x": whether it is a constructor rather than a destructor.
std::optional<bool> names_constructor(std::string_view name) {
  constexpr std::string_view prefix = "GLOBAL_";
  if (!name.starts_with('_')) return std::nullopt;
  name.remove_prefix(std::min(name.find_first_not_of('_'), name.size()));
  if (!name.starts_with(prefix)) return std::nullopt;
  name.remove_prefix(prefix.size());
  if (name.size() < 3 || name[0] != name[2] || (name[1] != 'I' && name[1] != 'D')) return std::nullopt;
  return name[1] == 'I';
}

/// One symbol on its way through the state table.
class symbol_resolution {
public:
  symbol_resolution(orx_link_info &info, orx &file, const link_symbol &symbol)
      : info_(info), table_(*info.hash), callbacks_(*info.callbacks), file_(file), symbol_(symbol),
        row_(classify(symbol)) {}

  orx_link_hash_entry *run(orx_link_hash_entry *known);

private:
  link_place place() const { return {&file_, symbol_.section, symbol_.value}; }

  orx_link_hash_entry *act_on(orx_link_hash_entry &entry);
  void make_undefined(orx_link_hash_entry &entry);
  void define(orx_link_hash_entry &entry, orx_link_hash_type type);
  void make_common(orx_link_hash_entry &entry);
  orx_link_hash_entry *make_indirect(orx_link_hash_entry &entry);
  void add_warning(orx_link_hash_entry &entry);
  void give_warning(orx_link_hash_entry &entry);

  orx_link_info &info_;
  orx_link_hash_table &table_;
  orx_link_callbacks &callbacks_;
  orx &file_;
  const link_symbol &symbol_;
  link_row row_;
  orx_link_hash_entry *target_ = nullptr; ///< What an indirect symbol stands for.
  orx_link_hash_entry *result_ = nullptr;
};

orx_link_hash_entry *symbol_resolution::run(orx_link_hash_entry *known) {
  const link_lookup how{.create = true, .copy = symbol_.copy};
  if (row_ == INDR_ROW) target_ = orx_wrapped_link_hash_lookup(file_, info_, symbol_.string, how);
  if (row_ == COMMON_ROW && symbol_.name == slim_object_marker)
    orx_error_handler("%s: plugin needed to handle lto object", file_.filename);

  const bool is_reference = row_ == UNDEF_ROW || row_ == UNDEFW_ROW;
  result_ = known          ? known
            : is_reference ? orx_wrapped_link_hash_lookup(file_, info_, symbol_.name, how)
                           : table_.lookup(symbol_.name, how);
  if (info_.notice_all || info_.notice_hash.contains(symbol_.name))
    callbacks_.notice(*result_, target_, place(), symbol_.flags);

  for (orx_link_hash_entry *entry = result_; entry;) entry = act_on(*entry);
  return result_;
}

/// Returns the entry to go on with, if any.
orx_link_hash_entry *symbol_resolution::act_on(orx_link_hash_entry &entry) {
  switch (link_actions[row_][entry.type]) {
  case NOACT: break;
  case UND: make_undefined(entry); break;
  case WEAK:
    entry.type = orx_link_hash_undefweak;
    entry.aorx = &file_;
    break;
  case CDEF: callbacks_.multiple_common(entry, file_, orx_link_hash_defined, 0); [[fallthrough]];
  case DEF: define(entry, orx_link_hash_defined); break;
  case DEFW: define(entry, orx_link_hash_defweak); break;
  case COM: make_common(entry); break;
  case REF: entry.referenced = true; break;
  case CREF: callbacks_.multiple_common(entry, file_, orx_link_hash_common, symbol_.value); break;
  case BIG:
    callbacks_.multiple_common(entry, file_, orx_link_hash_common, symbol_.value);
    if (symbol_.value > entry.value) make_common(entry);
    break;
  case MIND:
    if (entry.link->name() == symbol_.string) break;
    [[fallthrough]];
  case MDEF: callbacks_.multiple_definition(entry, place()); break;
  case CIND: callbacks_.multiple_common(entry, file_, orx_link_hash_indirect, 0); [[fallthrough]];
  case IND: return make_indirect(entry);
  case SET: callbacks_.add_to_set(entry, ORX_RELOC_CTOR, place()); break;
  case WARN: add_warning(entry); break;
  case MWARN: result_ = &table_.attach_warning(entry, symbol_.string); break;
  case WARNC: give_warning(entry); return entry.link;
  case REFC: entry.referenced = true; return entry.link;
  case CYCLE: return entry.link;
  }
  return nullptr;
}

void symbol_resolution::make_undefined(orx_link_hash_entry &entry) {
  entry.type = orx_link_hash_undefined;
  entry.aorx = &file_;
  table_.add_undef(entry);
}

void symbol_resolution::define(orx_link_hash_entry &entry, orx_link_hash_type type) {
  entry.define(*symbol_.section, symbol_.value);
  entry.type = type;
  if (!symbol_.collect) return;
  if (const auto is_constructor = names_constructor(symbol_.name))
    callbacks_.constructor(*is_constructor, entry.name(), place());
}

void symbol_resolution::make_common(orx_link_hash_entry &entry) {
  if (entry.type == orx_link_hash_new) table_.add_undef(entry);
  if (entry.type == orx_link_hash_undefweak || entry.type == orx_link_hash_defweak) table_.add_late_common(entry);
  orx_link_make_common(entry, file_, *symbol_.section, symbol_.value);
}

orx_link_hash_entry *symbol_resolution::make_indirect(orx_link_hash_entry &entry) {
  // The entry is no link yet, so a chain that leads to it ends there.
  if (&target_->real() == &entry) {
    orx_error_handler("%B: indirect symbol `%s' to `%s' is a loop", file_, symbol_.name, symbol_.string);
    orx_set_error(orx_error_invalid_operation);
    return result_ = nullptr;
  }
  if (target_->type == orx_link_hash_new) make_undefined(*target_);

  const bool was_known = entry.type != orx_link_hash_new;
  entry.type = orx_link_hash_indirect;
  entry.link = target_;
  if (!was_known) return nullptr;
  // The references to the old symbol pass on to the target.
  row_ = UNDEF_ROW;
  return &entry;
}

void symbol_resolution::add_warning(orx_link_hash_entry &entry) {
  if ((entry.referenced && !info_.lto_plugin_active) || entry.non_ir_ref)
    callbacks_.warning(symbol_.string, entry.name(), {.file = entry.owner()});
  else
    result_ = &table_.attach_warning(entry, symbol_.string);
}

void symbol_resolution::give_warning(orx_link_hash_entry &entry) {
  if (entry.warning_given || file_.flags.any(ORX_PLUGIN)) return;
  callbacks_.warning(table_.warning_text(entry), entry.name(), {.file = &file_});
  entry.warning_given = true;
}

} // namespace

orx_link_hash_entry *orx_generic_link_add_one_symbol(orx_link_info &info, orx &file, const link_symbol &symbol,
                                                     orx_link_hash_entry *known) {
  return symbol_resolution(info, file, symbol).run(known);
}

void orx_link_make_common(orx_link_hash_entry &entry, orx &file, asection &section, orx_vma size) {
  entry.type = orx_link_hash_common;
  entry.value = size;
  entry.alignment_power = std::min(orx_log2(size), max_common_alignment_power);
  entry.section = &section;
  if (section.owner == &file) return;
  entry.section = orx_make_section_old_way(file, &section == orx_com_section_ptr ? "COMMON" : section.name);
  entry.section->flags.set(SEC_ALLOC);
}

void orx_generic_define_common_symbol(orx_link_hash_entry &entry) {
  asection &section = *entry.section;
  const orx_vma offset = align_up(section.size, orx_vma{1} << entry.alignment_power);
  section.size = offset + entry.value;
  section.alignment_power = std::max<unsigned>(section.alignment_power, entry.alignment_power);
  section.flags.set(SEC_ALLOC);
  section.flags.clear(SEC_IS_COMMON);
  entry.define(section, offset);
}
