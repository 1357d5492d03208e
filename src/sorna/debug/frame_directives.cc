// The `.cfi_` directives.
#include "sorna/assembly.h"
#include "sorna/debug/call_frames.h"
#include "sorna/expr/parser.h"
#include "sorna/source/operands.h"
#include "sorna/sparc/encoder.h"

#include <utility>

namespace sorna {
namespace {

/// The directives that stand for no instruction of their own; the others go by their opcodes.
enum cfi_kind {
  CFI_adjust_cfa_offset = 0x100,
  CFI_return_column,
  CFI_rel_offset,
  CFI_escape,
  CFI_signal_frame,
};

/// Null, after an error, when no function is open.
open_function *require_function(assembly &as) {
  open_function *const function = as.frames->current();
  if (function == nullptr) refuse_statement(as, "CFI instruction used without previous .cfi_startproc");
  return function;
}

/// The same, with the function brought up to the current location.
open_function *advance_function(assembly &as) {
  open_function *const function = require_function(as);
  if (const frag_position here = as.sections.here(); function != nullptr && function->last_address != here)
    function->description().instructions.emplace_back(cfi_advance{std::exchange(function->last_address, here), here});
  return function;
}

std::optional<uint32_t> take_register(assembly &as) {
  cursor &in = as.in;
  in.skip_blank();
  cursor name = in;
  const bool has_prefix = name.accept('%');
  if (name.at_name()) {
    const auto number = sparc_regname_to_dw2regnum(name.take_name(), as.sparc->architecture().allows_v9());
    if (number || has_prefix) {
      in = name;
      return number;
    }
  }
  const expression value = read_expression(as, in, expr_evaluate);
  const bool is_number = value.is_constant() || value.X_op == O_register;
  if (!is_number || !std::in_range<uint32_t>(value.X_add_number)) return std::nullopt;
  return static_cast<uint32_t>(value.X_add_number);
}

uint32_t cfi_parse_reg(assembly &as) {
  const auto number = take_register(as);
  if (!number) as_bad(as, "bad register expression");
  return number.value_or(0);
}

void cfi_parse_separator(assembly &as) {
  if (!accept_comma(as.in)) as_bad(as, "missing separator");
}

int64_t cfi_parse_offset_after_separator(assembly &as) {
  cfi_parse_separator(as);
  return get_absolute_expression(as);
}

void add_rule(open_function &function, const cfi_rule &rule) {
  if (rule.opcode == DW_CFA_def_cfa || rule.opcode == DW_CFA_def_cfa_offset) function.cfa_offset = rule.operand;
  function.description().instructions.emplace_back(rule);
}

/// `base` is what the directive's offset is counted from, relative to the frame's address.
void read_saved_register(assembly &as, open_function &function, int64_t base) {
  const uint32_t reg = cfi_parse_reg(as);
  const int64_t offset = wrapping_subtract(cfi_parse_offset_after_separator(as), base);
  add_rule(function, {DW_CFA_offset, reg, offset});
  if (offset % cie_data_alignment != 0) as_bad(as, "register save offset not a multiple of %u", -cie_data_alignment);
}

void restore_state(assembly &as, open_function &function) {
  add_rule(function, {DW_CFA_restore_state});
  if (function.remembered_cfa_offsets.empty()) return as_bad(as, "CFI state restore without previous remember");
  function.cfa_offset = function.remembered_cfa_offsets.back();
  function.remembered_cfa_offsets.pop_back();
}

void read_instruction(assembly &as, open_function &function, int kind) {
  const auto opcode = static_cast<dwarf_call_frame_info>(kind);
  switch (kind) {
  case DW_CFA_def_cfa: return add_rule(function, {opcode, cfi_parse_reg(as), cfi_parse_offset_after_separator(as)});
  case DW_CFA_def_cfa_register:
  case DW_CFA_same_value: return add_rule(function, {opcode, cfi_parse_reg(as)});
  case DW_CFA_def_cfa_offset: return add_rule(function, {opcode, 0, get_absolute_expression(as)});
  case CFI_adjust_cfa_offset:
    return add_rule(function,
                    {DW_CFA_def_cfa_offset, 0, wrapping_add(function.cfa_offset, get_absolute_expression(as))});
  case DW_CFA_offset: return read_saved_register(as, function, 0);
  case CFI_rel_offset: return read_saved_register(as, function, function.cfa_offset);
  case DW_CFA_register: {
    const uint32_t saved = cfi_parse_reg(as);
    cfi_parse_separator(as);
    return add_rule(function, {opcode, saved, cfi_parse_reg(as)});
  }
  case DW_CFA_restore:
  case DW_CFA_undefined:
    do add_rule(function, {opcode, cfi_parse_reg(as)});
    while (accept_comma(as.in));
    return;
  case DW_CFA_remember_state:
    function.remembered_cfa_offsets.push_back(function.cfa_offset);
    return add_rule(function, {opcode});
  case DW_CFA_restore_state: return restore_state(as, function);
  case CFI_escape:
    do function.description().instructions.emplace_back(cfi_escape{as.sparc->sparc_cons(1).value});
    while (accept_comma(as.in));
    return;
  case CFI_return_column: function.description().return_column = cfi_parse_reg(as); return;
  case CFI_signal_frame: function.description().signal_frame = true; return;
  default: return add_rule(function, {opcode});
  }
}

void dot_cfi(assembly &as, int kind) {
  open_function *const function = advance_function(as);
  if (function == nullptr) return;
  read_instruction(as, *function, kind);
  demand_empty_rest_of_line(as);
}

void dot_cfi_startproc(assembly &as, int) {
  if (as.frames->current()) return refuse_statement(as, "previous CFI entry not closed (missing .cfi_endproc)");
  open_function &function = as.frames->cfi_new_fde();
  as.in.skip_blank();
  if (cursor word = as.in; word.take_name() == "simple")
    as.in = word;
  else
    add_rule(function, {DW_CFA_def_cfa, stack_pointer, 0});
  demand_empty_rest_of_line(as);
}

void dot_cfi_endproc(assembly &as, int) {
  if (!as.frames->current()) return refuse_statement(as, ".cfi_endproc without corresponding .cfi_startproc");
  as.frames->cfi_end_fde();
  demand_empty_rest_of_line(as);
}

void dot_cfi_sections(assembly &as, int) {
  call_frames &frames = *as.frames;
  frames.wants_eh_frame = frames.wants_debug_frame = false;
  as.in.skip_blank();
  for (cursor next = as.in;; accept_comma(next)) {
    const std::string_view name = next.take_name();
    if (name != ".eh_frame" && name != ".debug_frame") break;
    (name == ".eh_frame" ? frames.wants_eh_frame : frames.wants_debug_frame) = true;
    as.in = next;
  }
  demand_empty_rest_of_line(as);
}

/// The encodings that a relocation can fill: absolute or pc-relative, and of a fixed size.
bool is_supported_encoding(int64_t encoding) {
  const int64_t base = encoding & dwarf_pointer_base_mask,
                size = encoding & dwarf_pointer_format_mask & ~DW_EH_PE_signed;
  return std::in_range<uint8_t>(encoding) && (base == DW_EH_PE_absptr || base == DW_EH_PE_pcrel) &&
         size != DW_EH_PE_uleb128 && size <= DW_EH_PE_udata8;
}

/// Nothing when the expression is not one that can be written in `encoding`.
std::optional<encoded_pointer> read_pointer(assembly &as, int64_t encoding) {
  const encoded_pointer pointer{static_cast<uint8_t>(encoding), read_expression(as, as.in, expr_evaluate)};
  if (pointer.value.X_op == O_symbol || (pointer.value.is_constant() && !pointer.is_pcrel())) return pointer;
  return std::nullopt;
}

void read_function_pointer(assembly &as, encoded_pointer fde_entry::*which, std::string_view directive) {
  const open_function *const function = require_function(as);
  if (function == nullptr) return;
  encoded_pointer &setting = function->description().*which;
  const int64_t encoding = get_absolute_expression(as);
  if (encoding == DW_EH_PE_omit) {
    setting = {};
    return demand_empty_rest_of_line(as);
  }
  if (!is_supported_encoding(encoding)) return refuse_statement(as, "invalid or unsupported encoding in %s", directive);
  if (!accept_comma(as.in)) return refuse_statement(as, "%s requires encoding and symbol arguments", directive);
  setting = read_pointer(as, encoding).value_or(encoded_pointer{});
  if (!setting.is_present()) return refuse_statement(as, "wrong second argument to %s", directive);
  demand_empty_rest_of_line(as);
}

void dot_cfi_personality(assembly &as, int) { read_function_pointer(as, &fde_entry::personality, ".cfi_personality"); }
void dot_cfi_lsda(assembly &as, int) { read_function_pointer(as, &fde_entry::lsda, ".cfi_lsda"); }

void dot_cfi_val_encoded_addr(assembly &as, int) {
  const open_function *const function = advance_function(as);
  if (function == nullptr) return;
  const uint32_t reg = cfi_parse_reg(as);
  const int64_t encoding = cfi_parse_offset_after_separator(as);
  const bool is_supported = is_supported_encoding(encoding);
  if (!is_supported) as_bad(as, "invalid or unsupported encoding in .cfi_val_encoded_addr");
  cfi_parse_separator(as);
  const auto address = read_pointer(as, encoding);
  if (!address || !is_supported) return refuse_statement(as, "wrong third argument to .cfi_val_encoded_addr");
  function->description().instructions.emplace_back(cfi_address_rule{reg, *address});
  demand_empty_rest_of_line(as);
}

constexpr pseudo_op directives[] = {
    {"cfi_sections", dot_cfi_sections},
    {"cfi_startproc", dot_cfi_startproc},
    {"cfi_endproc", dot_cfi_endproc},
    {"cfi_def_cfa", dot_cfi, DW_CFA_def_cfa},
    {"cfi_def_cfa_register", dot_cfi, DW_CFA_def_cfa_register},
    {"cfi_def_cfa_offset", dot_cfi, DW_CFA_def_cfa_offset},
    {"cfi_adjust_cfa_offset", dot_cfi, CFI_adjust_cfa_offset},
    {"cfi_offset", dot_cfi, DW_CFA_offset},
    {"cfi_rel_offset", dot_cfi, CFI_rel_offset},
    {"cfi_register", dot_cfi, DW_CFA_register},
    {"cfi_return_column", dot_cfi, CFI_return_column},
    {"cfi_restore", dot_cfi, DW_CFA_restore},
    {"cfi_undefined", dot_cfi, DW_CFA_undefined},
    {"cfi_same_value", dot_cfi, DW_CFA_same_value},
    {"cfi_remember_state", dot_cfi, DW_CFA_remember_state},
    {"cfi_restore_state", dot_cfi, DW_CFA_restore_state},
    {"cfi_window_save", dot_cfi, DW_CFA_GNU_window_save},
    {"cfi_escape", dot_cfi, CFI_escape},
    {"cfi_signal_frame", dot_cfi, CFI_signal_frame},
    {"cfi_personality", dot_cfi_personality},
    {"cfi_lsda", dot_cfi_lsda},
    {"cfi_val_encoded_addr", dot_cfi_val_encoded_addr},
};

} // namespace

pseudo_table cfi_pseudo_table() { return directives; }

} // namespace sorna
