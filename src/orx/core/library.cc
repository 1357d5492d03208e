#include "orx/core/library.h"

#include <cstdlib>
#include <fnmatch.h>

#include "orx/core/error.h"
#include "orx/core/handle.h"

namespace {

/// The architecture whose name, or whose variant, is `word`.
const orx_arch_info *architecture_called(std::string_view word) {
  for (const orx_arch_info &info : orx_archures_list()) {
    const std::string_view name = info.printable_name;
    const size_t at = name.find(word);
    if (at != std::string_view::npos && (at == 0 || name[at - 1] == ':') && at + word.size() == name.size())
      return &info;
  }
  return nullptr;
}

const orx_arch_info *architecture_in_target_name(std::string_view name) {
  name.remove_prefix(name.find('-') + 1);
  for (;; name = name.substr(0, name.rfind('-'))) {
    const orx_arch_info *info = architecture_called(name);
    if (info || name.find('-') == std::string_view::npos) return info;
  }
}

orx_page_sizes page_sizes_of(const orx_library &library, orx_target_name name) {
  const orx_target *target = orx_find_target(library, name);
  return target ? library.page_sizes(*target) : orx_page_sizes{};
}

void set_page_size(orx_library &library, orx_target_name name, orx_vma orx_page_sizes::*which, orx_vma size) {
  const orx_target *named = orx_find_target(library, name);
  if (!named) return;
  for (const orx_target *target : {named, named->alternative_target()}) {
    if (!target || target->flavour != orx_target_elf_flavour) continue;
    orx_page_sizes sizes = library.page_sizes(*target);
    sizes.*which = size;
    library.set_page_sizes(*target, sizes);
  }
}

} // namespace

orx_library::orx_library(std::vector<const orx_target *> targets, std::vector<orx_target_match> triples,
                         const orx_archive_format &archives, orx_settings initial_settings)
    : settings(std::move(initial_settings)), targets_(std::move(targets)), triples_(std::move(triples)),
      archives_(archives), default_target_(targets_.front()) {}

const orx_target *orx_library::lookup(std::string_view name) const {
  for (const orx_target *target : targets_)
    if (target->name == name) return target;
  const std::string triple(name);
  for (const orx_target_match &row : triples_)
    if (::fnmatch(row.pattern, triple.c_str(), 0) == 0) return row.vector;
  return orx_fail(orx_error_invalid_target);
}

orx_page_sizes orx_library::page_sizes(const orx_target &target) const {
  for (const auto &[changed, sizes] : changed_page_sizes_)
    if (changed == &target) return sizes;
  return target.page_sizes;
}

void orx_library::set_page_sizes(const orx_target &target, orx_page_sizes sizes) {
  std::erase_if(changed_page_sizes_, [&](const auto &change) { return change.first == &target; });
  changed_page_sizes_.emplace_back(&target, sizes);
}

unsigned orx_library::take_handle_id() {
  if (reserved_ids_wanted_ == 0) return next_handle_id_++;
  --reserved_ids_wanted_;
  return --last_reserved_id_;
}

const orx_target *orx_find_target(const orx_library &library, orx_target_name name, orx *file) {
  if (const char *from_environment = name ? nullptr : std::getenv("DAVEZUZOZUZA")) name = from_environment;
  const bool defaulted = !name || *name == "default";
  const orx_target *target = defaulted ? &library.default_target() : library.lookup(*name);
  if (file) {
    file->target_defaulted = defaulted;
    if (target) file->xvec = target;
  }
  return target;
}

bool orx_set_default_target(orx_library &library, std::string_view name) {
  const orx_target *target = library.lookup(name);
  if (target) library.set_default_target(*target);
  return target != nullptr;
}

std::vector<std::string_view> orx_target_list(const orx_library &library) {
  std::vector<std::string_view> names;
  for (const orx_target *target : library.targets()) names.push_back(target->name);
  return names;
}

std::optional<orx_target_info> orx_get_target_info(const orx_library &library, orx_target_name name) {
  const orx_target *target = orx_find_target(library, name);
  if (!target) return std::nullopt;
  return orx_target_info{.vector = target,
                         .big_endian = target->byteorder == ORX_ENDIAN_BIG,
                         .underscoring = target->symbol_leading_char,
                         .default_arch = architecture_in_target_name(target->name)};
}

orx_vma orx_emul_get_maxpagesize(const orx_library &library, orx_target_name name) {
  return page_sizes_of(library, name).maxpagesize;
}

orx_vma orx_emul_get_commonpagesize(const orx_library &library, orx_target_name name) {
  return page_sizes_of(library, name).commonpagesize;
}

void orx_emul_set_maxpagesize(orx_library &library, orx_target_name name, orx_vma size) {
  set_page_size(library, name, &orx_page_sizes::maxpagesize, size);
}

void orx_emul_set_commonpagesize(orx_library &library, orx_target_name name, orx_vma size) {
  set_page_size(library, name, &orx_page_sizes::commonpagesize, size);
}
