// Java compiled to native code: the language record, the Java primitive types and their one-letter signatures, type
// signatures in source form, and the class objects of the running program read as class types.
#pragma once

#include "vesk/languages/language.h"

#include <optional>
#include <string>
#include <string_view>

class objalloc;

namespace vesk {

class objfile;
class ui_file;
class value;
class veskarch;
struct type;

/// The Java types of one architecture.
struct builtin_java_type {
  type *builtin_int, *builtin_byte, *builtin_short, *builtin_long, *builtin_boolean, *builtin_char, *builtin_float,
      *builtin_double, *builtin_void;
};

/// The architecture's table, made on first use.
const builtin_java_type &get_builtin_java_type(veskarch *arch);

/// The builtin type of a signature letter; "unknown signature '%c' for primitive type" for another letter.
type *java_primitive_type(veskarch *arch, int signature);
std::string_view java_primitive_type_name(int signature);
/// The builtin type whose name is exactly `name`, or null.
type *java_primitive_type_from_name(veskarch *arch, std::string_view name);
/// The source form of a type signature: [[I is int[][], [Ljava/lang/String; is java.lang.String[].
std::string java_demangle_type_signature(std::string_view signature);
/// The class part of a method's linkage name, or nothing.
std::optional<std::string> java_class_name_from_physname(std::string_view physname);
/// `t` itself for no dimensions, else that many arrays of one element around it.
type *java_array_type(type *t, int dims);

void java_printchar(int c, type *char_type, ui_file &stream);
void java_emit_char(int c, type *char_type, ui_file &stream, int quoter);
void java_printstr(ui_file &stream, type *char_type, const uint8_t *bytes, unsigned length, std::string_view encoding,
                   bool force_ellipses, const value_print_options &options);
/// The character set a Java character type prints in: UTF-16 in the target's byte order for Java's char.
std::string java_get_encoding(type *char_type);

/// The language's evaluator of one node.
value_ref_ptr evaluate_subexp_java(type *expect_type, const expression &exp, int *pos, enum noside noside);

// Class objects of the running program.

/// The type of the class of that name visible from the expression context, or null.
type *java_lookup_class(std::string_view name);
/// The type of java.lang.Object: "cannot find java.lang.Object" when the program has none.
type *get_java_object_type();
int get_java_object_header_size(veskarch *arch);
/// The class object of an object or object reference.
value_ref_ptr java_class_from_object(value &object);
/// Whether the type is a reference to a Java object.
bool is_object_type(type *t);
/// The type a class object (or a pointer to one) describes; null for a null pointer.
type *type_from_class(veskarch *arch, value &class_value);
/// Fills the class type `t` from its class object and returns it.
type *java_link_class_type(veskarch *arch, type *t, value &class_value);
/// The text of a name record, kept in `arena`.
std::string_view get_java_utf8_name(objalloc &arena, value &name_value);
/// The current program space's record that holds the class types read from the program; made when missing.
objfile *get_dynamics_objfile(veskarch *arch);

// Printing.

void java_value_print(value &v, ui_file &stream, const value_print_options &options);
void java_val_print(type *t, int embedded_offset, CORE_ADDR address, ui_file &stream, int recurse, value &original,
                    const value_print_options &options);
void java_print_value_fields(type *t, int offset, CORE_ADDR address, ui_file &stream, int recurse, value &original,
                             const value_print_options &options);
void java_print_type(type *t, std::string_view varstring, ui_file &stream, int show, int level,
                     const type_print_options &flags);
void java_type_print_base(type *t, ui_file &stream, int show, int level, const type_print_options &flags);

// Parsing.

int java_parse(parser_state &state);
[[noreturn]] void java_error(parser_state &state, const char *message);

void _initialize_java_language();

} // namespace vesk
