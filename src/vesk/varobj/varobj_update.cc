// Values, children and updates of variable objects: installing a value compares printed texts, children are made
// when first listed, and an update walks an object and its created descendants, reporting each that changed.
#include "vesk/frames/frame.h"
#include "vesk/languages/type_printing.h"
#include "vesk/run/thread.h"
#include "vesk/support/errors.h"
#include "vesk/symbols/block.h"
#include "vesk/types/type.h"
#include "vesk/values/evaluate.h"
#include "vesk/values/scalar_conversion.h"
#include "vesk/values/value_format.h"
#include "vesk/varobj/varobj.h"
#include "vesk/varobj/varobj_internal.h"

#include <algorithm>

namespace vesk {
namespace {

// Evaluates variable objects, compares what they print now with what they printed before, and
// reports the differences. varobj_update evaluates a root in its own frame and thread, then works
// through a stack on which a parent comes before its children, because a child's value is taken
// from its parent's. The type is settled before install_new_value runs, since that step reads
// var.type. A changed type discards the children, which are made again when next listed. Children
// of an object with a printer come from update_dynamic_varobj_children and reach the stack with
// their values already installed.
bool frozen_or_ancestor_frozen(const varobj &var) {
  for (const varobj *v = &var; v != nullptr; v = v->parent)
    if (v->frozen) return true;
  return false;
}

/// The object a reference refers to: optimized out where the compiler kept the reference nowhere, and no value where
/// the reference cannot be read.
value_ref_ptr referenced_object(value &reference) {
  value_ref_ptr object;
  if (!catch_exception(RETURN_MASK_ERROR, [&] { object = coerce_ref(reference); })) return object;
  if (!reference.lazy && reference.optimized_out)
    return allocate_optimized_out_value(check_typedef(reference.type)->target());
  return {};
}

/// A root's value, none with the reason when it cannot be evaluated, and whether it is in scope.
struct root_value {
  value_ref_ptr value;
  bool in_scope = true;
  std::optional<std::string> error;
};

/// The root's value in its own frame and thread.
root_value evaluate_root(varobj &var) {
  varobj_root &root = *var.root;
  // The search below may switch the thread and select another frame; this puts the earlier
  // selection back on every way out.
  scoped_restore_current_thread restore;
  bool within_scope = true;
  if (root.valid_block != nullptr && !root.floating) {
    within_scope = false;
    bool thread_ok = root.thread_id == 0;
    if (!thread_ok) {
      const ptid_t ptid = thread_id_to_pid(root.thread_id);
      if (in_thread_list(ptid)) {
        switch_to_thread(ptid);
        thread_ok = true;
      }
    }
    if (thread_ok) {
      if (frame_info *fi = frame_find_by_id(root.frame)) {
        const CORE_ADDR pc = get_frame_pc(fi);
        // The frame may still exist after its pc has left the block. The end is exclusive: in a
        // block from 0x1000 to 0x1040, a pc of 0x103f is in scope and 0x1040 is not.
        if (pc >= root.valid_block->startaddr && pc < root.valid_block->endaddr) {
          within_scope = true;
          select_frame(fi);
        }
      }
    }
  }
  if (!within_scope) return {.in_scope = false};
  root_value result;
  if (auto caught = catch_exception(RETURN_MASK_ERROR, [&] { result.value = evaluate_expression(*root.exp); }))
    return {.error = unreadable_memory_text(*caught)};
  return result;
}

/// The current value of a root, making a floating root again in the selected frame first.
root_value value_of_root(varobj *&var_handle, bool &type_changed) {
  varobj *var = var_handle;
  type_changed = false;
  if (var->root->floating) {
    varobj *tmp_var = varobj_create(nullptr, var->name.c_str(), 0, USE_SELECTED_FRAME);
    if (tmp_var == nullptr) return {.in_scope = false};
    // With an equal type the old object stays, so its children survive, and it takes over the new
    // expression and block. The old expression goes away with tmp_var.
    if (varobj_get_type(*var) == varobj_get_type(*tmp_var)) {
      std::swap(var->root->exp, tmp_var->root->exp);
      std::swap(var->root->valid_block, tmp_var->root->valid_block);
      varobj_delete(tmp_var, nullptr, false);
    } else {
      tmp_var->obj_name = var->obj_name;
      tmp_var->from = var->from;
      tmp_var->to = var->to;
      // The old object must leave the table before the new one enters under the same name, or
      // install_variable would raise its duplicate error. The caller's pointer is replaced as
      // well, since it refers to the deleted object.
      varobj_delete(var, nullptr, false);
      install_variable(*tmp_var);
      var_handle = var = tmp_var;
      type_changed = true;
    }
  }
  root_value new_val = evaluate_root(*var);
  if (var->value && new_val.value && varobj_value_has_mutated(*var, new_val.value.get(), new_val.value->type)) {
    varobj_reset_children(*var);
    type_changed = true;
  }
  return new_val;
}

// Pushing backwards makes the first child come off the stack first. The flags are copied to each
// child pushed, so value_installed keeps the loop from evaluating it a second time.
void push_children_of(std::vector<varobj_update_result> &stack, const std::vector<varobj *> &children,
                      const varobj_update_result &flags, bool skip_frozen) {
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    if (skip_frozen && (*it)->frozen) continue;
    varobj_update_result r = flags;
    r.var = *it;
    stack.push_back(r);
  }
}

} // namespace

