/*
 * Turns a reader's calls into units, files, functions and blocks by keeping a place: the last
 * unit, an index into its files, the current function and a stack of open blocks. A unit must come
 * first, and a function before its parameters and blocks; a call out of turn is reported and
 * refused. Named things land in the innermost open block or among the globals of the current file.
 * Typedefs and tags are also indexed by name for later lookup.
 */
#include "corvel/debuginfo/model/debug_handle.h"

#include "corvel/debuginfo/model/failure.h"

namespace corvel {
namespace {

/// Keeps the walks over blocks within the stack.
constexpr size_t deepest_block = 1000;

bool refuse(std::string_view message) {
  debug_error("%s", message);
  return false;
}

debug_type no_type(std::string_view message) {
  debug_error("%s", message);
  return nullptr;
}

} // namespace

// A function still open is let go without an end, so its body keeps `debug_unknown_address`.
// `tags_` is left alone because tags are looked up across units, while typedef names and file
// indices start afresh.
void debug_handle::debug_set_filename(std::string_view name) {
  units_.emplace_back().files.push_back({name});
  current_file_ = 0;
  current_function_ = nullptr;
  open_blocks_.clear();
  unit_files_ = {{name, current_file_}};
  unit_typedefs_.clear();
}

bool debug_handle::debug_start_source(std::string_view name) {
  if (units_.empty()) return refuse("debug_start_source: no debug_set_filename call");
  auto &files = units_.back().files;
  // The size before the push is the index that a new file will get. With a.c and b.h present,
  // moving to c.h gives 2, and going back to a.c finds 0 and adds nothing.
  const auto [entry, is_new] = unit_files_.try_emplace(name, files.size());
  if (is_new) files.push_back({name});
  current_file_ = entry->second;
  return true;
}

bool debug_handle::debug_record_line(unsigned lineno, orx_vma address) {
  if (units_.empty()) return refuse("debug_record_line: no current unit");
  units_.back().linenos.push_back({current_file_, lineno, address});
  return true;
}

bool debug_handle::debug_record_function(std::string_view name, debug_type return_type, bool global, orx_vma address) {
  if (units_.empty()) return refuse("debug_record_function: no debug_set_filename call");
  // The function lives in the arena, so `current_function_` and the pointer to its body hold while
  // the list of globals grows.
  current_function_ = arena.make<debug_function>(return_type, global, debug_block{address});
  open_blocks_ = {&current_function_->body};
  globals().push_back({name, current_function_});
  return true;
}

bool debug_handle::debug_record_parameter(const debug_parameter &parameter) {
  if (!current_function_) return refuse("debug_record_parameter: no current function");
  current_function_->parameters.push_back(parameter);
  return true;
}

bool debug_handle::debug_end_function(orx_vma address) {
  if (!current_function_) return refuse("debug_end_function: no current function");
  // The body is the bottom entry of the stack and is closed here, not by `debug_end_block`, so a
  // size of 1 means that the inner blocks are all closed.
  if (open_blocks_.size() > 1) return refuse("debug_end_function: some blocks were not closed");
  current_function_->body.end = address;
  current_function_ = nullptr;
  open_blocks_.clear();
  return true;
}

bool debug_handle::debug_start_block(orx_vma address) {
  if (open_blocks_.empty()) return refuse("debug_start_block: no current block");
  // The body counts too, so at most 999 blocks can be open inside it.
  if (open_blocks_.size() == deepest_block) return refuse("debug_start_block: blocks nested too deeply");
  // Only closed blocks move when the list grows.
  open_blocks_.push_back(&open_blocks_.back()->children.emplace_back(debug_block{address}));
  return true;
}

bool debug_handle::debug_end_block(orx_vma address) {
  if (open_blocks_.empty()) return refuse("debug_end_block: no current block");
  if (open_blocks_.size() == 1) return refuse("debug_end_block: attempt to close top level block");
  open_blocks_.back()->end = address;
  open_blocks_.pop_back();
  return true;
}

bool debug_handle::debug_add_to_current_namespace(const debug_name &entry) {
  if (units_.empty()) return refuse("debug_add_to_current_namespace: no current file");
  (open_blocks_.empty() ? globals() : open_blocks_.back()->locals).push_back(entry);
  return true;
}

bool debug_handle::debug_record_variable(std::string_view name, const debug_variable &variable) {
  if (units_.empty()) return refuse("debug_record_variable: no current file");
  // A local static has a kind of its own and goes to the open block, unlike the two kinds tested
  // here.
  if (variable.kind != DEBUG_GLOBAL && variable.kind != DEBUG_STATIC)
    return debug_add_to_current_namespace({name, variable});
  globals().push_back({name, variable});
  return true;
}

bool debug_handle::debug_record_int_const(std::string_view name, orx_vma value) {
  return debug_add_to_current_namespace({name, debug_int_constant{value}});
}

bool debug_handle::debug_record_float_const(std::string_view name, double value) {
  return debug_add_to_current_namespace({name, debug_float_constant{value}});
}

bool debug_handle::debug_record_typed_const(std::string_view name, debug_type type, orx_vma value) {
  return debug_add_to_current_namespace({name, debug_typed_constant{type, value}});
}

bool debug_handle::debug_start_common_block() { return refuse("debug_start_common_block: not implemented"); }

bool debug_handle::debug_end_common_block() { return refuse("debug_end_common_block: not implemented"); }

bool debug_handle::debug_record_label() { return refuse("debug_record_label: not implemented"); }

debug_type debug_handle::define(type_index &index, debug_type_kind kind, std::string_view name, debug_type type) {
  const debug_type wrapper = make(kind, 0, debug_named_type{name, type});
  // A repeated definition is listed as well; only the index is limited to one wrapper for a name.
  globals().push_back({name, debug_type_definition{wrapper}});

  // Pairs compare by unit first, so an entry from an earlier unit stays. One is replaced only when
  // the reader has gone back to an earlier file of the same unit: a tag first met at {2, 1} gives
  // way to one at {2, 0}.
  const first_definition here{{units_.size(), current_file_}, wrapper};
  first_definition &first = index.try_emplace(name, here).first->second;
  if (here.unit_and_file < first.unit_and_file) first = here;
  return wrapper;
}

debug_type debug_handle::debug_name_type(std::string_view name, debug_type type) {
  if (units_.empty()) return no_type("debug_name_type: no current file");
  return define(unit_typedefs_, DEBUG_KIND_NAMED, name, type);
}

debug_type debug_handle::debug_tag_type(std::string_view name, debug_type type) {
  if (units_.empty()) return no_type("debug_tag_type: no current file");
  // `type` must not be null. One that already bears this tag comes back as it is, with no second
  // definition.
  if (type->kind != DEBUG_KIND_TAGGED) return define(tags_, DEBUG_KIND_TAGGED, name, type);
  return type->as<debug_named_type>().name == name ? type : no_type("debug_tag_type: extra tag attempted");
}

debug_type debug_handle::debug_make_undefined_tagged_type(std::string_view name, debug_type_kind kind) {
  // The test goes by the order of the enumerators, so moving a kind within the enum can change
  // what passes.
  if (kind < DEBUG_KIND_STRUCT || kind > DEBUG_KIND_ENUM) return no_type("debug_make_undefined_type: unsupported kind");
  // Leaving out the payload marks the members as unknown, which differs from an empty list of
  // them.
  return debug_tag_type(name, make(kind, 0));
}

debug_type debug_handle::debug_find_named_type(std::string_view name) const {
  if (units_.empty()) return no_type("debug_find_named_type: no current compilation unit");
  const auto found = unit_typedefs_.find(name);
  return found == unit_typedefs_.end() ? nullptr : found->second.wrapper;
}

debug_type debug_handle::debug_find_tagged_type(std::string_view name) const {
  const auto found = tags_.find(name);
  return found == tags_.end() ? nullptr : found->second.wrapper;
}

} // namespace corvel
