#include "orx/link/elf/symbol_merging.h"

#include <algorithm>

#include "orx/core/error.h"
#include "orx/core/handle.h"
#include "orx/link/elf/dynamic_symbols.h"

namespace {

/// One of the two symbols that meet.
struct party {
  orx *file = nullptr;
  asection *section = nullptr;
  uint8_t type = STT_NOTYPE;
  bool dynamic = false;
  bool defined = false;
  bool weak = false;
  bool dynamic_common = false; ///< A shared object's uninitialised data, which may once have been a common symbol.

  bool is_function() const { return orx_elf_is_function_type(type); }
  bool is_from_plugin() const { return file && file->flags.any(ORX_PLUGIN); }

  bool looks_common(orx_vma size) const {
    return dynamic && defined && (section->flags & (SEC_ALLOC | SEC_LOAD)) == SEC_ALLOC && size > 0 && !is_function();
  }
};

class symbol_merge {
public:
  symbol_merge(orx_link_info &info, const elf_merge_request &request, elf_merge_result &result);

  [[nodiscard]] bool run();

private:
  void note_dynamic_use();
  bool is_mismatched_alias() const;
  [[nodiscard]] bool check_thread_locality() const;
  bool settle_by_visibility();
  void forget_dynamic_definition(elf_link_hash_entry &entry) const;
  void settle_weakness_and_changes();
  void let_new_dynamic_symbol_yield();
  void let_new_weak_definition_yield();
  void let_old_dynamic_symbol_yield();
  void report_common() { info_.callbacks->multiple_common(entry_, *new_.file, orx_link_hash_common, symbol_.st_size); }
  void take_over(elf_link_hash_entry &alias, elf_link_hash_entry &versioned);

