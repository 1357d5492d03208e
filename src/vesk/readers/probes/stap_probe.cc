#include "vesk/readers/probes/stap_probe.h"

#include "libquarn/byte_reader.h"
#include "orx/core/handle.h"
#include "orx/elf/file_data.h"
#include "vesk/arch/veskarch.h"
#include "vesk/breakpoints/agent_expr.h"
#include "vesk/commands/command.h"
#include "vesk/commands/settings.h"
#include "vesk/frames/frame.h"
#include "vesk/support/complaints.h"
#include "vesk/support/errors.h"
#include "vesk/support/numbers.h"
#include "vesk/symbols/objfile.h"
#include "vesk/target/target.h"
#include "vesk/types/builtin_types.h"
#include "vesk/values/internalvar.h"
#include "vesk/values/scalar_conversion.h"
#include "vesk/values/target_integer.h"

#include <cstring>

namespace vesk {
namespace {

stap_probe &as_stap(probe &p) {
  auto *s = dynamic_cast<stap_probe *>(&p);
  if (s == nullptr || p.pops != &stap_probe_ops())
    internal_error(__FILE__, __LINE__, "%s", "probe_generic->pops == &stap_probe_ops");
  return *s;
}
const stap_probe &as_stap(const probe &p) { return as_stap(const_cast<probe &>(p)); }

/// The section ".stapsdt.base" of the file: the last of that name among those that occupy memory or hold data.
const asection *stapsdt_base_section(const orx &file) {
  const asection *found = nullptr;
  for (const asection &section : file.sections)
    if (section.flags.any(SEC_ALLOC | SEC_DATA | SEC_HAS_CONTENTS) && section.name == ".stapsdt.base") found = &section;
  return found;
}

/// Parses the argument text once; the probe counts as parsed from the start, so that an error part-way keeps the
/// arguments read before it and is not met again.
void parse_arguments(stap_probe &p, veskarch *arch) {
  if (p.args_parsed) return;
  p.args_parsed = true;
  stap_parse_argument_text(p.args_text, p.name, arch, p.args);
}

bool &warned_unsupported() {
  static bool warned = false;
  return warned;
}

class systemtap_probe_ops final : public probe_ops {
public:
  bool is_linespec(const char **text) const override {
    return probe_is_linespec_by_keyword(text, {"-pstap", "-probe-stap"});
  }

  void get_probes(std::vector<std::unique_ptr<probe>> &probes, objfile &record) const override {
    if (record.separate_debug_objfile_backlink != nullptr || record.oorx == nullptr) return;
    orx &file = *record.oorx;
    if (file.flavour() != orx_target_elf_flavour) return;
    const auto &notes = elf_tdata(file).sdt_notes;
    if (notes.empty()) return;
    const asection *base_section = stapsdt_base_section(file);
    if (base_section == nullptr) {
      complaint(symfile_complaints(), "could not obtain base address for SystemTap section on objfile `%s'.",
                objfile_name(record));
      return;
    }
    const size_t before = probes.size();
    const unsigned address_size = file.bits_per_address() == 64 ? 8 : 4;
    for (const byte_view &descriptor : notes) handle_note(probes, record, descriptor, address_size, base_section->vma);
    if (probes.size() == before) complaint(symfile_complaints(), "could not parse SystemTap probe(s) from inferior");
  }

  void relocate(probe &generic, CORE_ADDR delta) const override {
    stap_probe &p = as_stap(generic);
    p.address += delta;
    if (p.sem_addr != 0) p.sem_addr += delta;
  }

  unsigned get_probe_argument_count(probe &generic, frame_info *frame) const override {
    stap_probe &p = as_stap(generic);
    if (!p.args_parsed) {
      if (veskarch_stap_is_single_operand_p(get_objfile_arch(*p.objfile))) {
        parse_arguments(p, frame ? get_frame_arch(frame) : get_objfile_arch(*p.objfile));
      } else {
        if (!warned_unsupported()) {
          warning("The SystemTap SDT probe support is not fully implemented on this target;\nyou will not be able "
                  "to inspect the arguments of the probes.\nPlease report a bug against VESK requesting a port to "
                  "this target.");
          warned_unsupported() = true;
        }
        p.args_parsed = true;
      }
    }
    return unsigned(p.args.size());
  }

  bool can_evaluate_probe_arguments(probe &generic) const override {
    return veskarch_stap_is_single_operand_p(get_objfile_arch(*as_stap(generic).objfile)) != 0;
  }

