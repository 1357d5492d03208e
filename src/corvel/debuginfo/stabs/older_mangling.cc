// Turns the arguments in a name of the older C++ scheme into types. Such a name is the method's own, "__", the
// qualifiers and the class, and then a code for each argument.
#include "corvel/debuginfo/stabs/conventions.h"
#include "corvel/debuginfo/stabs/cursor.h"
#include "corvel/debuginfo/stabs/method_arguments.h"
#include "libquarn/demangle/budget.h"
#include "libquarn/demangle/demangle.h"

namespace corvel {
namespace {

constexpr std::string_view separator = "__";

// Ties a one-letter code to its type. A modifier changes the name only where a variant is given:
// "Uc" is "unsigned char", while "Ud" keeps the name "double".
struct fundamental_type {
  char code;
  debug_basic_type plain;
  std::string_view unsigned_name = {};
  std::string_view signed_name = {};
};

constexpr fundamental_type fundamental_types[] = {
    {'v', {"void", DEBUG_KIND_VOID}},
    {'x', {"long long int", DEBUG_KIND_INT, 8}, "long long unsigned int"},
    {'l', {"long int", DEBUG_KIND_INT, 4}, "long unsigned int"},
    {'i', {"int", DEBUG_KIND_INT, 4}, "unsigned int"},
    {'s', {"short int", DEBUG_KIND_INT, 2}, "short unsigned int"},
    {'b', {"bool", DEBUG_KIND_BOOL, 4}},
    {'c', {"char", DEBUG_KIND_INT, 1}, "unsigned char", "signed char"},
    {'w', {"__wchar_t", DEBUG_KIND_INT, 2, true}},
    {'r', {"long double", DEBUG_KIND_FLOAT, 8}},
    {'d', {"double", DEBUG_KIND_FLOAT, 8}},
    {'f', {"float", DEBUG_KIND_FLOAT, 4}},
};

std::string_view take_all(stab_cursor &in, std::string_view characters) {
  return in.take(in.rest().find_first_not_of(characters));
}

std::string_view take_digits(stab_cursor &in) { return take_all(in, "0123456789"); }

/// All the digits that follow; 0 without any.
uint64_t stab_demangle_count(stab_cursor &in) { return scan_unsigned(take_digits(in), decimal).value; }

/// One digit, or several when an underscore closes them.
uint64_t stab_demangle_get_count(stab_cursor &in, std::string_view start) {
  if (!ascii::is_digit(in.peek())) stab_bad_demangle(start);
  // "12_" is 12, but "12" alone is 1 and leaves the "2" to be read next. The copy is dropped when
  // no underscore closes the digits.
  if (ascii::is_digit(in.peek(1))) {
    stab_cursor ahead = in;
    const uint64_t count = stab_demangle_count(ahead);
    if (ahead.accept('_')) {
      in = ahead;
      return count;
    }
  }
  return ascii::digit_value(in.next());
}

/// A name behind its length.
std::string_view stab_demangle_class(stab_cursor &in, std::string_view start) {
  const uint64_t length = stab_demangle_count(in);
  // Checked first because take() would quietly give a shorter name. Without digits the length is 0
  // and the name empty, so a caller that needs a name has to test for that.
  if (length > in.rest().size()) stab_bad_demangle(start);
  return in.take(length);
}

/// Passes the value of a template argument whose type is mangled as `type`.
void skip_template_value(stab_cursor &in, std::string_view type, std::string_view start) {
  stab_cursor code(type);
  // Qualifiers do not change the form of a value, so they are passed over. A pointer or reference
  // is followed by a name behind its length, a bool by 0 or 1, and a number by an optional 'm' and
  // digits, with a fraction and an exponent for floating types.
  take_all(code, "CSUVFMO");
  bool valid = true;
  if (code.accept_any("PpR")) {
    valid = !stab_demangle_class(in, start).empty();
  } else if (code.accept('b')) {
    valid = stab_demangle_count(in) <= 1;
  } else {
    in.accept('m');
    const uint64_t value = stab_demangle_count(in);
    if (code.accept_any("dfr")) {
      if (in.accept('.')) take_digits(in);
      if (in.accept('e')) take_digits(in);
    } else {
      valid = code.accept('c') ? value != 0 : !code.accept_any("Tv");
    }
  }
  if (!valid) stab_bad_demangle(start);
}

/// The tag that the compiler gives the template class `mangled`: it has no blanks but those that part two '>'.
std::string template_tag(std::string_view mangled, std::string_view start) {
  // The demangler is given a whole name, so the class is put behind an invented method:
  // "t4List1Zi" becomes "NoSuchStrinG__t4List1Zi", whose text starts with
  // "List<int>::NoSuchStrinG" and is cut before the "::".
  const auto text = cplus_demangle(format("NoSuchStrinG__%s", mangled), DEMANGLE_OPT_ANSI);
  const size_t end = text ? text->find("::NoSuchStrinG") : std::string::npos;
  if (end == std::string::npos) stab_bad_demangle(start);
  std::string tag;
  // "Pair<int, char *>" turns into "Pair<int,char*>", while "A<B<int> >" stays as it is.
  for (stab_cursor in(std::string_view(*text).substr(0, end)); !in.at_end();)
    if (const char c = in.next(); c != ' ' || (tag.ends_with('>') && in.peek() == '>')) tag += c;
  return tag;
}

/// Each step takes `wanted`: without it the text is only passed over and the result is null, since looking a class up
/// would declare it.
class argument_demangler {
public:
  argument_demangler(stab_type_table &table, std::string_view physname)
      : table_(table), model_(table.model), physname_(physname), budget_(physname.size()) {}

