// What values need of the floors above them: frames and registers, and calls into the program. Each is an interface
// declared here and installed by the floor that can answer; until then the defaults answer as a debugger without a
// running program does.
#pragma once

#include "vesk/frames/frame_id.h"
#include "vesk/support/core_addr.h"
#include "vesk/values/value.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vesk {

class frame_info;
class language_defn;
class veskarch;
struct block;
struct symbol;
struct type;

class value_frame_services {
public:
  virtual ~value_frame_services() = default;
  /// The selected frame, or null when there is none (no program, no registers).
  virtual frame_info *selected_frame() { return nullptr; }
  virtual frame_info *block_innermost_frame(const block * /*b*/) { return nullptr; }
  virtual frame_id get_frame_id(frame_info * /*frame*/) { return null_frame_id; }
  virtual frame_info *frame_find_by_id(const frame_id & /*id*/) { return nullptr; }
  virtual void select_frame(frame_info * /*frame*/) {}
  /// The innermost block of the frame's pc.
  virtual const block *frame_block(frame_info * /*frame*/) { return nullptr; }
  /// The frame's architecture.
  virtual veskarch *frame_arch(frame_info * /*frame*/) { return nullptr; }
  /// The symbol whose location gives the value of `param` in the frame, a parameter that the frame's code merged
  /// from several copies of its function gives no location of its own; null where none gives one value.
  virtual const symbol *merged_parameter_source(frame_info * /*frame*/, const symbol & /*param*/) { return nullptr; }
  /// The value register REGNUM has in the frame, unwinding as needed; null when the frame cannot give it.
  virtual value_ref_ptr frame_register_value(frame_info * /*frame*/, int /*regnum*/) { return {}; }
  /// The architecture's unread register lvalue for a variable of type T in register REGNUM; null to shape it here.
  virtual value_ref_ptr shape_register_value(struct type * /*t*/, int /*regnum*/, frame_info * /*frame*/) { return {}; }
  virtual int register_size(veskarch * /*arch*/, int /*regnum*/) { return 0; }
  /// A user register (numbered from the raw and pseudo ones on).
  virtual value_ref_ptr value_of_user_reg(int /*regnum*/, frame_info * /*frame*/) { return {}; }
  /// Fills BUFFER with a value of the type held in the register in the architecture's own representation; false
  /// with the reason when it cannot.
  virtual bool register_to_value(frame_info * /*frame*/, int /*regnum*/, struct type * /*t*/, uint8_t * /*buffer*/,
                                 bool *optimized, bool *unavailable) {
    *optimized = false, *unavailable = true;
    return false;
  }
  /// The bases that arguments and locals are addressed from; nothing when the frame has none.
  virtual std::optional<CORE_ADDR> frame_args_address(frame_info * /*frame*/) { return std::nullopt; }
  virtual std::optional<CORE_ADDR> frame_locals_address(frame_info * /*frame*/) { return std::nullopt; }
  virtual std::string register_name(frame_info * /*frame*/, int /*regnum*/) { return {}; }
  /// The level of "set debug frame", under which register fetches are traced, and a frame's level for the trace.
  virtual unsigned frame_debug_level() { return 0; }
  virtual int frame_relative_level(frame_info * /*frame*/) { return 0; }
  /// -1 when the architecture has no register of that name.
  virtual int user_reg_map_name_to_regnum(veskarch * /*arch*/, std::string_view /*name*/) { return -1; }
  /// The number of raw and pseudo registers; user registers are numbered from there.
  virtual int num_raw_and_pseudo_registers(veskarch * /*arch*/) { return 0; }
  virtual struct type *register_type(veskarch * /*arch*/, int /*regnum*/) { return nullptr; }
  /// Whether a value of the type needs the architecture's conversion to live in the register.
  virtual bool convert_register_p(frame_info * /*frame*/, int /*regnum*/, struct type * /*t*/) { return false; }
  virtual void value_to_register(frame_info * /*frame*/, int /*regnum*/, struct type * /*t*/,
                                 const uint8_t * /*bytes*/) {}
  /// Reads LENGTH bytes from OFFSET into the register; false with the reason when they cannot be had.
  virtual bool get_frame_register_bytes(frame_info * /*frame*/, int /*regnum*/, int /*offset*/, int /*length*/,
                                        uint8_t * /*buffer*/, bool *optimized, bool *unavailable) {
    *optimized = false, *unavailable = true;
    return false;
  }
  virtual void put_frame_register_bytes(frame_info * /*frame*/, int /*regnum*/, int /*offset*/, int /*length*/,
                                        const uint8_t * /*buffer*/);
  /// The code address a function value or pointer to one calls, and the type the function returns.
  virtual CORE_ADDR find_function_addr(value &function, struct type **return_type);
  /// The language's `this` in a block, or null.
  virtual symbol *lookup_language_this(const language_defn & /*language*/, const block * /*b*/) { return nullptr; }
};

