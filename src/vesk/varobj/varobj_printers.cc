// Variable objects with scripted pretty-printers: the printer's text in place of the raw value, and children taken
// from the printer a range at a time, so that a front end can page through long sequences.
#include "vesk/arch/arch_registry.h"
#include "vesk/languages/language.h"
#include "vesk/support/errors.h"
#include "vesk/support/ui_file.h"
#include "vesk/types/builtin_types.h"
#include "vesk/types/type_construction.h"
#include "vesk/values/debugger_values.h"
#include "vesk/values/string_print.h"
#include "vesk/values/value_format.h"
#include "vesk/varobj/varobj.h"
#include "vesk/varobj/varobj_internal.h"
#include "vesk/varobj/varobj_printer.h"

namespace vesk {
namespace {

// Chooses a scripted pretty-printer for a variable object, takes its text in place of the raw
// value, and pulls children from its iterator up to a requested end. One process-wide state holds
// the scripting hooks and the switch for default printers. Printers are built from var.value, so
// install_default_visualizer must run after a value is installed. A fetch leaves its place in
// child_iter and one item read ahead in saved_item; both go when the printer is replaced. Script
// errors are caught and printed, then either raised as a debugger error or answered with a
// fallback.
struct printer_state {
  varobj_scripting none;
  varobj_scripting *scripting = &none;
  bool pretty_printing = false;
};

printer_state &printers() {
  static printer_state s;
  return s;
}

// The factory, the printer and the place in its children change together. With child_iter empty,
// the next fetch asks the new printer for an iterator and starts at item 0.
void install_visualizer(varobj_dynamic &dynamic, std::shared_ptr<varobj_visualizer> constructor, bool no_printer,
                        std::shared_ptr<varobj_printer> printer) {
  dynamic.constructor = std::move(constructor);
  dynamic.no_printer = no_printer;
  dynamic.pretty_printer = std::move(printer);
  dynamic.child_iter.reset();
  // The item read ahead came from the printer that is gone; kept, it would promise a child that is not there.
  dynamic.saved_item.reset();
}

// A missing or failing factory sets no_printer, so install_default_visualizer returns early for
// later values and does not call a broken factory at every update. A working factory is stored
// beside its printer, because the next value needs a printer of its own.
void construct_visualizer(varobj &var, const std::shared_ptr<varobj_visualizer> &constructor, bool no_printer) {
  if (cplus_fake_child(var)) return;
  if (no_printer || constructor == nullptr) {
    install_visualizer(*var.dynamic, nullptr, true, nullptr);
    return;
  }
  std::shared_ptr<varobj_printer> printer;
  if (catch_exception(RETURN_MASK_ERROR, [&] { printer = constructor->construct(*var.value); })) {
    printers().scripting->print_stack();
    install_visualizer(*var.dynamic, nullptr, true, nullptr);
    return;
  }
  install_visualizer(*var.dynamic, constructor, false, std::move(printer));
}

} // namespace

varobj_scripting &varobj_script() { return *printers().scripting; }
void set_varobj_scripting(varobj_scripting &scripting) { printers().scripting = &scripting; }

void varobj_enable_pretty_printing() { printers().pretty_printing = true; }

bool varobj_pretty_printed_p(const varobj &var) { return var.dynamic && var.dynamic->pretty_printer != nullptr; }

std::optional<std::string> varobj_get_display_hint(const varobj &var) {
  if (!varobj_script().initialized() || !varobj_pretty_printed_p(var)) return std::nullopt;
  return var.dynamic->pretty_printer->display_hint();
}

// no_printer wins over a stored factory, and a stored factory over the default lookup. A lookup
// that finds no printer leaves no_printer false, so the next value is looked up afresh.
void install_default_visualizer(varobj &var) {
  varobj_dynamic &dynamic = *var.dynamic;
  if (!varobj_script().initialized() || dynamic.no_printer || !var.value) return;
  if (dynamic.constructor != nullptr) {
    construct_visualizer(var, dynamic.constructor, false);
    return;
  }
  if (cplus_fake_child(var) || !printers().pretty_printing) return;
  std::shared_ptr<varobj_printer> printer;
  if (catch_exception(RETURN_MASK_ERROR, [&] { printer = varobj_script().default_printer(*var.value); })) {
    varobj_script().print_stack();
    error("Cannot instantiate printer for default visualizer");
  }
  install_visualizer(dynamic, nullptr, false, std::move(printer));
}

// The expression is evaluated before the object is touched, so a failure leaves the old printer
// and children in place. An expression that yields none makes the object print raw; it does not
// bring back the default printer.
void varobj_set_visualizer(varobj &var, const char *visualizer) {
  if (!varobj_script().initialized()) return;
  std::shared_ptr<varobj_visualizer> constructor;
  if (catch_exception(RETURN_MASK_ERROR, [&] {
        constructor = varobj_script().evaluate_visualizer(visualizer != nullptr ? visualizer : "");
      })) {
    varobj_script().print_stack();
    error("Could not evaluate visualizer expression: %s", visualizer != nullptr ? visualizer : "");
  }
  construct_visualizer(var, constructor, constructor == nullptr);
  // The old children came from the former printer or the raw value, so they go; true keeps the
  // object itself. A count of -1 means it must be worked out again.
  varobj_delete(&var, nullptr, true);
  var.num_children = -1;
}

bool dynamic_has_children_method(const varobj &var) {
  return varobj_pretty_printed_p(var) && var.dynamic->pretty_printer->has_children_method();
}

// A printer with children gives "{...}" without being asked for text. Otherwise its lazy string,
// text or replacement value is tried in that order, and a failed or empty answer falls through to
// printing the raw value.
std::optional<std::string> varobj_value_get_print_value(value *v, varobj_display_formats format, const varobj *var) {
  if (v == nullptr) return std::nullopt;
  value_ref_ptr shown(v);
  const value_print_options options = varobj_formatted_print_options(format);
  if (varobj_script().initialized() && var != nullptr && varobj_pretty_printed_p(*var)) {
    varobj_printer &printer = *var->dynamic->pretty_printer;
    if (printer.has_children_method()) return std::string("{...}");
    if (printer.has_to_string_method()) {
      varobj_printer::to_string_result got;
      if (catch_exception(RETURN_MASK_ERROR, [&] { got = printer.to_string(); })) {
        varobj_script().print_stack();
      } else if (got.lazy) {
        string_file stb;
        val_print_string(got.lazy->element_type, got.lazy->encoding, got.lazy->address, got.lazy->length, stb, options);
        return stb.release();
      } else if (got.text) {
        if (printer.display_hint() == std::optional<std::string>("string")) {
          string_file stb;
          struct type *char_type =
              get_builtin_type(get_type_arch(v->type) != nullptr ? get_type_arch(v->type) : get_current_arch())
                  .builtin_char;
          current_language()->printstr(stb, char_type, reinterpret_cast<const uint8_t *>(got.text->data()),
                                       unsigned(got.text->size()), "", false, options);
          return stb.release();
        }
        return got.text;
      } else if (got.replacement) {
        // shown keeps the replacement alive until the print below, after got has gone.
        shown = got.replacement;
      }
    }
  }
  string_file stb;
  common_val_print(shown.get(), stb, 0, options, current_language());
  return stb.release();
}

// Fetches children up to but not including to, or until the iterator ends when to is negative.
// from limits which children are reported, not which are fetched. Items are matched to existing
// children by position.
bool update_dynamic_varobj_children(varobj &var, dynamic_children *lists, bool update_children, int from, int to) {
  if (!dynamic_has_children_method(var)) return false;
  varobj_dynamic &dynamic = *var.dynamic;
  if (lists != nullptr) lists->children_changed = false;
  int i = 0;
  // A restart begins at item 0 and revisits the existing children; otherwise i continues after
  // those already listed. With 5 children and to at 2, a continued fetch has i at 5, skips the
  // loop and trims nothing.
  if (update_children || dynamic.child_iter == nullptr) {
    if (catch_exception(RETURN_MASK_ERROR, [&] { dynamic.child_iter = dynamic.pretty_printer->children(); })) {
      varobj_script().print_stack();
      error("Null value returned for children");
    }
    if (dynamic.child_iter == nullptr) {
      varobj_script().print_stack();
      error("Could not get children iterator");
    }
    dynamic.saved_item.reset();
  } else {
    i = int(var.children.size());
  }

  const bool report = lists != nullptr;
  // The bound lies one past to, so that the item after the range is read as well. With to at 2,
  // items 0 and 1 become children and item 2 goes to saved_item, where varobj_has_more finds it.
  for (; to < 0 || i < to + 1; ++i) {
    std::optional<varobj_child_item> item;
    bool last = false;
    if (dynamic.saved_item) {
      item = varobj_child_item{dynamic.saved_item->name, dynamic.saved_item->value, dynamic.saved_item->not_a_pair};
      dynamic.saved_item.reset();
    } else {
      auto caught = catch_exception(RETURN_MASK_ERROR, [&] { item = dynamic.child_iter->next(); });
      if (caught && caught->error == MEMORY_ERROR) {
        // The error becomes a child of its own, whose value is the error's text, and the fetch ends with it.
        struct type *char_type = get_builtin_type(get_current_arch()).builtin_char;
        const std::string &text = caught->message;
        item = varobj_child_item{"<error at " + std::to_string(i) + ">",
                                 value_cstring(reinterpret_cast<const uint8_t *>(text.data()), text.size(), char_type)};
        last = true;
      } else if (caught) {
        varobj_script().print_stack();
        break;
      }
      if (!item) break;
    }
    if (to >= 0 && i >= to) {
      dynamic.saved_item = varobj_dynamic::item{item->name, item->value, item->not_a_pair};
      break;
    }
    // This comes after the read-ahead test, so a malformed item just past the range raises its
    // error in the later fetch that reaches it.
    if (item->not_a_pair) error("Invalid item from the child list");
    const bool in_range = from < 0 || i >= from;
    if (size_t(i) < var.children.size() && var.children[size_t(i)]) {
      varobj &existing = *var.children[size_t(i)];
      bool type_updated = false;
      if (update_type_if_necessary(existing, item->value.get())) {
        type_updated = true;
        if (report && in_range && lists->type_changed != nullptr) lists->type_changed->push_back(&existing);
      }
      if (install_new_value(existing, item->value, false)) {
        if (report && in_range && lists->changed != nullptr) lists->changed->push_back(&existing);
      } else if (!type_updated && report && in_range && lists->unchanged != nullptr) {
        lists->unchanged->push_back(&existing);
      }
    } else {
      std::unique_ptr<varobj> child = create_child_with_value(var, i, item->name, item->value);
      varobj *made = child.get();
      if (size_t(i) < var.children.size())
        var.children[size_t(i)] = std::move(child);
      else
        var.children.push_back(std::move(child));
      if (report && in_range && lists->newobj != nullptr) {
        lists->newobj->push_back(made);
        lists->children_changed = true;
      }
    }
    // Counting the error child keeps it out of the trimming below.
    if (last) {
      ++i;
      break;
    }
  }

  // The list now ends at i. When a restarted iterator that once gave 5 items gives 3, i is 3 and
  // children 3 and 4 are deleted.
  if (size_t(i) < var.children.size()) {
    if (lists != nullptr) lists->children_changed = true;
    for (size_t j = size_t(i); j < var.children.size(); ++j)
      if (var.children[j]) varobj_delete(var.children[j].get(), nullptr, false);
    var.children.resize(size_t(i));
  }
  if (to >= 0 && var.children.size() < size_t(to) && lists != nullptr) lists->children_changed = true;
  // This is the number of children fetched so far, not the length of the printer's sequence.
  var.num_children = int(var.children.size());
  return true;
}

} // namespace vesk
