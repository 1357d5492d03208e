#include "vesk/target/remote/remote_registers.h"

#include "vesk/arch/arch_registry.h"
#include "vesk/arch/regcache.h"
#include "vesk/arch/veskarch.h"
#include "vesk/commands/common_settings.h"
#include "vesk/run/thread.h"
#include "vesk/support/errors.h"
#include "vesk/support/pager.h"
#include "vesk/support/ui_file.h"
#include "vesk/target/remote/remote_features.h"
#include "vesk/target/remote/remote_protocol.h"
#include "vesk/target/remote/remote_tracepoints.h"
#include "vesk/target/target.h"

#include <algorithm>
#include <numeric>
#include <vector>

namespace vesk {
namespace {

/// How often a "g" request reads past replies that are not registers before it gives up: a stub that never sends
/// its registers must not keep the debugger waiting for ever.
constexpr int stale_reply_limit = 16;

struct remote_g_packet_guess {
  int bytes;
  const target_desc *tdesc;
};

/// The layout of the "g" block: the registers that the stub numbers, in the order of its numbers.
remote_arch_state make_remote_arch_state(veskarch &arch) {
  remote_arch_state state;
  int count = veskarch_num_regs(&arch);
  state.regs.resize(static_cast<size_t>(count));
  std::vector<packet_reg *> transferred;
  for (int regnum = 0; regnum < count; ++regnum) {
    packet_reg &reg = state.regs[static_cast<size_t>(regnum)];
    reg.regnum = regnum;
    reg.size = register_size(&arch, regnum);
    reg.pnum = reg.size == 0 ? -1 : veskarch_remote_register_number(&arch, regnum);
    if (reg.pnum >= 0) transferred.push_back(&reg);
  }
  // A stop reply names its registers by these numbers, each looked up in the table.
  constexpr long most_tabled = 4096;
  long highest = -1;
  for (const packet_reg *reg : transferred) highest = std::max(highest, reg->pnum);
  if (highest < most_tabled) {
    state.regnum_of_pnum.assign(static_cast<size_t>(highest + 1), -1);
    for (const packet_reg *reg : transferred)
      if (int &slot = state.regnum_of_pnum[static_cast<size_t>(reg->pnum)]; slot < 0)
        slot = static_cast<int>(reg->regnum);
  }
  std::stable_sort(transferred.begin(), transferred.end(),
                   [](const packet_reg *a, const packet_reg *b) { return a->pnum < b->pnum; });
  for (packet_reg *reg : transferred) {
    reg->offset = state.sizeof_g_packet;
    reg->in_g_packet = true;
    state.sizeof_g_packet += reg->size;
  }
  if (state.sizeof_g_packet >= 184) state.remote_packet_size = 2 * state.sizeof_g_packet + 32;
  remote_state &rs = get_remote_state_raw();
  if (rs.buf_size < state.remote_packet_size) rs.buf_size = 2 * state.remote_packet_size;
  return state;
}

const veskarch_data_key<remote_arch_state> &remote_arch_key() {
  static const auto key = veskarch_data_key<remote_arch_state>::post(make_remote_arch_state);
  return key;
}

const veskarch_data_key<std::vector<remote_g_packet_guess>> &guess_key() {
  static const auto key = veskarch_data_key<std::vector<remote_g_packet_guess>>::pre(
      [](objalloc &) { return std::vector<remote_g_packet_guess>{}; });
  return key;
}

void set_thread(ptid_t ptid, bool gen) {
  remote_state &rs = get_remote_state_raw();
  ptid_t &state = gen ? rs.general_thread : rs.continue_thread;
  if (state == ptid) return;
  std::string request = gen ? "Hg" : "Hc";
  if (ptid == magic_null_ptid || ptid == any_thread_ptid)
    request += "0";
  else if (ptid == minus_one_ptid)
    request += "-1";
  else
    request += write_ptid(ptid);
  remote_exchange(request);
  state = ptid;
}

packet_reg *packet_reg_from_regnum(remote_arch_state &state, int regnum) {
  if (regnum < 0 || regnum >= static_cast<int>(state.regs.size())) return nullptr;
  return &state.regs[static_cast<size_t>(regnum)];
}

/// Sends "g" and reads past what is not a register block: the block's length in bytes.
int send_g_packet() {
  remote_state &rs = get_remote_state_raw();
  putpkt("g");
  // Stale replies are read past, but a reply that never comes is not waited for again and again.
  auto next_reply = [&] {
    if (getpkt_sane(rs.buf, false) < 0) error("Remote 'g' packet reply was lost");
  };
  next_reply();
  if (packet_check_result(rs.buf) == PACKET_ERROR) error("Remote failure reply: %s", peer_text(rs.buf));
  for (int stale = 0; rs.buf.empty() || !(std::isxdigit(static_cast<unsigned char>(rs.buf[0])) || rs.buf[0] == 'x');
       ++stale) {
    if (stale == stale_reply_limit) error("Remote 'g' packet reply is not a register block: %s", peer_text(rs.buf));
    if (common().remote_debug) fputs_unfiltered("Bad register packet; fetching a new packet\n", *vesk_stdlog());
    next_reply();
  }
  if (rs.buf.size() % 2 != 0) error("Remote 'g' packet reply is of odd length: %s", peer_text(rs.buf));
  return static_cast<int>(rs.buf.size() / 2);
}

void process_g_packet(regcache &cache) {
  veskarch *arch = get_regcache_arch(cache);
  remote_arch_state &state = get_remote_arch_state(*arch);
  const std::string &reply = get_remote_state_raw().buf;
  long length = static_cast<long>(reply.size());
  if (length > 2 * state.sizeof_g_packet) error("Remote 'g' packet reply is too long: %s", peer_text(reply));
  if (state.actual_register_packet_size == 0) state.actual_register_packet_size = length;
  if (length < 2 * state.sizeof_g_packet) {
    state.sizeof_g_packet = length / 2;
    for (packet_reg &reg : state.regs)
      if (reg.pnum >= 0) reg.in_g_packet = reg.offset < state.sizeof_g_packet;
  }

  // A register that begins inside a short reply but ends past it takes zeros for its missing bytes.
  std::vector<uint8_t> block(static_cast<size_t>(state.sizeof_g_packet) + MAX_REGISTER_SIZE);
  for (long i = 0; i < state.sizeof_g_packet; ++i) {
    char high = reply[size_t(2 * i)], low = reply[size_t(2 * i + 1)];
    block[size_t(i)] = high == 'x' && low == 'x' ? 0 : static_cast<uint8_t>(fromhex(high) * 16 + fromhex(low));
  }
  for (const packet_reg &reg : state.regs) {
    if (!reg.in_g_packet) continue;
    if (reg.offset * 2 >= length) internal_error(__FILE__, __LINE__, "unexpected end of 'g' packet reply");
    if (reply[size_t(reg.offset * 2)] == 'x')
      regcache_raw_supply(cache, static_cast<int>(reg.regnum), {});
    else
      regcache_raw_supply(cache, static_cast<int>(reg.regnum), std::span(block).subspan(size_t(reg.offset)));
  }
}

void fetch_registers_using_g(regcache &cache) {
  send_g_packet();
  process_g_packet(cache);
}

bool fetch_register_using_p(regcache &cache, const packet_reg &reg) {
  packet_config &config = remote_protocol_packet(PACKET_p);
  if (config.support == PACKET_DISABLE || reg.pnum == -1) return false;
  remote_state &rs = get_remote_state_raw();
  putpkt("p" + hexnumstr(static_cast<ULONGEST>(reg.pnum)));
  getpkt(rs.buf, false);
  veskarch *arch = get_regcache_arch(cache);
  int regnum = static_cast<int>(reg.regnum);
  switch (packet_ok(rs.buf, config)) {
  case PACKET_OK: break;
  case PACKET_UNKNOWN: return false;
  case PACKET_ERROR:
    error("Could not fetch register \"%s\"; remote failure reply '%s'", veskarch_register_name(arch, regnum),
          peer_text(rs.buf));
  }
  if (rs.buf[0] == 'x') {
    regcache_raw_supply(cache, regnum, {});
    return true;
  }
  // The value is the register's bytes: a reply with more than a register holds is refused rather than cut.
  size_t size = static_cast<size_t>(register_size(arch, regnum));
  if (rs.buf.size() % 2 != 0) error("fetch_register_using_p: early buf termination");
  if (rs.buf.size() > 2 * size) error("Remote 'p' packet reply is too long: %s", peer_text(rs.buf));
  std::vector<uint8_t> value(size);
  hex2bin(rs.buf, value);
  regcache_raw_supply(cache, regnum, value);
  return true;
}

bool store_register_using_P(const regcache &cache, const packet_reg &reg) {
  packet_config &config = remote_protocol_packet(PACKET_P);
  if (config.support == PACKET_DISABLE || reg.pnum == -1) return false;
  veskarch *arch = get_regcache_arch(cache);
  int regnum = static_cast<int>(reg.regnum);
  std::vector<uint8_t> value(static_cast<size_t>(register_size(arch, regnum)));
  regcache_raw_collect(cache, regnum, value);
  remote_state &rs = get_remote_state_raw();
  putpkt("P" + hexnumstr(static_cast<ULONGEST>(reg.pnum)) + "=" + bin2hex(value));
  // A lost reply is no sign that the register was written.
  if (getpkt_sane(rs.buf, false) < 0)
    error("Could not write register \"%s\"; remote failure reply '%s'", veskarch_register_name(arch, regnum),
          peer_text(rs.buf));
  switch (packet_ok(rs.buf, config)) {
  case PACKET_OK: return true;
  case PACKET_ERROR:
    error("Could not write register \"%s\"; remote failure reply '%s'", veskarch_register_name(arch, regnum),
          peer_text(rs.buf));
  case PACKET_UNKNOWN: return false;
  }
  return false;
}

void store_registers_using_G(const regcache &cache) {
  veskarch *arch = get_regcache_arch(cache);
  remote_arch_state &state = get_remote_arch_state(*arch);
  std::vector<uint8_t> block(static_cast<size_t>(state.sizeof_g_packet));
  std::vector<uint8_t> value;
  for (const packet_reg &reg : state.regs) {
    if (!reg.in_g_packet) continue;
    int regnum = static_cast<int>(reg.regnum);
    value.resize(static_cast<size_t>(register_size(arch, regnum)));
    regcache_raw_collect(cache, regnum, value);
    std::copy(value.begin(), value.end(), block.begin() + reg.offset);
  }
  remote_state &rs = get_remote_state_raw();
  putpkt("G" + bin2hex(block));
  // A reply that is lost says nothing of the write: only "OK" or an empty answer counts as done.
  if (getpkt_sane(rs.buf, false) < 0 || packet_check_result(rs.buf) == PACKET_ERROR)
    error("Could not write registers; remote failure reply '%s'", peer_text(rs.buf));
}

} // namespace

remote_arch_state &get_remote_arch_state(veskarch &arch) { return *remote_arch_key().get(&arch); }

void set_general_thread(ptid_t ptid) { set_thread(ptid, true); }
void set_continue_thread(ptid_t ptid) { set_thread(ptid, false); }

void set_general_process() {
  remote_state &rs = get_remote_state_raw();
  if (!rs.extended || !rs.multi_process_aware) return;
  if (rs.general_thread.pid != inferior_ptid().pid) set_general_thread(inferior_ptid());
}

void remote_fetch_registers(regcache &cache, int regnum) {
  remote_arch_state &state = get_remote_arch_state(*get_regcache_arch(cache));
  set_remote_traceframe();
  set_general_thread(inferior_ptid());
  if (regnum >= 0) {
    packet_reg *reg = packet_reg_from_regnum(state, regnum);
    if (reg == nullptr) internal_error(__FILE__, __LINE__, "%s: Assertion `%s' failed.", __func__, "reg != NULL");
    if (reg->in_g_packet) {
      fetch_registers_using_g(cache);
      if (reg->in_g_packet) return;
    }
    if (!fetch_register_using_p(cache, *reg)) regcache_raw_supply(cache, regnum, {});
    return;
  }
  fetch_registers_using_g(cache);
  for (packet_reg &reg : state.regs)
    if (!reg.in_g_packet && !fetch_register_using_p(cache, reg))
      regcache_raw_supply(cache, static_cast<int>(reg.regnum), {});
}

void remote_store_registers(regcache &cache, int regnum) {
  remote_arch_state &state = get_remote_arch_state(*get_regcache_arch(cache));
  set_remote_traceframe();
  set_general_thread(inferior_ptid());
  if (regnum >= 0) {
    packet_reg *reg = packet_reg_from_regnum(state, regnum);
    if (reg == nullptr) internal_error(__FILE__, __LINE__, "%s: Assertion `%s' failed.", __func__, "reg != NULL");
    if (store_register_using_P(cache, *reg)) return;
    if (reg->in_g_packet) store_registers_using_G(cache);
    return;
  }
  store_registers_using_G(cache);
  for (packet_reg &reg : state.regs)
    if (!reg.in_g_packet) (void)store_register_using_P(cache, reg);
}

void remote_prepare_to_store(regcache &cache) {
  if (remote_protocol_packet(PACKET_P).support == PACKET_ENABLE) return;
  // "G" sends the whole block, so every register in it must be known first.
  remote_arch_state &state = get_remote_arch_state(*get_regcache_arch(cache));
  std::vector<uint8_t> value;
  for (const packet_reg &reg : state.regs) {
    if (!reg.in_g_packet) continue;
    value.resize(static_cast<size_t>(register_size(get_regcache_arch(cache), static_cast<int>(reg.regnum))));
    regcache_raw_read(cache, static_cast<int>(reg.regnum), value.data());
  }
}

bool remote_register_number_and_offset(veskarch &arch, int regnum, int &pnum, int &poffset) {
  if (regnum >= veskarch_num_regs(&arch))
    internal_error(__FILE__, __LINE__, "%s: Assertion `%s' failed.", __func__, "regnum < veskarch_num_regs (veskarch)");
  remote_arch_state state = make_remote_arch_state(arch);
  const packet_reg &reg = state.regs[static_cast<size_t>(regnum)];
  pnum = static_cast<int>(reg.pnum);
  poffset = static_cast<int>(reg.offset);
  return reg.in_g_packet;
}

void register_remote_g_packet_guess(veskarch &arch, int bytes, const target_desc *tdesc) {
  if (tdesc == nullptr) internal_error(__FILE__, __LINE__, "%s: Assertion `%s' failed.", __func__, "tdesc != NULL");
  std::vector<remote_g_packet_guess> &guesses = *guess_key().get(&arch);
  for (const remote_g_packet_guess &guess : guesses)
    if (guess.bytes == bytes)
      internal_error(__FILE__, __LINE__, "Duplicate g packet description added for size %d", bytes);
  guesses.push_back({bytes, tdesc});
}

bool remote_register_g_packet_guesses_p(veskarch &arch) { return !guess_key().get(&arch)->empty(); }

const target_desc *remote_read_description() {
  veskarch *arch = target_veskarch();
  if (arch == nullptr || !target_has_execution_current() || inferior_ptid() == null_ptid) return nullptr;
  const std::vector<remote_g_packet_guess> &guesses = *guess_key().get(arch);
  if (guesses.empty()) return nullptr;
  int bytes = send_g_packet();
  for (const remote_g_packet_guess &guess : guesses)
    if (guess.bytes == bytes) return guess.tdesc;
  return nullptr;
}

void _initialize_remote_registers() {
  (void)remote_arch_key();
  (void)guess_key();
}

} // namespace vesk