class value_call_services {
public:
  virtual ~value_call_services() = default;
  /// Whether the program runs and can be called into.
  virtual bool target_has_execution() { return false; }
  virtual value_ref_ptr call_function_by_hand(value &function, std::span<value *const> arguments);
};

/// A range of target memory, [start, start + length).
struct memory_range {
  CORE_ADDR start;
  uint64_t length;
};

class value_trace_services {
public:
  virtual ~value_trace_services() = default;
  /// The memory collected in the selected trace frame, with the read-only sections of the executable, which a
  /// trace frame always has; nothing when no trace frame is selected.
  virtual std::optional<std::vector<memory_range>> available_memory(CORE_ADDR /*address*/, uint64_t /*length*/) {
    return std::nullopt;
  }
  /// A trace state variable of that name (without "$"), which a convenience variable's name reads as: whether
  /// there is one, and its value when the target knows it.
  struct state_variable {
    bool exists = false;
    std::optional<int64_t> value;
  };
  virtual state_variable trace_state_variable(std::string_view /*name*/) { return {}; }
};

/// What the C++ ABI answers about objects, installed by the C++ language; without it objects have no run-time type.
class value_cplus_abi {
public:
  virtual ~value_cplus_abi() = default;
  struct rtti {
    struct type *type = nullptr;
    /// The type describes the full object; the offset of the value in it; the offset was computed from the
    /// enclosing object.
    bool full = false;
    int top = 0;
    bool using_enclosing = false;
  };
  virtual rtti value_rtti_type(value & /*v*/) { return {}; }
  /// Fills a method pointer of TYPE: the function's address, or for a virtual one its table index.
  virtual void make_method_ptr(struct type *t, uint8_t *contents, CORE_ADDR value, bool is_virtual);
  virtual value_ref_ptr method_ptr_to_value(value_ref_ptr & /*object*/, value & /*method_pointer*/);
  virtual value_ref_ptr virtual_fn_field(value &object, int list, int index, struct type *t, int offset);
  virtual struct type *typeid_type(veskarch * /*arch*/);
  virtual value_ref_ptr typeid_of(value & /*v*/);
  /// The code that a thunk at PC leads to, or 0.
  virtual CORE_ADDR skip_trampoline(frame_info * /*frame*/, CORE_ADDR /*pc*/) { return 0; }
  /// Whether a value of the type is passed and returned in memory by an invisible reference.
  virtual bool pass_by_reference(struct type * /*t*/) { return false; }
};

value_frame_services &frame_services();
value_cplus_abi &cplus_abi();
void set_cplus_abi(value_cplus_abi &abi);
value_trace_services &trace_services();
void set_trace_services(value_trace_services &services);
value_call_services &call_services();
/// Installs the floor's own; the record lives as long as the program.
void set_frame_services(value_frame_services &services);
void set_call_services(value_call_services &services);

} // namespace vesk
