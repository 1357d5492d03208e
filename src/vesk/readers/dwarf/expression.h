// The DWARF expression machine: a stack machine over typed values that evaluates location expressions (DWARF 2 to 4
// with the vendor operations of the user range). It knows nothing of frames, registers, memory or debugging
// information: a client derives from `dwarf_expr_context` and supplies what the expression asks for. The defaults
// refuse, as a client for which an operation makes no sense must.
#pragma once

#include "vesk/support/core_addr.h"
#include "vesk/values/value.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace vesk {

class veskarch;
struct type;

/// How the result of an evaluation, or of one piece, is to be taken.
enum dwarf_value_location : uint8_t {
  /// The top of the stack is the object's address.
  DWARF_VALUE_MEMORY,
  /// The top of the stack is the number of the DWARF register that holds the object.
  DWARF_VALUE_REGISTER,
  /// The top of the stack is the object's value itself.
  DWARF_VALUE_STACK,
  /// The object's bytes are a block inside the expression.
  DWARF_VALUE_LITERAL,
  /// The piece has no location.
  DWARF_VALUE_OPTIMIZED_OUT,
  /// The object is a pointer to another object that has no address.
  DWARF_VALUE_IMPLICIT_POINTER,
};

/// What identifies the parameter whose value at the function's entry an expression asks for.
enum call_site_parameter_kind : uint8_t {
  /// By the DWARF register that passed it.
  CALL_SITE_PARAMETER_DWARF_REG,
  /// By its offset from the caller's stack pointer.
  CALL_SITE_PARAMETER_FB_OFFSET,
  /// By the unit-relative offset of its formal-parameter entry.
  CALL_SITE_PARAMETER_PARAM_OFFSET,
};

union call_site_parameter_u {
  int dwarf_reg;
  CORE_ADDR fb_offset;
  uint64_t param_offset;
};

/// A number as an operation wrote it (DW_OP_lit*, DW_OP_const*), which may not fit the generic type that holds it
/// on the stack.
struct dwarf_written_constant {
  uint64_t bits = 0;
  bool is_signed = false;
};

struct dwarf_stack_value {
  value_ref_ptr value;
  /// The entry is an address in the program's stack (a frame base or the CFA, and copies of them).
  bool in_stack_memory = false;
  /// The constant the entry was pushed as, kept through copies and moves of the entry but not through arithmetic.
  std::optional<dwarf_written_constant> constant;
};

/// One piece of a composite location.
struct dwarf_expr_piece {
  dwarf_value_location location = DWARF_VALUE_MEMORY;
  struct {
    CORE_ADDR addr = 0;
    bool in_stack_memory = false;
  } mem;
  int regno = 0;
  /// The value of a stack piece.
  value_ref_ptr value;
  /// The bytes of a literal piece, inside the expression.
  std::span<const uint8_t> literal;
  /// An implicit pointer: the section offset of the entry whose value it points at, and a byte offset into it.
  struct {
    uint64_t die = 0;
    int64_t offset = 0;
  } ptr;
  /// In bits.
  uint64_t size = 0;
  /// The bit offset of DW_OP_bit_piece.
  uint64_t offset = 0;
};

/// One evaluation. Set the architecture, the sizes, the offset and the client's call-backs (by deriving), then
/// `eval`; afterwards `location`, `pieces`, `initialized`, `data` and the stack top say what the expression
/// described.
class dwarf_expr_context {
public:
  dwarf_expr_context() = default;
  virtual ~dwarf_expr_context() = default;
  dwarf_expr_context(const dwarf_expr_context &) = delete;
  dwarf_expr_context &operator=(const dwarf_expr_context &) = delete;

  // The client's call-backs.

  /// A register's contents as an address.
  virtual CORE_ADDR read_addr_from_reg(int dwarf_regnum);
  /// A register's contents as a value of the type.
  virtual value_ref_ptr get_reg_value(struct type *t, int dwarf_regnum);
  virtual void read_mem(uint8_t *buffer, CORE_ADDR address, size_t length);
  /// The current function's frame-base expression.
  virtual std::vector<uint8_t> get_frame_base();
  virtual CORE_ADDR get_frame_cfa();
  /// A pc inside the frame's function, for choosing the entries of location lists.
  virtual CORE_ADDR get_frame_pc();
  virtual CORE_ADDR get_tls_address(CORE_ADDR offset);
  /// Evaluates the location of the entry at that unit-relative offset in this context.
  virtual void dwarf_call(uint64_t die_offset);
  /// Whether the client finds base types; without, typed operations take integers of their data's size.
  virtual bool has_base_types() const { return true; }
  /// The base type of the entry at that unit-relative offset; null when there is none.
  virtual struct type *get_base_type(uint64_t die_offset);
  /// Pushes a parameter's value at the entry of the function.
  virtual void push_dwarf_reg_entry_value(call_site_parameter_kind kind, call_site_parameter_u kind_u, int deref_size);
  /// An entry of the unit's address table.
  virtual CORE_ADDR get_addr_index(unsigned index);

  // Running the machine.

  void push_address(CORE_ADDR address, bool in_stack_memory);
  void eval(std::span<const uint8_t> expression);
  /// Entry N from the top (0 is the top).
  value &fetch(int n);
  bool fetch_in_stack_memory(int n);
  CORE_ADDR fetch_address(int n);
  /// Entry N as an integer of `length` bytes when its value is narrower: a constant keeps the number it was
  /// written with, and a computed integer is extended by its type's signedness. Null when the entry is not an
  /// integer narrower than that, or the length is beyond a target integer.
  value_ref_ptr fetch_widened(int n, size_t length);
  int stack_len() const { return int(stack.size()); }

