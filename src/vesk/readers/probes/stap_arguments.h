// The argument descriptions of SystemTap probes: a text of blank-separated arguments, each a size prefix ("-4@" for a
// signed four-byte value) and an operand written in the target's assembler syntax. Each becomes a debugger expression
// cast to the argument's size and sign. How registers, numbers and memory operands are written is the
// architecture's to say; an architecture that says nothing has arguments that cannot be read.
#pragma once

#include "vesk/values/expression.h"

#include <memory>
#include <string_view>
#include <vector>

namespace vesk {

class veskarch;
struct type;

enum stap_arg_bitness : int {
  STAP_ARG_BITNESS_UNDEFINED,
  STAP_ARG_BITNESS_32BIT_UNSIGNED,
  STAP_ARG_BITNESS_32BIT_SIGNED,
  STAP_ARG_BITNESS_64BIT_UNSIGNED,
  STAP_ARG_BITNESS_64BIT_SIGNED,
};

/// One parsed argument: its size and sign, the type its value is cast to (none when the size is not given), and the
/// expression in prefix form.
struct stap_probe_arg {
  stap_arg_bitness bitness = STAP_ARG_BITNESS_UNDEFINED;
  struct type *atype = nullptr;
  expression_up aexpr;
};

/// Operator precedences, lowest first.
enum stap_operand_prec : int {
  STAP_OPERAND_PREC_NONE,
  STAP_OPERAND_PREC_LOGICAL_OR,
  STAP_OPERAND_PREC_LOGICAL_AND,
  STAP_OPERAND_PREC_ADD_CMP,
  STAP_OPERAND_PREC_BITWISE,
  STAP_OPERAND_PREC_MUL,
};

/// The state of one argument's parse, which an architecture's special-token parser reads and moves on.
struct stap_parse_info {
  /// What is left of the argument, and the whole of it for messages.
  const char *arg = nullptr;
  const char *saved_arg = nullptr;
  /// The type the argument is cast to.
  struct type *arg_type = nullptr;
  class veskarch *veskarch = nullptr;
  /// How many parentheses are open.
  int inside_paren_p = 0;
};

/// Whether the text starts with an operator of the argument language.
bool stap_is_operator(std::string_view text);

/// The arguments of one probe's description, in order. The probe keeps those read before an error: the vector
/// holds them when the parse throws. PROBE_NAME names the probe in complaints.
void stap_parse_argument_text(const char *text, std::string_view probe_name, veskarch *arch,
                              std::vector<stap_probe_arg> &args);

/// The "debug stap-expression" setting: non-zero dumps each parsed expression to the debug log.
unsigned &stap_expression_debug();

} // namespace vesk
