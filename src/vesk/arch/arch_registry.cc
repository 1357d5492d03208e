#include "vesk/arch/arch_registry.h"

#include "vesk/arch/target_descriptions.h"

#include "orx/core/architecture.h"
#include "orx/core/handle.h"
#include "orx/core/target.h"
#include "vesk/arch/default_methods.h"
#include "vesk/arch/dump_file.h"
#include "vesk/arch/osabi.h"
#include "vesk/arch/regcache.h"
#include "vesk/commands/command.h"
#include "vesk/commands/settings.h"
#include "vesk/support/errors.h"
#include "vesk/support/numbers.h"
#include "vesk/support/observers.h"
#include "vesk/support/pager.h"
#include "vesk/support/ui_file.h"
#include "vesk/symbols/objfile.h"
#include "vesk/symbols/program_space.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace vesk {
namespace {

struct registration {
  orx_architecture code;
  veskarch_init_ftype *init;
  veskarch_dump_tdep_ftype *dump_tdep;
  veskarch_list arches;
  /// The vectors made for this architecture, kept for as long as the debugger runs.
  std::vector<std::unique_ptr<veskarch>> made;
};

/// The registry and the user's choices.
struct selection_state {
  std::vector<std::unique_ptr<registration>> registrations;
  const orx_arch_info *target_architecture_user = nullptr;
  /// The setting's word, and the word of the architecture in force, which a rejected word gives way to again.
  const char *set_architecture_string = nullptr;
  const char *applied_architecture_string = nullptr;
  const orx_arch_info *default_orx_arch = nullptr;
  orx_endian target_byte_order_user = ORX_ENDIAN_UNKNOWN;
  const char *set_endian_string = nullptr;
  orx_endian default_byte_order = ORX_ENDIAN_UNKNOWN;
  /// The words of `set architecture`, ending in "auto" and a null.
  std::vector<const char *> architecture_names;
};

/// Never torn down: the vectors it lists live until the program ends, and those who keep one may use it at exit.
selection_state &state() {
  static selection_state &s = *[] {
    auto *made = new selection_state;
    made->default_orx_arch = orx_lookup_arch(orx_arch_sparc, 0);
    return made;
  }();
  return s;
}

constexpr const char endian_big[] = "big", endian_little[] = "little", endian_auto[] = "auto";
constexpr const char *endian_enum[] = {endian_big, endian_little, endian_auto, nullptr};

std::string printable(const orx_arch_info *info) { return info ? std::string(info->printable_name) : "(null)"; }

void trace(std::string_view text) {
  if (veskarch_debug() > 0) fputs_unfiltered(text, *vesk_stdlog());
}

/// Reconciles the architecture the request has with the one its description reports.
const orx_arch_info *choose_architecture_for_target(const orx_arch_info *selected, const target_desc &desc) {
  const orx_arch_info *reported = tdesc_architecture(desc);
  if (selected == nullptr) return reported;
  if (reported == nullptr || selected == reported) return selected;
  const orx_arch_info *c1 = selected->compatible(*reported), *c2 = reported->compatible(*selected);
  if (c1 == nullptr && c2 == nullptr) {
    if (tdesc_compatible_p(desc, selected)) return reported;
    warning("Selected architecture %s is not compatible with reported target architecture %s", printable(selected),
            printable(reported));
    return selected;
  }
  if (c1 == nullptr) return c2;
  if (c2 == nullptr || c1 == c2) return c1;
  if (c1->the_default) return c2;
  if (c2->the_default) return c1;
  warning("Selected architecture %s is ambiguous with reported target architecture %s", printable(selected),
          printable(reported));
  return selected;
}

registration *find_registration(orx_architecture code) {
  for (auto &r : state().registrations)
    if (r->code == code) return r.get();
  return nullptr;
}

void show_architecture(ui_file &file, int, cmd_list_element *, std::string_view) {
  if (state().target_architecture_user != nullptr)
    fprintf_filtered(file, "The target architecture is assumed to be %s\n", state().set_architecture_string);
  else
    fprintf_filtered(file, "The target architecture is set automatically (currently %s)\n",
                     printable(veskarch_orx_arch_info(get_current_arch())));
}

void set_architecture(command_args, int from_tty, cmd_list_element *command) {
  selection_state &s = state();
  if (std::strcmp(s.set_architecture_string, "auto") == 0) {
    s.target_architecture_user = nullptr;
    if (!veskarch_update_p(veskarch_info{}))
      internal_error(__FILE__, __LINE__, "could not select an architecture automatically");
    s.applied_architecture_string = s.set_architecture_string;
  } else {
    veskarch_info info;
    info.arch_info = orx_scan_arch(s.set_architecture_string);
    if (info.arch_info == nullptr) internal_error(__FILE__, __LINE__, "set_architecture: orx_scan_arch failed");
    if (veskarch_update_p(info)) {
      s.target_architecture_user = info.arch_info;
      s.applied_architecture_string = s.set_architecture_string;
    } else {
      fprintf_unfiltered(*vesk_stdout(), "Architecture `%s' not recognized.\n", s.set_architecture_string);
      // The word is not in force: the setting keeps the word of the architecture that is.
      s.set_architecture_string = s.applied_architecture_string;
    }
  }
  show_architecture(*vesk_stdout(), from_tty, command, {});
}

void show_endian(ui_file &file, int, cmd_list_element *, std::string_view) {
  if (state().target_byte_order_user == ORX_ENDIAN_UNKNOWN)
    fputs_filtered(veskarch_byte_order(get_current_arch()) == ORX_ENDIAN_BIG
                       ? "The target endianness is set automatically (currently big endian)\n"
                       : "The target endianness is set automatically (currently little endian)\n",
                   file);
  else
    fputs_filtered(state().target_byte_order_user == ORX_ENDIAN_BIG ? "The target is assumed to be big endian\n"
                                                                    : "The target is assumed to be little endian\n",
                   file);
}

void set_endian(command_args, int from_tty, cmd_list_element *command) {
  selection_state &s = state();
  if (s.set_endian_string == endian_auto) {
    s.target_byte_order_user = ORX_ENDIAN_UNKNOWN;
    if (!veskarch_update_p(veskarch_info{}))
      internal_error(__FILE__, __LINE__, "set_endian: architecture update failed");
  } else if (s.set_endian_string == endian_little || s.set_endian_string == endian_big) {
    const bool little = s.set_endian_string == endian_little;
    veskarch_info info;
    info.byte_order = little ? ORX_ENDIAN_LITTLE : ORX_ENDIAN_BIG;
    if (veskarch_update_p(info))
      s.target_byte_order_user = info.byte_order;
    else
      fputs_unfiltered(little ? "Little endian target not supported by VESK\n"
                              : "Big endian target not supported by VESK\n",
                       *vesk_stdout());
  } else {
    internal_error(__FILE__, __LINE__, "set_endian: bad value");
  }
  show_endian(*vesk_stdout(), from_tty, command, {});
}

} // namespace

