/*
 * Translates between system call numbers and names with an XML table that is loaded on demand. The
 * lookups first run `init_syscalls_info`, which tries the load once and again only after the data
 * directory has changed, and then search the list in the table's order. Names taken from the table
 * point into it, so they are valid only until a lookup after such a change replaces it.
 */
#include "vesk/target/xml_syscall.h"

#include "vesk/support/errors.h"
#include "vesk/support/xml/xml_support.h"

#include <memory>

namespace vesk {
namespace {

struct syscall_desc {
  int number;
  std::string name;
};

struct syscalls_info {
  std::vector<syscall_desc> syscalls;
};

struct syscall_state {
  const char *file_name = nullptr;
  std::unique_ptr<syscalls_info> info;
  // Set after a failed load too, so that the warnings come once and not with every lookup.
  bool init_tried = false;
  /// The data directory the table was loaded from; none until a load was tried.
  std::optional<std::string> loaded_from;
  std::function<std::string()> data_directory;
};

syscall_state &state() {
  static syscall_state the_state;
  return the_state;
}

std::string current_data_directory() {
  syscall_state &s = state();
  return s.data_directory ? s.data_directory() : std::string();
}

// Gives null when parsing fails, and the entries gathered until then are dropped with `info`.
std::unique_ptr<syscalls_info> syscall_parse_xml(std::string_view document) {
  auto info = std::make_unique<syscalls_info>();
  static const vesk_xml_attribute syscall_attributes[] = {
      {"number", VESK_XML_AF_NONE, vesk_xml_parse_attr_ulongest},
      {"name"},
  };
  // Not static, unlike the attributes: the handler captures this call's `info` by reference, so
  // the element must not outlive the call.
  const vesk_xml_element syscalls_info_children[] = {{
      "syscall",
      syscall_attributes,
      {},
      VESK_XML_EF_OPTIONAL | VESK_XML_EF_REPEATABLE,
      [&](vesk_xml_parser &, const vesk_xml_element &, const std::vector<vesk_xml_value> &attributes) {
        info->syscalls.push_back({static_cast<int>(xml_find_attribute(attributes, "number")->number()),
                                  xml_find_attribute(attributes, "name")->text()});
      },
  }};
  const vesk_xml_element elements[] = {{"syscalls_info", {}, syscalls_info_children}};
  if (vesk_xml_parse_quick("syscalls info", nullptr, elements, document) != 0) {
    warning("Could not load XML syscalls info; ignoring");
    return nullptr;
  }
  return info;
}

void init_syscalls_info() {
  syscall_state &s = state();
  std::string data_directory = current_data_directory();
  // A table from another directory is dropped together with the mark that a load was tried;
  // without clearing that mark the next test would return with no table.
  if (s.loaded_from && *s.loaded_from != data_directory) {
    s.loaded_from.reset();
    s.info.reset();
    s.init_tried = false;
  }
  if (s.init_tried) return;
  if (s.file_name) {
    std::optional<std::string> document = xml_fetch_content_from_file(s.file_name, data_directory);
    if (document) s.info = syscall_parse_xml(*document);
  }
  s.init_tried = true;
  if (!s.info) {
    if (s.file_name)
      warning("Could not load the syscall XML file `%s/%s'.", data_directory, s.file_name);
    else
      warning("There is no XML file to open.");
    warning("VESK will not be able to display syscall names nor to verify if\n"
            "any provided syscall numbers are valid.");
  }
  // Recorded even if nothing was loaded, so that a change of directory leads to a new try.
  s.loaded_from = data_directory;
}

} // namespace

// Meant to come before the first lookup: once a load was tried, a new name is used only after the
// data directory changes.
void set_xml_syscall_file_name(const char *name) { state().file_name = name; }

std::function<std::string()> &syscall_data_directory() { return state().data_directory; }

void get_syscall_by_number(int number, syscall &s) {
  init_syscalls_info();
  s.number = number;
  s.name = nullptr;
  const syscalls_info *info = state().info.get();
  if (!info || number < 0) return;
  for (const syscall_desc &desc : info->syscalls)
    if (desc.number == number) {
      s.name = desc.name.c_str();
      return;
    }
}

void get_syscall_by_name(const char *name, syscall &s) {
  init_syscalls_info();
  s.number = -1;
  // This is the caller's own pointer, not the table's string, and it stays set when the name is
  // not found.
  s.name = name;
  const syscalls_info *info = state().info.get();
  if (!info || !name) return;
  for (const syscall_desc &desc : info->syscalls)
    if (desc.name == name) {
      s.number = desc.number;
      return;
    }
}

std::optional<std::vector<std::string_view>> get_syscall_names() {
  init_syscalls_info();
  const syscalls_info *info = state().info.get();
  if (!info) return std::nullopt;
  std::vector<std::string_view> names;
  for (const syscall_desc &desc : info->syscalls) names.emplace_back(desc.name);
  return names;
}

} // namespace vesk