  value_ref_ptr evaluate_probe_argument(probe &generic, unsigned n, frame_info *frame) const override {
    stap_probe &p = as_stap(generic);
    parse_arguments(p, frame ? get_frame_arch(frame) : get_objfile_arch(*p.objfile));
    if (n >= p.args.size()) internal_error(__FILE__, __LINE__, "%s", "n < probe->args_u.vec.size");
    const stap_probe_arg &arg = p.args[n];
    int pos = 0;
    return evaluate_subexp_standard(arg.atype, *arg.aexpr, &pos, EVAL_NORMAL);
  }

  void compile_to_ax(probe &generic, agent_expr &ax, axs_value &value, unsigned n) const override {
    stap_probe &p = as_stap(generic);
    parse_arguments(p, ax.veskarch);
    if (n >= p.args.size()) internal_error(__FILE__, __LINE__, "%s", "n < probe->args_u.vec.size");
    if (probe_agent_compiler() == nullptr) internal_error(__FILE__, __LINE__, "%s", "no agent compiler installed");
    const stap_probe_arg &arg = p.args[n];
    int pos = 0;
    probe_agent_compiler()(*arg.aexpr, &pos, ax, value);
    require_rvalue(ax, value);
    value.type = arg.atype;
  }

  void set_semaphore(probe &generic, veskarch *arch) const override { adjust_semaphore(as_stap(generic), arch, 1); }
  void clear_semaphore(probe &generic, veskarch *arch) const override { adjust_semaphore(as_stap(generic), arch, -1); }

  std::vector<info_probe_column> gen_info_probes_table_header() const override { return {{"semaphore", "Semaphore"}}; }
  std::vector<std::optional<std::string>> gen_info_probes_table_values(const probe &generic) const override {
    const stap_probe &p = as_stap(generic);
    if (p.sem_addr == 0) return {std::nullopt};
    return {print_core_address(get_objfile_arch(*p.objfile), p.sem_addr)};
  }

private:
  static void handle_note(std::vector<std::unique_ptr<probe>> &probes, objfile &record, byte_view descriptor,
                          unsigned address_size, CORE_ADDR base) {
    const auto read = read_stap_note(descriptor, address_size, record.oorx->order());
    if (const auto *fault = std::get_if<stap_note_fault>(&read)) {
      if (*fault == stap_note_fault::corrupt_name)
        complaint(symfile_complaints(), "corrupt probe name when reading `%s'", objfile_name(record));
      else
        complaint(symfile_complaints(), "corrupt probe argument when reading `%s'", objfile_name(record));
      return;
    }
    const stap_note &note = std::get<stap_note>(read);
    auto p = std::make_unique<stap_probe>();
    p->pops = &stap_probe_ops();
    p->objfile = &record;
    p->provider = note.provider;
    p->name = note.name;
    if (record.sect_index_text == -1) internal_error(__FILE__, __LINE__, "sect_index_text not initialized");
    p->address = note.pc + record.section_offset(record.sect_index_text) + base - note.base;
    if (note.semaphore != 0) {
      if (record.sect_index_data == -1) internal_error(__FILE__, __LINE__, "sect_index_data not initialized");
      p->sem_addr = note.semaphore + record.section_offset(record.sect_index_data) + base - note.base;
    }
    p->args_text = note.arguments;
    probes.push_back(std::move(p));
  }

