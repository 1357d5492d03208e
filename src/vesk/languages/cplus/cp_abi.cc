/*
 * Forwards each question about a C++ object's run-time layout to one selected table, so callers
 * never hold an ABI themselves. The registry keeps the tables in registration order together with
 * the current selection. The selection is usually "auto", a table that passes each call on to
 * whichever ABI was made its default. Free functions at the end read the selection anew at each
 * call, and some of them turn failures into an empty answer or a clearer error. Initialization
 * registers "auto", selects it, and hooks the value and type layers up to these same functions, so
 * the real ABIs have to be registered first.
 */
#include "vesk/languages/cplus/cp_abi.h"

#include "vesk/commands/command.h"
#include "vesk/commands/settings.h"
#include "vesk/support/errors.h"
#include "vesk/support/pager.h"
#include "vesk/support/ui_out.h"
#include "vesk/types/builtin_types.h"
#include "vesk/types/type.h"
#include "vesk/types/type_construction.h"
#include "vesk/types/type_predicates.h"
#include "vesk/values/evaluate.h"

#include <cstring>

namespace vesk {

// These defaults end in error(), which does not return, so no value has to be made up. They are
// also what a caller meets before any ABI is selected, since the initial table overrides nothing.
ctor_kinds cp_abi_ops::is_constructor_name(std::string_view) const {
  error("ABI doesn't define required function is_constructor_name");
}
dtor_kinds cp_abi_ops::is_destructor_name(std::string_view) const {
  error("ABI doesn't define required function is_destructor_name");
}
bool cp_abi_ops::is_vtable_name(std::string_view) const {
  error("ABI doesn't define required function is_vtable_name");
}
bool cp_abi_ops::is_operator_name(std::string_view) const {
  error("ABI doesn't define required function is_operator_name");
}
// This zero is not a usable answer. cp_baseclass_offset() asks has_baseclass_offset() first, so an
// ABI that overrides that one to true has to override this one too.
int cp_abi_ops::baseclass_offset(type *, int, const uint8_t *, int, CORE_ADDR, const value *) const { return 0; }

namespace {

// Being [[noreturn]], it can stand as the whole body of functions that return an int or a value
// reference.
[[noreturn]] void no_method_pointers() { error("VESK does not support pointers to methods on this target"); }

} // namespace

void cp_abi_ops::print_method_ptr(const uint8_t *, type *, ui_file &) const { no_method_pointers(); }
int cp_abi_ops::method_ptr_size(type *) const { no_method_pointers(); }
void cp_abi_ops::make_method_ptr(type *, uint8_t *, CORE_ADDR, bool) const { no_method_pointers(); }
value_ref_ptr cp_abi_ops::method_ptr_to_value(value_ref_ptr &, value &) const { no_method_pointers(); }
void cp_abi_ops::print_vtable(value &) const { error("VESK cannot print the vtable on this target"); }
value_ref_ptr cp_abi_ops::get_typeid(value &) const { error("VESK cannot find the typeid on this target"); }
type *cp_abi_ops::get_typeid_type(veskarch *) const { error("VESK cannot find the type for 'typeid' on this target"); }
type *cp_abi_ops::get_type_from_type_info(value &) const {
  error("VESK cannot find the type from a std::type_info on this target");
}
std::string cp_abi_ops::get_typename_from_type_info(value &) const {
  error("VESK cannot find the type name from a std::type_info on this target");
}

namespace {

/// "auto": the default ABI under another name. Before a default is chosen it answers as an empty table.
class auto_abi final : public cp_abi_ops {
public:
  // The short name is what `set cp-abi auto` looks up. The other two texts stay empty until
  // set_cp_abi_as_auto_default() fills them in.
  auto_abi() : cp_abi_ops("auto", "", "") {}
  const cp_abi_ops *target = nullptr;

