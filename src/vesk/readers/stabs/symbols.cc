// Stabs symbol definitions: "name:descriptor type" with the entry's value and description becomes a symbol in the
// builder's local, file or global list; and what spans entries: the globals that wait for their addresses, common
// blocks, symbol references, and the fix-up of forward-referenced types at the end of each symbol table.
#include "formats/stab.h"
#include "vesk/arch/veskarch.h"
#include "vesk/readers/stabs/stabs_state.h"
#include "vesk/support/complaints.h"
#include "vesk/support/errors.h"
#include "vesk/support/interrupt.h"
#include "vesk/symbols/cp_namespace.h"
#include "vesk/symbols/cplus_names.h"
#include "vesk/symbols/demangling.h"
#include "vesk/symbols/minimal_symbols.h"
#include "vesk/symbols/objfile.h"
#include "vesk/symbols/program_space.h"
#include "vesk/symbols/symtab_builder.h"
#include "vesk/types/builtin_types.h"
#include "vesk/types/target_float.h"
#include "vesk/types/type_construction.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <unordered_map>

namespace vesk {
namespace {

// Turns stabs of the form "name:descriptor type" into symbols and settles what spans several
// entries. define_symbol finds the end of the name, names the symbol and switches on the
// descriptor; most cases file the symbol in a list of the current builder. Globals and common
// blocks have no address yet, so they wait in global_sym_chain until scan_file_globals matches
// them with minimal symbols. Types used before their definition are resolved by
// cleanup_undefined_stabs_types, which looks up type numbers and so has to run before end_stabs
// clears them. _initialize_stabsread must run first, so that register symbols use the conversion
// below.
class stab_register_funcs final : public symbol_register_ops {
public:
  // The symbol keeps the register number as the stab gives it, and it is translated on each use. A
  // number the architecture does not have draws a complaint and reads as the stack pointer, so
  // callers always get a usable register.
  int register_number(const symbol *sym, veskarch *arch) const override {
    const int regno = veskarch_stab_reg_to_regnum(arch, int(sym->ginfo.value.ivalue));
    const int count = veskarch_num_regs(arch) + veskarch_num_pseudo_regs(arch);
    if (regno < 0 || regno >= count) {
      complaint(symfile_complaints(), "register number %d too large (max %d) in symbol %s", regno, count - 1,
                symbol_print_name(*sym));
      return veskarch_sp_regnum(arch);
    }
    return regno;
  }
};
const stab_register_funcs stab_register_ops;
// These hold the plain classes until _initialize_stabsread replaces them with the registered ones.
int stab_register_index = LOC_REGISTER, stab_regparm_index = LOC_REGPARM_ADDR;

/// The members of each common block, filed when the block ends.
std::unordered_map<symbol *, std::vector<symbol *>> &common_block_members() {
  // Filled by common_block_end and read by scan_file_globals, which clears it. The key is the
  // block's own symbol, the same pointer that waits in global_sym_chain.
  static std::unordered_map<symbol *, std::vector<symbol *>> members;
  return members;
}

symtab_builder &builder() {
  // Most descriptors file a symbol somewhere, so a stab of that kind outside an open symbol table
  // stops here.
  vesk_assert(stabs().builder != nullptr);
  return *stabs().builder;
}

/// A copy that lives as long as the record, with a zero after it.
std::string_view obstack_copy(objfile &record, std::string_view text) { return record.objfile_obstack.copy(text); }

const objfile_type &types_of(objfile &record) { return get_objfile_type(&record); }

void add_to(symbol *sym, pending **list) { builder().add_symbol_to_list(sym, list); }

/// The types after ';' of a function's stab: its parameters, ending at a lone 0 for variable arguments.
void read_function_parameters(const char *&p, type *ftype, objfile &record) {
  if (*p != ';') return;
  std::vector<field> params;
  while (*p == ';') {
    ++p;
    if (*p == 0) break;
    // Only a 0 that ends the text closes the list; in ";0;1" the 0 is read as a type like any
    // other.
    if (p[0] == '0' && p[1] == 0) break;
    type *ptype = read_type(p, record);
    // A parameter cannot have type void, so it is recorded as int.
    if (ptype->code() == TYPE_CODE_VOID) ptype = types_of(record).builtin_int;
    params.push_back(field{.type = ptype});
    if (params.size() > max_method_args) break;
  }
  // Reached even when the list is empty, so a lone ';' still marks the function as prototyped with
  // no parameters.
  set_fields(*ftype->main_type, params);
  ftype->main_type->flag_prototyped = true;
}

/// 'c': a constant, "=" and its kind.
symbol *define_constant(symbol *sym, const char *p, objfile &record) {
  // The error type is set first and replaced only when the text proves good. A malformed constant
  // is thus still filed under its name, with the error type.
  sym->domain = VAR_DOMAIN;
  sym->aclass_index = LOC_CONST;
  sym->type = types_of(record).builtin_error;
  const auto file = [&] {
    add_to(sym, &builder().file_symbols);
    return sym;
  };
  if (*p != '=') return file();
  ++p;
  const char kind = *p;
  if (kind) ++p;
  switch (kind) {
  case 'r': {
    type *dbl = types_of(record).builtin_double;
    const DOUBLEST d = std::strtold(p, nullptr);
    uint8_t *bytes = static_cast<uint8_t *>(record.objfile_obstack.allocate(dbl->length));
    // The number is converted to the target's format for double, in memory that lives as long as
    // the record.
    store_typed_floating(byte_span(bytes, dbl->length), dbl, d);
    sym->type = dbl;
    sym->ginfo.value.bytes = bytes;
    sym->aclass_index = LOC_CONST_BYTES;
    break;
  }
  case 'i':
    sym->type = types_of(record).builtin_long;
    sym->ginfo.value.ivalue = int(std::strtol(p, nullptr, 10));
    break;
  case 'c':
    sym->type = types_of(record).builtin_char;
    sym->ginfo.value.ivalue = int(std::strtol(p, nullptr, 10));
    break;
  case 's': {
    const char quote = *p;
    if (quote != '\'' && quote != '"') break;
    ++p;
    std::string text;
    while (*p && *p != quote) {
      // A backslash is dropped only before the quote that opened the string; before any other
      // character it stays as text.
      if (*p == '\\' && p[1] == quote) ++p;
      text.push_back(*p++);
    }
    // The text ended without a closing quote, so the error type stays.
    if (*p != quote) break;
    // The upper bound counts the closing zero: "abc" gets the range 0 to 3, four elements.
    type *range = create_range_type(nullptr, types_of(record).builtin_int, 0, int64_t(text.size()));
    sym->type = create_array_type(nullptr, types_of(record).builtin_char, range);
    // The characters and the zero after them.
    sym->ginfo.value.bytes = reinterpret_cast<const uint8_t *>(record.objfile_obstack.copy(text).data());
    sym->aclass_index = LOC_CONST_BYTES;
    break;
  }
  case 'e': {
    // An enum constant or other typed value, written as a type, ',' and a number. Without the
    // comma the value is missing, so the type just read is not used.
    type *t = read_type(p, record);
    if (*p != ',') {
      sym->type = types_of(record).builtin_error;
      break;
    }
    ++p;
    sym->type = t;
    sym->ginfo.value.ivalue = int(std::strtol(p, nullptr, 10));
    break;
  }
  default: break;
  }
  return file();
}

/// The architecture's static-name transformation of a static symbol, with its minimal symbol's address.
void transform_static_name(symbol *sym, objfile &record) {
  veskarch *arch = get_objfile_arch(record);
  if (!arch || !veskarch_static_transform_name_p(arch)) return;
  // A copy is needed because the symbol's name is replaced below while the old one is still in
  // use.
  const std::string linkage(sym->ginfo.name);
  const char *transformed = veskarch_static_transform_name(arch, linkage.c_str());
  if (!transformed || linkage == transformed) return;
  // The new name is taken only if a minimal symbol with the original name exists in this record;
  // otherwise the symbol keeps its name and the address from the stab.
  if (bound_minimal_symbol msym = lookup_minimal_symbol(linkage, nullptr, &record)) {
    symbol_set_names(sym->ginfo, transformed, true, record);
    sym->ginfo.value.address = msym.address();
  }
}

/// The name that the compiler gives a symbol whose text starts with the C++ marker ("this", "eh_throw"); empty when
/// the text is an ordinary name.
std::string_view compiler_name(const char *string, veskarch *arch) {
  // Only the first two characters are looked at: with '$' as marker, "$t" gives "this".
  if (!is_cplus_marker(string[0])) return {};
  switch (string[1]) {
  case 't': return "this";
  case 'e': return "eh_throw";
  // These are ordinary names that merely start with the marker, so they pass without a complaint.
  case 'v':
  case '_': return {};
  case 'X':
    // On a target that transforms static names this form is expected; elsewhere it is reported as
    // unknown.
    if (arch && veskarch_static_transform_name_p(arch)) return {};
    [[fallthrough]];
  default: complaint(symfile_complaints(), "Unknown C++ symbol name `%s'", string); return {};
  }
}

/// Names the symbol: one of the compiler's own names, or NAME, canonical in C++.
void name_symbol(symbol &sym, std::string_view text, enum language language, veskarch *arch, objfile &record) {
  // `text` must point into the whole stab string: compiler_name reads by pointer and may look at
  // the character after a one-letter name.
  if (const std::string_view special = compiler_name(text.data(), arch); !special.empty()) {
    symbol_set_names(sym.ginfo, special, true, record);
    return;
  }
  symbol_set_language(sym.ginfo, language);
  std::string name(text);
  // Different spellings of one C++ name are brought to a single form, so that later lookups by
  // name match. If there is no canonical form, the name stays as written.
  if (language == language_cplus)
    if (std::optional<std::string> canonical = installed_cplus_name_services().canonicalize_string(name))
      name = std::move(*canonical);
  symbol_set_names(sym.ginfo, name, true, record);
  if (language == language_cplus)
    cp_scan_for_anonymous_namespaces(builder().using_directives, sym, record.objfile_obstack);
}

/// 'p': a parameter on the stack; "pF" one that points to a function. Where the caller promotes small integers to
/// int, a big-endian target holds the int.
void parameter_symbol(symbol &sym, const char *&p, CORE_ADDR valu, veskarch *arch, objfile &record) {
  if (*p == 'F') {
    ++p;
    sym.type = lookup_pointer_type(lookup_function_type(read_type(p, record)));
  } else {
    sym.type = read_type(p, record);
  }
  sym.aclass_index = LOC_ARG;
  sym.ginfo.value.ivalue = LONGEST(valu);
  sym.domain = VAR_DOMAIN;
  sym.is_argument = true;
  add_to(&sym, &builder().local_symbols);
  // This applies only to big-endian targets that do not believe such stabs. With a 4-byte int, a
  // 2-byte signed integer becomes int and an unsigned one unsigned int, so that reading at the
  // given address yields the whole promoted value.
  if (arch && veskarch_byte_order(arch) == ORX_ENDIAN_BIG && stabs().processing_pelk_compilation == 0 &&
      !veskarch_believe_pcc_promotion(arch)) {
    type *t = sym.type;
    const unsigned int_bytes = unsigned(veskarch_int_bit(arch)) / 8;
    if (t->length < int_bytes && t->code() == TYPE_CODE_INT)
      sym.type = t->is_unsigned() ? types_of(record).builtin_unsigned_int : types_of(record).builtin_int;
  }
}

/// 'r': a variable in a register. A parameter that the caller passed in memory and that lives in a register is one
/// symbol: the parameter just defined, which is returned in place of SYM.
symbol *register_symbol(symbol *sym, const char *&p, CORE_ADDR valu, veskarch *arch, objfile &record) {
  // Returns the symbol that now stands for the variable, which may not be `sym`; define_symbol
  // must go on with the result.
  sym->type = read_type(p, record);
  sym->aclass_index = uint8_t(stab_register_index);
  sym->ginfo.value.ivalue = LONGEST(valu);
  sym->domain = VAR_DOMAIN;
  // Outside a function a register variable belongs to the whole file.
  if (!builder().within_function) {
    add_to(sym, &builder().file_symbols);
    return sym;
  }
  pending *locals = builder().local_symbols;
  // Only the newest local symbol is compared, so the register entry must directly follow its
  // parameter. The parameter keeps its place in the list and its argument mark, while `sym` is
  // filed nowhere.
  if (locals && locals->nsyms > 0 && arch && veskarch_stabs_argument_has_addr(arch, sym->type)) {
    symbol *prev = locals->symbol[locals->nsyms - 1];
    if ((prev->aclass() == LOC_REF_ARG || prev->aclass() == LOC_ARG) && prev->ginfo.name == sym->ginfo.name) {
      prev->aclass_index = uint8_t(stab_register_index);
      prev->type = sym->type;
      prev->ginfo.value.ivalue = sym->ginfo.value.ivalue;
      return prev;
    }
  }
  add_to(sym, &builder().local_symbols);
  return sym;
}

/// 't': a typedef, which names its type when the type has no name; Ada's also stands as a tag. False for a nameless
/// one, which defines only its type.
bool typedef_symbol(symbol &sym, const char *&p, CORE_ADDR valu, bool nameless, enum language language,
                    objfile &record) {
  const bool ada_copy = language == language_ada;
  // The type is read even for a nameless stab, because reading is what defines its number for
  // later entries.
  sym.type = read_type(p, record);
  if (nameless) return false;
  sym.aclass_index = LOC_TYPEDEF;
  sym.ginfo.value.ivalue = LONGEST(valu);
  sym.domain = VAR_DOMAIN;
  type *t = sym.type;
  if (!t->name().empty() && (t->code() == TYPE_CODE_STRUCT || t->code() == TYPE_CODE_UNION)) {
    // Bases read before their types had names were left with empty names; by now the types may
    // have them. The count is held to the fields present, so a record that failed part way is not
    // read past its end.
    const int bases =
        std::min(int(t->main_type->type_specific.cplus_stuff->n_baseclasses), int(t->main_type->fields.size()));
    for (int i = bases - 1; i >= 0; --i)
      if (t->main_type->fields[size_t(i)].name.empty())
        t->main_type->fields[size_t(i)].name = type_name_no_tag(t->main_type->fields[size_t(i)].type);
  }
  if (t->name().empty()) {
    // A type object is shared by all its uses. Giving "pointer to char" this typedef's name would
    // show the name wherever that pointer appears, so pointers and functions stay nameless, except
    // in Pascal and for "__vtbl_ptr_type".
    if ((t->code() == TYPE_CODE_PTR && sym.ginfo.name != "__vtbl_ptr_type") || t->code() == TYPE_CODE_FUNC) {
      if (language == language_pascal) t->main_type->name = sym.ginfo.name;
    } else {
      t->main_type->name = sym.ginfo.name;
    }
  }
  add_to(&sym, &builder().file_symbols);
  if (ada_copy) {
    symbol *copy = allocate_symbol(record);
    *copy = sym;
    // The copy must not inherit the original's hash link, since each symbol is linked into a table
    // on its own.
    copy->hash_next = nullptr;
    copy->domain = STRUCT_DOMAIN;
    add_to(copy, &builder().file_symbols);
  }
  return true;
}

/// 'T': a tag, and with "Tt" a typedef of the same name too. False for a nameless one, which defines only its type.
bool tag_symbol(symbol &sym, const char *&p, CORE_ADDR valu, bool nameless, objfile &record) {
  const bool typedef_too = *p == 't';
  if (typedef_too) ++p;
  sym.type = read_type(p, record);
  if (nameless) return false;
  sym.aclass_index = LOC_TYPEDEF;
  sym.ginfo.value.ivalue = LONGEST(valu);
  sym.domain = STRUCT_DOMAIN;
  // The first tag wins: a type that already has one keeps it when another tag names the same type.
  if (sym.type->main_type->tag_name.empty()) sym.type->main_type->tag_name = obstack_copy(record, sym.ginfo.name);
  add_to(&sym, &builder().file_symbols);
  if (typedef_too) {
    symbol *copy = allocate_symbol(record);
    *copy = sym;
    copy->hash_next = nullptr;
    copy->domain = VAR_DOMAIN;
    // As with the tag, a name the type already has is left alone.
    if (sym.type->name().empty()) sym.type->main_type->name = obstack_copy(record, sym.ginfo.name);
    add_to(copy, &builder().file_symbols);
  }
  return true;
}

} // namespace

// Falls back to C when no symbol table or file is open, so that callers can ask at any time.
enum language stabs_current_language() {
  symtab_builder *b = stabs().builder;
  if (!b || !b->current_subfile()) return language_c;
  return b->current_subfile()->language;
}

// Returns null without a builder, which callers can treat as an empty list.
pending *stabs_file_symbols() { return stabs().builder ? stabs().builder->file_symbols : nullptr; }

// Finds the ':' that separates the name from the descriptor, stepping over "::". In "A::b:F1" the
// colon at 1 is followed by another, so the search resumes at 3 and returns the one at 4. Returns
// null when there is no such colon.
const char *stab_name_end(const char *string) {
  if (!string || *string == 0) return nullptr;
  const char *p;
  if (*string == '+' || *string == '-') {
    // A method name such as "+[Cls sel:]" may hold single colons, so the search starts at the ']'.
    // A name of this kind without its brackets is an error rather than a complaint, and it leaves
    // the function by throwing.
    const char *close = string[1] == '[' ? std::strchr(string, ']') : nullptr;
    if (!close) error("invalid symbol name \"%s\"", string);
    p = std::strchr(close, ':');
  } else {
    p = std::strchr(string, ':');
  }
  while (p && p[1] == ':') p = std::strchr(p + 2, ':');
  return p;
}

symbol *define_symbol(CORE_ADDR valu, const char *string, int desc, int stab_type, objfile &record) {
  stabs_state &state = stabs();
  veskarch *arch = get_objfile_arch(record);
  if (!string || *string == 0) return nullptr;
  // A method name of the "+[class selector]" kind must be whole even when no type follows it.
  if ((*string == '+' || *string == '-') && !(string[1] == '[' && std::strchr(string, ']')))
    error("invalid symbol name \"%s\"", string);
  // Text without a colon defines no symbol. It is dropped without a complaint, unlike a string
  // whose colons come only in pairs.
  if (!std::strchr(string, ':')) return nullptr;
  const char *p = stab_name_end(string);
  if (!p) {
    complaint(symfile_complaints(), "Bad stabs string '%s'", string);
    return nullptr;
  }
  // Either nothing or a single space before the colon counts as no name; such typedefs and tags
  // define only their type.
  const bool nameless = p == string || (p == string + 1 && *string == ' ');
  symbol *sym = allocate_symbol(record);
  state.current_symbol = sym;
  sym->line = uint16_t(state.processing_pelk_compilation ? desc : 0);
  const enum language language = stabs_current_language();

  name_symbol(*sym, {string, size_t(p - string)}, language, arch, record);
  ++p;
  char descriptor = *p;
  // A type that follows the colon at once means a local variable, as in "i:1". The character
  // belongs to the type, so the cursor is not moved past it. At the end of the text the cursor
  // stays on the zero.
  if ((descriptor >= '0' && descriptor <= '9') || descriptor == '(' || descriptor == '-')
    descriptor = 'l';
  else if (descriptor)
    ++p;

  switch (descriptor) {
  case 'c': return define_constant(sym, p, record);
  case 'C':
    sym->type = read_type(p, record);
    sym->aclass_index = LOC_LABEL;
    sym->domain = VAR_DOMAIN;
    sym->ginfo.value.address = valu;
    add_to(sym, &builder().local_symbols);
    break;
  case 'f':
  case 'F': {
    type *t = read_type(p, record);
    // The stab gives the return type, so it is wrapped into a function type unless it already is
    // one.
    if (t->code() != TYPE_CODE_FUNC) t = lookup_function_type(t);
    t->main_type->flag_prototyped = true;
    sym->type = t;
    sym->aclass_index = LOC_BLOCK;
    sym->domain = VAR_DOMAIN;
    add_to(sym, descriptor == 'f' ? &builder().file_symbols : &builder().global_symbols);
    read_function_parameters(p, t, record);
    break;
  }
  case 'G':
    sym->type = read_type(p, record);
    sym->aclass_index = LOC_STATIC;
    sym->domain = VAR_DOMAIN;
    // The stab of a global carries no address. The symbol waits under the hash of its name until
    // scan_file_globals finds the address; names that begin with '#' do not wait.
    if (!sym->ginfo.name.starts_with('#')) state.global_sym_chain[size_t(hashname(sym->ginfo.name))].push_back(sym);
    add_to(sym, &builder().global_symbols);
    break;
  case 's':
  case 'l':
  case 'X':
    sym->type = read_type(p, record);
    sym->aclass_index = LOC_LOCAL;
    sym->ginfo.value.ivalue = LONGEST(valu);
    sym->domain = VAR_DOMAIN;
    add_to(sym, &builder().local_symbols);
    break;
  case 'p': parameter_symbol(*sym, p, valu, arch, record); break;
  case 'P':
    // In a function entry 'P' describes a function, not a parameter. Its types are read, but the
    // symbol is filed in no list. In other entries it is a parameter in a register, like 'R'.
    if (stab_type == N_FUN) {
      type *t = read_type(p, record);
      if (t->code() != TYPE_CODE_FUNC) t = lookup_function_type(t);
      read_function_parameters(p, t, record);
      sym->type = t;
      return sym;
    }
    [[fallthrough]];
  case 'R':
    sym->type = read_type(p, record);
    sym->aclass_index = uint8_t(stab_register_index);
    sym->is_argument = true;
    sym->ginfo.value.ivalue = LONGEST(valu);
    sym->domain = VAR_DOMAIN;
    add_to(sym, &builder().local_symbols);
    break;
  case 'a':
    sym->type = read_type(p, record);
    sym->aclass_index = uint8_t(stab_regparm_index);
    sym->is_argument = true;
    sym->ginfo.value.ivalue = LONGEST(valu);
    sym->domain = VAR_DOMAIN;
    add_to(sym, &builder().local_symbols);
    break;
  case 'r': sym = register_symbol(sym, p, valu, arch, record); break;
  case 'S':
  case 'V':
    sym->type = read_type(p, record);
    sym->aclass_index = LOC_STATIC;
    sym->ginfo.value.address = valu;
    sym->domain = VAR_DOMAIN;
    // This has to come after the address is stored, since the minimal symbol's address replaces
    // it.
    transform_static_name(sym, record);
    add_to(sym, descriptor == 'S' ? &builder().file_symbols : &builder().local_symbols);
    break;
  case 't':
    if (!typedef_symbol(*sym, p, valu, nameless, language, record)) return nullptr;
    break;
  case 'T':
    if (!tag_symbol(*sym, p, valu, nameless, record)) return nullptr;
    break;
  case 'v':
    sym->type = read_type(p, record);
    sym->aclass_index = LOC_REF_ARG;
    sym->is_argument = true;
    sym->ginfo.value.ivalue = LONGEST(valu);
    sym->domain = VAR_DOMAIN;
    add_to(sym, &builder().local_symbols);
    break;
  // An unknown descriptor still yields a filed symbol, with the error type and the constant 0, so
  // the name can be found.
  default:
    sym->type = types_of(record).builtin_error;
    sym->aclass_index = LOC_CONST;
    sym->ginfo.value.ivalue = 0;
    sym->domain = VAR_DOMAIN;
    add_to(sym, &builder().file_symbols);
    break;
  }

  // An argument that the caller passes by its address is found through it.
  if (arch && sym->is_argument && veskarch_stabs_argument_has_addr(arch, sym->type)) {
    // The stored number or offset stays the same and only its meaning changes, from the place of
    // the value to the place of its address. A parameter that register_symbol merged is still
    // marked as an argument and in the register class, so it is converted here too.
    if (sym->aclass_index == stab_register_index)
      sym->aclass_index = uint8_t(stab_regparm_index);
    else if (sym->aclass_index == LOC_ARG)
      sym->aclass_index = LOC_REF_ARG;
  }
  return sym;
}

// Records where the local list stands now; the symbols added after this point are the members of
// the block. A block opened inside another replaces it after the complaint.
void common_block_start(const char *name, objfile &record) {
  stabs_state &state = stabs();
  if (state.common_block_name) complaint(symfile_complaints(), "Invalid symbol data: common block within common block");
  state.common_block = builder().local_symbols;
  state.common_block_i = state.common_block ? state.common_block->nsyms : 0;
  // The name is copied because it is needed again when the block ends, at a later entry.
  state.common_block_name = obstack_copy(record, name).data();
}

void common_block_end(objfile &record) {
  stabs_state &state = stabs();
  if (!state.common_block_name) {
    complaint(symfile_complaints(), "ECOMM symbol unmatched by BCOMM");
    return;
  }
  symbol *sym = allocate_symbol(record);
  symbol_set_names(sym->ginfo, state.common_block_name, false, record);
  sym->aclass_index = LOC_BLOCK;
  // If the list held 3 symbols in its newest block at the start and now holds 5, the members are
  // those at 3 and 4. If the list was empty at the start, the noted block is null and the walk
  // takes everything.
  std::vector<symbol *> members;
  // The blocks newer than the noted one entirely, then the noted one from its noted fill on.
  std::vector<pending *> newer;
  pending *at = builder().local_symbols;
  for (; at && at != state.common_block; at = at->next) newer.push_back(at);
  for (pending *block : newer)
    for (int j = 0; j < block->nsyms; ++j) members.push_back(block->symbol[j]);
  if (at)
    for (int j = state.common_block_i; j < at->nsyms; ++j) members.push_back(at->symbol[j]);
  common_block_members()[sym] = std::move(members);
  // The block's symbol goes into no symbol list. It waits in the chain only to carry the block's
  // address to its members.
  state.global_sym_chain[size_t(hashname(sym->ginfo.name))].push_back(sym);
  state.common_block_name = nullptr;
}

void scan_file_globals(objfile &record) {
  stabs_state &state = stabs();
  const auto chain_empty = [&] {
    for (const auto &bucket : state.global_sym_chain)
      if (!bucket.empty()) return false;
    return true;
  };
  // The main symbol file is searched before the record itself. A match removes the symbol from its
  // chain, so the first address found is the one that stays.
  objfile *main = record.pspace ? record.pspace->symfile_object_file : nullptr;
  for (objfile *source : {main != &record ? main : nullptr, &record}) {
    if (!source || chain_empty()) continue;
    for (minimal_symbol &msym : objfile_msymbols(*source)) {
      quit_if_interrupted();
      // Symbols local to a file can share a name with a global and must not give it their address.
      if (msym.type == mst_file_text || msym.type == mst_file_data || msym.type == mst_file_bss) continue;
      std::vector<symbol *> &bucket = state.global_sym_chain[size_t(hashname(msym.linkage_name()))];
      for (size_t i = 0; i < bucket.size();) {
        symbol *sym = bucket[i];
        // A bucket holds every name with the same hash, so the names themselves still have to be
        // compared.
        if (sym->ginfo.name != msym.linkage_name()) {
          ++i;
          continue;
        }
        if (sym->aclass() == LOC_BLOCK) {
          for (symbol *member : common_block_members()[sym]) {
            // A member holds its offset within the block, so the block's address is added. The
            // block then leaves the chain, which keeps the address from being added twice.
            member->ginfo.value.address += msym.address();
            member->ginfo.section = msym.ginfo.section;
          }
        } else {
          sym->ginfo.value.address = msym.address();
        }
        sym->ginfo.section = msym.ginfo.section;
        // The next symbol slides into position `i`, which is why the index does not advance here.
        bucket.erase(bucket.begin() + long(i));
      }
    }
  }
  for (auto &bucket : state.global_sym_chain) {
    for (symbol *sym : bucket) {
      sym->ginfo.value.ivalue = 0;
      // A global without an address is kept but marked unresolved, so its zero is not taken for a
      // real address. A common block has no such class and only gets a complaint.
      if (sym->aclass() == LOC_STATIC)
        sym->aclass_index = LOC_UNRESOLVED;
      else
        complaint(symfile_complaints(), "%s: common block `%s' from global_sym_chain unresolved", objfile_name(record),
                  symbol_print_name(*sym));
    }
    bucket.clear();
  }
  // The keys are symbols of this record, so the map must not outlast this pass.
  common_block_members().clear();
}

void cleanup_undefined_stabs_types(objfile &record) {
  (void)record;
  stabs_state &state = stabs();
  for (type *t : state.undef_types) {
    switch (t->code()) {
    case TYPE_CODE_STRUCT:
    case TYPE_CODE_UNION:
    case TYPE_CODE_ENUM: {
      // The type was completed after it was put on the list, so there is nothing to do.
      if (!t->main_type->flag_stub) break;
      const std::string_view name = t->main_type->tag_name;
      if (name.empty()) {
        complaint(symfile_complaints(), "need a type name");
        break;
      }
      for (pending *list = stabs_file_symbols(); list; list = list->next)
        for (int i = 0; i < list->nsyms; ++i) {
          symbol *sym = list->symbol[i];
          // A match must agree in tag, in code and in instance flags, so "struct s" is not
          // completed from "union s". A stub without a match stays a stub, with no complaint.
          if (sym->aclass() == LOC_TYPEDEF && sym->domain == STRUCT_DOMAIN && sym->type->code() == t->code() &&
              sym->type->instance_flags == t->instance_flags && sym->ginfo.name == name && sym->type != t)
            replace_type(t, sym->type);
        }
      break;
    }
    default:
      complaint(symfile_complaints(), "forward-referenced types left unresolved, type code %d.", int(t->code()));
      break;
    }
  }
  state.undef_types.clear();
  // Types without a name are found by number instead.
  for (const nat &n : state.noname_undefs) {
    if (n.typenums.file < 0 || n.typenums.index < 0) continue;
    if (size_t(n.typenums.file) >= state.this_object_header_files.size()) continue;
    type **slot = dbx_lookup_type(n.typenums, record);
    // The slot must hold a defined type other than this one. If its target chain led back to
    // `n.t`, the replacement would make a type that refers to itself without end.
    if (slot && *slot && *slot != n.t && (*slot)->code() != TYPE_CODE_UNDEF && !target_chain_reaches(*slot, n.t)) {
      n.t->instance_flags = (*slot)->instance_flags;
      replace_type(n.t, *slot);
    }
  }
  state.noname_undefs.clear();
}

void finish_global_stabs(objfile &) {
  // No reader of this system adds pending global stabs.
}

void start_stabs() {
  // Starts a symbol table with one header file entry, for file number 0, and with no types. A
  // common block left open by the previous table is forgotten.
  stabs_state &state = stabs();
  state.this_object_header_files.assign(1, 0);
  state.type_vector.clear();
  state.common_block_name = nullptr;
}

void end_stabs() { stabs().type_vector.clear(); }

// For "#12=" and more text, returns 12 with the cursor after the '='. For "#12" alone it returns
// -1 with the cursor after the digits, so a use of a reference and a definition can be told apart.
// Without a '#' the cursor does not move.
int symbol_reference_defined(const char *&pp) {
  const char *p = pp;
  if (*p != '#') return -1;
  ++p;
  long refnum = 0;
  const char *digits = p;
  while (*p >= '0' && *p <= '9') {
    // Digits stop counting once the number reaches 100000000, so it stays below 1000000000 and
    // fits a 32-bit long. They are still stepped over, and the number is refused at the end.
    if (refnum < 100000000) refnum = refnum * 10 + (*p - '0');
    ++p;
  }
  pp = p;
  if (p == digits || *p != '=') return -1;
  pp = p + 1;
  return refnum < 100000000 ? int(refnum) : -1;
}

void ref_add(int refnum, symbol *sym, const char *stabs_text, CORE_ADDR value) {
  stabs_state &state = stabs();
  // Numbers outside the table's limit are ignored, so one damaged entry cannot make the table
  // huge.
  if (refnum < 0 || size_t(refnum) >= largest_table_index()) return;
  if (refnum >= state.ref_count) state.ref_count = refnum + 1;
  // The table grows in steps of 100: a count of 5 gives 100 slots and a count of 101 gives 200.
  if (size_t(state.ref_count) > state.refs.size()) state.refs.resize((size_t(state.ref_count) + 99) / 100 * 100);
  state.refs[size_t(refnum)] = {stabs_text, value, sym};
}

symbol *ref_search(int refnum) {
  stabs_state &state = stabs();
  // The bound is the count of numbers seen, not the table's size, because the table is rounded up.
  if (refnum < 0 || refnum >= state.ref_count) return nullptr;
  return state.refs[size_t(refnum)].sym;
}

void stabsread_clear_cache() {
  // The count and the table are reset together, since ref_search trusts the count as its bound.
  stabs().ref_count = 0;
  stabs().refs.clear();
}

void stabsread_new_init() {
  // Symbols that still wait here belong to an earlier read and must not be matched in the next
  // one.
  for (auto &bucket : stabs().global_sym_chain) bucket.clear();
  common_block_members().clear();
}

void _initialize_stabsread() {
  register_predefined_type_key();
  stabs().undef_types.reserve(20);
  stabs().noname_undefs.reserve(20);
  // Both classes share one set of operations, because a register that holds a value and one that
  // holds an address are numbered alike.
  stab_register_index = register_symbol_register_impl(LOC_REGISTER, &stab_register_ops);
  stab_regparm_index = register_symbol_register_impl(LOC_REGPARM_ADDR, &stab_register_ops);
}

} // namespace vesk