void veskarch_register(int code, veskarch_init_ftype *init, veskarch_dump_tdep_ftype *dump_tdep) {
  const auto arch = orx_architecture(code);
  const orx_arch_info *info = orx_lookup_arch(arch, 0);
  if (info == nullptr)
    internal_error(__FILE__, __LINE__, "veskarch: Attempt to register unknown architecture (%d)", code);
  if (find_registration(arch) != nullptr)
    internal_error(__FILE__, __LINE__, "veskarch: Duplicate registration of architecture (%s)", printable(info));
  if (veskarch_debug() > 0)
    fprintf_unfiltered(*vesk_stdlog(), "register_veskarch_init (%s, %s)\n", printable(info),
                       host_address_to_string(init));
  state().registrations.push_back(std::make_unique<registration>(registration{arch, init, dump_tdep, {}, {}}));
}

void register_veskarch_init(int code, veskarch_init_ftype *init) { veskarch_register(code, init, nullptr); }

veskarch *veskarch_list_lookup_by_info(const veskarch_list &arches, const veskarch_info &info) {
  for (veskarch *arch : arches)
    if (arch->arch_info == info.arch_info && arch->byte_order == info.byte_order && arch->osabi == info.osabi &&
        arch->tdesc == info.tdesc)
      return arch;
  return nullptr;
}

