#include "tail_call_slots.h"

#include <vector>

namespace standin {
namespace {

constexpr std::string_view blanks = " \t\r\n";

/// A line of clang's output, split into its mnemonic and its operands; both empty for a blank line.
struct statement {
  std::string_view mnemonic, operands;
};

std::string_view trimmed(std::string_view text) {
  const size_t start = text.find_first_not_of(blanks);
  if (start == std::string_view::npos) return {};
  return text.substr(start, text.find_last_not_of(blanks) - start + 1);
}

statement parse(std::string_view line) {
  const std::string_view text = trimmed(line);
  const size_t end = text.find_first_of(blanks);
  if (end == std::string_view::npos) return {text, {}};
  return {text.substr(0, end), trimmed(text.substr(end))};
}

/// A plain integer register; %o7 and %i7 hold return addresses, which no tail call jumps through.
bool is_target_register(std::string_view operand) {
  return operand.size() == 3 && operand[0] == '%' &&
         std::string_view("gilo").find(operand[1]) != std::string_view::npos && operand[2] >= '0' &&
         operand[2] <= '7' && operand != "%o7" && operand != "%i7";
}

bool is_restore(const statement &s) { return s.mnemonic == "restore" && s.operands.empty(); }
bool gives_o7_back(const statement &s) { return s.mnemonic == "mov" && s.operands == "%g1, %o7"; }
bool is_direct_call(const statement &s) { return s.mnemonic == "call" && !s.operands.empty() && s.operands[0] != '%'; }
bool is_indirect_jump(const statement &s) { return s.mnemonic == "jmp" && is_target_register(s.operands); }
bool is_nop(const statement &s) { return s.mnemonic == "nop" && s.operands.empty(); }

/// `restore; call f; nop`, `restore; jmp %reg; nop` and, without a window, `mov %g1, %o7; call f; nop`.
bool is_tail_call(const statement &before, const statement &transfer, const statement &slot) {
  if (!is_nop(slot)) return false;
  if (is_restore(before)) return is_direct_call(transfer) || is_indirect_jump(transfer);
  return gives_o7_back(before) && is_direct_call(transfer);
}

std::vector<std::string_view> lines_of(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    const size_t length = end == std::string_view::npos ? text.size() : end + 1;
    lines.push_back(text.substr(0, length));
    text.remove_prefix(length);
  }
  return lines;
}

/// A line with its end, which the last line of a text may lack.
std::string_view body(std::string_view line) { return line.ends_with('\n') ? line.substr(0, line.size() - 1) : line; }

} // namespace

std::string fill_tail_call_slots(std::string_view assembly) {
  const std::vector<std::string_view> lines = lines_of(assembly);
  std::string filled;
  filled.reserve(assembly.size());
  // What inline assembly says is the user's own and is left as it stands.
  bool in_user_code = false;
  for (size_t i = 0; i < lines.size(); ++i) {
    const statement here = parse(lines[i]);
    if (here.mnemonic == "!APP") in_user_code = true;
    if (here.mnemonic == "!NO_APP") in_user_code = false;
    if (!in_user_code && i + 2 < lines.size() && is_tail_call(here, parse(lines[i + 1]), parse(lines[i + 2]))) {
      // The slot's line end is kept, so that a last line without one stays so.
      filled.append(lines[i + 1]).append(body(lines[i])).append(lines[i + 2].substr(body(lines[i + 2]).size()));
      i += 2;
      continue;
    }
    filled.append(lines[i]);
  }
  return filled;
}

} // namespace standin
