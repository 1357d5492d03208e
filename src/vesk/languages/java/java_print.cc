// Java values and types as Java shows them: object references as the class name and an address, objects by their
// run-time class, arrays and strings from their layout in memory, and classes as class declarations.
#include "vesk/languages/java/java_language.h"

#include "vesk/languages/c/c_type_print.h"
#include "vesk/languages/c/c_value_print.h"
#include "vesk/languages/class_printing.h"
#include "vesk/languages/cplus/cp_abi.h"
#include "vesk/languages/type_printing.h"
#include "vesk/support/annotations.h"
#include "vesk/support/errors.h"
#include "vesk/support/interrupt.h"
#include "vesk/support/numbers.h"
#include "vesk/support/pager.h"
#include "vesk/symbols/cplus_names.h"
#include "vesk/symbols/demangling.h"
#include "vesk/symbols/symbol_printing.h"
#include "vesk/target/target.h"
#include "vesk/types/builtin_types.h"
#include "vesk/types/class_layout.h"
#include "vesk/types/type_construction.h"
#include "vesk/types/type_predicates.h"
#include "vesk/values/casts.h"
#include "vesk/values/members.h"
#include "vesk/values/memory_values.h"
#include "vesk/values/scalar_conversion.h"
#include "vesk/values/string_print.h"
#include "vesk/values/target_integer.h"
#include "vesk/values/value_format.h"

#include <algorithm>

