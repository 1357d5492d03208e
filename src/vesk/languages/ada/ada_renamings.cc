// Ada renamings. A renaming has no storage of its own; the compiler records it as a symbol whose name carries what
// is renamed. New style: a variable-like symbol named ENTITY___XR<kind>...___XE<expression>. Old style: a type
// symbol SCOPE__NAME___XR<kind> whose enumeration type has one literal ENTITY___XE<expression>.
#include "vesk/languages/ada/ada_lookup.h"

#include "vesk/frames/frame.h"
#include "vesk/frames/stack.h"
#include "vesk/languages/ada/ada_names.h"
#include "vesk/symbols/block.h"
#include "vesk/symbols/symbol_lookup.h"
#include "vesk/values/evaluate.h"
#include "vesk/values/variable_reading.h"

namespace vesk {
namespace {

ada_renaming_category category_of(char kind) {
  switch (kind) {
  // An object renaming has no letter of its own: the underscore that follows the marker serves as
  // its kind. A character not listed here means that the symbol is no renaming.
  case '_': return ADA_OBJECT_RENAMING;
  case 'E': return ADA_EXCEPTION_RENAMING;
  case 'P': return ADA_PACKAGE_RENAMING;
  case 'S': return ADA_SUBPROGRAM_RENAMING;
  default: return ADA_NOT_RENAMING;
  }
}

/// Splits "ENTITY___XEEXPRESSION"; nothing when the marker is missing or starts the text.
bool split_entity(std::string_view text, ada_renaming &result) {
  // "obj___XEXA" gives the entity "obj" and the expression "XA"; the 5 skips the marker. The
  // expression may be empty, which means no steps. Both results are views into `text` and last no
  // longer than it does.
  const size_t xe = text.find("___XE");
  if (xe == std::string_view::npos || xe == 0) return false;
  result.renamed_entity = text.substr(0, xe);
  result.renaming_expr = text.substr(xe + 5);
  return true;
}

symbol *find_old_style_renaming_symbol(std::string_view name, const struct block *block) {
  std::string type_name;
  if (const symbol *function = block != nullptr ? block_linkage_function(block) : nullptr) {
    const std::string_view function_name = function->ginfo.name;
    // Each step shortens the length the previous one left, so the suffixes come off in this order,
    // from the end of the function's name inwards.
    size_t len = ada_name_prefix_len(function_name);
    len = ada_remove_trailing_digits(function_name, len);
    len = ada_remove_po_subprogram_suffix(function_name, len);
    len = ada_remove_Xbn_suffix(function_name, len);
    std::string_view scope = function_name.substr(0, len);
    // The size test keeps a name that is just the prefix from becoming an empty scope.
    if (scope.size() > 5 && scope.starts_with("_ada_")) scope.remove_prefix(5);
    // For the name "r" in a function whose scope is "pkg__proc" this looks for
    // "pkg__proc__r___XR"; outside a function it is just "r___XR".
    type_name = std::string(scope) + "__" + std::string(name) + "___XR";
  } else {
    type_name = std::string(name) + "___XR";
  }
  return ada_find_any_type_symbol(type_name);
}

} // namespace

ada_renaming ada_parse_renaming(symbol *sym) {
  ada_renaming result;
  if (sym == nullptr) return result;
  switch (sym->aclass()) {
  case LOC_TYPEDEF: {
    struct type *t = sym->type;
    // A type symbol is a renaming only if it is an enumeration with exactly one literal, as that
    // literal holds the renamed entity.
    if (t == nullptr || t->code() != TYPE_CODE_ENUM || t->fields().size() != 1) return result;
    const std::string_view name = t->name();
    const size_t xr = name.find("___XR");
    if (xr == std::string_view::npos) return result;
    const std::string_view kind = name.substr(xr + 5);
    // In the old style nothing needs to follow the marker, and its absence means an object. The
    // new style below requires a kind character.
    const ada_renaming_category category = kind.empty() ? ADA_OBJECT_RENAMING : category_of(kind[0]);
    if (category == ADA_NOT_RENAMING) return result;
    if (!split_entity(t->fields()[0].name, result)) return {};
    result.category = category;
    return result;
  }
  case LOC_STATIC:
  case LOC_LOCAL:
  case LOC_COMPUTED:
  case LOC_OPTIMIZED_OUT: {
    const std::string_view name = sym->ginfo.name;
    const size_t xr = name.find("___XR");
    if (xr == std::string_view::npos || xr + 5 >= name.size()) return result;
    const ada_renaming_category category = category_of(name[xr + 5]);
    if (category == ADA_NOT_RENAMING) return result;
    // In "r___XR_obj___XEXA" the marker is at 1 and the entity at 7, right after the kind '_'. A
    // kind letter is followed by an underscore of its own, so in "r___XRP_pkg___XE" the entity
    // starts at 8.
    const size_t entity = category == ADA_OBJECT_RENAMING ? xr + 6 : xr + 7;
    if (entity > name.size() || !split_entity(name.substr(entity), result)) return {};
    result.category = category;
    return result;
  }
  default: return result;
  }
}

symbol *ada_find_renaming_symbol(symbol *name_sym, const struct block *block) {
  const std::string_view name = name_sym->ginfo.name;
  // A new-style symbol is its own renaming. Otherwise the old-style type is sought under the
  // enclosing function's scope first and then under the plain name, where it counts only if its
  // own name carries the marker.
  if (name.find("___XR") != std::string_view::npos) return name_sym;
  if (symbol *found = find_old_style_renaming_symbol(name, block)) return found;
  symbol *found = ada_find_any_type_symbol(name);
  if (found != nullptr && found->ginfo.name.find("___XR") != std::string_view::npos) return found;
  return nullptr;
}

symbol *ada_find_any_type_symbol(std::string_view name) {
  // The name is taken literally, as C would.
  symbol *sym = lookup_symbol_in_language(name, get_selected_block(nullptr), VAR_DOMAIN, language_c, nullptr);
  if (sym != nullptr && sym->aclass() == LOC_TYPEDEF) return sym;
  // Only the first lookup starts from the selected block; this fallback searches without one, and
  // its result may be null.
  return lookup_symbol_in_language(name, nullptr, STRUCT_DOMAIN, language_c, nullptr);
}

value_ref_ptr ada_read_var_value(symbol *var, frame_info *frame) {
  // Without a frame there is no block to look for a renaming in, so the variable is read directly.
  const struct block *frame_block = frame != nullptr ? get_frame_block(frame, nullptr) : nullptr;
  symbol *renaming = frame_block != nullptr ? ada_find_renaming_symbol(var, frame_block) : nullptr;
  // A name that merely looks like a renaming would be read through itself again.
  if (renaming != nullptr && ada_parse_renaming(renaming).category != ADA_NOT_RENAMING) {
    // The symbol's whole name is parsed as an expression in the frame's block. The parser
    // recognises the renaming and writes the renamed object with its steps, so evaluating the
    // result reads the object itself.
    const std::string text(renaming->ginfo.name);
    const char *p = text.c_str();
    const expression_up exp = parse_exp_1(&p, 0, frame_block, false);
    return evaluate_expression(*exp);
  }
  return default_read_var_value(*var, frame);
}

} // namespace vesk