  /// Adds DELTA to the probe's semaphore, a target `unsigned short`, in the architecture's byte order.
  static void adjust_semaphore(const stap_probe &p, veskarch *arch, int delta) {
    if (p.sem_addr == 0) return;
    const size_t length = size_t(veskarch_short_bit(arch) / 8);
    uint8_t bytes[8] = {};
    if (length == 0 || length > sizeof bytes || !target_read_memory(p.sem_addr, bytes, length)) {
      warning("Could not read the value of a SystemTap semaphore.");
      return;
    }
    const orx_endian order = veskarch_byte_order(arch);
    const uint64_t value = extract_unsigned_integer(bytes, length, order) + uint64_t(int64_t(delta));
    store_unsigned_integer(bytes, length, order, value);
    if (!target_write_memory(p.sem_addr, bytes, length)) warning("Could not write the value of a SystemTap semaphore.");
  }
};

/// The probe at the pc of the selected frame, or at ADDRESS; "No SystemTap probe at PC %s" when there is none.
probe &probe_at(CORE_ADDR pc) {
  probe *p = find_probe_by_pc(pc);
  if (p == nullptr) error("No SystemTap probe at PC %s", core_addr_to_string(pc));
  return *p;
}

/// $_probe_argc (selector -1) and $_probe_arg0 to $_probe_arg11.
value_ref_ptr compute_probe_arg(veskarch *arch, int selector) {
  frame_info *frame = get_selected_frame("No frame selected");
  probe &p = probe_at(get_frame_pc(frame));
  const unsigned count = get_probe_argument_count(p, frame);
  if (selector == -1) return value_from_longest(get_builtin_type(arch).builtin_int, int64_t(count));
  if (unsigned(selector) >= count)
    error("Invalid probe argument %d -- probe has %u arguments available", selector, count);
  return evaluate_probe_argument(p, unsigned(selector), frame);
}

void compile_probe_arg(agent_expr &ax, axs_value &value, int selector) {
  probe &p = probe_at(ax.scope);
  frame_info *frame = get_selected_frame("No frame selected");
  const unsigned count = get_probe_argument_count(p, frame);
  if (selector == -1) {
    ax_const_l(ax, int64_t(count));
    value.kind = axs_rvalue;
    value.type = get_builtin_type(ax.veskarch).builtin_int;
    return;
  }
  if (unsigned(selector) >= count)
    error("Invalid probe argument %d -- probe has %d arguments available", selector, int(count));
  p.pops->compile_to_ax(p, ax, value, unsigned(selector));
}

void info_probes_stap_command(command_args arguments, int from_tty) {
  info_probes_for_ops(arguments, from_tty, &stap_probe_ops());
}

} // namespace

std::variant<stap_note, stap_note_fault> read_stap_note(byte_view descriptor, unsigned address_size, byte_order order) {
  byte_reader in(descriptor, order);
  stap_note note;
  note.pc = in.unsigned_of(address_size);
  note.base = in.unsigned_of(address_size);
  note.semaphore = in.unsigned_of(address_size);
  if (!in.ok()) return stap_note_fault::corrupt_name;
  const std::string_view rest = as_text(in.rest());
  const size_t provider_end = rest.find('\0');
  if (provider_end == std::string_view::npos) return stap_note_fault::corrupt_name;
  note.provider = rest.substr(0, provider_end);
  const size_t name_end = rest.find('\0', provider_end + 1);
  if (name_end == std::string_view::npos) return stap_note_fault::corrupt_argument;
  note.name = rest.substr(provider_end + 1, name_end - provider_end - 1);
  // The argument text ends with the descriptor: its terminator is the last byte.
  const size_t arguments_end = rest.find('\0', name_end + 1);
  if (arguments_end != rest.size() - 1) return stap_note_fault::corrupt_argument;
  note.arguments = rest.data() + name_end + 1;
  return note;
}

const probe_ops &stap_probe_ops() {
  static const systemtap_probe_ops kind;
  return kind;
}

void _initialize_stap_probe() {
  all_probe_ops().push_back(&stap_probe_ops());
  command_tables &t = tables();
  add_setshow_zuinteger_cmd("stap-expression", class_maintenance, &stap_expression_debug(),
                            "Set SystemTap expression debugging.", "Show SystemTap expression debugging.",
                            "When non-zero, the internal representation of SystemTap expressions will be printed.", {},
                            show_sentence("SystemTap Probe expression debugging is %s.\n"), t.setdebuglist,
                            t.showdebuglist);
  create_internalvar_type_lazy(
      "_probe_argc", [](veskarch *arch, const internalvar_types &) { return compute_probe_arg(arch, -1); },
      [](agent_expr &ax, axs_value &value) { compile_probe_arg(ax, value, -1); });
  for (int n = 0; n <= 11; ++n)
    create_internalvar_type_lazy(
        "_probe_arg" + std::to_string(n),
        [n](veskarch *arch, const internalvar_types &) { return compute_probe_arg(arch, n); },
        [n](agent_expr &ax, axs_value &value) { compile_probe_arg(ax, value, n); });
  add_cmd("stap", class_info, info_probes_stap_command,
          "Show information about SystemTap static probes.\nUsage: info probes stap [PROVIDER [NAME [OBJECT]]]\nEach "
          "argument is a regular expression, used to select probes.\nPROVIDER matches probe provider names.\nNAME "
          "matches the probe names.\nOBJECT matches the executable or shared library name.",
          info_probes_cmdlist_get());
}

} // namespace vesk
