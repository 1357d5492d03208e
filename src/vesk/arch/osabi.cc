#include "vesk/arch/osabi.h"

#include "formats/elf/constants.h"
#include "libquarn/bytes.h"
#include "orx/core/architecture.h"
#include "orx/core/handle.h"
#include "orx/core/section_contents.h"
#include "orx/core/target.h"
#include "orx/elf/file_data.h"
#include "vesk/arch/arch_registry.h"
#include "vesk/commands/command.h"
#include "vesk/commands/settings.h"
#include "vesk/support/errors.h"
#include "vesk/support/pager.h"
#include "vesk/support/ui_file.h"

#include <array>
#include <cstring>
#include <optional>
#include <vector>

namespace vesk {
namespace {

constexpr const char *osabi_names[] = {
    "none",        "SVR4",         "OSTREL/Brask", "Solaris",     "OSF/1",      "OSTREL/Linux", "FreeBSD a.out",
    "FreeBSD ELF", "NetBSD a.out", "NetBSD ELF",   "OpenBSD ELF", "Windows CE", "DJGPP",        "Irix",
    "HP/UX ELF",   "HP/UX SOM",    "QNX Neutrino", "Woltan",      "AIX",        "DICOS",        "Darwin",
    "Symbian",     "OpenVMS",      "LynxOS178",    "Newlib",      "<invalid>",
};
static_assert(std::size(osabi_names) == VESK_OSABI_INVALID + 1);

struct handler {
  const orx_arch_info *arch_info;
  vesk_osabi osabi;
  osabi_handler_ftype *init_osabi;
};

struct sniffer {
  orx_architecture arch;
  orx_flavour flavour;
  osabi_sniffer_ftype *sniff;
};

struct osabi_state {
  std::vector<handler> handlers;
  /// Newest first.
  std::vector<sniffer> sniffers;
  /// The words of `set osabi`: "auto", "default", "none" and each handler's ABI, ending in a null.
  std::array<const char *, VESK_OSABI_INVALID + 3> available{"auto", "default", "none", nullptr};
  bool user_selected = false;
  vesk_osabi user_selected_osabi = VESK_OSABI_UNKNOWN;
  const char *set_osabi_string = "auto";
};

osabi_state &state() {
  static osabi_state s;
  return s;
}

constexpr vesk_osabi default_osabi = VESK_OSABI_UNKNOWN;

void add_available_name(const char *name) {
  auto &names = state().available;
  size_t i = 0;
  for (; names[i] != nullptr; ++i)
    if (std::strcmp(names[i], name) == 0) return;
  vesk_assert(i + 1 < names.size());
  names[i] = name;
  names[i + 1] = nullptr;
}

/// The largest note looked for: an owner name of up to 8 bytes with its zero, and a 16-byte descriptor.
constexpr size_t max_notesz = 128;

/// The first bytes of a section, read once and only when a note is tested.
class section_head {
public:
  section_head(asection &section) : section_(section) {}
  std::optional<byte_view> bytes() {
    if (!read_) {
      read_ = true;
      const size_t size = std::min<size_t>(section_.size, max_notesz);
      buffer_.resize(size);
      ok_ = orx_get_section_contents(section_, byte_span(buffer_.data(), size));
    }
    if (!ok_) return std::nullopt;
    return byte_view(buffer_.data(), buffer_.size());
  }

private:
  asection &section_;
  std::vector<uint8_t> buffer_;
  bool read_ = false, ok_ = false;
};

constexpr size_t round4(size_t n) { return (n + 3) & ~size_t(3); }

/// Whether the section starts with a note of owner `name`, descriptor size `descsz` and type 1.
bool check_note(::orx &file, asection &section, section_head &head, const char *name, size_t descsz) {
  const size_t namesz = std::strlen(name) + 1;
  const size_t notesz = round4(round4(namesz) + descsz) + 12;
  if (notesz > max_notesz) internal_error(__FILE__, __LINE__, "notesz <= MAX_NOTESZ");
  if (notesz > section.size) return false;
  const std::optional<byte_view> bytes = head.bytes();
  if (!bytes || bytes->size() < notesz) return false;
  const byte_order order = file.header_order();
  const auto word = [&](size_t at) { return load_unsigned(bytes->subspan(at, 4), order); };
  return word(0) == namesz && std::memcmp(bytes->data() + 12, name, namesz) == 0 && word(4) == descsz && word(8) == 1;
}

void show_osabi(ui_file &file, int, cmd_list_element *, std::string_view) {
  if (!state().user_selected)
    fprintf_filtered(file, "The current OS ABI is \"auto\" (currently \"%s\").\n",
                     veskarch_osabi_name(veskarch_osabi(get_current_arch())));
  else
    fprintf_filtered(file, "The current OS ABI is \"%s\".\n", veskarch_osabi_name(state().user_selected_osabi));
}

void set_osabi(command_args, int, cmd_list_element *) {
  osabi_state &s = state();
  const std::string_view word = s.set_osabi_string;
  if (word == "auto") {
    s.user_selected = false;
  } else if (word == "default") {
    s.user_selected = true;
    s.user_selected_osabi = default_osabi;
  } else if (word == "none") {
    s.user_selected = true;
    s.user_selected_osabi = VESK_OSABI_UNKNOWN;
  } else {
    int found = 0;
    for (int i = 1; i < VESK_OSABI_INVALID && found == 0; ++i)
      if (word == osabi_names[i]) found = i;
    if (found == 0) internal_error(__FILE__, __LINE__, "Invalid OS ABI \"%s\" passed to command handler.", word);
    s.user_selected = true;
    s.user_selected_osabi = vesk_osabi(found);
  }
  if (!veskarch_update_p(veskarch_info{})) internal_error(__FILE__, __LINE__, "Updating OS ABI failed.");
}

} // namespace

const char *veskarch_osabi_name(vesk_osabi osabi) {
  if (osabi >= VESK_OSABI_UNKNOWN && osabi < VESK_OSABI_INVALID) return osabi_names[osabi];
  return osabi_names[VESK_OSABI_INVALID];
}

vesk_osabi osabi_from_tdesc_string(std::string_view text) {
  for (int i = 0; i < VESK_OSABI_INVALID; ++i)
    if (text == osabi_names[i]) return vesk_osabi(i);
  return VESK_OSABI_UNKNOWN;
}

void veskarch_register_osabi(int code, unsigned long machine, vesk_osabi osabi, osabi_handler_ftype *init) {
  const orx_arch_info *info = orx_lookup_arch(orx_architecture(code), machine);
  if (osabi == VESK_OSABI_UNKNOWN)
    internal_error(__FILE__, __LINE__,
                   "veskarch_register_osabi: An attempt to register a handler for OS ABI \"%s\" for architecture %s "
                   "was made.  The handler will not be registered",
                   veskarch_osabi_name(osabi), orx_printable_arch_mach(orx_architecture(code), machine));
  vesk_assert(info != nullptr);
  for (const handler &h : state().handlers)
    if (h.arch_info == info && h.osabi == osabi)
      internal_error(__FILE__, __LINE__,
                     "veskarch_register_osabi: A handler for OS ABI \"%s\" has already been registered for "
                     "architecture %s",
                     veskarch_osabi_name(osabi), info->printable_name);
  state().handlers.push_back({info, osabi, init});
  add_available_name(veskarch_osabi_name(osabi));
}

void veskarch_register_osabi_sniffer(int code, int flavour, osabi_sniffer_ftype *sniff) {
  auto &list = state().sniffers;
  list.insert(list.begin(), sniffer{orx_architecture(code), orx_flavour(flavour), sniff});
}

vesk_osabi veskarch_lookup_osabi(::orx *file) {
  if (state().user_selected) return state().user_selected_osabi;
  if (file == nullptr) return VESK_OSABI_UNKNOWN;
  vesk_osabi match = VESK_OSABI_UNKNOWN;
  bool match_specific = false;
  for (const sniffer &s : state().sniffers) {
    if ((s.arch != orx_arch_unknown && s.arch != file->arch()) || s.flavour != file->flavour()) continue;
    const vesk_osabi found = s.sniff(*file);
    if (found < VESK_OSABI_UNKNOWN || found >= VESK_OSABI_INVALID)
      internal_error(__FILE__, __LINE__,
                     "veskarch_lookup_osabi: invalid OS ABI (%d) from sniffer for architecture %s flavour %d",
                     int(found), file->printable_name(), int(file->flavour()));
    if (found == VESK_OSABI_UNKNOWN) continue;
    const bool specific = s.arch != orx_arch_unknown;
    if (match == VESK_OSABI_UNKNOWN) {
      match = found;
      match_specific = specific;
    } else if (specific == match_specific) {
      internal_error(__FILE__, __LINE__,
                     "veskarch_lookup_osabi: multiple %sspecific OS ABI match for architecture %s flavour %d: first "
                     "match \"%s\", second match \"%s\"",
                     specific ? "" : "non-", file->printable_name(), int(file->flavour()), veskarch_osabi_name(match),
                     veskarch_osabi_name(found));
    } else if (specific) {
      match = found;
      match_specific = true;
    }
  }
  return match;
}

void veskarch_init_osabi(veskarch_info info, veskarch *arch) {
  if (info.osabi == VESK_OSABI_UNKNOWN) return;
  for (const handler &h : state().handlers) {
    if (h.osabi != info.osabi) continue;
    if (h.arch_info == info.arch_info || info.arch_info->compatible(*h.arch_info) == info.arch_info) {
      h.init_osabi(info, arch);
      return;
    }
  }
  warning("A handler for the OS ABI \"%s\" is not built into this configuration\nof VESK.  Attempting to continue "
          "with the default %s settings.\n",
          veskarch_osabi_name(info.osabi), info.arch_info->printable_name);
}

void generic_elf_osabi_sniff_abi_tag_sections(::orx &file, asection &section, vesk_osabi &osabi) {
  section_head head(section);
  const std::string_view name = section.name;
  if (name == ".note.ABI-tag") {
    if (check_note(file, section, head, "GNU", 16)) {
      const std::optional<byte_view> bytes = head.bytes();
      switch (load_unsigned(bytes->subspan(16, 4), file.header_order())) {
      case 0: osabi = VESK_OSABI_LINUX; break;
      case 1: osabi = VESK_OSABI_BRASK; break;
      case 2: osabi = VESK_OSABI_SOLARIS; break;
      case 3: osabi = VESK_OSABI_FREEBSD_ELF; break;
      case 4: osabi = VESK_OSABI_NETBSD_ELF; break;
      default: break; // An OS this debugger does not know: the note tells nothing.
      }
    } else if (check_note(file, section, head, "FreeBSD", 4)) {
      osabi = VESK_OSABI_FREEBSD_ELF;
    }
  } else if (name == ".note.netbsd.ident") {
    if (check_note(file, section, head, "NetBSD", 4)) osabi = VESK_OSABI_NETBSD_ELF;
  } else if (name == ".note.openbsd.ident") {
    if (check_note(file, section, head, "OpenBSD", 4)) osabi = VESK_OSABI_OPENBSD_ELF;
  } else if (name == ".note.netbsdcore.procinfo") {
    osabi = VESK_OSABI_NETBSD_ELF;
  }
}

vesk_osabi generic_elf_osabi_sniffer(::orx &file) {
  const auto &ident = elf_elfheader(file).e_ident;
  vesk_osabi osabi = VESK_OSABI_UNKNOWN;
  bool examine = false;
  switch (ident[EI_OSABI]) {
  case 0:
  case 3: examine = true; break;
  case 1:
    osabi = VESK_OSABI_HPUX_ELF;
    examine = true;
    break;
  case 2: osabi = VESK_OSABI_NETBSD_ELF; break;
  case 6: osabi = VESK_OSABI_SOLARIS; break;
  case 9: osabi = VESK_OSABI_FREEBSD_ELF; break;
  case 13: osabi = VESK_OSABI_OPENVMS; break;
  default: break;
  }
  if (examine)
    for (asection &section : file.sections) generic_elf_osabi_sniff_abi_tag_sections(file, section, osabi);
  if (osabi == VESK_OSABI_UNKNOWN && std::memcmp(ident.data() + 8, "FreeBSD", 8) == 0) osabi = VESK_OSABI_FREEBSD_ELF;
  return osabi;
}

void _initialize_vesk_osabi() {
  veskarch_register_osabi_sniffer(orx_arch_unknown, orx_target_elf_flavour, generic_elf_osabi_sniffer);
  command_tables &t = tables();
  add_setshow_enum_cmd("osabi", class_support, state().available.data(), &state().set_osabi_string,
                       "Set OS ABI of target.", "Show OS ABI of target.", "", set_osabi, show_osabi, t.setlist,
                       t.showlist);
}

} // namespace vesk