void varobj_reset_children(varobj &var) {
  varobj_delete(&var, nullptr, true);
  var.num_children = -1;
  var.from = -1;
  var.to = -1;
}

// The child shares its parent's root and builds its table name on the parent's: under "v", a
// member "x" becomes "v.x" and an anonymous one at index 2 becomes "v.2_anonymous".
std::unique_ptr<varobj> create_child_with_value(varobj &parent, int index, std::string name, value_ref_ptr value) {
  auto child = std::make_unique<varobj>();
  child->name = std::move(name);
  child->index = index;
  child->parent = &parent;
  child->root = parent.root;
  child->dynamic = std::make_unique<varobj_dynamic>();
  const std::string &parent_name = parent.obj_name.value_or("");
  if (varobj_is_anonymous_child(*child))
    child->obj_name = parent_name + "." + std::to_string(index) + "_anonymous";
  else
    child->obj_name = parent_name + "." + child->name;
  install_variable(*child);
  if (value)
    child->type = value_actual_type(*value, false, nullptr);
  else
    child->type = parent.root->lang_ops->type_of_child(parent, index);
  install_new_value(*child, value, true, value ? std::nullopt : error_of_parent(*child));
  return child;
}

std::optional<std::string> unreadable_memory_text(const vesk_exception &caught) {
  if (caught.error != MEMORY_ERROR) return std::nullopt;
  return "<error: " + caught.message + ">";
}

// A child without a value shows its parent's error text when the parent has no value either. A
// parent that has a value gives nothing.
std::optional<std::string> error_of_parent(const varobj &child) {
  if (child.parent == nullptr || child.parent->value) return std::nullopt;
  return child.parent->print_value;
}

// Returns whether the object changed, judged by its printed text: "5" then "6" is a change, while
// a difference the format does not show is none. initial skips that comparison for a new or
// retyped object, though a printer's text can still count as changed near the end.
bool install_new_value(varobj &var, value_ref_ptr value, bool initial, std::optional<std::string> error) {
  if (var.type == nullptr && !cplus_fake_child(var))
    internal_error(__FILE__, __LINE__, "%s", "var->type || CPLUS_FAKE_CHILD (var)");
  const bool has_printer = var.dynamic && var.dynamic->pretty_printer != nullptr;
  std::optional<std::string> unreadable = value ? std::nullopt : std::move(error);
  const bool changeable = has_printer || varobj_value_is_changeable_p(var);
  // A value that is not changeable may stay lazy, which saves reading it from the program; text is
  // made for it only if it has been read.
  bool need_to_fetch = changeable;
  bool intentionally_not_fetched = false;
  bool changed = false;

  if (value && check_typedef(value->type)->code() == TYPE_CODE_REF) value = referenced_object(*value);
  // A union's members are copied from its value, so it is read even though only its members can change.
  if (var.type != nullptr && check_typedef(var.type)->code() == TYPE_CODE_UNION) need_to_fetch = true;
  if (need_to_fetch && value && value->lazy) {
    // A new object under a frozen one does not read the program. Its value stays lazy until an
    // installation that is not the initial one.
    if (frozen_or_ancestor_frozen(var) && initial) {
      intentionally_not_fetched = true;
    } else if (auto caught = catch_exception(RETURN_MASK_ERROR, [&] { value_fetch_lazy(*value); })) {
      value = {};
      unreadable = "<error: " + caught->message + ">";
    }
  }

  std::optional<std::string> print_value;
  // With a printer the raw text would be thrown away, so the text is made further down, once a
  // printer for the new value has been chosen.
  if (value && !value->lazy && !has_printer) print_value = varobj_value_get_print_value(value.get(), var.format, &var);
  if (!value) print_value = std::move(unreadable);

  if (!initial && changeable) {
    if (var.updated) {
      changed = true;
    } else if (!has_printer) {
      if (var.not_fetched && var.value && var.value->lazy) {
        // A frozen object whose value was never read: now that it is, the client must see it.
        changed = true;
      } else if (!var.value && !value) {
        // Unreadable, then read no better or gone out of scope.
        changed = var.print_value != print_value;
      } else if (!var.value || !value) {
        changed = true;
      } else {
        if (var.value->lazy) internal_error(__FILE__, __LINE__, "%s", "!value_lazy (var->value)");
        if (value->lazy) internal_error(__FILE__, __LINE__, "%s", "!value_lazy (value)");
        if (!var.print_value || !print_value)
          internal_error(__FILE__, __LINE__, "%s", "var->print_value != NULL && print_value != NULL");
        changed = *var.print_value != *print_value;
      }
    }
  }
  // An object that is not changeable itself still changes when it gains or loses its value, or
  // when one error text replaces another.
  if (!initial && !changeable)
    changed = bool(var.value) != bool(value) || (!var.value && !value && var.print_value != print_value);

  // The value goes in before the printer is chosen, because the printer is built from var.value.
  var.value = value;
  var.not_fetched = value && value->lazy && intentionally_not_fetched;
  var.updated = false;

  install_default_visualizer(var);
  if (var.dynamic->pretty_printer) {
    print_value = varobj_value_get_print_value(var.value.get(), var.format, &var);
    // var.print_value still holds the previous text here, so the comparison must come before the
    // assignment below.
    if (var.print_value != print_value) changed = true;
  }
  var.print_value = print_value;
  if (var.value && var.value->type == nullptr)
    internal_error(__FILE__, __LINE__, "%s", "!var->value || value_type (var->value)");
  return changed;
}