  orx_link_info &info_;
  elf_link_hash_table &table_;
  const elf_merge_request &request_;
  const elf_internal_sym &symbol_;
  elf_merge_result &result_;
  elf_link_hash_entry &named_; ///< The entry as looked up.
  elf_link_hash_entry &entry_; ///< The same with its links followed.
  party new_, old_;
};

symbol_merge::symbol_merge(orx_link_info &info, const elf_merge_request &request, elf_merge_result &result)
    : info_(info), table_(elf_hash_table(info)), request_(request), symbol_(request.symbol), result_(result),
      named_(*result.entry), entry_(named_.real()) {
  new_ = {.file = &request.file,
          .section = request.section,
          .type = symbol_.type(),
          .dynamic = request.file.flags.any(DYNAMIC),
          .defined = !orx_is_und_section(request.section) && !orx_is_com_section(request.section),
          .weak = symbol_.binding() == STB_WEAK};
  old_ = {.file = entry_.owner(),
          .section = entry_.is_defined() || entry_.type == orx_link_hash_common ? entry_.section : nullptr,
          .type = entry_.st_type,
          .defined = entry_.is_defined(),
          .weak = entry_.type == orx_link_hash_defweak || entry_.type == orx_link_hash_undefweak};
  old_.dynamic = old_.file && old_.file->flags.any(DYNAMIC);

  result.old_file = old_.file;
  result.old_weak = old_.weak;
  if (entry_.type == orx_link_hash_common) result.old_alignment = entry_.alignment_power;
}

bool symbol_merge::run() {
  if (new_.file->xvec != info_.output_orx->xvec) return true;

  orx_elf_link_mark_dynamic_symbol(info_, entry_, &symbol_);
  if (new_.dynamic) note_dynamic_use();
  if (entry_.type == orx_link_hash_new) {
    entry_.non_elf = false;
    return true;
  }

  // Weak versioned symbols can bring a file's symbol up against itself.
  if (new_.file == old_.file && (new_.weak || old_.weak) && !(new_.dynamic && entry_.def_regular)) return true;
  if (is_mismatched_alias()) return result_.skip = true;
  if (!check_thread_locality()) return false;
  if (settle_by_visibility()) return true;

  settle_weakness_and_changes();
  if (new_.dynamic) let_new_dynamic_symbol_yield();
  if (new_.defined && old_.defined && new_.weak) let_new_weak_definition_yield();
  if (!new_.dynamic && old_.dynamic) let_old_dynamic_symbol_yield();
  return true;
}

void symbol_merge::note_dynamic_use() {
  if (!orx_is_und_section(new_.section))
    entry_.dynamic_def = named_.dynamic_def = true;
  else if (!new_.weak)
    entry_.ref_dynamic_nonweak = named_.ref_dynamic_nonweak = true;
}

/// A shared object's default version does not lend its plain name to a regular symbol of another kind.
bool symbol_merge::is_mismatched_alias() const {
  if (!request_.is_alias || !new_.dynamic || !new_.defined || old_.dynamic) return false;
  const bool types_differ = new_.type != old_.type && new_.type != STT_NOTYPE && old_.type != STT_NOTYPE &&
                            !(new_.is_function() && old_.is_function());
  if (types_differ && (old_.defined || entry_.type == orx_link_hash_common)) return true;
  return old_.defined && (new_.type == STT_GNU_IFUNC) != (old_.type == STT_GNU_IFUNC);
}

bool symbol_merge::check_thread_locality() const {
  // A plug-in's symbols have no types.
  if ((new_.type == STT_TLS) == (old_.type == STT_TLS) || !old_.file || old_.is_from_plugin() || new_.is_from_plugin())
    return true;

  const auto describe = [](const party &side) {
    return side.defined ? format("definition in %B section %A", *side.file, *side.section)
                        : format("reference in %B", *side.file);
  };
  const bool new_is_tls = new_.type == STT_TLS;
  orx_error_handler("%s: TLS %s mismatches non-TLS %s", entry_.name(), describe(new_is_tls ? new_ : old_),
                    describe(new_is_tls ? old_ : new_));
  orx_set_error(orx_error_bad_value);
  return false;
}

/// A symbol with a visibility of its own never binds to a shared object's definition. True when that settles it.
bool symbol_merge::settle_by_visibility() {
  if (new_.dynamic) {
    if (orx_is_und_section(new_.section) || entry_.visibility() == STV_DEFAULT) return false;
    result_.skip = true;
    entry_.ref_dynamic = named_.ref_dynamic = true;
    if (entry_.visibility() == STV_PROTECTED) orx_elf_link_record_dynamic_symbol(info_, entry_);
    return true;
  }
  if (symbol_.visibility() == STV_DEFAULT || !entry_.def_dynamic) return false;

  const bool is_alias = named_.type == orx_link_hash_indirect;
  if (is_alias && entry_.ref_regular) {
    take_over(named_, entry_);
    forget_dynamic_definition(entry_);
  }
  elf_link_hash_entry &plain = is_alias ? named_ : entry_;
  plain.type = plain.referenced ? orx_link_hash_undefined : orx_link_hash_new;
  plain.aorx = plain.referenced ? new_.file : nullptr;
  forget_dynamic_definition(plain);
  return true;
}

void symbol_merge::forget_dynamic_definition(elf_link_hash_entry &entry) const {
  entry.ref_dynamic = symbol_.visibility() == STV_PROTECTED;
  if (!entry.ref_dynamic) {
    table_.hide_symbol(entry, true);
    entry.forced_local = false;
  }
  entry.def_dynamic = false;
  entry.size = 0;
  entry.st_type = STT_NOTYPE;
}

/// Turns an indirection round: the versioned symbol now stands for its alias.
void symbol_merge::take_over(elf_link_hash_entry &alias, elf_link_hash_entry &versioned) {
  alias.type = versioned.type;
  alias.aorx = versioned.aorx;
  versioned.type = orx_link_hash_indirect;
  versioned.link = &alias;
  table_.copy_indirect_symbol(alias, versioned);
}

void symbol_merge::settle_weakness_and_changes() {
  // Against a shared object, weak definitions count as strong ones, as they do at run time.
  if (new_.defined && !new_.dynamic && old_.dynamic) new_.weak = false;
  if (old_.defined && new_.dynamic) old_.weak = false;

  const bool was_undefined = entry_.type == orx_link_hash_undefined;
  result_.type_change_ok =
      (new_.is_function() && old_.is_function()) || old_.weak || new_.weak || (new_.defined && was_undefined);
  result_.size_change_ok = result_.type_change_ok || was_undefined;

  new_.dynamic_common = !new_.weak && new_.looks_common(symbol_.st_size);
  old_.dynamic_common = entry_.type == orx_link_hash_defined && entry_.def_dynamic && old_.looks_common(entry_.size);
}

void symbol_merge::let_new_dynamic_symbol_yield() {
  if (old_.dynamic_common && new_.dynamic_common && symbol_.st_size != entry_.size) {
    report_common();
    entry_.size = std::max<orx_vma>(entry_.size, symbol_.st_size);
  }

  const bool old_is_common = entry_.type == orx_link_hash_common;
  if (new_.defined && (old_.defined || (old_is_common && (new_.weak || new_.is_function())))) {
    result_.section = orx_und_section_ptr;
    result_.type_change_ok |= old_is_common;
  } else if (new_.dynamic_common && old_is_common) {
    result_.section = orx_com_section_ptr;
    result_.value = symbol_.st_size;
  } else {
    return;
  }
  result_.overridden = result_.size_change_ok = true;
  new_.defined = false;
}

void symbol_merge::let_new_weak_definition_yield() {
  // A real object's weak definition does replace the one that a plug-in has announced.
  if (!old_.is_from_plugin() || new_.is_from_plugin()) {
    result_.skip = true;
    new_.defined = false;
  }
  if (!new_.dynamic) entry_.merge_visibility(symbol_.visibility());
  if (entry_.is_dynamic() && entry_.has_local_visibility()) table_.hide_symbol(entry_, true);
}

void symbol_merge::let_old_dynamic_symbol_yield() {
  const bool new_is_common = orx_is_com_section(new_.section);
  if ((new_.defined || (new_is_common && (old_.weak || old_.is_function()))) && old_.defined && entry_.def_dynamic) {
    if (new_is_common && old_.is_function()) {
      entry_.def_dynamic = false;
      entry_.st_type = STT_NOTYPE;
    }
  } else if (new_is_common && old_.dynamic_common) {
    report_common();
    result_.value = std::max<orx_vma>(result_.value, entry_.size);
    result_.old_alignment = old_.section->alignment_power;
  } else {
    return;
  }
  result_.size_change_ok = true;
  result_.type_change_ok |= new_is_common;

  // The generic resolution now takes the new symbol without a complaint.
  entry_.type = orx_link_hash_undefined;
  entry_.aorx = old_.file;
  if (named_.type != orx_link_hash_indirect) return entry_.clear_version();
  take_over(named_, entry_);
  if (entry_.def_dynamic) {
    entry_.def_dynamic = false;
    named_.ref_dynamic = true;
  }
}

} // namespace

std::optional<elf_merge_result> orx_elf_merge_symbol(orx_link_info &info, const elf_merge_request &request) {
  // A copy of the name lies next to its entry, where it is quicker to reach than in the file.
  const link_lookup how{.create = true, .copy = true};
  orx_link_hash_entry *const entry = orx_is_und_section(request.section) && !info.wrap_hash.empty()
                                         ? orx_wrapped_link_hash_lookup(request.file, info, request.name, how)
                                         : info.hash->lookup(request.name, request.hash, how);
  elf_merge_result result{.entry = &elf_entry(*entry), .section = request.section, .value = request.value};
  if (!symbol_merge(info, request, result).run()) return std::nullopt;
  return result;
}
