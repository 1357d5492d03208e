/*
 * Chooses file names for the `%g`, `%u` and `%U` of a spec. A name to keep for "-save-temps" is
 * tried first, and otherwise a temporary is created and remembered by its suffix.
 */
#include "pelk/specs/temporary_names.h"

namespace pelk {
namespace {

bool is_an_input(const std::string &name, std::span<const infile> inputs) {
  // The second test catches an input reached by another spelling or a link.
  return std::ranges::any_of(
      inputs, [&](const infile &input) { return input.name == name || is_same_regular_file(name, input.name); });
}

} // namespace

temporary_name temporary_names::name_for(temporary_kind kind, const std::string &suffix) {
  const bool unique = kind != temporary_kind::shared;
  if (std::optional<std::string> kept = name_to_keep(suffix, unique)) return {*kept, true};
  std::string &name = (unique ? latest_ : shared_)[suffix];
  // A fresh request replaces the remembered name; the others create one only if there is none yet.
  if (name.empty() || kind == temporary_kind::fresh) name = state_.temporaries.create(suffix);
  return {name, false};
}

/// The name that "-save-temps" asks for, unless it would overwrite an input or what another input was compiled to.
std::optional<std::string> temporary_names::name_to_keep(const std::string &suffix, bool unique) {
  if (state_.save_temps_flag == SAVE_TEMPS_NONE) return std::nullopt;
  const std::string name =
      concat(state_.save_temps_prefix.empty() ? state_.input.stem() : state_.save_temps_prefix, suffix);
  if (is_an_input(name, state_.infiles)) return std::nullopt;
  // The first input to claim a name owns it. If inputs 1 and 2 both arrive at `x.o`, input 1 gets
  // it each time and input 2 falls back to a temporary.
  if (unique && owners_.try_emplace(name, state_.input.number).first->second != state_.input.number)
    return std::nullopt;
  return name;
}

} // namespace pelk
