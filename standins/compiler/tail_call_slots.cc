#include "tail_call_slots.h"

#include "assembly_lines.h"

#include "libquarn/ascii.h"
#include "libquarn/demangle/demangle.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <span>
#include <vector>

namespace standin {
namespace {

/// The next instruction after line `after` (or the end), and whether something that starts a block or ends the
/// function lies between.
struct next_instruction {
  size_t index;
  bool apart = false;
};

next_instruction after(std::span<const line> lines, size_t at) {
  next_instruction next{.index = at + 1};
  for (; next.index < lines.size() && lines[next.index].kind != line_kind::instruction; ++next.index)
    next.apart |= !stays_in_block(lines[next.index]);
  return next;
}

/// Whether the operands name `name`, a register, and not another register that begins with it.
bool names(std::string_view operands, std::string_view name) {
  for (size_t at = operands.find(name); at != std::string_view::npos; at = operands.find(name, at + 1)) {
    const size_t end = at + name.size();
    if (end == operands.size() || !(std::isalnum(static_cast<unsigned char>(operands[end])) || operands[end] == '_'))
      return true;
  }
  return false;
}

std::vector<std::string_view> operand_list(std::string_view operands) {
  std::vector<std::string_view> list;
  while (!operands.empty()) {
    const size_t comma = std::min(operands.find(','), operands.size());
    list.push_back(ascii::trim(operands.substr(0, comma)));
    operands.remove_prefix(std::min(comma + 1, operands.size()));
  }
  return list;
}

/// What gives the caller's state back before a tail call: the register window, or in a function without one the
/// return address that the copy to %g1 kept.
enum class giving { none, window, return_address };

giving given_back(const line &l) {
  if (l.word == "restore") return giving::window;
  if (l.word != "mov") return giving::none;
  const std::vector<std::string_view> operands = operand_list(l.operands);
  return operands.size() == 2 && operands[0] == "%g1" && operands[1] == "%o7" ? giving::return_address : giving::none;
}

/// A transfer of control other than a return: a call sets %o7, a jump does not.
enum class transfer { none, jump, call };

transfer transfer_of(const line &l) {
  if (l.word == "call") return transfer::call;
  if (l.word != "jmp" && l.word != "jmpl") return transfer::none;
  const std::vector<std::string_view> operands = operand_list(l.operands);
  if (operands.empty()) return transfer::none;
  // Through a return address: a return, which the window given back before it is meant for.
  if (names(operands[0], "%o7") || names(operands[0], "%i7")) return transfer::none;
  return l.word == "jmpl" && operands.size() == 2 && operands[1] == "%o7" ? transfer::call : transfer::jump;
}

/// Whether `giver`, moved past `jump` into its slot, does what clang meant it to do before the filler moved it.
bool can_follow(const line &giver, const line &jump) {
  if (names(jump.operands, "%o7")) return false;
  if (given_back(giver) == giving::return_address) return true;
  // A restore with operands reads them in the function's window and writes its result in the caller's. The call
  // changes %o7 before the slot, the caller's %o7 is its return address, and the jump reads its target before the
  // slot.
  const std::vector<std::string_view> operands = operand_list(giver.operands);
  if (operands.empty()) return true;
  return std::ranges::none_of(operands, [](std::string_view operand) { return names(operand, "%o7"); }) &&
         !names(jump.operands, operands.back());
}

bool is_nop(const line &l) { return l.kind == line_kind::instruction && l.word == "nop" && l.operands.empty(); }

/// What to do with an instruction that gives back the caller's state.
struct decision {
  enum { leave, fill, refuse } action;
  size_t slot = 0;
};

decision decide(std::span<const line> lines, size_t at, giving kind) {
  const next_instruction jump = after(lines, at);
  if (jump.index == lines.size() || lines[jump.index].own) return {decision::leave};
  const transfer how = transfer_of(lines[jump.index]);
  // A jump leaves %o7 as the copy set it.
  if (how == transfer::none || (kind == giving::return_address && how != transfer::call)) return {decision::leave};

  const next_instruction slot = after(lines, jump.index);
  if (slot.index < lines.size()) {
    const next_instruction following = after(lines, slot.index);
    // The call comes back to the code after it: an ordinary call, which the copy before it cannot harm, or a call
    // from the caller's window, which no compiled code makes.
    if (following.index < lines.size() && !following.apart)
      return {kind == giving::window ? decision::refuse : decision::leave};
  }
  // A tail call, whose slot the filler would have filled.
  if (jump.apart || slot.index == lines.size() || slot.apart || lines[slot.index].own || !is_nop(lines[slot.index]) ||
      !can_follow(lines[at], lines[jump.index]))
    return {decision::refuse};
  return {decision::fill, slot.index};
}

std::string readable(std::string_view symbol) {
  return cplus_demangle(symbol, DEMANGLE_OPT_PARAMS | DEMANGLE_OPT_ANSI, ostrel_v3_demangling)
      .value_or(std::string(symbol));
}

/// A line's end, which the last line of a text may lack.
std::string_view end_of(std::string_view line) { return line.ends_with('\n') ? "\n" : ""; }

std::string_view body(std::string_view line) { return line.substr(0, line.size() - end_of(line).size()); }

} // namespace

std::variant<std::string, unfillable_tail_call> fill_tail_call_slots(std::string_view assembly) {
  const std::vector<line> lines = lines_of(assembly);
  // For each delay slot to be filled, the line that fills it.
  std::vector<std::optional<size_t>> filled_by(lines.size());
  std::vector<bool> moved(lines.size());
  std::string_view function;
  for (size_t i = 0; i < lines.size(); ++i) {
    const line &here = lines[i];
    if (here.own) continue;
    if (here.kind == line_kind::label && !here.word.starts_with(".L")) function = here.word;
    const giving kind = here.kind == line_kind::instruction ? given_back(here) : giving::none;
    if (kind == giving::none) continue;
    const decision what = decide(lines, i, kind);
    if (what.action == decision::refuse) return unfillable_tail_call{readable(function)};
    if (what.action == decision::fill) {
      filled_by[what.slot] = i;
      moved[i] = true;
    }
  }

  std::string filled;
  filled.reserve(assembly.size());
  for (size_t i = 0; i < lines.size(); ++i) {
    if (moved[i]) continue;
    if (filled_by[i])
      filled.append(body(lines[*filled_by[i]].text)).append(end_of(lines[i].text));
    else
      filled.append(lines[i].text);
  }
  return filled;
}

} // namespace standin