void veskarch_info_fill(veskarch_info &info) {
  const selection_state &s = state();
  if (info.arch_info == nullptr && s.target_architecture_user != nullptr) info.arch_info = s.target_architecture_user;
  if (info.arch_info == nullptr && info.abfd != nullptr && info.abfd->arch() != orx_arch_unknown &&
      info.abfd->arch() != orx_arch_obscure)
    info.arch_info = info.abfd->arch_info;
  if (info.tdesc != nullptr) info.arch_info = choose_architecture_for_target(info.arch_info, *info.tdesc);
  if (info.arch_info == nullptr) info.arch_info = s.default_orx_arch;

  if (info.byte_order == ORX_ENDIAN_UNKNOWN) info.byte_order = s.target_byte_order_user;
  if (info.byte_order == ORX_ENDIAN_UNKNOWN && info.abfd != nullptr) {
    if (info.abfd->big_endian())
      info.byte_order = ORX_ENDIAN_BIG;
    else if (info.abfd->little_endian())
      info.byte_order = ORX_ENDIAN_LITTLE;
  }
  if (info.byte_order == ORX_ENDIAN_UNKNOWN) info.byte_order = s.default_byte_order;
  info.byte_order_for_code = info.byte_order;

  if (info.osabi == VESK_OSABI_UNINITIALIZED) info.osabi = veskarch_lookup_osabi(info.abfd);
  if (info.osabi == VESK_OSABI_UNKNOWN && info.tdesc != nullptr) info.osabi = tdesc_osabi(*info.tdesc);
  vesk_assert(info.arch_info != nullptr);
}

veskarch *veskarch_find_by_info(veskarch_info info) {
  veskarch_info_fill(info);
  vesk_assert(info.arch_info != nullptr);
  if (veskarch_debug() > 0) {
    ui_file &log = *vesk_stdlog();
    fprintf_unfiltered(log, "veskarch_find_by_info: info.orx_arch_info %s\n", printable(info.arch_info));
    fprintf_unfiltered(log, "veskarch_find_by_info: info.byte_order %d (%s)\n", int(info.byte_order),
                       info.byte_order == ORX_ENDIAN_BIG      ? "big"
                       : info.byte_order == ORX_ENDIAN_LITTLE ? "little"
                                                              : "default");
    fprintf_unfiltered(log, "veskarch_find_by_info: info.osabi %d (%s)\n", int(info.osabi),
                       veskarch_osabi_name(info.osabi));
    fprintf_unfiltered(log, "veskarch_find_by_info: info.aorx %s\n", host_address_to_string(info.abfd));
    fprintf_unfiltered(log, "veskarch_find_by_info: info.tdep_info %s\n", host_address_to_string(info.tdep_info));
  }
  registration *r = find_registration(info.arch_info->arch);
  if (r == nullptr) {
    trace("veskarch_find_by_info: No matching architecture\n");
    return nullptr;
  }
  veskarch *arch = r->init(info, r->arches);
  if (arch == nullptr) {
    trace("veskarch_find_by_info: Target rejected architecture\n");
    return nullptr;
  }
  if (arch->initialized_p) {
    if (veskarch_debug() > 0)
      fprintf_unfiltered(*vesk_stdlog(), "veskarch_find_by_info: Previous architecture %s (%s) selected\n",
                         host_address_to_string(arch), printable(arch->arch_info));
    auto found = std::find(r->arches.begin(), r->arches.end(), arch);
    vesk_assert(found != r->arches.end());
    std::rotate(r->arches.begin(), found, found + 1);
    return arch;
  }
  if (veskarch_debug() > 0)
    fprintf_unfiltered(*vesk_stdlog(), "veskarch_find_by_info: New architecture %s (%s) selected\n",
                       host_address_to_string(arch), printable(arch->arch_info));
  r->arches.insert(r->arches.begin(), arch);
  r->made.emplace_back(arch);
  arch->dump_tdep = r->dump_tdep;
  verify_veskarch(arch);
  arch->initialized_p = true;
  if (veskarch_debug() > 0) veskarch_dump(arch, *vesk_stdlog());
  return arch;
}

bool veskarch_update_p(veskarch_info info) {
  if (info.abfd == nullptr && current_program_space() != nullptr) info.abfd = current_program_space()->eorx;
  if (info.abfd == nullptr && arch_hooks().core_file) info.abfd = arch_hooks().core_file();
  if (info.tdesc == nullptr) info.tdesc = target_current_description();
  veskarch *arch = veskarch_find_by_info(info);
  if (arch == nullptr) {
    trace("veskarch_update_p: Architecture not found\n");
    return false;
  }
  if (arch != target_veskarch()) {
    if (veskarch_debug() > 0)
      fprintf_unfiltered(*vesk_stdlog(), "veskarch_update_p: New architecture %s (%s) selected\n",
                         host_address_to_string(arch), printable(arch->arch_info));
    set_target_veskarch(arch);
  } else if (veskarch_debug() > 0) {
    fprintf_unfiltered(*vesk_stdlog(), "veskarch_update_p: Architecture %s (%s) unchanged\n",
                       host_address_to_string(arch), printable(arch->arch_info));
  }
  return true;
}

veskarch *veskarch_from_orx(::orx *file) {
  veskarch_info info;
  info.abfd = file;
  return veskarch_find_by_info(info);
}

