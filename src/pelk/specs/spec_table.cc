/*
 * Holds the named specs, the link command and the compiler entries, and answers lookups on them.
 * Specs are searched from the front, where new names are put, while the target's own go to the
 * back, so a name set before init_spec hides the target's spec of that name. Compilers are
 * searched from the back.
 */
#include "pelk/specs/spec_table.h"

#include "libquarn/ascii.h"
#include "libquarn/concat.h"
#include "pelk/diagnostics/diagnostic_context.h"
#include "pelk/specs/builtin_specs.h"

#include <utility>

namespace pelk {

spec_table::spec_table(target_system system)
    : specs(general_specs(system)), link_command_spec(builtin_link_command()), compilers(builtin_compilers()) {}

void spec_table::init_spec(bool verbose) {
  // The flag is set as it is tested, so a second call adds nothing.
  if (std::exchange(has_target_specs_, true)) return;
  if (verbose) fnotice(standard_error(), "Using built-in specs.\n");
  std::ranges::move(target_specs(), std::back_inserter(specs));
}

const named_spec *spec_table::find(std::string_view name) const {
  const auto found = std::ranges::find(specs, name, &named_spec::name);
  return found == specs.end() ? nullptr : &*found;
}

std::string_view spec_table::value_of(std::string_view name) const {
  const named_spec *spec = find(name);
  // The view points into the stored value and goes stale once that spec is set again.
  return spec ? std::string_view(spec->value) : "";
}

named_spec &spec_table::find_or_add(std::string_view name) {
  const auto found = std::ranges::find(specs, name, &named_spec::name);
  // Growing a deque at its front keeps references to its elements valid, though not iterators.
  return found != specs.end() ? *found : specs.emplace_front(named_spec{std::string(name)});
}

void spec_table::set_spec(std::string_view name, std::string_view value, bool user_p) {
  named_spec &spec = find_or_add(name);
  // The `+` needs white space after it, which is kept as the separator: `-a` set to `+ -b` becomes
  // `-a -b`, while `+b` replaces the value.
  const bool appends = value.size() >= 2 && value[0] == '+' && ascii::is_space(value[1]);
  spec.value = appends ? concat(spec.value, value.substr(1)) : std::string(value);
  spec.user_p = user_p;
}

void spec_table::replace_value(std::string_view name, std::string value) { find_or_add(name).value = std::move(value); }

const compiler *spec_table::lookup_compiler(std::string_view name, const std::optional<std::string> &language,
                                            diagnostic_context &diagnostics) const {
  const auto last_entry = [&](auto fits) {
    const auto found = std::find_if(compilers.rbegin(), compilers.rend(), fits);
    return found == compilers.rend() ? nullptr : &*found;
  };
  const auto entry_for_language = [&](std::string_view wanted) {
    const compiler *entry =
        last_entry([suffix = concat("@", wanted)](const compiler &row) { return row.suffix == suffix; });
    if (!entry) diagnostics.error("language %s not recognized", wanted);
    return entry;
  };

  // A language that begins with `*` gives null without an error; an unknown one gives null after
  // an error.
  if (language) return language->starts_with('*') ? nullptr : entry_for_language(*language);
  const compiler *entry = last_entry([&](const compiler &row) {
    // The suffix has to be shorter than the name, so a file called just `.c` does not match `.c`.
    return (name == "-" && row.suffix == name) || (row.suffix.size() < name.size() && name.ends_with(row.suffix));
  });
  // An entry whose spec is `@c` is looked up again under that language, one step only.
  return entry && entry->spec.starts_with('@') ? entry_for_language(entry->spec.substr(1)) : entry;
}

variant_tables spec_table::library_variants() const {
  return {.select = value_of("multilib"),
          .reuse = value_of("multilib_reuse"),
          .matches = value_of("multilib_matches"),
          .defaults = value_of("multilib_defaults"),
          .exclusions = value_of("multilib_exclusions"),
          .extra = value_of("multilib_extra"),
          .options = value_of("multilib_options")};
}

void spec_table::dump() const {
  for (const named_spec &spec : specs) standard_output().print("*%s:\n%s\n\n", spec.name, spec.value);
  // The link command lives outside the list and is printed separately.
  standard_output().print("*link_command:\n%s\n\n", link_command_spec);
}

} // namespace pelk
