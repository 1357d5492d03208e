// Variable objects: named handles on expressions that a front end watches and expands into children without parsing
// anything itself. A root holds a parsed expression, bound to a frame, floating with the selected frame, or global;
// each child stands for one component of its parent's value, as the root language's operations split it. Every
// object has a unique name, a display format, a printed value and a list of children made when first asked for.
#pragma once

#include "vesk/frames/frame_id.h"
#include "vesk/support/core_addr.h"
#include "vesk/values/expression.h"
#include "vesk/values/value.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vesk {

class language_defn;
struct block;
struct type;
struct value_print_options;
struct varobj;
class varobj_printer;
class varobj_child_iterator;
class varobj_visualizer;

enum varobj_display_formats : int { FORMAT_NATURAL, FORMAT_BINARY, FORMAT_DECIMAL, FORMAT_HEXADECIMAL, FORMAT_OCTAL };

/// How a root finds its frame: by frame address, the selected frame at creation, or the selected frame at every
/// update (floating).
enum varobj_type : int { USE_SPECIFIED_FRAME, USE_CURRENT_FRAME, USE_SELECTED_FRAME };

enum varobj_scope_status : int { VAROBJ_IN_SCOPE, VAROBJ_NOT_IN_SCOPE, VAROBJ_INVALID };

/// How the objects of one language family split into children, and how they are named, typed, valued and printed.
class lang_varobj_ops {
public:
  virtual ~lang_varobj_ops() = default;
  virtual int number_of_children(const varobj &var) const = 0;
  /// The expression text of a root.
  virtual std::string name_of_variable(const varobj &parent) const = 0;
  virtual std::string name_of_child(const varobj &parent, int index) const = 0;
  /// The full expression of a child, kept in its `path_expr`; nothing when the language has none.
  virtual std::optional<std::string> path_expr_of_child(varobj &child) const = 0;
  virtual value_ref_ptr value_of_child(const varobj &parent, int index) const = 0;
  virtual struct type *type_of_child(const varobj &parent, int index) const = 0;
  /// The printed value in a format; nothing when there is none.
  virtual std::optional<std::string> value_of_variable(varobj &var, varobj_display_formats format) const = 0;
  /// Whether the value itself can change (scalars), as opposed to only its children (aggregates).
  virtual bool value_is_changeable_p(const varobj &var) const;
  /// Whether the children are no longer valid for the new value; only languages with variant records say so.
  virtual bool has_value_has_mutated() const { return false; }
  virtual bool value_has_mutated(const varobj & /*var*/, value * /*new_value*/, struct type * /*new_type*/) const {
    return false;
  }
};

/// The language families' operations: C and every language whose record points to it, C++, and Java.
const lang_varobj_ops &c_varobj_ops();
const lang_varobj_ops &cplus_varobj_ops();
const lang_varobj_ops &java_varobj_ops();
const lang_varobj_ops &ada_varobj_ops();
/// The operations a language's expressions use.
const lang_varobj_ops &varobj_ops_of(const language_defn &language);

struct varobj_root {
  expression_up exp;
  /// The innermost block the expression's variables need; null when it needs no frame.
  const block *valid_block = nullptr;
  /// Where the expression is valid; the null frame id when nowhere in particular.
  frame_id frame = null_frame_id;
  /// The debugger's thread number at creation; 0 when no thread matched.
  int thread_id = 0;
  /// Parsed again in the selected frame at every update.
  bool floating = false;
  /// Cleared once the object can no longer be evaluated.
  bool is_valid = true;
  const lang_varobj_ops *lang_ops = nullptr;
  varobj *rootvar = nullptr;
};

/// The pretty-printer state of an object. Printers and iterators come from the scripting extension.
struct varobj_dynamic {
  bool children_requested = false;
  /// The visualizer factory chosen for the object; `no_printer` means that none is wanted.
  std::shared_ptr<varobj_visualizer> constructor;
  bool no_printer = false;
  std::shared_ptr<varobj_printer> pretty_printer;
  std::shared_ptr<varobj_child_iterator> child_iter;
  /// One child item read ahead beyond the requested range.
  struct item {
    std::string name;
    value_ref_ptr value;
    /// The printer yielded something other than a pair: listing it is an error.
    bool not_a_pair = false;
  };
  std::optional<item> saved_item;
};

struct varobj {
  varobj() = default;
  varobj(const varobj &) = delete;
  varobj &operator=(const varobj &) = delete;
  ~varobj();

  /// A root's expression text; a child's name as its language gives it.
  std::string name;
  std::optional<std::string> path_expr;
  /// The unique handle; nothing for a temporary object outside the table.
  std::optional<std::string> obj_name;
  /// Position among the parent's children; -1 for a root.
  int index = -1;
  /// Null only for the C++ access pseudo-children.
  struct type *type = nullptr;
  /// Null when it could not be read or is out of scope.
  value_ref_ptr value;
  /// -1 while not computed.
  int num_children = -1;
  varobj *parent = nullptr;
  /// The children made so far; a slot is empty when never made or deleted by the client.
  std::vector<std::unique_ptr<varobj>> children;
  bool has_children_vector = false;
  /// A root owns its root record; children share it.
  std::unique_ptr<varobj_root> own_root;
  varobj_root *root = nullptr;
  varobj_display_formats format = FORMAT_NATURAL;
  /// An assignment changed the value, so that the next update reports it.
  bool updated = false;
  std::optional<std::string> print_value;
  bool frozen = false;
  /// The value was left unread because the object or an ancestor was frozen when it was installed.
  bool not_fetched = false;
  /// A root last reported out of scope: it is reported so once, until it comes back.
  bool out_of_scope = false;
  /// The child range last requested by the client; -1 when none.
  int from = -1, to = -1;
  std::unique_ptr<varobj_dynamic> dynamic;
};