namespace vesk {
namespace {

bool pretty(const value_print_options &options) { return options.prettyformat == Val_prettyformat; }

bool big_endian(veskarch *arch) { return get_type_layout(arch).order == ::byte_order::big; }

std::string_view tag_name(const type *t) { return t->main_type->tag_name; }

/// The elements of a Java array object: its length after the object header, then the elements.
void print_java_array(type *t, CORE_ADDR address, ui_file &stream, const value_print_options &options) {
  veskarch *arch = get_type_arch(t);
  const std::string_view name = tag_name(t);
  type *element = java_primitive_type_from_name(arch, name.substr(0, name.size() - 2));
  const CORE_ADDR header = CORE_ADDR(get_java_object_header_size(arch));
  const int64_t length = read_memory_integer(address + header, 4, big_endian(arch));
  const CORE_ADDR first = address + header + 4;
  // The length is read from the program: one whose elements would run past the end of the address space is no
  // array's, and is not walked.
  const type_layout &layout = get_type_layout(arch);
  const unsigned element_size = element != nullptr ? check_typedef(element)->length : layout.ptr_bit / 8;
  const uint64_t address_space = layout.addr_bit >= 64 ? UINT64_MAX : (uint64_t(1) << layout.addr_bit);
  if (length > 0 && (first >= address_space || uint64_t(length) > (address_space - first) / std::max(element_size, 1u)))
    error("Java array at %s has an invalid length (%ld)", paddress(arch, address), long(length));
  fprintf_filtered(stream, "{length: %ld", long(length));
  int64_t i = 0;
  unsigned runs = 0;
  const auto print_run_label = [&stream](int64_t from, int64_t to) {
    if (from == to)
      fprintf_filtered(stream, "%d: ", int(from));
    else
      fprintf_filtered(stream, "%d..%d: ", int(from), int(to));
  };
  if (element == nullptr) {
    // References: addresses of the pointer width.
    const unsigned width = element_size;
    const auto element_at = [&](int64_t index) {
      return read_memory_unsigned_integer(first + CORE_ADDR(index) * width, int(width), big_endian(arch));
    };
    while (i < length && runs < options.print_max) {
      quit_if_interrupted();
      fputs_filtered(", ", stream);
      wrap_here("  ");
      const uint64_t current = element_at(i);
      int64_t next = i + 1;
      while (next < length && element_at(next) == current) {
        quit_if_interrupted();
        ++next;
      }
      print_run_label(i, next - 1);
      if (current == 0)
        fputs_filtered("null", stream);
      else
        fprintf_filtered(stream, "@%s", paddress(arch, CORE_ADDR(current)));
      ++runs;
      i = next;
    }
  } else {
    const unsigned size = element_size;
    value_print_options opts = options;
    opts.deref_ref = true;
    while (i < length && runs < options.print_max) {
      quit_if_interrupted();
      fputs_filtered(", ", stream);
      wrap_here("  ");
      value_ref_ptr current = value_at_lazy(element, first + CORE_ADDR(i) * size);
      int64_t next = i + 1;
      while (next < length) {
        quit_if_interrupted();
        value_ref_ptr candidate = value_at_lazy(element, first + CORE_ADDR(next) * size);
        if (current->lazy) value_fetch_lazy(*current);
        if (candidate->lazy) value_fetch_lazy(*candidate);
        if (!value_available_contents_eq(*current, 0, *candidate, 0, int(size))) break;
        ++next;
      }
      print_run_label(i, next - 1);
      common_val_print(current.get(), stream, 1, opts, current_language());
      ++runs;
      i = next;
    }
  }
  if (i < length) fputs_filtered("...", stream);
  fputs_filtered("}", stream);
}

/// The characters of a java.lang.String object: `count` of Java's char from `data` + `boffset`.
void print_java_string(value &reference, ui_file &stream, const value_print_options &options) {
  veskarch *arch = get_type_arch(reference.type);
  CORE_ADDR data = 0, offset = 0;
  int64_t count = 0;
  {
    value_mark mark;
    value_ref_ptr object(&reference);
    data = value_as_address(*value_struct_elt(object, nullptr, "data", nullptr, nullptr));
    object = value_ref_ptr(&reference);
    offset = value_as_address(*value_struct_elt(object, nullptr, "boffset", nullptr, nullptr));
    object = value_ref_ptr(&reference);
    count = int64_t(value_as_address(*value_struct_elt(object, nullptr, "count", nullptr, nullptr)));
  }
  val_print_string(get_builtin_java_type(arch).builtin_char, "", data + offset, int(count), stream, options);
}

/// A constructor's list bears the class's name; the lists of classes read from the program bear it unqualified.
bool is_java_type_method_list(const fn_fieldlist &list, std::string_view class_name) {
  const size_t dot = class_name.rfind('.');
  return list.name == class_name || (dot != std::string_view::npos && list.name == class_name.substr(dot + 1));
}

} // namespace

void java_value_print(value &v, ui_file &stream, const value_print_options &options) {
  value_ref_ptr val(&v);
  type *t = val->type;
  CORE_ADDR address = value_address(*val);
  if (is_object_type(t)) {
    value_ref_ptr object = val;
    while (check_typedef(object->type)->code() == TYPE_CODE_PTR) object = value_ind(*object);
    if (value_address(*object) != 0) {
      value_ref_ptr clas = java_class_from_object(*val);
      if (type *real = type_from_class(get_type_arch(t), *clas)) {
        t = lookup_pointer_type(real);
        // A reference that is not in memory (a cast's result) is converted instead of read again.
        val = val->lval == lval_memory ? value_at(t, address) : value_cast(t, *val);
      }
    }
  }
  type *resolved = check_typedef(t);
  if (resolved->code() == TYPE_CODE_PTR && value_as_address(*val) != 0) {
    type_print(resolved->target(), "", stream, -1);
  }
  // The array object itself shows its elements; a reference to one shows as every reference does.
  if (resolved->code() == TYPE_CODE_STRUCT && !tag_name(resolved).empty() && tag_name(resolved).back() == ']') {
    print_java_array(resolved, value_address(*val), stream, options);
    return;
  }
  type *target = resolved->code() == TYPE_CODE_PTR ? check_typedef(resolved->target()) : nullptr;
  if (target != nullptr && target->code() == TYPE_CODE_STRUCT && tag_name(target) == "java.lang.String" &&
      (options.format == 0 || options.format == 's') && address != 0 && value_as_address(*val) != 0) {
    fputs_filtered(" ", stream);
    print_java_string(*val, stream, options);
    return;
  }
  value_print_options opts = options;
  opts.deref_ref = true;
  common_val_print(val.get(), stream, 0, opts, current_language());
}

void java_val_print(type *t, int embedded_offset, CORE_ADDR address, ui_file &stream, int recurse, value &original,
                    const value_print_options &options) {
  t = check_typedef(t);
  const uint8_t *bytes = value_contents_for_printing(original).data() + embedded_offset;
  switch (t->code()) {
  case TYPE_CODE_PTR: {
    if (options.format != 0 && options.format != 's') {
      val_print_scalar_formatted(t, embedded_offset, original, options, 0, stream);
      return;
    }
    const CORE_ADDR pointer = unpack_pointer(t, bytes);
    if (pointer == 0) {
      fputs_filtered("null", stream);
      return;
    }
    if (check_typedef(t->target())->code() == TYPE_CODE_FUNC) {
      print_services().print_address_demangle(options, get_type_arch(t), pointer, stream, demangle());
      return;
    }
    if (options.addressprint && options.format != 's') {
      fputs_filtered("@", stream);
      print_longest(stream, 'x', true, int64_t(pointer));
    }
    return;
  }
  case TYPE_CODE_CHAR:
  case TYPE_CODE_INT: {
    const int format = options.format != 0 ? options.format : options.output_format;
    if (format != 0) {
      value_print_options opts = options;
      opts.format = format;
      val_print_scalar_formatted(t, embedded_offset, original, opts, 0, stream);
      return;
    }
    if (t->code() == TYPE_CODE_CHAR || (t->length == 2 && t->name() == "char")) {
      current_language()->printchar(int(unpack_long(t, bytes)), t, stream);
      return;
    }
    val_print_type_code_int(t, bytes, stream);
    return;
  }
  case TYPE_CODE_STRUCT:
    java_print_value_fields(t, embedded_offset, address, stream, recurse, original, options);
    return;
  default: c_val_print(t, embedded_offset, address, stream, recurse, original, options); return;
  }
}

void java_print_value_fields(type *t, int offset, CORE_ADDR address, ui_file &stream, int recurse, value &original,
                             const value_print_options &options) {
  t = check_typedef(t);
  fputs_filtered("{", stream);
  const int bases = n_baseclasses(t);
  for (int i = 0; i < bases; ++i) {
    type *base = check_typedef(t->fields()[size_t(i)].type);
    const std::string_view name = type_name_no_tag(base);
    if (base_is_virtual(t, i) || name == "java.lang.Object") continue;
    if (pretty(options)) {
      fputs_filtered("\n", stream);
      print_spaces_filtered(2 * (recurse + 1), stream);
    }
    fputs_filtered("<", stream);
    fputs_filtered(name, stream);
    fputs_filtered("> = ", stream);
    java_print_value_fields(base, offset, address, stream, recurse + 1, original, options);
    fputs_filtered(", ", stream);
  }
  const int fields = int(t->fields().size());
  bool fields_seen = false;
  for (int i = bases; i < fields; ++i) {
    quit_if_interrupted();
    const field &f = t->fields()[size_t(i)];
    const bool is_static = field_is_static(f);
    if (is_static && (!options.static_field_print || f.name == "class")) continue;
    print_member_lead_in(stream, fields_seen, bases > 0, type_name_no_tag(t), recurse, options);
    fields_seen = true;
    annotate_field_begin(f.type != nullptr && can_dereference(f.type));
    if (is_static) fputs_filtered("static ", stream);
    const std::string name(f.name);
    fprintf_symbol_filtered(stream, name.c_str(), language_cplus, (DEMANGLE_OPT_PARAMS | DEMANGLE_OPT_ANSI).bits());
    annotate_field_name_end();
    fputs_filtered(": ", stream);
    annotate_field_value();
    value_print_options opts = options;
    opts.deref_ref = false;
    if (!is_static && f.bitsize != 0) {
      print_bitfield_member(t, i, offset, stream, recurse, original, opts);
    } else if (field_is_ignored(t, i)) {
      fputs_filtered("<optimized out or zero length>", stream);
    } else if (is_static) {
      value_ref_ptr v = value_static_field(t, i);
      if (check_typedef(v->type)->code() == TYPE_CODE_STRUCT) v = value_addr(*v);
      common_val_print(v.get(), stream, recurse + 1, opts, current_language());
    } else if (f.type == nullptr) {
      fputs_filtered("<unknown type>", stream);
    } else {
      val_print(f.type, offset + f.loc.bitpos / 8, address, stream, recurse + 1, original, opts, current_language());
    }
    annotate_field_end();
  }
  if (pretty(options)) {
    fputs_filtered("\n", stream);
    print_spaces_filtered(2 * recurse, stream);
  }
  fputs_filtered("}", stream);
}

void java_print_type(type *t, std::string_view varstring, ui_file &stream, int show, int level,
                     const type_print_options &flags) {
  java_type_print_base(t, stream, show, level, flags);
  if (!varstring.empty()) {
    fputs_filtered(" ", stream);
    fputs_filtered(varstring, stream);
  }
  // A method name that carries its parameter list gets no second one.
  c_type_print_varspec_suffix(t, stream, show, false, varstring.find('(') != std::string_view::npos, flags);
}

namespace {

void print_class_methods(type *t, ui_file &stream, int level) {
  const std::vector<fn_fieldlist> &lists = method_lists(t);
  if (lists.empty()) return;
  fputs_filtered("\n", stream);
  const std::string_view class_name = t->name().empty() ? tag_name(t) : t->name();
  for (size_t list_index = 0; list_index < lists.size(); ++list_index) {
    const fn_fieldlist &list = lists[list_index];
    for (size_t j = 0; j < list.fn_fields.size(); ++j) {
      const fn_field &method = list.fn_fields[j];
      const std::string_view physname = method.physname;
      const size_t close = physname.rfind(')');
      if (!method.is_stub) vesk_assert_as(close != std::string_view::npos, "java_type_print_base", "p != NULL");
      const std::string_view cut = close == std::string_view::npos ? physname : physname.substr(0, close + 1);
      print_spaces_filtered(level + 4, stream);
      if (method.is_protected)
        fputs_filtered("protected ", stream);
      else if (method.is_private)
        fputs_filtered("private ", stream);
      else if (method.is_public)
        fputs_filtered("public ", stream);
      if (method.is_abstract) fputs_filtered("abstract ", stream);
      if (method.static_method()) fputs_filtered("static ", stream);
      if (method.is_final) fputs_filtered("final ", stream);
      if (method.is_synchronized) fputs_filtered("synchronized ", stream);
      if (method.is_native) fputs_filtered("native ", stream);
      if (method.type == nullptr || method.type->target() == nullptr) {
        fprintf_filtered(stream, "<undefined type> %s;\n", std::string(physname));
        break;
      }
      const bool constructor = method.is_constructor || is_constructor_name(physname) != 0 ||
                               is_destructor_name(physname) != 0 || is_java_type_method_list(list, class_name);
      if (!constructor) {
        type_print(method.type->target(), "", stream, -1);
        fputs_filtered(" ", stream);
      }
      std::string name;
      if (method.is_stub && physname.empty()) {
        // A method read from a class object: the program gives its name only, and its type has no parameters.
        name = std::string(list.name) + "()";
      } else if (method.is_stub) {
        name = vesk_mangle_name(t, int(list_index), int(j));
      } else {
        name =
            vesk_demangle(cut, DEMANGLE_OPT_PARAMS | DEMANGLE_OPT_ANSI | DEMANGLE_OPT_JAVA).value_or(std::string(cut));
      }
      // The class qualification is dropped: the name starts after the last "." before the parameters.
      const size_t paren = name.find('(');
      const size_t dot = name.rfind('.', paren == std::string::npos ? std::string::npos : paren);
      fputs_filtered(dot == std::string::npos ? std::string_view(name) : std::string_view(name).substr(dot + 1),
                     stream);
      fputs_filtered(";\n", stream);
    }
  }
}

} // namespace

void java_type_print_base(type *t, ui_file &stream, int show, int level, const type_print_options &flags) {
  quit_if_interrupted();
  wrap_here("    ");
  if (t == nullptr) {
    fputs_filtered("<type unknown>", stream);
    return;
  }
  if (show <= 0 && !t->name().empty()) {
    fputs_filtered(t->name(), stream);
    return;
  }
  t = check_typedef(t);
  if (t->code() == TYPE_CODE_PTR) {
    java_type_print_base(t->target(), stream, show, level, flags);
    return;
  }
  if (t->code() != TYPE_CODE_STRUCT) {
    c_type_print_base(t, stream, show, level, flags);
    return;
  }
  const std::string_view tag = tag_name(t);
  if (!tag.empty() && tag[0] == '[') {
    fputs_filtered(java_demangle_type_signature(tag), stream);
    return;
  }
  if (show >= 0) fputs_filtered("class ", stream);
  if (!tag.empty()) {
    fputs_filtered(tag, stream);
    if (show > 0) fputs_filtered(" ", stream);
  }
  wrap_here("    ");
  if (show < 0) {
    if (tag.empty()) fputs_filtered("{...}", stream);
    return;
  }
  if (show == 0 && !tag.empty()) return;

  const int bases = n_baseclasses(t);
  for (int i = 0; i < bases; ++i) {
    const bool is_virtual = base_is_virtual(t, i);
    const bool same_kind = i > 0 && base_is_virtual(t, i - 1) == is_virtual;
    fputs_filtered(same_kind ? ", " : (is_virtual ? " implements " : " extends "), stream);
    // Classes read from the program have only a tag name.
    const std::string_view name = type_name_no_tag(t->fields()[size_t(i)].type);
    fputs_filtered(name.empty() ? std::string_view("(null)") : name, stream);
  }
  if (bases > 0) fputs_filtered(" ", stream);
  fputs_filtered("{\n", stream);
  const int fields = int(t->fields().size());
  if (fields == bases && method_lists(t).empty()) {
    print_spaces_filtered(level + 4, stream);
    fputs_filtered(t->main_type->flag_stub ? "<incomplete type>\n" : "<no data fields>\n", stream);
  }
  const bool has_cplus = t->main_type->type_specific_field == TYPE_SPECIFIC_CPLUS_STUFF;
  const cplus_struct_type &cplus = cplus_of(t);
  for (int i = bases; i < fields; ++i) {
    const field &f = t->fields()[size_t(i)];
    const std::string_view name = f.name;
    if (name.starts_with("_vptr") && name.size() > 5 && is_cplus_marker(name[5])) continue;
    if (name.starts_with("class")) continue;
    print_spaces_filtered(level + 4, stream);
    if (has_cplus) {
      if (bit_is_set(cplus.protected_field_bits, size_t(i)))
        fputs_filtered("protected ", stream);
      else if (bit_is_set(cplus.private_field_bits, size_t(i)))
        fputs_filtered("private ", stream);
      else
        fputs_filtered("public ", stream);
    }
    if (field_is_static(f)) fputs_filtered("static ", stream);
    java_print_type(f.type, name, stream, show - 1, level + 4, flags);
    fputs_filtered(";\n", stream);
  }
  print_class_methods(t, stream, level);
  print_spaces_filtered(level, stream);
  fputs_filtered("}", stream);
}

} // namespace vesk