// Types are compared by their printed names, so two type objects with the same name count as
// equal. Without a value the run-time type is unknown and the old type stays.
bool update_type_if_necessary(varobj &var, value *new_value) {
  if (new_value == nullptr || !user_print_options().objectprint) return false;
  struct type *new_type = value_actual_type(*new_value, false, nullptr);
  const std::optional<std::string> curr_type_str = varobj_get_type(var);
  const std::optional<std::string> new_type_str = type_to_string(new_type);
  if (curr_type_str == new_type_str) return false;
  var.type = new_type;
  varobj_delete(&var, nullptr, true);
  var.num_children = -1;
  return true;
}

bool varobj_value_has_mutated(const varobj &var, value *new_value, struct type *new_type) {
  if (var.num_children < 0) return false;
  const lang_varobj_ops &ops = *var.root->lang_ops;
  return ops.has_value_has_mutated() && ops.value_has_mutated(var, new_value, new_type);
}

// Fits a requested range into the list. With 5 children, 2 to 9 becomes 2 to 5, 7 to 9 becomes the
// empty 5 to 5, 4 to 2 becomes the empty 2 to 2, and a negative bound on either side selects 0 to
// 5.
void varobj_restrict_range(size_t count, int &from, int &to) {
  if (from < 0 || to < 0) {
    from = 0;
    to = int(count);
    return;
  }
  if (size_t(from) > count) from = int(count);
  if (size_t(to) > count) to = int(count);
  if (from > to) from = to;
}

const std::vector<std::unique_ptr<varobj>> &varobj_list_children(varobj &var, int &from, int &to) {
  // From now on varobj_update fetches and reports a printer's children, where before it merely
  // checked whether there were any.
  var.dynamic->children_requested = true;
  if (var.dynamic->pretty_printer) {
    // The printer's children are fetched as far as asked, after those already listed.
    update_dynamic_varobj_children(var, nullptr, false, 0, to);
    varobj_restrict_range(var.children.size(), from, to);
    return var.children;
  }
  if (var.num_children == -1) var.num_children = var.root->lang_ops->number_of_children(var);
  if (var.num_children == -1) return var.children;
  // The slots are sized first, so a null slot marks a child not made yet. Existing children are
  // left alone; refreshing them is the work of varobj_update.
  if (var.children.size() < size_t(var.num_children)) var.children.resize(size_t(var.num_children));
  var.has_children_vector = true;
  for (int i = 0; i < var.num_children; ++i) {
    if (var.children[size_t(i)]) continue;
    std::string name = var.root->lang_ops->name_of_child(var, i);
    value_ref_ptr child_value = var.root->lang_ops->value_of_child(var, i);
    var.children[size_t(i)] = create_child_with_value(var, i, std::move(name), child_value);
  }
  varobj_restrict_range(var.children.size(), from, to);
  return var.children;
}

// With a printer this counts the children fetched so far: before any listing it is 0 even when an
// item waits in saved_item, which varobj_has_more reveals. A count still unknown, -1, is returned
// as 0.
int varobj_get_num_children(varobj &var) {
  if (var.num_children == -1) {
    if (var.dynamic->pretty_printer) {
      // At most one item is read ahead to learn whether there are any.
      update_dynamic_varobj_children(var, nullptr, false, 0, 0);
    } else {
      var.num_children = var.root->lang_ops->number_of_children(var);
    }
  }
  return std::max(var.num_children, 0);
}

