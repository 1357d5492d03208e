/*
 * Creates, names, looks up, edits and deletes variable objects, the handles through which a front
 * end watches expressions. Creation parses an expression in a chosen frame, evaluates it, installs
 * the first value and then enters the object in a process-wide state. That state owns the roots,
 * while parents own their children and the name table and root list hold plain pointers, so an
 * object has to be uninstalled before it is freed. Questions that depend on the language, such as
 * whether a value can change, go through the operations stored in the root record that a whole
 * tree shares. A reset of the symbols replaces or invalidates the installed roots.
 */
#include "vesk/varobj/varobj.h"

#include "vesk/arch/veskarch.h"
#include "vesk/commands/command.h"
#include "vesk/commands/settings.h"
#include "vesk/frames/frame.h"
#include "vesk/frames/stack.h"
#include "vesk/languages/language.h"
#include "vesk/languages/type_printing.h"
#include "vesk/run/thread.h"
#include "vesk/support/errors.h"
#include "vesk/support/observers.h"
#include "vesk/support/pager.h"
#include "vesk/support/scoped_restore.h"
#include "vesk/support/ui_file.h"
#include "vesk/symbols/block.h"
#include "vesk/types/type_construction.h"
#include "vesk/values/casts.h"
#include "vesk/values/debugger_values.h"
#include "vesk/values/evaluate.h"
#include "vesk/values/members.h"
#include "vesk/values/memory_values.h"
#include "vesk/values/parse.h"
#include "vesk/values/value_format.h"
#include "vesk/values/value_services.h"
#include "vesk/varobj/varobj_internal.h"
#include "vesk/varobj/varobj_printer.h"

#include <algorithm>
#include <array>
#include <list>

