/*
 * Walks a model unit by unit and turns it into calls on a writer. One type_traversal serves all
 * units of a call, so what it has defined in one unit still counts as defined in the next. A
 * declaration's type is announced first, which leaves it on the writer's stack for the call that
 * follows to take. Line entries are consumed from the front as functions and blocks pass their
 * addresses, and the end of the unit writes the rest.
 */
#include "corvel/debuginfo/model/writer.h"

#include "corvel/debuginfo/model/failure.h"
#include "corvel/debuginfo/model/type_traversal.h"

namespace corvel {
namespace {

/// Writes the names of one unit in their order, with its lines merged in by address.
class unit_traversal {
public:
  unit_traversal(const debug_unit &unit, type_traversal &types, debug_write_fns &writer)
      : unit_(unit), types_(types), writer_(writer), lines_(unit.linenos) {}

  void write() {
    for (const debug_file &file : unit_.files) {
      // Compares addresses, not names, so a later file with the same name still starts as a
      // further source.
      if (&file == &unit_.files.front())
        writer_.start_compilation_unit(file.filename);
      else
        writer_.start_source(file.filename);
      write_names(file.globals);
    }
    // Here the unknown address means no limit, so the remaining lines are written whatever their
    // addresses.
    write_lines_below(debug_unknown_address);
  }

private:
  void write_names(const debug_namespace &names) {
    for (const debug_name &entry : names)
      std::visit([&](const auto &object) { write(entry.name, object); }, entry.object);
  }

  void write(std::string_view name, const debug_type_definition &definition) {
    types_.write_definition(definition.wrapper);
    if (definition.wrapper->kind == DEBUG_KIND_TAGGED)
      writer_.tag(name);
    else
      writer_.typdef(name);
  }

  void write(std::string_view name, const debug_variable &variable) {
    types_.write_use(variable.type);
    writer_.variable(name, variable.kind, variable.val);
  }

  void write(std::string_view name, const debug_int_constant &constant) { writer_.int_constant(name, constant.val); }

  void write(std::string_view name, const debug_float_constant &constant) {
    writer_.float_constant(name, constant.val);
  }

  void write(std::string_view name, const debug_typed_constant &constant) {
    types_.write_use(constant.type);
    writer_.typed_constant(name, constant.val);
  }

  void write(std::string_view name, const debug_function *function) {
    // Lines before the function must go out before its return type is announced, while no
    // declaration is half written.
    write_lines_below(function->body.start);
    types_.write_use(function->return_type);
    writer_.start_function(name, function->global);
    for (const debug_parameter &parameter : function->parameters) {
      types_.write_use(parameter.type);
      writer_.function_parameter(parameter.name, parameter.kind, parameter.val);
    }
    // The outermost block is announced even without locals, because the printers finish the
    // function's heading when it starts.
    write_block(function->body, true);
    writer_.end_function();
  }

  void write_block(const debug_block &block, bool announced) {
    write_lines_below(block.start);
    if (announced) writer_.start_block(block.start);
    write_names(block.locals);
    // A child without locals goes unannounced, but its lines and its own children are still
    // visited.
    for (const debug_block &child : block.children) write_block(child, !child.locals.empty());
    // The limit is exclusive: for a block from 0x10 to 0x20 without children, lines at 0x10 and
    // 0x18 are written here, and one at 0x20 waits until after the block.
    write_lines_below(block.end);
    if (announced) writer_.end_block(block.end);
  }

  /// Lines are never sorted, so one with a high address holds back those behind it.
  void write_lines_below(orx_vma limit) {
    for (; !lines_.empty() && (lines_[0].address < limit || limit == debug_unknown_address); lines_ = lines_.subspan(1))
      writer_.lineno(unit_.files[lines_[0].file].filename, lines_[0].line, lines_[0].address);
  }

  const debug_unit &unit_;
  type_traversal &types_;
  debug_write_fns &writer_;
  std::span<const debug_lineno> lines_; ///< Those still to be written.
};

} // namespace

bool debug_write(debug_handle &model, debug_write_fns &writer) {
  try {
    type_traversal types(model, writer);
    for (const debug_unit &unit : model.units()) unit_traversal(unit, types, writer).write();
    return true;
  } catch (const debug_failure &) {
    // The writer keeps whatever it received before the failure; exceptions of other kinds pass
    // through to the caller.
    return false;
  }
}

} // namespace corvel