// With 3 children, to at 2 is true at once, to at 3 or -1 is true if an item was read ahead, and
// to at 5 is false.
bool varobj_has_more(const varobj &var, int to) {
  if (to >= 0 && var.children.size() > size_t(to)) return true;
  return (to == -1 || var.children.size() == size_t(to)) && var.dynamic->saved_item.has_value();
}

void varobj_get_child_range(const varobj &var, int &from, int &to) {
  from = var.from;
  to = var.to;
}

void varobj_set_child_range(varobj &var, int from, int to) {
  var.from = from;
  var.to = to;
}

std::vector<varobj_update_result> varobj_update(varobj *&varp, bool is_explicit) {
  std::vector<varobj_update_result> result;
  varobj *var = varp;
  if (!is_explicit && var->frozen) return result;
  if (!var->root->is_valid) {
    result.push_back({.var = var, .status = VAROBJ_INVALID});
    return result;
  }

  std::vector<varobj_update_result> stack;
  if (var->root->rootvar == var) {
    bool type_changed = false;
    // A floating root may be deleted and replaced in varp during this call, so var is read again
    // afterwards.
    root_value new_value = value_of_root(varp, type_changed);
    var = varp;
    if (update_type_if_necessary(*var, new_value.value.get())) type_changed = true;
    varobj_update_result r{.var = var, .type_changed = type_changed};
    // type_changed is passed as initial, because the text of the former type is no basis for
    // comparison.
    r.changed = install_new_value(*var, new_value.value, type_changed, std::move(new_value.error));
    // An object that cannot be evaluated is still in scope; going out of it is a change, reported once.
    if (!new_value.in_scope) {
      r.status = VAROBJ_NOT_IN_SCOPE;
      if (!var->out_of_scope) r.changed = true;
    }
    var->out_of_scope = !new_value.in_scope;
    r.value_installed = true;
    if (r.status != VAROBJ_IN_SCOPE) {
      if (r.type_changed || r.changed) result.push_back(r);
      return result;
    }
    stack.push_back(r);
  } else {
    // An update that starts at a child reads it from the parent's stored value; the parent is not
    // evaluated again.
    stack.push_back({.var = var});
  }

  while (!stack.empty()) {
    varobj_update_result r = std::move(stack.back());
    stack.pop_back();
    varobj *v = r.var;

    if (!r.value_installed) {
      const lang_varobj_ops &ops = *v->root->lang_ops;
      value_ref_ptr new_value = ops.value_of_child(*v->parent, v->index);
      if (update_type_if_necessary(*v, new_value.get())) r.type_changed = true;
      struct type *new_type = new_value ? new_value->type : ops.type_of_child(*v->parent, v->index);
      if (varobj_value_has_mutated(*v, new_value.get(), new_type)) {
        r.type_changed = true;
        varobj_reset_children(*v);
        v->type = new_type;
      }
      if (install_new_value(*v, new_value, r.type_changed, new_value ? std::nullopt : error_of_parent(*v))) {
        r.changed = true;
        v->updated = false;
      }
    }

    if (v->dynamic->pretty_printer) {
      if (v->frozen) continue;
      // Children that were not asked for are not made. Fetching with to at 0 reads one item into
      // saved_item, and going from no item to one is reported as a change.
      if (!v->dynamic->children_requested) {
        if (!varobj_has_more(*v, 0)) {
          update_dynamic_varobj_children(*v, nullptr, false, 0, 0);
          if (varobj_has_more(*v, 0)) r.changed = true;
        }
        if (r.changed) result.push_back(std::move(r));
        continue;
      }
      std::vector<varobj *> changed, type_changed, newobj, unchanged;
      dynamic_children lists{
          .changed = &changed, .type_changed = &type_changed, .newobj = &newobj, .unchanged = &unchanged};
      if (update_dynamic_varobj_children(*v, &lists, true, v->from, v->to)) {
        if (lists.children_changed || !newobj.empty()) {
          r.children_changed = true;
          r.newobj = newobj;
        }
        push_children_of(stack, type_changed, {.type_changed = true, .changed = true, .value_installed = true}, false);
        push_children_of(stack, changed, {.changed = true, .value_installed = true}, false);
        // Unchanged children are walked too, since something deeper may have changed. Pushed last,
        // they are visited first.
        push_children_of(stack, unchanged, {.value_installed = true}, true);
        if (r.changed || r.children_changed) result.push_back(std::move(r));
        continue;
      }
    }

    // A null slot is a child not made yet, so there is nothing to update. These children wait on
    // the stack while the object itself is reported below, which puts a parent before its children
    // in the result.
    for (auto it = v->children.rbegin(); it != v->children.rend(); ++it) {
      varobj *child = it->get();
      if (child != nullptr && !child->frozen) stack.push_back({.var = child});
    }
    if (r.changed || r.type_changed) result.push_back(std::move(r));
  }
  return result;
}

} // namespace vesk
