// What variable objects need of the scripting extension's pretty-printers: a printer gives a value's text, a display
// hint and optionally children; a visualizer makes a printer for a value. Until scripting is initialised, and without
// a printer, every value prints raw.
#pragma once

#include "vesk/support/core_addr.h"
#include "vesk/values/value.h"

#include <memory>
#include <optional>
#include <string>

namespace vesk {

/// One child a printer yields: a name and a value (null when the object could not be converted, whose error the
/// iterator has printed).
struct varobj_child_item {
  std::string name;
  value_ref_ptr value;
  /// The printer yielded something other than a pair of a name and an object; its error is printed.
  bool not_a_pair = false;
};

/// The iterator over a printer's children, kept between fetches. `next` raises the debugger's memory error when the
/// printer hit one, and any other error when the printer failed.
class varobj_child_iterator {
public:
  virtual ~varobj_child_iterator() = default;
  /// The next item; nothing when the sequence is exhausted.
  virtual std::optional<varobj_child_item> next() = 0;
};

class varobj_printer {
public:
  virtual ~varobj_printer() = default;
  virtual bool has_children_method() const = 0;
  virtual bool has_to_string_method() const = 0;
  virtual std::optional<std::string> display_hint() const { return std::nullopt; }
  /// A string the printer leaves in the program's memory, read when it is printed.
  struct lazy_string {
    CORE_ADDR address = 0;
    struct type *element_type = nullptr;
    /// -1 reads up to a null character.
    int length = -1;
    std::string encoding;
  };
  /// The printer's text, a string in the program, or a value to print in its place (none when it gives nothing).
  struct to_string_result {
    std::optional<std::string> text;
    std::optional<lazy_string> lazy;
    value_ref_ptr replacement;
  };
  virtual to_string_result to_string() = 0;
  /// An iterator over the children; raises an error when the printer fails.
  virtual std::shared_ptr<varobj_child_iterator> children() = 0;
};

/// A visualizer factory: a printer for a value, or null for none. Raises an error when the call fails.
class varobj_visualizer {
public:
  virtual ~varobj_visualizer() = default;
  virtual std::shared_ptr<varobj_printer> construct(value &v) = 0;
};

/// What the scripting extension offers variable objects; the defaults are those of a debugger without scripting.
class varobj_scripting {
public:
  virtual ~varobj_scripting() = default;
  virtual bool initialized() const { return false; }
  /// The default printer for a value, or null for none; raises an error when the lookup fails.
  virtual std::shared_ptr<varobj_printer> default_printer(value & /*v*/) { return nullptr; }
  /// A visualizer given as an expression of the scripting language; null when it evaluates to none. Raises an
  /// error when it cannot be evaluated.
  virtual std::shared_ptr<varobj_visualizer> evaluate_visualizer(const std::string & /*text*/) { return nullptr; }
  /// Prints the scripting error that was just raised.
  virtual void print_stack() {}
};
varobj_scripting &varobj_script();
void set_varobj_scripting(varobj_scripting &scripting);

struct varobj;

void varobj_enable_pretty_printing();
bool varobj_pretty_printed_p(const varobj &var);
std::optional<std::string> varobj_get_display_hint(const varobj &var);
/// Installs the visualizer the expression names; nothing happens without scripting.
void varobj_set_visualizer(varobj &var, const char *visualizer);

} // namespace vesk