  // For "bar__3Fooi" the prefix step passes "bar__", skip_class() passes "3Foo", and "i" is left
  // for the arguments. If text remains after that, another round starts and its arguments replace
  // the earlier ones.
  debug_arguments demangle(size_t name_length) {
    stab_cursor in(physname_);
    stab_demangle_prefix(in, name_length);
    debug_arguments arguments;
    while (!in.at_end()) {
      skip_class(in);
      arguments = stab_demangle_args(in, true);
    }
    return arguments;
  }

private:
  /// Passes the method's own name and the separator.
  void stab_demangle_prefix(stab_cursor &in, size_t name_length) {
    size_t end = name_length != 0 ? name_length : physname_.find(separator);
    if (end == physname_.npos) stab_bad_demangle(physname_);
    // In a longer run of underscores the last two are the separator: in "foo___3Bar" the method is
    // "foo_".
    if (name_length == 0) end = std::min(physname_.find_first_not_of('_', end), physname_.size()) - separator.size();

    const char first = in.peek(separator.size());
    // A constructor has no name of its own, so "__3Fooi" starts with the separator. Otherwise a
    // leading "__" belongs to the name, and in "__pl__3Fooi" the separator is the one behind "pl".
    const bool constructor = end == 0 && (ascii::is_digit(first) || first == 'Q' || first == 't');
    if (end == 0 && !constructor) end = physname_.find(separator, physname_.find_first_not_of('_'));
    if (end == physname_.npos || end + separator.size() >= physname_.size()) stab_bad_demangle(physname_);
    stab_demangle_function_name(in.take(end));
    in.take(separator.size());
  }

  /// The name of a conversion operator holds a type, which must be sound.
  void stab_demangle_function_name(std::string_view name) {
    for (const std::string_view prefix : {"type$", "type.", "__op"}) {
      if (!name.starts_with(prefix)) continue;
      // The text runs to the end of the whole name, but only one type is read from it, such as the
      // "i" of "__opi__3Foo". Nothing is built; the point is that a bad type fails.
      stab_cursor type(physname_.substr(prefix.size()));
      stab_demangle_type(type, false);
    }
  }

  /// Passes what stands before the arguments. The class, with its qualifiers, is the first type to be remembered.
  void skip_class(stab_cursor &in) {
    const std::string_view start = in.rest();
    take_all(in, "SC");
    if (in.peek() == '_') stab_bad_demangle(start);
    if (in.peek() == 'Q') {
      stab_demangle_qualified(in, false);
    } else if (in.peek() == 't') {
      stab_demangle_template(in, false);
    } else if (ascii::is_digit(in.peek())) {
      stab_demangle_class(in, in.rest());
    } else {
      in.accept('F');
      return;
    }
    // Index 0 thus stands for the class: in "bar__3FooRT0" the argument is a reference to Foo. A
    // name without a class has returned above, and there index 0 is the first argument.
    remembered_.push_back(in.since(start));
  }

  debug_arguments stab_demangle_args(stab_cursor &in, bool wanted) {
    const std::string_view start = in.rest();
    debug_arguments arguments;
    // An underscore is left for function_type(), where it parts the arguments from the return
    // type. At the outer level skip_class() meets it next and fails.
    while (!in.at_end() && in.peek() != '_' && in.peek() != 'e') {
      if (in.peek() != 'N' && in.peek() != 'T') {
        arguments.types.push_back(stab_demangle_arg(in, wanted));
        continue;
      }
      // "N21" is type 1 twice, and "T1" is type 1 once. Each repeat reads a fresh copy of the text
      // and is remembered in its turn, so it takes up an index too.
      uint64_t repeats = in.next() == 'N' ? stab_demangle_get_count(in, start) : 1;
      for (const stab_cursor type = recall(in, start); repeats > 0; --repeats) {
        stab_cursor again = type;
        arguments.types.push_back(stab_demangle_arg(again, wanted));
      }
    }
    arguments.varargs = in.accept('e');
    return arguments;
  }

