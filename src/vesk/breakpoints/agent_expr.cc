// The bytecode container's writers, the requirements analysis and the printed form.

#include "vesk/breakpoints/agent_expr.h"

#include "vesk/arch/veskarch.h"
#include "vesk/frames/user_regs.h"
#include "vesk/support/errors.h"
#include "vesk/support/numbers.h"
#include "vesk/support/pager.h"

namespace vesk {

const std::array<aop_map_entry, aop_last> aop_map = {{
    {nullptr, 0, 0, 0, 0},         {"float", 0, 0, 0, 0},       {"add", 0, 0, 2, 1},
    {"sub", 0, 0, 2, 1},           {"mul", 0, 0, 2, 1},         {"div_signed", 0, 0, 2, 1},
    {"div_unsigned", 0, 0, 2, 1},  {"rem_signed", 0, 0, 2, 1},  {"rem_unsigned", 0, 0, 2, 1},
    {"lsh", 0, 0, 2, 1},           {"rsh_signed", 0, 0, 2, 1},  {"rsh_unsigned", 0, 0, 2, 1},
    {"trace", 0, 0, 2, 0},         {"trace_quick", 1, 0, 1, 1}, {"log_not", 0, 0, 1, 1},
    {"bit_and", 0, 0, 2, 1},       {"bit_or", 0, 0, 2, 1},      {"bit_xor", 0, 0, 2, 1},
    {"bit_not", 0, 0, 1, 1},       {"equal", 0, 0, 2, 1},       {"less_signed", 0, 0, 2, 1},
    {"less_unsigned", 0, 0, 2, 1}, {"ext", 1, 0, 1, 1},         {"ref8", 0, 8, 1, 1},
    {"ref16", 0, 16, 1, 1},        {"ref32", 0, 32, 1, 1},      {"ref64", 0, 64, 1, 1},
    {"ref_float", 0, 0, 1, 1},     {"ref_double", 0, 0, 1, 1},  {"ref_long_double", 0, 0, 1, 1},
    {"l_to_d", 0, 0, 1, 1},        {"d_to_l", 0, 0, 1, 1},      {"if_goto", 2, 0, 1, 0},
    {"goto", 2, 0, 0, 0},          {"const8", 1, 8, 0, 1},      {"const16", 2, 16, 0, 1},
    {"const32", 4, 32, 0, 1},      {"const64", 8, 64, 0, 1},    {"reg", 2, 0, 0, 1},
    {"end", 0, 0, 0, 0},           {"dup", 0, 0, 1, 2},         {"pop", 0, 0, 1, 0},
    {"zero_ext", 1, 0, 1, 1},      {"swap", 0, 0, 2, 2},        {"getv", 2, 0, 0, 1},
    {"setv", 2, 0, 0, 1},          {"tracev", 2, 0, 0, 1},      {"tracenz", 0, 0, 2, 0},
    {"trace16", 2, 0, 1, 1},       {"invalid2", 0, 0, 0, 0},    {"pick", 1, 0, 0, 1},
    {"rot", 0, 0, 3, 3},           {"printf", 0, 0, 0, 0},
}};

namespace {

/// Appends the low N bytes of L, most significant first.
void append_const(agent_expr &x, uint64_t l, int n) {
  for (int i = n - 1; i >= 0; --i) x.buf.push_back(uint8_t(l >> (8 * i)));
}

/// The N-byte big-endian operand at offset O.
uint64_t read_const(const agent_expr &x, int o, int n) {
  if (o < 0 || o + n > x.len()) error("VESK bug: ax-general (read_const): incomplete constant");
  uint64_t accum = 0;
  for (int i = 0; i < n; ++i) accum = (accum << 8) | x.buf[size_t(o + i)];
  return accum;
}

void generic_ext(agent_expr &x, agent_op op, int n) {
  if (n < 0 || n > 255) error("VESK bug: ax-general (generic_ext): bit count out of range");
  x.buf.push_back(op);
  x.buf.push_back(uint8_t(n));
}

bool is_raw_register(const agent_expr &x, int reg) { return reg < veskarch_num_regs(x.veskarch); }

const char *register_name_of(const agent_expr &x, int reg) {
  const char *name = user_reg_map_regnum_to_name(x.veskarch, reg);
  return name != nullptr ? name : "";
}

} // namespace

void ax_simple(agent_expr &x, agent_op op) { x.buf.push_back(op); }

void ax_pick(agent_expr &x, int depth) {
  if (depth < 0 || depth > 255) error("VESK bug: ax-general (ax_pick): stack depth out of range");
  x.buf.push_back(aop_pick);
  x.buf.push_back(uint8_t(depth));
}

void ax_ext(agent_expr &x, int n) { generic_ext(x, aop_ext, n); }
void ax_zero_ext(agent_expr &x, int n) { generic_ext(x, aop_zero_ext, n); }

void ax_trace_quick(agent_expr &x, int n) {
  if (n < 0 || n > 255) error("VESK bug: ax-general (ax_trace_quick): size out of range for trace_quick");
  x.buf.push_back(aop_trace_quick);
  x.buf.push_back(uint8_t(n));
}

int ax_goto(agent_expr &x, agent_op op) {
  x.buf.push_back(op);
  x.buf.push_back(0xff);
  x.buf.push_back(0xff);
  return x.len() - 2;
}

void ax_label(agent_expr &x, int patch, int target) {
  if (target < 0 || target >= 0xffff) error("VESK bug: ax-general (ax_label): label target out of range");
  x.buf.at(size_t(patch)) = uint8_t(target >> 8);
  x.buf.at(size_t(patch) + 1) = uint8_t(target);
}

void ax_const_l(agent_expr &x, int64_t l) {
  static constexpr agent_op ops[] = {aop_const8, aop_const16, aop_const32};
  int width = 64;
  agent_op op = aop_const64;
  for (int i = 0, w = 8; i < 3; ++i, w *= 2) {
    const int64_t limit = int64_t(1) << (w - 1);
    if (-limit <= l && l < limit) {
      width = w;
      op = ops[i];
      break;
    }
  }
  x.buf.push_back(op);
  append_const(x, uint64_t(l), width / 8);
  if (l < 0 && width < 64) ax_ext(x, width);
}

void ax_const_d(agent_expr &, double) { error("VESK bug: ax-general (ax_const_d): floating point not supported yet"); }

void ax_reg(agent_expr &x, int reg) {
  if (is_raw_register(x, reg)) {
    if (reg < 0 || reg > 0xffff) error("VESK bug: ax-general (ax_reg): register number out of range");
    x.buf.push_back(aop_reg);
    append_const(x, uint64_t(reg), 2);
    return;
  }
  if (!veskarch_ax_pseudo_register_push_stack_p(x.veskarch))
    error("'%s' is a pseudo-register; VESK cannot yet trace its contents.", register_name_of(x, reg));
  if (veskarch_ax_pseudo_register_push_stack(x.veskarch, &x, reg) != 0)
    error("Trace '%s' failed.", register_name_of(x, reg));
}

void ax_reg_mask(agent_expr &x, int reg) {
  if (is_raw_register(x, reg)) {
    if (reg < 0) error("VESK bug: ax-general (ax_reg): register number out of range");
    const size_t byte = size_t(reg) / 8;
    if (x.reg_mask.size() <= byte) x.reg_mask.resize(byte + 1, 0);
    x.reg_mask[byte] |= uint8_t(1u << (reg % 8));
    return;
  }
  if (!veskarch_ax_pseudo_register_collect_p(x.veskarch))
    error("'%s' is a pseudo-register; VESK cannot yet trace its contents.", register_name_of(x, reg));
  if (veskarch_ax_pseudo_register_collect(x.veskarch, &x, reg) != 0)
    error("Trace '%s' failed.", register_name_of(x, reg));
}

void ax_tsv(agent_expr &x, agent_op op, int num) {
  if (num < 0 || num > 0xffff)
    internal_error(__FILE__, __LINE__, "ax-general (ax_tsv): variable number is %d, out of range", num);
  x.buf.push_back(op);
  append_const(x, uint64_t(num), 2);
}

void ax_string(agent_expr &x, std::string_view str) {
  const size_t slen = str.size();
  if (slen > 0xffff)
    internal_error(__FILE__, __LINE__, "ax-general (ax_string): string length is %d, out of allowed range", slen);
  append_const(x, slen + 1, 2);
  x.buf.insert(x.buf.end(), str.begin(), str.end());
  x.buf.push_back(0);
}

void ax_reqs(agent_expr &x) {
  const int len = x.len();
  const size_t count = size_t(len);
  std::vector<bool> targets(count), boundary(count);
  std::vector<int> heights(count);
  x.min_height = x.max_height = 0;
  x.flaw = agent_flaw_none;
  x.max_data_size = 0;
  int height = 0;

  int i = 0;
  for (int next = 0; i < len; i = next) {
    const uint8_t opcode = x.buf[size_t(i)];
    if (opcode >= aop_last || aop_map[opcode].name == nullptr) {
      x.flaw = agent_flaw_bad_instruction;
      return;
    }
    const aop_map_entry &op = aop_map[opcode];
    next = i + 1 + op.op_size;
    if (opcode == aop_printf) {
      // The argument count and the format follow inline, as the printed form reads them.
      next = next + 3 <= len ? next + 3 + int(read_const(x, next + 1, 2)) : len + 1;
    }
    if (next > len) {
      x.flaw = agent_flaw_incomplete_instruction;
      return;
    }
    if (targets[size_t(i)] && heights[size_t(i)] != height) {
      x.flaw = agent_flaw_height_mismatch;
      return;
    }
    boundary[size_t(i)] = true;
    heights[size_t(i)] = height;

    height -= op.consumed;
    if (height < x.min_height) x.min_height = height;
    height += op.produced;
    if (height > x.max_height) x.max_height = height;
    if (op.data_size > x.max_data_size) x.max_data_size = op.data_size;

    if (opcode == aop_goto || opcode == aop_if_goto) {
      const int target = int(read_const(x, i + 1, 2));
      if (target >= len) {
        x.flaw = agent_flaw_bad_jump;
        return;
      }
      if ((targets[size_t(target)] || boundary[size_t(target)]) && heights[size_t(target)] != height) {
        x.flaw = agent_flaw_height_mismatch;
        return;
      }
      targets[size_t(target)] = true;
      heights[size_t(target)] = height;
    }
    if (opcode == aop_goto && i + 3 < len) {
      // Code after an unconditional jump is reached only by a jump to it.
      if (!targets[size_t(i) + 3]) {
        x.flaw = agent_flaw_hole;
        return;
      }
      height = heights[size_t(i) + 3];
    }
    if (opcode == aop_reg) ax_reg_mask(x, int(read_const(x, i + 1, 2)));
  }

  for (int j = 0; j < len; ++j)
    if (targets[size_t(j)] && !boundary[size_t(j)]) {
      x.flaw = agent_flaw_bad_jump;
      return;
    }
  x.final_height = height;
}

void ax_print(ui_file &f, const agent_expr &x) {
  fprintf_filtered(f, "Scope: %s\n", paddress(x.veskarch, x.scope));
  fprintf_filtered(f, "Reg mask:");
  for (uint8_t byte : x.reg_mask) fprintf_filtered(f, " %02x", byte);
  fprintf_filtered(f, "\n");

  for (int i = 0; i < x.len();) {
    const uint8_t opcode = x.buf[size_t(i)];
    if (opcode >= aop_last || aop_map[opcode].name == nullptr) {
      fprintf_filtered(f, "%3d  <bad opcode %02x>\n", i, opcode);
      ++i;
      continue;
    }
    const aop_map_entry &op = aop_map[opcode];
    if (i + 1 + op.op_size > x.len()) {
      fprintf_filtered(f, "%3d  <incomplete opcode %s>\n", i, op.name);
      break;
    }
    fprintf_filtered(f, "%3d  %s", i, op.name);
    if (op.op_size > 0) {
      // Printed as a signed number of the operand's width.
      const uint64_t raw = read_const(x, i + 1, op.op_size);
      const int bits = 8 * op.op_size;
      const int64_t value = bits == 64 ? int64_t(raw) : int64_t(raw << (64 - bits)) >> (64 - bits);
      fprintf_filtered(f, " %d", value);
    }
    i += 1 + op.op_size;
    if (opcode == aop_printf) {
      // The argument count and the format follow inline.
      if (i + 3 > x.len()) {
        fprintf_filtered(f, "\n%3d  <incomplete opcode %s>\n", i - 1, op.name);
        break;
      }
      const int nargs = x.buf[size_t(i)];
      const int slen = int(read_const(x, i + 1, 2));
      if (i + 3 + slen > x.len() || slen == 0) {
        fprintf_filtered(f, "\n%3d  <incomplete opcode %s>\n", i - 1, op.name);
        break;
      }
      const std::string_view text(reinterpret_cast<const char *>(x.buf.data()) + i + 3, size_t(slen - 1));
      fprintf_filtered(f, " \"%s\", %d args", text, nargs);
      i += 3 + slen;
    }
    fprintf_filtered(f, "\n");
  }
}

bool &use_agent() {
  static bool use = false;
  return use;
}

} // namespace vesk