/// One object an update reports.
struct varobj_update_result {
  varobj *var = nullptr;
  bool type_changed = false;
  /// A pretty-printed object's list of children changed.
  bool children_changed = false;
  bool changed = false;
  varobj_scope_status status = VAROBJ_IN_SCOPE;
  /// The value was already installed when the record was queued.
  bool value_installed = false;
  /// The children a pretty-printer added.
  std::vector<varobj *> newobj;
};

/// A root; null when the expression does not parse or names a type. A named root is entered in the table and owned
/// by it; a temporary one is the caller's to delete with `varobj_delete`.
varobj *varobj_create(const char *objname, const char *expression, CORE_ADDR frame, varobj_type type);
/// "var%d" from a counter that starts at 1 and never hands a number out twice.
std::string varobj_gen_name();
/// The number of the last name that `varobj_gen_name` gave.
unsigned &varobj_name_counter();
varobj *varobj_get_handle(const char *name);
/// Deletes the object's children and, unless `only_children`, the object; the number of named objects deleted.
/// The names, the object itself first, go to `dellist` when it is given.
int varobj_delete(varobj *var, std::vector<std::string> *dellist, bool only_children);

const std::optional<std::string> &varobj_get_objname(const varobj &var);
std::string varobj_get_expression(const varobj &var);
const std::string &varobj_get_path_expr(varobj &var);
const varobj *varobj_get_path_expr_parent(const varobj &var);
std::optional<std::string> varobj_get_type(const varobj &var);
struct type *varobj_get_vesk_type(const varobj &var);
struct type *varobj_get_value_type(const varobj &var);
const language_defn *varobj_get_language(const varobj &var);
varobj_display_formats varobj_get_display_format(const varobj &var);
varobj_display_formats varobj_set_display_format(varobj &var, varobj_display_formats format);
std::optional<std::string> varobj_get_value(varobj &var);
std::optional<std::string> varobj_get_formatted_value(varobj &var, varobj_display_formats format);
int varobj_get_thread_id(const varobj &var);
void varobj_set_frozen(varobj &var, bool frozen);
bool varobj_get_frozen(const varobj &var);
bool varobj_floating_p(const varobj &var);
bool varobj_editable_p(const varobj &var);
int varobj_get_attributes(const varobj &var);
/// Assigns the value of the expression; false when it cannot be evaluated or assigned.
bool varobj_set_value(varobj &var, const char *expression);
bool varobj_value_is_changeable_p(const varobj &var);
bool varobj_default_value_is_changeable_p(const varobj &var);
value_print_options varobj_formatted_print_options(varobj_display_formats format);
/// Each root, newest first; the function may delete the root it is given.
void all_root_varobjs(const std::function<void(varobj &)> &func);
/// After the program's symbols changed: frame-bound roots become invalid, the others are made again.
void varobj_invalidate();

/// Installs a value; whether the object is to be reported as changed. A value that cannot be read shows what the
/// console prints in its place, "<error: " and the reason; `error` is that reason when there is no value because its
/// expression failed.
bool install_new_value(varobj &var, value_ref_ptr value, bool initial, std::optional<std::string> error = std::nullopt);
/// Why a child has no value when its parent has none: the parent's own reason.
std::optional<std::string> error_of_parent(const varobj &child);
/// The objects that changed, each before its descendants. `var` becomes the new object when a floating root was
/// made again.
std::vector<varobj_update_result> varobj_update(varobj *&var, bool is_explicit);
/// Makes sure the children exist; `from` and `to` are clamped to them.
const std::vector<std::unique_ptr<varobj>> &varobj_list_children(varobj &var, int &from, int &to);
int varobj_get_num_children(varobj &var);
bool varobj_has_more(const varobj &var, int to);
void varobj_restrict_range(size_t count, int &from, int &to);
void varobj_get_child_range(const varobj &var, int &from, int &to);
void varobj_set_child_range(varobj &var, int from, int to);

/// Whether the object is a C++ "public", "private" or "protected" grouping, or a member of an anonymous struct or
/// union type.
bool cplus_fake_child(const varobj &var);
bool varobj_is_anonymous_child(const varobj &var);
bool varobj_is_root(const varobj &var);
/// The value printed to text in the display format, through the object's pretty-printer when it has one.
std::optional<std::string> varobj_value_get_print_value(value *v, varobj_display_formats format, const varobj *var);

/// Whether "debugvarobj" is on.
unsigned &varobjdebug();
/// The "debugvarobj" setting.
void _initialize_varobj();

} // namespace vesk