  // Each virtual operation of the base needs a forwarder here. One left out would still compile,
  // but "auto" would then give the base's default answer instead of asking the chosen ABI.
  ctor_kinds is_constructor_name(std::string_view n) const override { return of().is_constructor_name(n); }
  dtor_kinds is_destructor_name(std::string_view n) const override { return of().is_destructor_name(n); }
  bool is_vtable_name(std::string_view n) const override { return of().is_vtable_name(n); }
  bool is_operator_name(std::string_view n) const override { return of().is_operator_name(n); }
  value_ref_ptr virtual_fn_field(value_ref_ptr &object, type *t, int list, int index, type *declaring,
                                 int offset) const override {
    return of().virtual_fn_field(object, t, list, index, declaring, offset);
  }
  rtti_result rtti_type(value &v) const override { return of().rtti_type(v); }
  // Forwarded like the rest: with the base's false, cp_baseclass_offset() would stop with an
  // assertion under "auto" even when the chosen ABI can find base classes.
  bool has_baseclass_offset() const override { return of().has_baseclass_offset(); }
  int baseclass_offset(type *t, int index, const uint8_t *contents, int embedded_offset, CORE_ADDR address,
                       const value *v) const override {
    return of().baseclass_offset(t, index, contents, embedded_offset, address, v);
  }
  void print_method_ptr(const uint8_t *contents, type *t, ui_file &stream) const override {
    of().print_method_ptr(contents, t, stream);
  }
  int method_ptr_size(type *t) const override { return of().method_ptr_size(t); }
  void make_method_ptr(type *t, uint8_t *contents, CORE_ADDR value, bool is_virtual) const override {
    of().make_method_ptr(t, contents, value, is_virtual);
  }
  value_ref_ptr method_ptr_to_value(value_ref_ptr &object, value &method_ptr) const override {
    return of().method_ptr_to_value(object, method_ptr);
  }
  void print_vtable(value &v) const override { of().print_vtable(v); }
  value_ref_ptr get_typeid(value &v) const override { return of().get_typeid(v); }
  type *get_typeid_type(veskarch *arch) const override { return of().get_typeid_type(arch); }
  type *get_type_from_type_info(value &p) const override { return of().get_type_from_type_info(p); }
  std::string get_typename_from_type_info(value &p) const override { return of().get_typename_from_type_info(p); }
  CORE_ADDR skip_trampoline(frame_info *frame, CORE_ADDR pc) const override { return of().skip_trampoline(frame, pc); }
  bool pass_by_reference(type *t) const override { return of().pass_by_reference(t); }

private:
  // The target is looked up at each call, so a new default takes effect with the next question.
  const cp_abi_ops &of() const { return target != nullptr ? *target : empty; }
  const cp_abi_ops empty{"", "", ""};
};

struct registry_state {
  // Pointers to tables owned elsewhere, except "auto", which lives in this same record. Lookup,
  // listing and completion all follow this order.
  std::vector<cp_abi_ops *> abis;
  auto_abi automatic;
  /// Before any selection: the empty table, with an empty short name.
  cp_abi_ops none{"", "", ""};
  // Never null: it starts at the empty table, and switch_to_cp_abi() stores only a table it has
  // found. abi() relies on this when it dereferences the pointer.
  const cp_abi_ops *current = &none;
  /// The names `set cp-abi` completes, made on the first completion.
  std::vector<std::string> completion_names;
};

registry_state &state() {
  // Made on first use, so an ABI can register before anything here has been initialized. It is not
  // deleted, which keeps the references and pointers handed out usable until the program ends.
  static registry_state *s = new registry_state;
  return *s;
}

const cp_abi_ops &abi() { return *state().current; }

void set_cp_abi_cmd(command_args args, int) {
  // Without an argument the command only lists the ABIs and leaves the selection alone.
  if (args == nullptr || *args == '\0') {
    ui_out &out = *current_uiout();
    out.text("The available C++ ABIs are:\n");
    ui_out_emit_tuple tuple(out, "cp-abi-list");
    for (const cp_abi_ops *a : state().abis) {
      out.text("  ");
      out.field_string("cp-abi", a->shortname);
      // Pads the name to a column of 14: "auto" gets 10 blanks. The size test also keeps the
      // unsigned subtraction from wrapping for a longer name, which gets no padding.
      if (a->shortname.size() < 14) out.text(std::string(14 - a->shortname.size(), ' '));
      out.field_string("doc", a->doc);
      out.text("\n");
    }
    return;
  }
  if (!switch_to_cp_abi(args)) error("Could not find \"%s\" in ABI list", args);
}

std::vector<std::string> cp_abi_completer(cmd_list_element *, const char *text, const char *word) {
  std::vector<std::string> &names = state().completion_names;
  if (names.empty())
    for (const cp_abi_ops *a : state().abis) names.push_back(a->shortname);
  // complete_on_enum() takes a null-terminated array of C strings. The pointers borrow from
  // `names`, which is complete by now and lives in the registry, so they stay valid after this
  // vector is gone.
  std::vector<const char *> pointers;
  for (const std::string &n : names) pointers.push_back(n.c_str());
  pointers.push_back(nullptr);
  return complete_on_enum(pointers.data(), text, word);
}

void show_cp_abi_cmd(command_args, int) {
  ui_out &out = *current_uiout();
  out.text("The currently selected C++ ABI is \"");
  out.field_string("cp-abi", abi().shortname);
  out.text("\" (");
  // For "auto" this is the text that set_cp_abi_as_auto_default() wrote, so the line shows both
  // the selection and the ABI it follows.
  out.field_string("longname", abi().longname);
  out.text(").\n");
}

void info_vtbl_command(command_args args, int) {
  // The local reference holds the evaluated value while the table is printed, because
  // cplus_print_vtable() is given only a plain reference.
  value_ref_ptr v = parse_and_eval(args != nullptr ? args : "");
  cplus_print_vtable(*v);
}

/// What values ask of the C++ ABI, answered by the selected one.
class abi_value_services final : public value_cplus_abi {
public:
  // The qualification is needed: inside the class the plain name means this member, which would
  // call itself.
  rtti value_rtti_type(value &v) override { return vesk::value_rtti_type(v); }
  void make_method_ptr(struct type *t, uint8_t *contents, CORE_ADDR value, bool is_virtual) override {
    // Values give a virtual method's table index; the encoding wants its byte offset in the table.
    if (is_virtual) {
      // The encoded pointer is taken as two words of equal size, so half its length is one table
      // entry. With a 16-byte type the word is 8, and index 3 becomes offset 24. A non-virtual
      // method's value is an address and passes unchanged.
      struct type *resolved = check_typedef(t);
      const unsigned word = resolved->length / 2;
      value *= word;
    }
    cplus_make_method_ptr(t, contents, value, is_virtual);
  }
  value_ref_ptr method_ptr_to_value(value_ref_ptr &object, value &method_pointer) override {
    return cplus_method_ptr_to_value(object, method_pointer);
  }
  value_ref_ptr virtual_fn_field(value &object, int list, int index, struct type *t, int offset) override {
    // The method's table index counts in the table of T, the class whose methods it was found among.
    value_ref_ptr held(&object);
    value_ref_ptr found = value_virtual_fn_field(held, t, list, index, t, offset);
    // An ABI that cannot tell answers null. Turning that into an error here means the callers of
    // this service get a function or an exception, never null.
    if (!found) error("Cannot call a virtual method without the C++ ABI.");
    return found;
  }
  struct type *typeid_type(veskarch *arch) override { return cplus_typeid_type(arch); }
  value_ref_ptr typeid_of(value &v) override { return cplus_typeid(v); }
  CORE_ADDR skip_trampoline(frame_info *frame, CORE_ADDR pc) override { return cplus_skip_trampoline(frame, pc); }
  bool pass_by_reference(struct type *t) override { return cp_pass_by_reference(t); }
};

// Adapts the types' hook to the ABI call. There is no value at this level, so an ABI's
// baseclass_offset() has to work from the contents and address when its last argument is null.
int types_baseclass_offset(type *t, int index, byte_view contents, int embedded_offset, uint64_t address) {
  return cp_baseclass_offset(t, index, contents.data(), embedded_offset, CORE_ADDR(address), nullptr);
}

/// The size the types floor gives pointers to methods before an ABI answers.
unsigned (*types_default_method_pointer_size)(type *method_type) = nullptr;

unsigned types_method_pointer_size(type *method_type) {
  // Reading a program's types must not fail under an ABI without pointers to methods: such a pointer keeps the
  // size the types would give it, and using it fails later with the ABI's own message.
  int size = 0;
  // catch_exception() is true when an error was caught, and `size` is then still 0, so the saved
  // default is asked instead.
  if (catch_exception(RETURN_MASK_ERROR, [&] { size = cplus_method_ptr_size(method_type); }))
    return types_default_method_pointer_size(method_type);
  return unsigned(size);
}

} // namespace

// The limit is checked before the table is added: with 8 registered, the next one is an internal
// error, and "auto" takes one of the places. Names are not compared here, so short names have to
// be distinct, as find_cp_abi() returns the first match.
int register_cp_abi(cp_abi_ops &a) {
  registry_state &s = state();
  if (s.abis.size() >= size_t(CP_ABI_MAX))
    internal_error(__FILE__, __LINE__, "Too many C++ ABIs, please increase CP_ABI_MAX in cp-abi");
  s.abis.push_back(&a);
  return 1;
}

// The whole name has to match, case included; an abbreviation is not accepted.
cp_abi_ops *find_cp_abi(std::string_view short_name) {
  for (cp_abi_ops *a : state().abis)
    if (a->shortname == short_name) return a;
  return nullptr;
}

bool switch_to_cp_abi(std::string_view short_name) {
  cp_abi_ops *a = find_cp_abi(short_name);
  if (a == nullptr) return false;
  state().current = a;
  return true;
}

// An unknown name is an internal error here, whereas switch_to_cp_abi() returns false for one. The
// named ABI has to be registered already, but "auto" itself need not be, because its record is
// reached through the state.
void set_cp_abi_as_auto_default(std::string_view short_name) {
  cp_abi_ops *a = find_cp_abi(short_name);
  if (a == nullptr)
    internal_error(__FILE__, __LINE__, "Cannot find C++ ABI \"%s\" to set it as auto default.", short_name);
  auto_abi &automatic = state().automatic;
  automatic.target = a;
  // Both texts repeat the target's name, so they are rewritten along with the target; otherwise
  // `show cp-abi` and the list would name the previous default.
  automatic.longname = format("currently \"%s\"", a->shortname);
  automatic.doc = format("Automatically selected; currently \"%s\"", a->shortname);
  // The selection, when it is "auto", follows without being made again: it is the same record.
}

const std::vector<cp_abi_ops *> &cp_abis() { return state().abis; }
const cp_abi_ops &current_cp_abi() { return abi(); }

ctor_kinds is_constructor_name(std::string_view name) { return abi().is_constructor_name(name); }
dtor_kinds is_destructor_name(std::string_view name) { return abi().is_destructor_name(name); }
bool is_vtable_name(std::string_view name) { return abi().is_vtable_name(name); }
bool cp_is_operator_name(std::string_view name) { return abi().is_operator_name(name); }

value_ref_ptr value_virtual_fn_field(value_ref_ptr &object, type *t, int list, int index, type *declaring, int offset) {
  return abi().virtual_fn_field(object, t, list, index, declaring, offset);
}

rtti_result value_rtti_type(value &v) {
  rtti_result found;
  // An object that cannot be read has no dynamic type, as one without a virtual table has none.
  if (catch_exception(RETURN_MASK_ERROR, [&] { found = abi().rtti_type(v); })) return {};
  return found;
}

int cp_baseclass_offset(type *t, int index, const uint8_t *contents, int embedded_offset, CORE_ADDR address,
                        const value *v) {
  // Checked up front, because the base class's default answer of 0 would pass for a real offset.
  if (!abi().has_baseclass_offset())
    assertion_failed(__FILE__, __LINE__, "baseclass_offset", "current_cp_abi.baseclass_offset != NULL");
  try {
    return abi().baseclass_offset(t, index, contents, embedded_offset, address, v);
  } catch (vesk_exception &caught) {
    // Only an unavailable-memory error gets the new wording; anything else goes on unchanged. The
    // replacement keeps the same error code, so callers that test for it still recognise it.
    if (caught.reason != RETURN_ERROR || caught.error != NOT_AVAILABLE_ERROR) throw;
    throw_error(NOT_AVAILABLE_ERROR, "Cannot determine virtual baseclass offset of incomplete object");
  }
}

void cplus_print_method_ptr(const uint8_t *contents, type *t, ui_file &stream) {
  abi().print_method_ptr(contents, t, stream);
}
int cplus_method_ptr_size(type *t) { return abi().method_ptr_size(t); }
void cplus_make_method_ptr(type *t, uint8_t *contents, CORE_ADDR value, bool is_virtual) {
  abi().make_method_ptr(t, contents, value, is_virtual);
}
value_ref_ptr cplus_method_ptr_to_value(value_ref_ptr &object, value &method_ptr) {
  return abi().method_ptr_to_value(object, method_ptr);
}
void cplus_print_vtable(value &v) { abi().print_vtable(v); }
value_ref_ptr cplus_typeid(value &v) { return abi().get_typeid(v); }
type *cplus_typeid_type(veskarch *arch) { return abi().get_typeid_type(arch); }
type *cplus_type_from_type_info(value &p) { return abi().get_type_from_type_info(p); }
std::string cplus_typename_from_type_info(value &p) { return abi().get_typename_from_type_info(p); }
CORE_ADDR cplus_skip_trampoline(frame_info *frame, CORE_ADDR stop_pc) { return abi().skip_trampoline(frame, stop_pc); }
bool cp_pass_by_reference(type *t) { return abi().pass_by_reference(t); }

bool cp_copy_constructor_p(const fn_field &method, const type *t) {
  // Either sign is enough: the ABI's reading of the physical name or the flag on the method. The
  // name is asked about first, so under an ABI that does not recognise constructor names this
  // raises an error even when the flag is set.
  if (is_constructor_name(method.physname) == not_a_ctor && !method.is_constructor) return false;
  type *method_type = check_typedef(method.type);
  // The fields of a method type are its parameters, `this` included. T(const T &) has 2 and goes
  // on, T() has 1 and does not, and neither does a constructor with a further parameter, even a
  // defaulted one.
  if (method_type->fields().size() != 2) return false;
  type *parameter = check_typedef(method_type->fields()[1].type);
  // The reference is to the class with or without qualifiers, a variant of the type of its own.
  return parameter->code() == TYPE_CODE_REF && check_typedef(parameter->target())->main_type == t->main_type;
}

void _initialize_cp_abi() {
  registry_state &s = state();
  // Has to come before the switch below, which finds "auto" only among the registered tables.
  register_cp_abi(s.automatic);
  (void)switch_to_cp_abi("auto");

  command_tables &t = tables();
  cmd_list_element *set = add_cmd("cp-abi", class_obscure, set_cp_abi_cmd,
                                  "Set the ABI used for inspecting C++ objects.\n\"set cp-abi\" with no arguments "
                                  "will list the available ABIs.",
                                  t.setlist);
  set_cmd_completer(set, cp_abi_completer);
  add_cmd("cp-abi", class_obscure, show_cp_abi_cmd, "Show the ABI used for inspecting C++ objects.", t.showlist);
  add_info("vtbl", info_vtbl_command,
           "Show the virtual function table for a C++ object.\nUsage: info vtbl EXPRESSION\n"
           "Evaluate EXPRESSION and display the virtual function table for the\n"
           "resulting object.");

  // Static, because values go on using the object after this function has returned.
  static abi_value_services services;
  set_cplus_abi(services);
  vesk::baseclass_offset = types_baseclass_offset;
  // The old hook is saved before it is replaced. In the other order, or if this function ran
  // twice, types_method_pointer_size() would be its own fallback and call itself without end under
  // an ABI that has no pointers to methods.
  types_default_method_pointer_size = method_pointer_size;
  method_pointer_size = types_method_pointer_size;
}

} // namespace vesk
