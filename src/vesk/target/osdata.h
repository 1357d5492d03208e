// Tables of operating-system objects (processes, threads, modules...) that a target describes in an XML document,
// and "info os", which prints them.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vesk {

class ui_out;

struct osdata_column {
  std::string name, value;
};

struct osdata_item {
  std::vector<osdata_column> columns;
};

struct osdata {
  std::string type;
  std::vector<osdata_item> items;
};

/// The table of an "osdata" document, or null when the document is not valid.
std::unique_ptr<osdata> osdata_parse(std::string_view document);
/// The table of TYPE from the target, or without a type the list of types it has; raises "Can not fetch data now."
/// when there is none.
std::unique_ptr<osdata> get_osdata(const char *type);
/// The value of ITEM's first cell named NAME, or null.
const std::string *get_osdata_column(const osdata_item &item, std::string_view name);
/// Prints the table of TYPE (null: the types) to OUT, as "info os" does.
void info_osdata(const char *type, ui_out &out);

void _initialize_osdata();

} // namespace vesk