  debug_type stab_demangle_arg(stab_cursor &in, bool wanted) {
    const std::string_view start = in.rest();
    const debug_type type = stab_demangle_type(in, wanted);
    // Added after the type has been read, so the arguments of a function type come before the type
    // itself: "PFi_v" remembers "i" and then "PFi_v".
    remembered_.push_back(in.since(start));
    return type;
  }

  /// Reads an index, and gives the text of the type that was remembered there.
  stab_cursor recall(stab_cursor &in, std::string_view start) {
    const uint64_t index = stab_demangle_get_count(in, start);
    if (index >= remembered_.size()) stab_bad_demangle(start);
    return stab_cursor(remembered_[index]);
  }

  debug_type stab_demangle_type(stab_cursor &in, bool wanted) {
    // Held until the call returns. A recalled type is read one level deeper as well, so chains of
    // "T" count against the same limit.
    const auto level = budget_.descend();
    if (!level) stab_bad_demangle(physname_);
    const std::string_view start = in.rest();
    // "PCc" is read as pointer, const, char, and built from the inside out. The target is read
    // even when no type is wanted, since the cursor has to pass it.
    const auto derive = [&](debug_type (debug_type_factory::*make)(debug_type)) {
      const debug_type target = stab_demangle_type(in, wanted);
      return wanted ? (model_.*make)(target) : nullptr;
    };

    if (in.accept_any("Pp")) return derive(&debug_type_factory::debug_make_pointer_type);
    if (in.accept('R')) return derive(&debug_type_factory::debug_make_reference_type);
    if (in.accept('C')) return derive(&debug_type_factory::debug_make_const_type);
    if (in.accept('G')) return stab_demangle_type(in, wanted);
    if (in.accept('A')) return array_type(in, wanted, start);
    if (in.accept('F')) return function_type(in, wanted, start, nullptr);
    if (in.peek() == 'M' || in.peek() == 'O') return member_type(in, wanted, start);
    if (in.peek() == 'Q') return stab_demangle_qualified(in, wanted);
    if (!in.accept('T')) return stab_demangle_fund_type(in, wanted);
    stab_cursor again = recall(in, start);
    return stab_demangle_type(again, wanted);
  }

  debug_type array_type(stab_cursor &in, bool wanted, std::string_view start) {
    // "A9_i" has the upper bound 9, so with the lower bound 0 it is an array of ten ints.
    const auto upper = static_cast<orx_signed_vma>(stab_demangle_count(in));
    if (!in.accept('_')) stab_bad_demangle(start);
    const debug_type element = stab_demangle_type(in, wanted);
    if (!wanted) return nullptr;
    return model_.debug_make_array_type(element, basic_type({"int", DEBUG_KIND_INT, stab_int_size}), 0, upper, false);
  }

  /// A method when it has a `domain`.
  debug_type function_type(stab_cursor &in, bool wanted, std::string_view start, debug_type domain) {
    debug_arguments arguments = stab_demangle_args(in, wanted);
    // In "Fi_v" the underscore closes the argument "i", and "v" is the return type.
    if (!in.accept('_')) stab_bad_demangle(start);
    const debug_type return_type = stab_demangle_type(in, wanted);
    if (!wanted) return nullptr;
    return domain ? model_.debug_make_method_type(return_type, domain, std::move(arguments))
                  : model_.debug_make_function_type(return_type, std::move(arguments));
  }

  debug_type member_type(stab_cursor &in, bool wanted, std::string_view start) {
    // "M3FooFi_v" is a method of Foo that takes an int and returns void; "O3Foo_i" is an int
    // member of Foo, given as an offset.
    const bool is_method = in.next() == 'M';
    debug_type owner = nullptr;
    if (ascii::is_digit(in.peek())) {
      const std::string_view name = stab_demangle_class(in, start);
      if (wanted) owner = table_.stab_find_tagged_type(name, DEBUG_KIND_CLASS);
    } else if (in.peek() == 'Q') {
      owner = stab_demangle_qualified(in, wanted);
    } else {
      stab_bad_demangle(start);
    }

    // The qualifier of the method is read here but does not reach the type.
    if (is_method) in.accept_any("CV");
    if (!in.accept(is_method ? 'F' : '_')) stab_bad_demangle(start);
    if (is_method) return function_type(in, wanted, start, owner);
    const debug_type target = stab_demangle_type(in, wanted);
    return wanted ? model_.debug_make_offset_type(owner, target) : nullptr;
  }

