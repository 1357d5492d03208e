/*
 * Turns a branch-trace XML document into a list of address blocks by handing the XML parser a
 * table of the elements it may meet. The root element's handler checks the version, and each
 * nested block's handler appends its pair of addresses, so the result keeps the document's order.
 */
#include "vesk/target/btrace_data.h"

#include "vesk/support/xml/xml_support.h"

namespace vesk {

std::optional<std::vector<btrace_block>> parse_xml_btrace(std::string_view document) {
  std::vector<btrace_block> blocks;
  static const vesk_xml_attribute block_attributes[] = {
      {"begin", VESK_XML_AF_NONE, vesk_xml_parse_attr_ulongest},
      {"end", VESK_XML_AF_NONE, vesk_xml_parse_attr_ulongest},
  };
  static const vesk_xml_attribute btrace_attributes[] = {{"version", VESK_XML_AF_NONE}};
  // The handler captures the local vector by reference, so this table must not outlive the call.
  const vesk_xml_element children[] = {{
      "block",
      block_attributes,
      {},
      VESK_XML_EF_REPEATABLE | VESK_XML_EF_OPTIONAL,
      [&](vesk_xml_parser &, const vesk_xml_element &, const std::vector<vesk_xml_value> &attributes) {
        blocks.push_back({CORE_ADDR(xml_find_attribute(attributes, "begin")->number()),
                          CORE_ADDR(xml_find_attribute(attributes, "end")->number())});
      },
  }};
  const vesk_xml_element elements[] = {{
      "btrace",
      btrace_attributes,
      children,
      VESK_XML_EF_NONE,
      [](vesk_xml_parser &parser, const vesk_xml_element &, const std::vector<vesk_xml_value> &attributes) {
        const std::string &version = xml_find_attribute(attributes, "version")->text();
        if (version != "1.0") parser.error("Unsupported btrace version: \"" + version + "\"");
      },
  }};
  // Blocks gathered before a failure are dropped with the vector. A document without blocks is
  // valid and gives an empty list, not nullopt.
  if (vesk_xml_parse_quick("btrace", "btrace.dtd", elements, document) != 0) return std::nullopt;
  return blocks;
}

} // namespace vesk
