#include "ld/emulation/elf_options.h"

#include "formats/elf/constants.h"
#include "ld/linker.h"
#include "ld/options/option_table.h"
#include "libquarn/number_parsing.h"
#include "libquarn/split_list.h"

#include <bit>

namespace ld {
namespace {

enum elf_option_code : int {
  OPTION_KEYWORD = OPTION_FIRST_OF_EMULATION,
  OPTION_AUDIT,
  OPTION_DEPAUDIT,
  OPTION_GROUP,
  OPTION_BUILD_ID,
  OPTION_DISABLE_NEW_DTAGS,
  OPTION_ENABLE_NEW_DTAGS,
  OPTION_EH_FRAME_HDR,
  OPTION_EXCLUDE_LIBS,
  OPTION_HASH_STYLE,
};

constexpr option_row<int> rows[] = {
    {OPTION_KEYWORD, 'z', "", option_argument::required},
    {OPTION_AUDIT, no_letter, "audit", option_argument::required},
    {OPTION_GROUP, no_letter, "Bgroup"},
    {OPTION_BUILD_ID, no_letter, "build-id", option_argument::optional},
    {OPTION_DEPAUDIT, 'P', "depaudit", option_argument::required},
    {OPTION_DISABLE_NEW_DTAGS, no_letter, "disable-new-dtags"},
    {OPTION_ENABLE_NEW_DTAGS, no_letter, "enable-new-dtags"},
    {OPTION_EH_FRAME_HDR, no_letter, "eh-frame-hdr"},
    {OPTION_EXCLUDE_LIBS, no_letter, "exclude-libs", option_argument::required},
    {OPTION_HASH_STYLE, no_letter, "hash-style", option_argument::required},
};

/// A keyword of -z that sets or clears a switch. One keyword may have several rows.
struct switch_keyword {
  std::string_view name;
  bool orx_link_options::*flag;
  bool value = true;
};

constexpr switch_keyword switch_keywords[] = {
    {"muldefs", &orx_link_options::allow_multiple_definition},
    {"execstack", &orx_link_options::execstack},
    {"execstack", &orx_link_options::noexecstack, false},
    {"noexecstack", &orx_link_options::noexecstack},
    {"noexecstack", &orx_link_options::execstack, false},
    {"combreloc", &orx_link_options::combreloc},
    {"nocombreloc", &orx_link_options::combreloc, false},
    {"nocopyreloc", &orx_link_options::nocopyreloc},
    {"relro", &orx_link_options::relro},
    {"norelro", &orx_link_options::relro, false},
    {"text", &orx_link_options::error_textrel},
    {"notext", &orx_link_options::error_textrel, false},
    {"textoff", &orx_link_options::error_textrel, false},
};

/// A keyword of -z that sets or clears bits of DT_FLAGS_1 and DT_FLAGS.
struct flag_keyword {
  std::string_view name;
  orx_vma flags_1;
  orx_vma flags = 0;
  bool set = true;
};

constexpr flag_keyword flag_keywords[] = {
    {"global", DF_1_GLOBAL},
    {"initfirst", DF_1_INITFIRST},
    {"interpose", DF_1_INTERPOSE},
    {"loadfltr", DF_1_LOADFLTR},
    {"nodefaultlib", DF_1_NODEFLIB},
    {"nodelete", DF_1_NODELETE},
    {"nodlopen", DF_1_NOOPEN},
    {"nodump", DF_1_NODUMP},
    {"now", DF_1_NOW, DF_BIND_NOW},
    {"lazy", DF_1_NOW, DF_BIND_NOW, false},
    {"origin", DF_1_ORIGIN, DF_ORIGIN},
};

/// A power of two, or 0 for no pages at all.
std::optional<uint64_t> parse_page_size(std::string_view text) {
  const auto size = scan_unsigned(text);
  if (size.length != text.size() || std::popcount(size.value) > 1) return std::nullopt;
  return size.value;
}

} // namespace

void elf_options::add_to(option_tables &tables) {
  tables.any_dashes.insert(tables.any_dashes.end(), std::begin(rows), std::end(rows));
}

bool elf_options::handle(int code, std::optional<std::string_view> argument) {
  orx_link_info &info = link_.link_info;
  const std::string_view text = argument.value_or("");
  const char separator = link_.options.config.rpath_separator;
  switch (code) {
  case OPTION_KEYWORD:
    if (!set_keyword(text) && !set_size(text)) link_.report.einfo("%P: warning: -z %s ignored.\n", text);
    break;
  case OPTION_AUDIT: append_component(audit, text, separator); break;
  case OPTION_DEPAUDIT: append_component(depaudit, text, separator); break;
  case OPTION_GROUP:
    info.flags_1 |= DF_1_GROUP;
    info.unresolved_syms_in_objects = info.unresolved_syms_in_shared_libs = RM_GENERATE_ERROR;
    break;
  case OPTION_BUILD_ID:
    build_id_style = argument.value_or("sha1");
    if (text == "none") build_id_style.reset();
    break;
  case OPTION_DISABLE_NEW_DTAGS: info.new_dtags = false; break;
  case OPTION_ENABLE_NEW_DTAGS: info.new_dtags = true; break;
  case OPTION_EH_FRAME_HDR: info.eh_frame_hdr = true; break;
  case OPTION_EXCLUDE_LIBS:
    std::ranges::copy(split_list(text, ",:"), std::back_inserter(link_.options.excluded_libs));
    break;
  case OPTION_HASH_STYLE: set_hash_style(text); break;
  default: return false;
  }
  return true;
}

void elf_options::set_hash_style(std::string_view style) {
  orx_link_info &info = link_.link_info;
  info.emit_hash = style == "sysv" || style == "both";
  info.emit_gnu_hash = style == "gnu" || style == "both";
  if (!info.emit_hash && !info.emit_gnu_hash) link_.report.fatal("%P%F: invalid hash style `%s'\n", style);
}

bool elf_options::set_keyword(std::string_view keyword) {
  orx_link_info &info = link_.link_info;
  bool known = keyword == "defs";
  if (known) info.unresolved_syms_in_objects = RM_GENERATE_ERROR;
  for (const switch_keyword &row : switch_keywords) {
    if (row.name != keyword) continue;
    info.*row.flag = row.value;
    known = true;
  }
  for (const flag_keyword &row : flag_keywords) {
    if (row.name != keyword) continue;
    info.flags = row.set ? info.flags | row.flags : info.flags & ~row.flags;
    info.flags_1 = row.set ? info.flags_1 | row.flags_1 : info.flags_1 & ~row.flags_1;
    known = true;
  }
  return known;
}

/// The keywords of the form NAME=SIZE.
bool elf_options::set_size(std::string_view keyword) {
  const std::string_view name = keyword.substr(0, keyword.find('=') + 1);
  const std::string_view text = keyword.substr(name.size());
  const std::optional<uint64_t> page_size = parse_page_size(text);
  if (name == "max-page-size=") {
    if (!page_size) link_.report.fatal("%P%F: invalid maxium page size `%s'\n", text);
    link_.options.config.maxpagesize = *page_size;
  } else if (name == "common-page-size=") {
    if (!page_size) link_.report.fatal("%P%F: invalid common page size `%s'\n", text);
    link_.options.config.commonpagesize = *page_size;
  } else if (name == "stack-size=") {
    const auto size = scan_signed(text);
    if (size.length != text.size() || size.value < 0) link_.report.fatal("%P%F: invalid stack size `%s'\n", text);
    // To the library 0 means that nothing was said.
    link_.link_info.stacksize = size.value == 0 ? -1 : size.value;
  } else {
    return false;
  }
  return true;
}

std::string_view elf_options::help() {
  return "  --audit=AUDITLIB            Specify a library to use for auditing\n"
         "  -Bgroup                     Selects group name lookup rules for DSO\n"
         "  --build-id[=STYLE]          Generate build ID note\n"
         "  -P AUDITLIB, --depaudit=AUDITLIB\n"
         "\t\t\t      Specify a library to use for auditing dependencies\n"
         "  --disable-new-dtags         Disable new dynamic tags\n"
         "  --enable-new-dtags          Enable new dynamic tags\n"
         "  --eh-frame-hdr              Create .eh_frame_hdr section\n"
         "  --exclude-libs=LIBS         Make all symbols in LIBS hidden\n"
         "  --hash-style=STYLE          Set hash style to sysv, gnu or both\n"
         "  -z combreloc                Merge dynamic relocs into one section and sort\n"
         "  -z common-page-size=SIZE    Set common page size to SIZE\n"
         "  -z defs                     Report unresolved symbols in object files.\n"
         "  -z execstack                Mark executable as requiring executable stack\n"
         "  -z global                   Make symbols in DSO available for subsequently\n"
         "\t\t\t       loaded objects\n"
         "  -z initfirst                Mark DSO to be initialized first at runtime\n"
         "  -z interpose                Mark object to interpose all DSOs but executable\n"
         "  -z lazy                     Mark object lazy runtime binding (default)\n"
         "  -z loadfltr                 Mark object requiring immediate process\n"
         "  -z max-page-size=SIZE       Set maximum page size to SIZE\n"
         "  -z muldefs                  Allow multiple definitions\n"
         "  -z nocombreloc              Don't merge dynamic relocs into one section\n"
         "  -z nocopyreloc              Don't create copy relocs\n"
         "  -z nodefaultlib             Mark object not to use default search paths\n"
         "  -z nodelete                 Mark DSO non-deletable at runtime\n"
         "  -z nodlopen                 Mark DSO not available to dlopen\n"
         "  -z nodump                   Mark DSO not available to dldump\n"
         "  -z noexecstack              Mark executable as not requiring executable stack\n"
         "  -z norelro                  Don't create RELRO program header\n"
         "  -z now                      Mark object non-lazy runtime binding\n"
         "  -z origin                   Mark object requiring immediate $ORIGIN\n"
         "\t\t\t\tprocessing at runtime\n"
         "  -z relro                    Create RELRO program header\n"
         "  -z stacksize=SIZE           Set size of stack segment\n";
}

} // namespace ld
