// What the variable-object modules share among themselves: the table of names and the steps of creation, updating
// and printing that more than one of them takes.
#pragma once

#include "vesk/support/errors.h"
#include "vesk/varobj/varobj.h"

#include <vector>

namespace vesk {

struct varobj_update_result;

/// Enters a named object in the table, and a root in the root list; "Duplicate variable object name" when the name
/// is taken.
void install_variable(varobj &var);
/// What stands in place of a value whose expression failed on memory that cannot be read: "<error: " and the
/// reason; nothing for any other failure.
std::optional<std::string> unreadable_memory_text(const vesk_exception &caught);
/// A new child of the parent, entered in the table, with its value installed; the caller puts it in its slot.
std::unique_ptr<varobj> create_child_with_value(varobj &parent, int index, std::string name, value_ref_ptr value);
/// The run-time type of the value under the print-object setting, else its type. A pointer or reference to a class
/// is always looked through; a class value itself only when asked to resolve simple types.
struct type *value_actual_type(value &v, bool resolve_simple_types, bool *real_type_found);
/// The object's type changed under the print-object setting: its children are gone. Whether it did.
bool update_type_if_necessary(varobj &var, value *new_value);
bool varobj_value_has_mutated(const varobj &var, value *new_value, struct type *new_type);
/// Deletes the children and forgets how many there are and which were asked for.
void varobj_reset_children(varobj &var);

/// Pretty-printer steps: choosing a printer after a value was installed, and fetching children through it.
void install_default_visualizer(varobj &var);
struct dynamic_children {
  std::vector<varobj *> *changed = nullptr, *type_changed = nullptr, *newobj = nullptr, *unchanged = nullptr;
  bool children_changed = false;
};
bool update_dynamic_varobj_children(varobj &var, dynamic_children *lists, bool update_children, int from, int to);
bool dynamic_has_children_method(const varobj &var);

/// Whether "debugvarobj" is on.
unsigned &varobjdebug();

} // namespace vesk
