// The names of system calls, for the catchpoints that stop at them: a table in the data directory, named by the
// architecture, loaded on first use and again when the data directory changes.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vesk {

/// One call as a question is answered: its number, and its name or null.
struct syscall {
  int number = -1;
  const char *name = nullptr;
};

/// The table's file name, relative to the data directory; the string is kept, not copied.
void set_xml_syscall_file_name(const char *name);
/// Where the table is looked for: the console's data directory.
std::function<std::string()> &syscall_data_directory();

/// NUMBER with the name of the first entry of that number; no name when there is none or no table.
void get_syscall_by_number(int number, syscall &s);
/// NAME with the number of the first entry of exactly that name, or -1.
void get_syscall_by_name(const char *name, syscall &s);
/// The names in the table's order; nothing when no table is loaded.
std::optional<std::vector<std::string_view>> get_syscall_names();

} // namespace vesk