namespace vesk {
namespace {

constexpr unsigned varobj_table_size = 227;

// Three views of the same objects: table and rootlist only point, owned_roots owns. Freeing a root
// that is still in either of the first two would leave a dangling pointer there.
struct varobj_state {
  /// Each bucket holds its objects newest first.
  std::array<std::list<varobj *>, varobj_table_size> table;
  /// The installed roots, newest first.
  std::list<varobj *> rootlist;
  /// Every root, named or temporary, until it is deleted.
  std::list<std::unique_ptr<varobj>> owned_roots;
  unsigned name_counter = 0;
  unsigned debug = 0;
};

varobj_state &state() {
  static varobj_state s;
  return s;
}

/// The bucket of a name: bytes above 127 count as negative, in unsigned 32-bit arithmetic.
unsigned bucket_of(std::string_view name) {
  uint32_t h = 0;
  uint32_t i = 0;
  for (char c : name) {
    ++i;
    // Each byte is weighted by its position, counted from 1, and the sum is reduced at every step.
    // For "ab" this gives 97, then (97 + 2 * 98) % 227 = 66. The single byte 0xff widens to
    // 4294967295 and lands in bucket 175.
    h = (h + i * uint32_t(int32_t(static_cast<signed char>(c)))) % varobj_table_size;
  }
  return h;
}

// The object must have a name. It is searched for by address, not by name, and one that is missing
// from its bucket is reported and leaves the root list untouched.
void uninstall_variable(varobj &var) {
  varobj_state &s = state();
  std::list<varobj *> &bucket = s.table[bucket_of(*var.obj_name)];
  if (s.debug != 0) fprintf_unfiltered(*vesk_stdlog(), "Deleting %s\n", *var.obj_name);
  const auto found = std::find(bucket.begin(), bucket.end(), &var);
  if (found == bucket.end()) {
    warning("Assertion failed: Could not find variable object \"%s\" to delete", *var.obj_name);
    return;
  }
  bucket.erase(found);
  if (varobj_is_root(var)) {
    const auto in_list = std::find(s.rootlist.begin(), s.rootlist.end(), &var);
    if (in_list == s.rootlist.end())
      warning("Assertion failed: Could not find varobj \"%s\" in root list", *var.obj_name);
    else
      s.rootlist.erase(in_list);
  }
}

/// Frees an object that is no longer anyone's child: a root from the owned list, a child from its parent's slot.
void free_variable(varobj &var) {
  if (varobj_is_root(var)) {
    // Removing the list entry destroys the object, so the reference is dead once this returns.
    state().owned_roots.remove_if([&var](const std::unique_ptr<varobj> &owned) { return owned.get() == &var; });
    return;
  }
  std::vector<std::unique_ptr<varobj>> &siblings = var.parent->children;
  // The slot is emptied, not erased, so that later siblings keep positions equal to their index.
  // The address check leaves a slot alone when it holds some other object.
  if (var.index >= 0 && size_t(var.index) < siblings.size() && siblings[size_t(var.index)].get() == &var)
    siblings[size_t(var.index)].reset();
}

// Works depth first: a root v with children v.a and v.b records v.a, v.b, v. Unnamed objects are
// freed but neither counted nor listed. The caller must not use the object afterwards unless
// only_children_p is set, because that flag applies to the top object alone and keeps it alive and
// installed.
void delete_variable_1(int &delcount, varobj &var, std::vector<std::string> *dellist, bool only_children_p,
                       bool remove_from_parent_p) {
  for (std::unique_ptr<varobj> &child : var.children) {
    if (!child) continue;
    // The children are freed with their parent's slots below, or go with the parent's vector.
    delete_variable_1(delcount, *child, dellist, false, false);
    child.reset();
  }
  if (only_children_p) {
    var.children.clear();
    var.has_children_vector = false;
    return;
  }
  if (var.obj_name) {
    if (dellist != nullptr) dellist->push_back(*var.obj_name);
    ++delcount;
    // Must come before the object is freed, as it reads the name and searches for the address.
    uninstall_variable(var);
  }
  if (remove_from_parent_p && var.parent != nullptr) {
    free_variable(var);
    return;
  }
  if (varobj_is_root(var)) free_variable(var);
}

/// The first frame outward from the current one whose base address, cut to the address width, is the given one.
frame_info *find_frame_addr_in_frame_chain(CORE_ADDR frame_addr) {
  // Zero stands for no frame, so it never matches one.
  if (frame_addr == 0) return nullptr;
  for (frame_info *frame = get_current_frame(); frame != nullptr; frame = get_prev_frame(frame)) {
    CORE_ADDR frame_base = get_frame_base_address(frame);
    const int addr_bit = veskarch_addr_bit(get_frame_arch(frame));
    // With 32-bit addresses a base of 0xffffffff80001000 is compared as 0x80001000. The test for
    // 64 is needed because shifting a 64-bit value by 64 is undefined.
    if (addr_bit < 64) frame_base &= (CORE_ADDR(1) << addr_bit) - 1;
    if (frame_base == frame_addr) return frame;
  }
  return nullptr;
}

// Looks at the first opcode only, and an empty expression is not a type.
bool is_type_expression(const expression &exp) {
  if (exp.nelts() == 0) return false;
  const exp_opcode op = exp.opcode(0);
  return op == OP_TYPE || op == OP_TYPEOF || op == OP_DECLTYPE;
}

} // namespace

// Destruction frees the children but does not take any name out of the table, so installed objects
// have to go through varobj_delete.
varobj::~varobj() = default;

unsigned &varobjdebug() { return state().debug; }

bool varobj_is_root(const varobj &var) { return var.parent == nullptr; }

// The missing type is what tells a grouping from a real member: a C struct may have a field called
// "private", and that child has a type.
bool cplus_fake_child(const varobj &var) {
  return var.type == nullptr && var.parent != nullptr &&
         (var.name == "public" || var.name == "private" || var.name == "protected");
}

bool varobj_is_anonymous_child(const varobj &var) {
  return var.name == "<anonymous struct>" || var.name == "<anonymous union>";
}

bool lang_varobj_ops::value_is_changeable_p(const varobj &var) const {
  return varobj_default_value_is_changeable_p(var);
}

// Replaces the declared type by the run-time one, provided the objectprint option is on and
// run-time type information is found. Pointers and references to structures are always tried, a
// structure itself only with resolve_simple_types. The optional flag tells the caller that the
// result may differ from v.type, so that the value needs a cast.
struct type *value_actual_type(value &v, bool resolve_simple_types, bool *real_type_found) {
  if (real_type_found != nullptr) *real_type_found = false;
  struct type *result = v.type;
  if (!user_print_options().objectprint) return result;
  struct type *t = check_typedef(result);
  if ((t->code() == TYPE_CODE_PTR || t->code() == TYPE_CODE_REF) &&
      check_typedef(t->target())->code() == TYPE_CODE_STRUCT) {
    bool full = false, using_enclosing = false;
    int top = 0;
    if (struct type *real = value_rtti_indirect_type(v, &full, &top, &using_enclosing)) {
      if (real_type_found != nullptr) *real_type_found = true;
      result = real;
    }
  } else if (resolve_simple_types && t->code() == TYPE_CODE_STRUCT) {
    const value_cplus_abi::rtti found = cplus_abi().value_rtti_type(v);
    if (found.type != nullptr) {
      if (real_type_found != nullptr) *real_type_found = true;
      result = found.type;
    }
  }
  return result;
}

// The object must already have its name. Duplicates are refused before anything is inserted, so an
// error leaves both the table and the root list as they were.
void install_variable(varobj &var) {
  varobj_state &s = state();
  std::list<varobj *> &bucket = s.table[bucket_of(*var.obj_name)];
  for (const varobj *other : bucket)
    if (other->obj_name == var.obj_name) error("Duplicate variable object name");
  bucket.push_front(&var);
  if (varobj_is_root(var)) s.rootlist.push_front(&var);
}

varobj *varobj_create(const char *objname, const char *expression, CORE_ADDR frame, varobj_type type) {
  auto made = std::make_unique<varobj>();
  varobj &var = *made;
  var.own_root = std::make_unique<varobj_root>();
  var.root = var.own_root.get();
  var.dynamic = std::make_unique<varobj_dynamic>();

  // Without an expression the result is a bare root: its exp and lang_ops stay null, and it has no
  // type or value.
  if (expression != nullptr) {
    frame_info *fi = nullptr;
    if (has_stack_frames()) {
      // An address that matches no frame leaves fi null, which is an error only if the expression
      // turns out to need a frame. The other two kinds both start from the selected frame and
      // differ just in the floating flag.
      if (type == USE_SPECIFIED_FRAME)
        fi = find_frame_addr_in_frame_chain(frame);
      else
        fi = get_selected_frame(nullptr);
    }
    if (type == USE_SELECTED_FRAME) var.root->floating = true;

    const block *b = nullptr;
    CORE_ADDR pc = 0;
    if (fi != nullptr) {
      b = get_frame_block(fi, nullptr);
      pc = get_frame_pc(fi);
    }
    // Cleared before parsing and read after it. A block left from an earlier parse would tie a
    // global expression to a frame.
    pstate().innermost_block = nullptr;
    const char *p = expression;
    if (catch_exception(RETURN_MASK_ERROR, [&] { var.root->exp = parse_exp_1(&p, pc, b, false); })) return nullptr;
    if (is_type_expression(*var.root->exp)) {
      fprintf_unfiltered(*vesk_stderr(), "Attempt to use a type name as an expression.\n");
      return nullptr;
    }

    var.format = FORMAT_NATURAL;
    var.root->valid_block = pstate().innermost_block;
    var.name = expression;
    var.path_expr = expression;

    // The frame selected before is selected again however creation ends.
    struct reselect {
      frame_info *frame = nullptr;
      ~reselect() {
        if (frame != nullptr) select_frame(frame);
      }
    } old_frame;
    if (var.root->valid_block != nullptr) {
      if (fi == nullptr) error("Failed to find the specified frame");
      var.root->frame = get_frame_id(fi);
      var.root->thread_id = pid_to_thread_id(inferior_ptid());
      // Remembered only on this path; for an expression that needs no frame the pointer stays null
      // and the destructor selects nothing.
      old_frame.frame = get_selected_frame(nullptr);
      select_frame(fi);
    }

    value_ref_ptr value;
    std::optional<std::string> error;
    if (auto caught = catch_exception(RETURN_MASK_ERROR, [&] { value = evaluate_expression(*var.root->exp); });
        !caught) {
      bool real_type_found = false;
      var.type = value_actual_type(*value, false, &real_type_found);
      // Keeps the value in step with var.type when the run-time type replaced the declared one.
      if (real_type_found) value = value_cast(var.type, *value);
    } else {
      value = {};
      error = unreadable_memory_text(*caught);
      // An expression that has not even a type cannot be watched.
      if (catch_exception(RETURN_MASK_ERROR, [&] { var.type = evaluate_type(*var.root->exp)->type; })) return nullptr;
    }

    // Has to be set before the value is installed, since varobj_value_is_changeable_p goes through
    // lang_ops without a null check.
    var.root->lang_ops = &varobj_ops_of(*var.root->exp->language_defn);
    install_new_value(var, value, true, std::move(error));
    var.root->rootvar = &var;
  }

  varobj *result = &var;
  if (objname != nullptr) {
    var.obj_name = objname;
    install_variable(var);
  }
  // Ownership passes to the state last. On an early return or an error, such as a duplicate name,
  // the local pointer still holds the object and frees it.
  state().owned_roots.push_front(std::move(made));
  return result;
}

std::string varobj_gen_name() { return "var" + std::to_string(++state().name_counter); }

unsigned &varobj_name_counter() { return state().name_counter; }

// Raises an error for an unknown name, so the result is never null.
varobj *varobj_get_handle(const char *name) {
  const std::string_view wanted(name);
  for (varobj *var : state().table[bucket_of(wanted)])
    if (var->obj_name && *var->obj_name == wanted) return var;
  error("Variable object not found");
}

// The names are gathered even when the caller wants none, to check them against the count. Any
// previous contents of dellist are replaced. For v with children v.a and v.b the list reads v,
// v.b, v.a and the result is 3, if all are named.
int varobj_delete(varobj *var, std::vector<std::string> *dellist, bool only_children) {
  int delcount = 0;
  std::vector<std::string> names;
  delete_variable_1(delcount, *var, &names, only_children, true);
  if (dellist != nullptr) {
    if (int(names.size()) != delcount)
      warning("varobj_delete: assertion failed - mycount(=%d) <> 0", delcount - int(names.size()));
    // The object itself first: the names in the reverse order of their deletion.
    dellist->assign(names.rbegin(), names.rend());
  }
  return delcount;
}

const std::optional<std::string> &varobj_get_objname(const varobj &var) { return var.obj_name; }

std::string varobj_get_expression(const varobj &var) { return var.root->lang_ops->name_of_variable(var); }

// Computed on first request and kept. A language that has no expression for the child leaves an
// empty string, which is cached as well. Roots get theirs at creation, so a root without one is an
// internal error.
const std::string &varobj_get_path_expr(varobj &var) {
  if (!var.path_expr) {
    if (varobj_is_root(var)) internal_error(__FILE__, __LINE__, "%s", "!is_root_p (var)");
    var.path_expr = var.root->lang_ops->path_expr_of_child(var).value_or("");
  }
  return *var.path_expr;
}

// The walk starts at the object itself, so an ordinary child is its own answer. For the "public"
// grouping directly under a root obj, the answer is obj.
const varobj *varobj_get_path_expr_parent(const varobj &var) {
  const varobj *parent = &var;
  while (!varobj_is_root(*parent) && !(!cplus_fake_child(*parent) && !varobj_is_anonymous_child(*parent)))
    parent = parent->parent;
  return parent;
}

std::optional<std::string> varobj_get_type(const varobj &var) {
  // An access pseudo-child has no type; an invalid root's may have gone with its object file.
  if (var.type == nullptr || cplus_fake_child(var) || !var.root->is_valid) return std::nullopt;
  return type_to_string(var.type);
}

struct type *varobj_get_vesk_type(const varobj &var) { return var.type; }

// Prefers the type of the value over the stored one, strips typedefs and looks through one
// reference. The result is null when neither gives a type, so callers without a value must check.
struct type *varobj_get_value_type(const varobj &var) {
  struct type *t = var.value ? var.value->type : var.type;
  if (t == nullptr) return nullptr;
  t = check_typedef(t);
  if (t->code() == TYPE_CODE_REF) t = check_typedef(t->target());
  return t;
}

const language_defn *varobj_get_language(const varobj &var) { return var.root->exp->language_defn; }

varobj_display_formats varobj_get_display_format(const varobj &var) { return var.format; }

varobj_display_formats varobj_set_display_format(varobj &var, varobj_display_formats format) {
  switch (format) {
  case FORMAT_NATURAL:
  case FORMAT_BINARY:
  case FORMAT_DECIMAL:
  case FORMAT_HEXADECIMAL:
  case FORMAT_OCTAL: var.format = format; break;
  default: var.format = FORMAT_NATURAL;
  }
  // A lazy value is not read just to reprint it, and an aggregate keeps its printed text, having
  // no changeable value of its own.
  if (varobj_value_is_changeable_p(var) && var.value && !var.value->lazy)
    var.print_value = varobj_value_get_print_value(var.value.get(), var.format, &var);
  return var.format;
}

std::optional<std::string> varobj_get_formatted_value(varobj &var, varobj_display_formats format) {
  if (!var.root->is_valid) return std::nullopt;
  // A scripted pretty-printer speaks for the object whatever its type, an aggregate included.
  if (varobj_pretty_printed_p(var)) return varobj_value_get_print_value(var.value.get(), format, &var);
  return var.root->lang_ops->value_of_variable(var, format);
}

std::optional<std::string> varobj_get_value(varobj &var) { return varobj_get_formatted_value(var, var.format); }

// Gives -1 for an expression bound to no frame, and also when no thread matched at creation.
int varobj_get_thread_id(const varobj &var) {
  if (var.root->valid_block != nullptr && var.root->thread_id > 0) return var.root->thread_id;
  return -1;
}

// Sets the flag of this object alone; children are not visited and no value is read.
void varobj_set_frozen(varobj &var, bool frozen) { var.frozen = frozen; }
bool varobj_get_frozen(const varobj &var) { return var.frozen; }
bool varobj_floating_p(const varobj &var) { return var.root->floating; }

// The value test comes first and guarantees a type for the switch. A reference is judged by its
// target: one to an int can be edited, one to a structure cannot.
bool varobj_editable_p(const varobj &var) {
  if (!var.root->is_valid || !var.value || var.value->lval == not_lval) return false;
  switch (varobj_get_value_type(var)->code()) {
  case TYPE_CODE_STRUCT:
  case TYPE_CODE_UNION:
  case TYPE_CODE_ARRAY:
  case TYPE_CODE_FUNC:
  case TYPE_CODE_METHOD: return false;
  default: return true;
  }
}

int varobj_get_attributes(const varobj &var) { return varobj_editable_p(var) ? 1 : 0; }

bool varobj_value_is_changeable_p(const varobj &var) { return var.root->lang_ops->value_is_changeable_p(var); }

// Aggregates change only through their children. A pointer to a structure counts as changeable, a
// reference to a structure does not. The check for groupings must precede the type check, as a
// missing type otherwise means changeable.
bool varobj_default_value_is_changeable_p(const varobj &var) {
  if (cplus_fake_child(var)) return false;
  struct type *t = varobj_get_value_type(var);
  if (t == nullptr) return true;
  switch (t->code()) {
  case TYPE_CODE_STRUCT:
  case TYPE_CODE_UNION:
  case TYPE_CODE_ARRAY: return false;
  default: return true;
  }
}

value_print_options varobj_formatted_print_options(varobj_display_formats format) {
  // Indexed by varobj_display_formats, so the order must follow that enum: FORMAT_HEXADECIMAL is 3
  // and picks 'x'. A negative format becomes a huge size_t and falls back to index 0.
  static constexpr char letters[] = {0, 't', 'd', 'x', 'o'};
  // A format the table does not know prints naturally.
  const size_t index = size_t(format) < sizeof letters ? size_t(format) : 0;
  value_print_options options = get_formatted_print_options(letters[index]);
  options.deref_ref = false;
  options.raw = true;
  return options;
}

// Callers have to test editability and changeability first, because a violation is an internal
// error, not a false result. The first check also ensures that var.value is not null when its lazy
// flag is read.
bool varobj_set_value(varobj &var, const char *expression) {
  if (!varobj_editable_p(var)) internal_error(__FILE__, __LINE__, "%s", "varobj_editable_p (var)");
  if (!varobj_value_is_changeable_p(var))
    internal_error(__FILE__, __LINE__, "%s", "varobj_value_is_changeable_p (var)");
  if (var.value->lazy) internal_error(__FILE__, __LINE__, "%s", "!value_lazy (var->value)");

  // The new value is read in decimal, whatever the input radix.
  scoped_restore radix(input_radix_variable(), 10u);
  // This parse is outside the guarded calls below, so a syntax error reaches the caller as an
  // error, while a failed evaluation or assignment returns false. The radix is restored either
  // way.
  const expression_up exp = parse_expression(expression);
  value_ref_ptr value;
  // An array stands for a pointer to its first element; an array that cannot be placed in memory is a failure too.
  if (catch_exception(RETURN_MASK_ERROR, [&] {
        value = evaluate_expression(*exp);
        if (check_typedef(value->type)->code() == TYPE_CODE_ARRAY) value = value_coerce_array(*value);
      }))
    return false;
  value_ref_ptr assigned;
  if (catch_exception(RETURN_MASK_ERROR, [&] { assigned = value_assign(*var.value, *value); })) return false;
  // What value_assign returns is installed, not the right-hand value, because varobj_editable_p
  // judges the lval of the installed value.
  var.updated = install_new_value(var, assigned, false);
  return true;
}

void all_root_varobjs(const std::function<void(varobj &)> &func) {
  // Iterates over a copy, since the function may delete its root or install another. Roots added
  // meanwhile are not visited. Deleting a root other than the one given would leave a dead pointer
  // in the copy.
  const std::list<varobj *> roots = state().rootlist;
  for (varobj *root : roots) func(*root);
}

void varobj_invalidate() {
  all_root_varobjs([](varobj &var) {
    if (var.root->floating || var.root->valid_block == nullptr) {
      // Created without a name, as the old object still holds it in the table. If this fails, the
      // old object stays and is marked invalid below.
      varobj *tmp = varobj_create(nullptr, var.name.c_str(), 0, USE_CURRENT_FRAME);
      if (tmp != nullptr) {
        tmp->obj_name = var.obj_name;
        // The order matters: the name is copied while the old object exists, and the old object is
        // deleted before the new one is installed, which would otherwise fail as a duplicate. The
        // return then avoids touching the freed object.
        varobj_delete(&var, nullptr, false);
        install_variable(*tmp);
        return;
      }
    }
    // Children share the root record, so this one flag invalidates the whole tree.
    var.root->is_valid = false;
  });
}

// Meant to run once: each call attaches another observer, and each observer would rebuild the
// roots again. The setting writes straight into the shared state, which lives as long as the
// program.
void _initialize_varobj() {
  command_tables &t = tables();
  add_setshow_zuinteger_cmd("debugvarobj", class_maintenance, &state().debug, "Set varobj debugging.",
                            "Show varobj debugging.", "When non-zero, varobj debugging is enabled.", {},
                            show_sentence("Varobj debugging is %s.\n"), t.setlist, t.showlist);
  // When the symbols as a whole were reset, roots bound to frames are invalid and the others are made again.
  observers().new_objfile.attach([](objfile *record) {
    if (record == nullptr) varobj_invalidate();
  });
}

} // namespace vesk