  debug_type stab_demangle_fund_type(stab_cursor &in, bool wanted) {
    const std::string_view start = in.rest();
    const std::string_view modifiers = take_all(in, "CUSV");
    const auto has = [&](char modifier) { return modifiers.find(modifier) != modifiers.npos; };

    debug_type type = nullptr;
    // A 'G' can follow the modifiers as well, and is passed only in front of a class name.
    if (ascii::is_digit(in.peek(in.peek() == 'G' ? 1 : 0))) {
      in.accept('G');
      const std::string_view name = stab_demangle_class(in, in.rest());
      if (wanted) type = class_type(name);
    } else if (in.peek() == 't') {
      type = stab_demangle_template(in, wanted);
    } else {
      const auto *fundamental = std::ranges::find(fundamental_types, in.next(), &fundamental_type::code);
      if (fundamental == std::end(fundamental_types)) stab_bad_demangle(start);
      debug_basic_type basic = fundamental->plain;
      if (has('S') && !fundamental->signed_name.empty()) basic.name = fundamental->signed_name;
      if (has('U') && !fundamental->unsigned_name.empty()) basic.name = fundamental->unsigned_name;
      basic.unsignedp = basic.unsignedp || has('U');
      if (wanted) type = basic_type(basic);
    }

    if (wanted && has('C')) type = model_.debug_make_const_type(type);
    if (wanted && has('V')) type = model_.debug_make_volatile_type(type);
    return type;
  }

  debug_type stab_demangle_qualified(stab_cursor &in, bool wanted) {
    const std::string_view start = in.rest();
    in.next();
    const bool long_count = in.accept('_');
    if (!ascii::is_digit(in.peek()) || in.peek() == '0') stab_bad_demangle(start);
    // "Q23Foo3Bar" has the single digit 2 for its count; a count of several digits stands between
    // underscores, as in "Q_12_".
    uint64_t count = long_count ? stab_demangle_count(in) : ascii::digit_value(in.next());
    if (!in.accept('_') && long_count) stab_bad_demangle(start);

    debug_type context = nullptr;
    for (; count > 0; --count) {
      // A part without digits is an empty name and takes no text, so it is the budget that ends a
      // huge count.
      if (!budget_.spend()) stab_bad_demangle(start);
      in.accept('_');
      if (in.peek() == 't') {
        context = stab_demangle_template(in, wanted);
        continue;
      }
      const std::string_view name = stab_demangle_class(in, start);
      if (!wanted) continue;
      // A part is first sought inside the one before it. Failing that, only the last part may be a
      // typedef or a type of another kind; the earlier ones enclose something and are looked up as
      // classes.
      context = find_nested_type(context, name);
      if (!context) context = count == 1 ? class_type(name) : table_.stab_find_tagged_type(name, DEBUG_KIND_CLASS);
    }
    return context;
  }

  debug_type stab_demangle_template(stab_cursor &in, bool wanted) {
    const std::string_view start = in.rest();
    in.next();
    if (stab_demangle_class(in, start).empty()) stab_bad_demangle(start);
    for (uint64_t count = stab_demangle_get_count(in, start); count > 0; --count) {
      const bool is_type = in.accept('Z');
      const std::string_view type = in.rest();
      // The argument is only passed over, as the class is found by its tag. After "Z" there is
      // just a type; otherwise a value follows the type, as in "t3Vec1i5", where "i" is the type
      // and 5 the value.
      stab_demangle_type(in, false);
      if (!is_type) skip_template_value(in, in.since(type), start);
    }
    if (!wanted) return nullptr;
    return table_.stab_find_tagged_type(template_tag(in.since(start), start), DEBUG_KIND_CLASS);
  }

  debug_type class_type(std::string_view name) {
    // A named type wins over a tag. The mangled name does not tell a class from an enum, so the
    // lookup of the tag does not ask for either.
    const debug_type named = model_.debug_find_named_type(name);
    return named ? named : table_.stab_find_tagged_type(name, DEBUG_KIND_ILLEGAL);
  }

  /// The unit's own type of that name, when it has one.
  debug_type basic_type(const debug_basic_type &basic) {
    const debug_type named = model_.debug_find_named_type(basic.name);
    return named ? named : model_.debug_make_basic_type(basic);
  }

  stab_type_table &table_;
  debug_handle &model_;
  // The remembered texts are views into this name, so its characters must outlive the object.
  std::string_view physname_;
  demangling::budget budget_;
  std::vector<std::string_view> remembered_; ///< The mangled types that "T" and "N" repeat.
};

} // namespace

debug_arguments stab_demangle_argtypes(stab_type_table &table, std::string_view physname, size_t name_length) {
  return argument_demangler(table, physname).demangle(name_length);
}

} // namespace corvel
