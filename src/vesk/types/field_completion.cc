/*
 * Makes one pass over a type's fields, recursing into bases and unnamed unions with the same
 * prefix and output, then one over its method lists. Duplicate names are kept.
 */
#include "vesk/types/field_completion.h"

#include "vesk/types/type.h"

namespace vesk {

void add_struct_fields(type *t, std::vector<std::string> &output, std::string_view prefix) {
  t = check_typedef(t);
  if (t == nullptr) return;
  const main_type &m = *t->main_type;
  // The tag decides whether cplus_stuff may be read from the union; other types use the shared
  // empty default.
  const cplus_struct_type *cplus =
      m.type_specific_field == TYPE_SPECIFIC_CPLUS_STUFF ? m.type_specific.cplus_stuff : &cplus_struct_default;
  const auto &fields = t->fields();
  for (size_t i = 0; i < fields.size(); ++i) {
    const field &f = fields[i];
    // Base classes occupy the first n_baseclasses fields.
    if (i < size_t(cplus->n_baseclasses))
      add_struct_fields(f.type, output, prefix);
    else if (!f.name.empty()) {
      if (f.name.starts_with(prefix)) output.emplace_back(f.name);
    } else if (type *inner = check_typedef(f.type); inner != nullptr && inner->code() == TYPE_CODE_UNION) {
      add_struct_fields(inner, output, prefix);
    }
  }
  for (auto it = cplus->fn_fieldlists.rbegin(); it != cplus->fn_fieldlists.rend(); ++it)
    if (it->name.starts_with(prefix) && it->name != t->name()) output.emplace_back(it->name);
}

} // namespace vesk
