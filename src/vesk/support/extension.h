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

class breakpoint_object;
class frame_info;
class language_defn;
class objfile;
class ui_file;
class ui_out;
class value;
struct copied_types;
struct type;
struct value_print_options;

/// What a listing of frames prints of each frame, combined.
enum frame_filter_flags : int { PRINT_LEVEL = 1, PRINT_FRAME_INFO = 2, PRINT_ARGS = 4, PRINT_LOCALS = 8 };
/// How a listing of frames prints argument and local values.
enum py_frame_args : int {
  NO_VALUES = 0,
  MI_PRINT_ALL_VALUES = 1,
  MI_PRINT_SIMPLE_VALUES = 2,
  CLI_SCALAR_VALUES = 3,
  CLI_ALL_VALUES = 4
};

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

  /// The scripting object of a breakpoint: whether it has a `stop` method (none when the object is null), and
  /// whether that method lets the breakpoint stop the program (it does when the method fails).
  virtual bool breakpoint_has_cond(breakpoint_object * /*object*/) { return false; }
  virtual bool breakpoint_should_stop(breakpoint_object * /*object*/) { return true; }

  /// What the frame filters did with a listing of frames.
  enum frame_filter_status : int { PY_BT_ERROR = -1, PY_BT_OK = 1, PY_BT_COMPLETED = 2, PY_BT_NO_FILTERS = 3 };
  /// Lists the frames from FRAME (FRAME_LOW to FRAME_HIGH, -1 for no end) through the frame filters; with no
  /// filters the caller lists them itself. FLAGS and ARGS_TYPE are the listing's, as `bt` and the machine
  /// interface give them.
  virtual frame_filter_status apply_frame_filter(frame_info * /*frame*/, int /*flags*/, int /*args_type*/,
                                                 ui_out & /*out*/, int /*frame_low*/, int /*frame_high*/) {
    return PY_BT_NO_FILTERS;
  }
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