  veskarch *arch = nullptr;
  /// Of a target address: DW_OP_addr, DW_OP_deref and the generic type.
  int addr_size = 4;
  /// Of a DIE reference (the operand of DW_OP_GNU_implicit_pointer); -1 refuses that operation.
  int ref_addr_size = 4;
  /// The relocation of the object file's text, added to DW_OP_addr.
  CORE_ADDR offset = 0;
  int recursion_depth = 0, max_recursion_depth = 256;
  /// Operations run by one evaluation, its nested ones included. Only a branch back can make an expression run
  /// longer than its bytes, and no compiler writes a loop that goes on this long: past it, the expression loops.
  int steps = 0, max_steps = 1'000'000;

  dwarf_value_location location = DWARF_VALUE_MEMORY;
  /// The block of DW_OP_implicit_value.
  std::span<const uint8_t> data;
  /// For an implicit pointer, the entry's section offset.
  uint64_t len = 0;
  bool initialized = true;
  std::vector<dwarf_expr_piece> pieces;
  std::vector<dwarf_stack_value> stack;
  /// Set when the expression ran past its end or branched outside itself: the expression is damaged, not the
  /// program's state, and the location code reports it as such.
  bool truncated = false;

  /// The signed integer type of `addr_size` bytes in which untyped DWARF computes.
  struct type *address_type() const;

protected:
  /// The refusal of the default call-backs.
  [[noreturn]] static void invalid_in_context(const char *operation);

private:
  void execute_stack_op(std::span<const uint8_t> expression);
  void push(value_ref_ptr v, bool in_stack_memory, std::optional<dwarf_written_constant> constant = std::nullopt);
  const dwarf_stack_value &entry(int n) const;
  void pop();
  void add_piece(uint64_t size_in_bits, uint64_t bit_offset);
  struct type *base_type(uint64_t die_offset, size_t size);
  /// The type that a typed operation takes in a client without base types: an integer of `size` bytes, `int` for 0.
  struct type *stand_in_base_type(size_t size) const;
};

/// A position and a number read from a bounded buffer.
template <class T> struct leb128_result {
  T value;
  size_t next;
};
/// LEB128 numbers in the bytes from `position`; one that runs into the end is an error.
leb128_result<uint64_t> safe_read_uleb128(std::span<const uint8_t> bytes, size_t position);
leb128_result<int64_t> safe_read_sleb128(std::span<const uint8_t> bytes, size_t position);
size_t safe_skip_leb128(std::span<const uint8_t> bytes, size_t position);

/// Nothing at the end; else the byte there must begin a piece.
void dwarf_expr_require_composition(std::span<const uint8_t> rest, const char *operation);

/// Recognisers of one-operation blocks; they never fail, and anything else gets the negative answer.
/// DW_OP_reg* or DW_OP_regx alone: the DWARF register, else -1.
int dwarf_block_to_dwarf_reg(std::span<const uint8_t> block);
/// DW_OP_breg*(0) or DW_OP_bregx(0) then DW_OP_deref (-1) or DW_OP_deref_size N: the register and the size.
struct dwarf_reg_deref {
  int dwarf_reg;
  int deref_size;
};
std::optional<dwarf_reg_deref> dwarf_block_to_dwarf_reg_deref(std::span<const uint8_t> block);
/// One register piece of a block: "DW_OP_reg* or DW_OP_regx, then DW_OP_piece", and the bytes it spans in the block.
/// A piece whose value is a constant ("DW_OP_lit*, DW_OP_const1u/1s or DW_OP_constu/s, then DW_OP_stack_value and
/// DW_OP_piece") has the register -1 and the constant.
struct dwarf_register_piece {
  int dwarf_reg;
  uint64_t bytes;
  size_t begin, end;
  std::optional<int64_t> constant = std::nullopt;
};
/// A block that is nothing but register pieces: its pieces in order, else nothing.
std::optional<std::vector<dwarf_register_piece>> dwarf_block_to_register_pieces(std::span<const uint8_t> block);
/// A block that is nothing but pieces, each a register's, a constant's or empty (a part of the value that is lost):
/// its pieces in order, an empty one and a constant one with the register -1, else nothing.
std::optional<std::vector<dwarf_register_piece>>
dwarf_block_to_register_or_empty_pieces(std::span<const uint8_t> block);
/// DW_OP_breg* or DW_OP_bregx, then DW_OP_stack_value: a value that a register plus a constant gives.
struct dwarf_register_sum {
  int dwarf_reg;
  int64_t offset;
};
std::optional<dwarf_register_sum> dwarf_block_to_register_sum(std::span<const uint8_t> block);
/// A constant (DW_OP_lit*, DW_OP_consts, DW_OP_constu, DW_OP_const1u or DW_OP_const1s), then DW_OP_stack_value: the
/// value the block gives without any register or memory.
std::optional<int64_t> dwarf_block_to_constant(std::span<const uint8_t> block);
/// DW_OP_fbreg alone: its offset.
std::optional<int64_t> dwarf_block_to_fb_offset(std::span<const uint8_t> block);
/// DW_OP_breg* or DW_OP_bregx of a register that `is_stack_pointer` accepts: its offset.
std::optional<int64_t> dwarf_block_to_sp_offset(std::span<const uint8_t> block,
                                                const std::function<bool(int dwarf_reg)> &is_stack_pointer);

} // namespace vesk
