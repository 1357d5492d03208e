#include "vesk/target/osdata.h"

#include "vesk/commands/command.h"
#include "vesk/support/errors.h"
#include "vesk/support/ui_out.h"
#include "vesk/support/xml/xml_support.h"
#include "vesk/target/target.h"

namespace vesk {

std::unique_ptr<osdata> osdata_parse(std::string_view document) {
  std::unique_ptr<osdata> table;
  static const vesk_xml_attribute column_attributes[] = {{"name"}};
  static const vesk_xml_attribute osdata_attributes[] = {{"version", VESK_XML_AF_OPTIONAL}, {"type"}};
  const vesk_xml_element columns[] = {{
      "column",
      column_attributes,
      {},
      VESK_XML_EF_OPTIONAL | VESK_XML_EF_REPEATABLE,
      [&](vesk_xml_parser &, const vesk_xml_element &, const std::vector<vesk_xml_value> &attributes) {
        table->items.back().columns.push_back({xml_find_attribute(attributes, "name")->text(), {}});
      },
      [&](vesk_xml_parser &, const vesk_xml_element &, std::string_view body) {
        table->items.back().columns.back().value = std::string(body);
      },
  }};
  const vesk_xml_element osdata_children[] = {{
      "item",
      {},
      columns,
      VESK_XML_EF_OPTIONAL | VESK_XML_EF_REPEATABLE,
      [&](vesk_xml_parser &, const vesk_xml_element &, const std::vector<vesk_xml_value> &) {
        table->items.emplace_back();
      },
  }};
  const vesk_xml_element elements[] = {{
      "osdata",
      osdata_attributes,
      osdata_children,
      VESK_XML_EF_NONE,
      [&](vesk_xml_parser &parser, const vesk_xml_element &, const std::vector<vesk_xml_value> &attributes) {
        if (table) parser.error("Seen more than on osdata element");
        table = std::make_unique<osdata>();
        table->type = xml_find_attribute(attributes, "type")->text();
      },
  }};
  if (vesk_xml_parse_quick("osdata", "osdata.dtd", elements, document) != 0) return nullptr;
  return table;
}

std::unique_ptr<osdata> get_osdata(const char *type) {
  std::optional<std::string> document = target_get_osdata(type);
  std::unique_ptr<osdata> table;
  if (document) {
    if (document->empty()) {
      if (type)
        warning("Empty data returned by target.  Wrong osdata type?");
      else
        warning("Empty type list returned by target.  No type data?");
    } else {
      table = osdata_parse(*document);
    }
  }
  if (!table) error("Can not fetch data now.");
  return table;
}

const std::string *get_osdata_column(const osdata_item &item, std::string_view name) {
  for (const osdata_column &column : item.columns)
    if (column.name == name) return &column.value;
  return nullptr;
}

void info_osdata(const char *type, ui_out &out) {
  std::unique_ptr<osdata> table = get_osdata(type);
  if (!type && table->items.empty()) error("Available types of OS data not reported.");
  const osdata_item *last = table->items.empty() ? nullptr : &table->items.back();
  int ncols = last ? int(last->columns.size()) : 0;
  // The command line's list of types leaves out each type's long title; the machine interface gets it.
  int col_to_skip = -1;
  if (!type && !out.is_mi_like_p() && last) {
    for (int i = 0; i < ncols; ++i)
      if (last->columns[size_t(i)].name == "Title") col_to_skip = i;
    if (col_to_skip >= 0) --ncols;
  }
  ui_out_emit_table emitter(out, ncols, int(table->items.size()), "OSDataTable");
  if (ncols == 0) return;
  for (size_t i = 0; i < last->columns.size(); ++i) {
    if (int(i) == col_to_skip) continue;
    out.table_header(10, ui_left, "col" + std::to_string(i), last->columns[i].name);
  }
  out.table_body();
  for (const osdata_item &item : table->items) {
    {
      ui_out_emit_tuple tuple(out, "item");
      for (size_t i = 0; i < item.columns.size(); ++i) {
        if (int(i) == col_to_skip) continue;
        out.field_string("col" + std::to_string(i), item.columns[i].value);
      }
    }
    out.text("\n");
  }
}

void _initialize_osdata() {
  add_info(
      "os", [](command_args args, int) { info_osdata(args && *args ? args : nullptr, *current_uiout()); },
      "Show OS data ARG.");
}

} // namespace vesk