void set_veskarch_from_file(::orx *file) {
  veskarch_info info;
  info.abfd = file;
  info.tdesc = target_current_description();
  veskarch *arch = veskarch_find_by_info(info);
  if (arch == nullptr) error("Architecture of file not recognized.");
  set_target_veskarch(arch);
}

void set_target_veskarch(veskarch *arch) {
  vesk_assert(arch != nullptr);
  vesk_assert(arch->initialized_p);
  arch_hooks().current_inferior_arch() = arch;
  observers().architecture_changed.notify(arch);
  registers_changed();
}

veskarch *target_veskarch() { return arch_hooks().current_inferior_arch(); }

veskarch *get_current_arch() {
  if (veskarch *frame_arch = arch_hooks().selected_frame_arch()) return frame_arch;
  return target_veskarch();
}

std::vector<const char *> veskarch_printable_names() {
  std::vector<const char *> names;
  for (const auto &r : state().registrations) {
    if (orx_lookup_arch(r->code, 0) == nullptr)
      internal_error(__FILE__, __LINE__, "veskarch_architecture_names: multi-arch unknown");
    for (const orx_arch_info &info : orx_archures_list())
      if (info.arch == r->code) names.push_back(info.printable_name.data());
  }
  return names;
}

const char *selected_architecture_name() {
  return state().target_architecture_user != nullptr ? state().set_architecture_string : nullptr;
}

orx_endian selected_byte_order() { return state().target_byte_order_user; }

void initialize_current_architecture() {
  selection_state &s = state();
  std::vector<const char *> names = veskarch_printable_names();
  if (s.default_orx_arch == nullptr) {
    if (names.empty()) internal_error(__FILE__, __LINE__, "initialize_current_architecture: No arch");
    const char *least = *std::min_element(names.begin(), names.end(),
                                          [](const char *x, const char *y) { return std::strcmp(x, y) < 0; });
    s.default_orx_arch = orx_scan_arch(least);
    if (s.default_orx_arch == nullptr)
      internal_error(__FILE__, __LINE__, "initialize_current_architecture: Arch not found");
  }
  if (s.default_byte_order == ORX_ENDIAN_UNKNOWN) {
    // The default object-file vector of every build is the big-endian 32-bit SPARC ELF one.
    s.default_byte_order = ORX_ENDIAN_BIG;
  }
  veskarch_info info;
  info.arch_info = s.default_orx_arch;
  info.byte_order = info.byte_order_for_code = s.default_byte_order;
  if (!veskarch_update_p(info))
    internal_error(__FILE__, __LINE__, "initialize_current_architecture: Selection of initial architecture failed");

  s.architecture_names = std::move(names);
  s.architecture_names.push_back("auto");
  s.architecture_names.push_back(nullptr);
  s.set_architecture_string = s.applied_architecture_string = s.architecture_names[s.architecture_names.size() - 2];
  command_tables &t = tables();
  add_setshow_enum_cmd("architecture", class_support, s.architecture_names.data(), &s.set_architecture_string,
                       "Set architecture of target.", "Show architecture of target.", "", set_architecture,
                       show_architecture, t.setlist, t.showlist);
  add_alias_cmd("processor", "architecture", class_support, true, t.setlist);
}

void _initialize_veskarch_utils() {
  // Types and symbols read from a file take the architecture that fits it.
  set_objfile_arch_finder(veskarch_from_orx);
  // A new executable brings its own architecture.
  observers().executable_changed.attach([] {
    if (current_program_space() != nullptr && current_program_space()->eorx != nullptr)
      set_veskarch_from_file(current_program_space()->eorx);
  });
  command_tables &t = tables();
  state().set_endian_string = endian_auto;
  add_setshow_enum_cmd("endian", class_support, endian_enum, &state().set_endian_string, "Set endianness of target.",
                       "Show endianness of target.", "", set_endian, show_endian, t.setlist, t.showlist);
  add_setshow_zuinteger_cmd("arch", class_maintenance, &veskarch_debug(), "Set architecture debugging.",
                            "Show architecture debugging.", "When non-zero, architecture debugging is enabled.", {},
                            show_sentence("Architecture debugging is %s.\n"), t.setdebuglist, t.showdebuglist);
  add_cmd(
      "architecture", class_maintenance,
      [](command_args args, int) {
        with_dump_file(args, "maintenance print architecture",
                       [](ui_file &file) { veskarch_dump(get_current_arch(), file); });
      },
      "Print the internal architecture configuration.\nTakes an optional file parameter.", t.maintenanceprintlist);
}

} // namespace vesk
