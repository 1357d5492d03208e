// What the rest of the debugger asks of its scripting extension. The extension lives on the top floor beside the
// console; the floors below reach it only through this record, whose defaults are those of a debugger without
// scripting. The extension installs its own at start-up.
#pragma once

#include "vesk/support/core_addr.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace vesk {

class language_defn;
class objfile;
class ui_file;
class value;
struct copied_types;
struct type;
struct value_print_options;

class extension_language {
public:
  virtual ~extension_language() = default;

  /// Whether the interpreter started; every entry into it asks first.
  virtual bool initialized() const { return false; }
  /// Called once by start-up after every module's initialiser and before the init files are read.
  virtual void finish_initialization() {}

  /// The interrupt flag, which the interpreter shares. `raise_interrupt` runs in a signal handler.
  virtual void raise_interrupt() {}
  /// Whether the interpreter saw an interrupt; clears it.
  virtual bool take_interrupt() { return false; }

  /// Prints the part of VALUE that T describes at EMBEDDED_OFFSET through a scripted pretty-printer; false when no
  /// printer applies and the caller prints it.
  virtual bool apply_val_pretty_printer(struct type * /*t*/, int /*embedded_offset*/, CORE_ADDR /*address*/,
                                        ui_file & /*stream*/, int /*recurse*/, value & /*v*/,
                                        const value_print_options & /*options*/, const language_defn * /*language*/) {
    return false;
  }

  /// Copies the types of the values scripts hold off an object file that is about to go.
  virtual void preserve_values(objfile * /*owner*/, copied_types & /*table*/) {}

  /// The type printers a type-printing command uses from start to end; null when there are none.
  class type_printers {
  public:
    virtual ~type_printers() = default;
    /// The name a printer gives T, or nothing.
    virtual std::optional<std::string> apply(struct type *t) = 0;
  };
  virtual std::unique_ptr<type_printers> start_type_printers() { return nullptr; }
};

/// What start-up tells the extension of the debugger and its installation before the initialisers run.
struct extension_installation {
  std::string version, host_config, target_config;
  /// The directory of the interpreter's own library, whose parent holds its program.
  std::string python_libdir;
  /// The debugger's data directory, which the user may change.
  std::function<std::string()> data_directory;
};
extension_installation &extension_facts();

/// The extension in force: the default one until the scripting floor installs its own.
extension_language &extension();
void set_extension(extension_language &language);

/// The scripting floor's initialiser, run in the fixed order of initialisers.
void _initialize_python();

} // namespace vesk
