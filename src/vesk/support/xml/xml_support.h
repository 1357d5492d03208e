// The one engine for the small XML documents that targets and files supply (target descriptions, memory maps,
// library and thread lists, system-call tables...). Each kind of document is described by tables of the elements
// allowed where, with their attributes and how each attribute's text converts; the reader supplies the tables and
// the handlers, and the engine checks the structure, converts the values, collects element text, expands XInclude
// directives and serves the built-in document type definitions, whose attribute defaults Expat applies.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace vesk {

class vesk_xml_parser;
struct vesk_xml_element;

enum vesk_xml_element_flags : int {
  VESK_XML_EF_NONE = 0,
  /// May be absent.
  VESK_XML_EF_OPTIONAL = 1,
  /// May appear more than once.
  VESK_XML_EF_REPEATABLE = 2,
};

enum vesk_xml_attribute_flags : int { VESK_XML_AF_NONE = 0, VESK_XML_AF_OPTIONAL = 1 };

/// One row of an enumeration table.
struct vesk_xml_enum {
  std::string_view name;
  uint64_t value;
};

/// A converted attribute: its text as given, or a number.
using vesk_xml_attribute_value = std::variant<std::string, uint64_t>;

struct vesk_xml_attribute;
/// Converts an attribute's text; raises the parser's error when it cannot.
using vesk_xml_attribute_handler = vesk_xml_attribute_value (*)(vesk_xml_parser &parser,
                                                                const vesk_xml_attribute &attribute,
                                                                std::string_view text);

struct vesk_xml_attribute {
  std::string_view name;
  int flags = VESK_XML_AF_NONE;
  /// None keeps the text.
  vesk_xml_attribute_handler handler = nullptr;
  /// The table of an enumeration handler.
  std::span<const vesk_xml_enum> enums = {};
};

/// One parsed attribute handed to a start handler.
struct vesk_xml_value {
  std::string_view name;
  vesk_xml_attribute_value value;

  const std::string &text() const { return std::get<std::string>(value); }
  uint64_t number() const { return std::get<uint64_t>(value); }
};

using vesk_xml_start_handler = std::function<void(vesk_xml_parser &parser, const vesk_xml_element &element,
                                                  const std::vector<vesk_xml_value> &attributes)>;
using vesk_xml_end_handler =
    std::function<void(vesk_xml_parser &parser, const vesk_xml_element &element, std::string_view body)>;

/// An element of a namespace is named as the namespace, "!" and the local name.
struct vesk_xml_element {
  std::string_view name;
  std::span<const vesk_xml_attribute> attributes = {};
  std::span<const vesk_xml_element> children = {};
  int flags = VESK_XML_EF_NONE;
  vesk_xml_start_handler start_handler = {};
  vesk_xml_end_handler end_handler = {};
};

/// The first attribute of that name, or null.
const vesk_xml_value *xml_find_attribute(const std::vector<vesk_xml_value> &attributes, std::string_view name);

/// Attribute handlers: an unsigned number in C syntax, and a name of the attribute's enumeration table (without
/// regard to case).
vesk_xml_attribute_value vesk_xml_parse_attr_ulongest(vesk_xml_parser &parser, const vesk_xml_attribute &attribute,
                                                      std::string_view text);
vesk_xml_attribute_value vesk_xml_parse_attr_enum(vesk_xml_parser &parser, const vesk_xml_attribute &attribute,
                                                  std::string_view text);
/// The number that an element's text gives; raises the parser's error when it gives none.
uint64_t vesk_xml_parse_ulongest(vesk_xml_parser &parser, std::string_view text);

/// A parser for one document, named `name` in messages, whose top level allows `elements`.
class vesk_xml_parser {
public:
  vesk_xml_parser(std::string_view name, std::span<const vesk_xml_element> elements);
  ~vesk_xml_parser();
  vesk_xml_parser(const vesk_xml_parser &) = delete;
  vesk_xml_parser &operator=(const vesk_xml_parser &) = delete;

  /// Applies the built-in document type definition of that name, also to documents without a DOCTYPE.
  void use_dtd(std::string_view dtd_name);
  /// Parses the whole text; 0, or -1 after a warning that says why.
  int parse(std::string_view text);

  /// Rejects the document from a handler: the error names the current line.
  [[noreturn]] void error(std::string_view message);
  /// Writes the message when "set debug xml" is on.
  void debug(std::string_view message);

  const std::string &name() const { return name_; }

  struct state;

private:
  void start(std::string_view name, const char **attrs);
  void end(std::string_view name);

  std::unique_ptr<state> state_;
  std::string name_;
  friend struct xml_glue;
  friend std::optional<std::string>
  xml_process_xincludes(std::string_view name, std::string_view text,
                        const std::function<std::optional<std::string>(std::string_view)> &fetcher, int depth);
};

/// Creates a parser, applies `dtd_name` when given and parses the document: 0, or -1 after a warning.
int vesk_xml_parse_quick(std::string_view name, const char *dtd_name, std::span<const vesk_xml_element> elements,
                         std::string_view document);

/// Gives the text of another file an XInclude names, or nothing.
using xml_fetch_another = std::function<std::optional<std::string>(std::string_view filename)>;
/// The text with every XInclude directive replaced by the included document; nothing after a warning.
std::optional<std::string> xml_process_xincludes(std::string_view name, std::string_view text,
                                                 const xml_fetch_another &fetcher, int depth);
/// The text of the built-in file of that name, or nothing.
std::optional<std::string_view> fetch_xml_builtin(std::string_view filename);
/// The whole text of `filename`, under `directory` when that is not empty; nothing when it cannot be read.
std::optional<std::string> xml_fetch_content_from_file(std::string_view filename, std::string_view directory);
/// A slice of a built-in file, as a target object reads it: -1 when there is no such file, else the bytes copied.
long xml_builtin_xfer_partial(std::string_view filename, std::span<uint8_t> readbuf, uint64_t offset);
/// Appends `format` to `out`, each "%s" replaced by the next text with XML's special characters escaped.
void obstack_xml_printf(std::string &out, std::string_view format, std::span<const std::string_view> texts);

/// The "set debug xml" flag.
bool &debug_xml();

} // namespace vesk
