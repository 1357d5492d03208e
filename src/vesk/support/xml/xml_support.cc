#include "vesk/support/xml/xml_support.h"

#include "vesk/support/errors.h"
#include "vesk/support/file_descriptors.h"
#include "vesk/support/pager.h"
#include "vesk/support/ui_file.h"
#include "vesk/support/xml_escape.h"

#include <expat.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>

namespace vesk {

/// What the glue between Expat's call-backs and the tables keeps for one document.
struct vesk_xml_parser::state {
  struct scope_level {
    std::span<const vesk_xml_element> elements;
    const vesk_xml_element *element = nullptr;
    /// Bit N: the N-th row of `elements` was seen here.
    uint32_t seen = 0;
    std::optional<std::string> body;
  };

  XML_Parser expat = nullptr;
  std::vector<scope_level> scopes;
  std::optional<vesk_exception> error;
  int last_line = 0;
  std::string dtd_name;
  bool is_xinclude = false;

  /// The XInclude pass's output and what it needs to fetch more.
  std::string output;
  int skip_depth = 0, include_depth = 0;
  const xml_fetch_another *fetcher = nullptr;
};

namespace {

constexpr std::string_view xinclude_namespace = "http://www.w3.org/2001/XInclude";
constexpr int max_xinclude_depth = 30;

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  return text;
}

/// An unsigned 64-bit number in C syntax, the whole text; nothing otherwise.
std::optional<uint64_t> parse_ulongest(std::string_view text) {
  if (text.empty()) return std::nullopt;
  int base = 10;
  size_t at = 0;
  if (text.size() > 1 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    base = 16;
    at = 2;
  } else if (text.size() > 1 && text[0] == '0') {
    base = 8;
    at = 1;
  }
  if (at == text.size()) return std::nullopt;
  uint64_t value = 0;
  for (; at < text.size(); ++at) {
    const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(text[at])));
    int digit;
    if (c >= '0' && c <= '9')
      digit = c - '0';
    else if (c >= 'a' && c <= 'f')
      digit = c - 'a' + 10;
    else
      return std::nullopt;
    if (digit >= base) return std::nullopt;
    // Like strtoull, a value too large is the largest.
    if (value > (UINT64_MAX - uint64_t(digit)) / uint64_t(base))
      value = UINT64_MAX;
    else
      value = value * uint64_t(base) + uint64_t(digit);
  }
  return value;
}

} // namespace

/// Expat's call-backs, which reach the parser through Expat's user data.
struct xml_glue {
  static vesk_xml_parser &parser_of(void *data) { return *static_cast<vesk_xml_parser *>(data); }

  template <class Body> static void guarded(vesk_xml_parser &parser, Body &&body) {
    vesk_xml_parser::state &st = *parser.state_;
    if (st.error) return;
    if (auto caught = catch_exception(RETURN_MASK_ALL, std::forward<Body>(body))) {
      st.error = std::move(*caught);
      XML_StopParser(st.expat, XML_FALSE);
    }
  }

  static void start_element(void *data, const XML_Char *name, const XML_Char **attrs) {
    vesk_xml_parser &parser = parser_of(data);
    guarded(parser, [&] { parser.start(name, attrs); });
  }

  static void end_element(void *data, const XML_Char *name) {
    vesk_xml_parser &parser = parser_of(data);
    guarded(parser, [&] { parser.end(name); });
  }

  static void character_data(void *data, const XML_Char *text, int length) {
    vesk_xml_parser &parser = parser_of(data);
    vesk_xml_parser::state &st = *parser.state_;
    if (st.error) return;
    auto &body = st.scopes.back().body;
    if (!body) body.emplace();
    body->append(text, size_t(length));
  }

  static int external_entity(XML_Parser expat, const XML_Char *context, const XML_Char *, const XML_Char *system_id,
                             const XML_Char *) {
    vesk_xml_parser &parser = parser_of(XML_GetUserData(expat));
    std::optional<std::string_view> text;
    if (system_id == nullptr) {
      text = fetch_xml_builtin(parser.state_->dtd_name);
      if (!text) internal_error(__FILE__, __LINE__, "could not locate built-in DTD %s", parser.state_->dtd_name);
    } else {
      text = fetch_xml_builtin(system_id);
      if (!text) return XML_STATUS_ERROR;
    }
    XML_Parser entity = XML_ExternalEntityParserCreate(expat, context, nullptr);
    if (entity == nullptr) return XML_STATUS_ERROR;
    // Only Expat's own reading of the declarations counts: no handler of ours sees them. The user data stays, so
    // that a definition that names another finds it among the built-in files.
    XML_SetElementHandler(entity, nullptr, nullptr);
    XML_SetCharacterDataHandler(entity, nullptr);
    XML_SetDoctypeDeclHandler(entity, nullptr, nullptr);
    XML_SetXmlDeclHandler(entity, nullptr);
    XML_SetDefaultHandler(entity, nullptr);
    const XML_Status status = XML_Parse(entity, text->data(), int(text->size()), 1);
    XML_ParserFree(entity);
    return status;
  }

  static void xinclude_default(void *data, const XML_Char *text, int length) {
    vesk_xml_parser::state &st = *parser_of(data).state_;
    if (st.error || st.skip_depth > 0) return;
    st.output.append(text, size_t(length));
  }
  static void xinclude_xml_decl(void *, const XML_Char *, const XML_Char *, int) {}
  static void xinclude_start_doctype(void *data, const XML_Char *, const XML_Char *, const XML_Char *, int) {
    ++parser_of(data).state_->skip_depth;
  }
  static void xinclude_end_doctype(void *data) { --parser_of(data).state_->skip_depth; }
};

vesk_xml_parser::vesk_xml_parser(std::string_view name, std::span<const vesk_xml_element> elements)
    : state_(std::make_unique<state>()), name_(name) {
  state_->expat = XML_ParserCreateNS(nullptr, '!');
  if (state_->expat == nullptr) malloc_failure(0);
  XML_SetUserData(state_->expat, this);
  XML_SetElementHandler(state_->expat, xml_glue::start_element, xml_glue::end_element);
  XML_SetCharacterDataHandler(state_->expat, xml_glue::character_data);
  state_->scopes.push_back({elements});
}

vesk_xml_parser::~vesk_xml_parser() { XML_ParserFree(state_->expat); }

void vesk_xml_parser::use_dtd(std::string_view dtd_name) {
  state_->dtd_name = dtd_name;
  XML_SetParamEntityParsing(state_->expat, XML_PARAM_ENTITY_PARSING_UNLESS_STANDALONE);
  XML_SetExternalEntityRefHandler(state_->expat, xml_glue::external_entity);
  if (const XML_Error err = XML_UseForeignDTD(state_->expat, XML_TRUE); err != XML_ERROR_NONE)
    internal_error(__FILE__, __LINE__, "XML_UseForeignDTD failed: %s", XML_ErrorString(err));
}

void vesk_xml_parser::error(std::string_view message) {
  state_->last_line = int(XML_GetCurrentLineNumber(state_->expat));
  throw_error(XML_PARSE_ERROR, "%s", message);
}

void vesk_xml_parser::debug(std::string_view message) {
  if (!debug_xml()) return;
  const int line = int(XML_GetCurrentLineNumber(state_->expat));
  if (line != 0)
    fprintf_unfiltered(*vesk_stderr(), "%s (line %d): %s\n", name_, line, message);
  else
    fprintf_unfiltered(*vesk_stderr(), "%s: %s\n", name_, message);
}

void vesk_xml_parser::start(std::string_view name, const char **attrs) {
  state &st = *state_;
  const std::span<const vesk_xml_element> allowed = st.scopes.back().elements;
  // The new level is there before anything can be refused, so that the children of a refused element are skipped.
  st.scopes.push_back({});
  debug(::format("Entering element <%s>", name));

  const auto found = std::ranges::find(allowed, name, &vesk_xml_element::name);
  if (found == allowed.end()) {
    if (st.is_xinclude) {
      XML_DefaultCurrent(st.expat);
      st.scopes.back().elements = allowed;
    } else {
      debug(::format("Element <%s> unknown", name));
    }
    return;
  }
  const uint32_t bit = uint32_t(1) << size_t(found - allowed.begin());
  uint32_t &seen = st.scopes[st.scopes.size() - 2].seen;
  if ((found->flags & VESK_XML_EF_REPEATABLE) == 0 && (seen & bit) != 0)
    error(::format("Element <%s> only expected once", name));
  seen |= bit;

  std::vector<vesk_xml_value> values;
  const auto given = [&](std::string_view wanted) -> const char ** {
    for (const char **p = attrs; p[0] != nullptr; p += 2)
      if (wanted == p[0]) return p;
    return nullptr;
  };
  for (const vesk_xml_attribute &attribute : found->attributes) {
    const char **pair = given(attribute.name);
    if (pair == nullptr) {
      if ((attribute.flags & VESK_XML_AF_OPTIONAL) == 0)
        error(::format("Required attribute \"%s\" of <%s> not specified", attribute.name, found->name));
      continue;
    }
    debug(::format("Parsing attribute %s=\"%s\"", attribute.name, pair[1]));
    values.push_back({attribute.name, attribute.handler ? attribute.handler(*this, attribute, pair[1])
                                                        : vesk_xml_attribute_value(std::string(pair[1]))});
  }
  if (debug_xml())
    for (const char **p = attrs; p[0] != nullptr; p += 2)
      if (std::ranges::find(found->attributes, std::string_view(p[0]), &vesk_xml_attribute::name) ==
          found->attributes.end())
        debug(::format("Ignoring unknown attribute %s", p[0]));
  if (found->start_handler) found->start_handler(*this, *found, values);
  st.scopes.back().element = &*found;
  st.scopes.back().elements = found->children;
}

void vesk_xml_parser::end(std::string_view name) {
  state &st = *state_;
  debug(::format("Leaving element <%s>", name));
  state::scope_level &scope = st.scopes.back();
  for (size_t i = 0; i < scope.elements.size(); ++i)
    if ((scope.seen & (uint32_t(1) << i)) == 0 && (scope.elements[i].flags & VESK_XML_EF_OPTIONAL) == 0)
      error(::format("Required element <%s> is missing", scope.elements[i].name));
  if (scope.element != nullptr) {
    if (scope.element->end_handler)
      scope.element->end_handler(*this, *scope.element, scope.body ? trimmed(*scope.body) : std::string_view());
  } else {
    XML_DefaultCurrent(st.expat);
  }
  st.scopes.pop_back();
}

int vesk_xml_parser::parse(std::string_view text) {
  state &st = *state_;
  debug(::format("Starting:\n%s", text));
  const XML_Status status = XML_Parse(st.expat, text.data(), int(text.size()), 1);
  if (status == XML_STATUS_OK && !st.error) return 0;
  std::string message;
  if (st.error && st.error->error == XML_PARSE_ERROR)
    message = st.error->message;
  else if (status == XML_STATUS_ERROR)
    message = XML_ErrorString(XML_GetErrorCode(st.expat));
  else
    throw *st.error;
  if (st.last_line != 0)
    warning("while parsing %s (at line %d): %s", name_, st.last_line, message);
  else
    warning("while parsing %s: %s", name_, message);
  return -1;
}

const vesk_xml_value *xml_find_attribute(const std::vector<vesk_xml_value> &attributes, std::string_view name) {
  const auto found = std::ranges::find(attributes, name, &vesk_xml_value::name);
  return found == attributes.end() ? nullptr : &*found;
}

vesk_xml_attribute_value vesk_xml_parse_attr_ulongest(vesk_xml_parser &parser, const vesk_xml_attribute &attribute,
                                                      std::string_view text) {
  const std::optional<uint64_t> value = parse_ulongest(text);
  if (!value) parser.error(::format("Can't convert %s=\"%s\" to an integer", attribute.name, text));
  return *value;
}

vesk_xml_attribute_value vesk_xml_parse_attr_enum(vesk_xml_parser &parser, const vesk_xml_attribute &attribute,
                                                  std::string_view text) {
  for (const vesk_xml_enum &row : attribute.enums)
    if (row.name.size() == text.size() && strncasecmp(row.name.data(), text.data(), text.size()) == 0) return row.value;
  parser.error(::format("Unknown attribute value %s=\"%s\"", attribute.name, text));
}

uint64_t vesk_xml_parse_ulongest(vesk_xml_parser &parser, std::string_view text) {
  const std::optional<uint64_t> value = parse_ulongest(text);
  if (!value) parser.error(::format("Can't convert \"%s\" to an integer", text));
  return *value;
}

int vesk_xml_parse_quick(std::string_view name, const char *dtd_name, std::span<const vesk_xml_element> elements,
                         std::string_view document) {
  vesk_xml_parser parser(name, elements);
  if (dtd_name != nullptr) parser.use_dtd(dtd_name);
  return parser.parse(document);
}

std::optional<std::string> xml_process_xincludes(std::string_view name, std::string_view text,
                                                 const xml_fetch_another &fetcher, int depth) {
  static const vesk_xml_attribute href[] = {{"href"}};
  const std::string include_name = std::string(xinclude_namespace) + "!include";
  vesk_xml_parser *self = nullptr;
  const vesk_xml_element include[] = {{
      include_name,
      href,
      {},
      VESK_XML_EF_OPTIONAL | VESK_XML_EF_REPEATABLE,
      [&](vesk_xml_parser &parser, const vesk_xml_element &, const std::vector<vesk_xml_value> &attributes) {
        const std::string &target = xml_find_attribute(attributes, "href")->text();
        parser.debug(::format("Processing XInclude of \"%s\"", target));
        vesk_xml_parser::state &st = *self->state_.get();
        if (st.include_depth > max_xinclude_depth)
          parser.error(::format("Maximum XInclude depth (%d) exceeded", max_xinclude_depth));
        const std::optional<std::string> fetched = fetcher(target);
        if (!fetched) parser.error(::format("Could not load XML document \"%s\"", target));
        const std::optional<std::string> expanded = xml_process_xincludes(name, *fetched, fetcher, depth + 1);
        if (!expanded) parser.error(::format("Parsing \"%s\" failed", target));
        st.output += *expanded;
        ++st.skip_depth;
      },
      [&](vesk_xml_parser &, const vesk_xml_element &, std::string_view) { --self->state_.get()->skip_depth; },
  }};
  vesk_xml_parser parser(name, include);
  self = &parser;
  vesk_xml_parser::state &st = *parser.state_.get();
  st.is_xinclude = true;
  st.include_depth = depth;
  st.fetcher = &fetcher;
  XML_SetCharacterDataHandler(st.expat, nullptr);
  XML_SetDefaultHandler(st.expat, xml_glue::xinclude_default);
  XML_SetXmlDeclHandler(st.expat, xml_glue::xinclude_xml_decl);
  if (depth > 0) XML_SetDoctypeDeclHandler(st.expat, xml_glue::xinclude_start_doctype, xml_glue::xinclude_end_doctype);
  parser.use_dtd("xinclude.dtd");
  if (parser.parse(text) != 0) return std::nullopt;
  if (depth == 0) parser.debug("XInclude processing succeeded.");
  return std::move(st.output);
}

std::optional<std::string> xml_fetch_content_from_file(std::string_view filename, std::string_view directory) {
  const std::string path =
      directory.empty() ? std::string(filename) : std::string(directory) + "/" + std::string(filename);
  const int fd = vesk_open_cloexec(path.c_str(), O_RDONLY, 0);
  if (fd < 0) return std::nullopt;
  std::string text(4096, '\0');
  size_t used = 0;
  for (;;) {
    if (used == text.size()) text.resize(text.size() * 2);
    const ssize_t got = ::read(fd, text.data() + used, text.size() - used);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      ::close(fd);
      warning("Read error from \"%s\"", filename);
      return std::nullopt;
    }
    if (got == 0) break;
    used += size_t(got);
  }
  ::close(fd);
  text.resize(used);
  return text;
}

long xml_builtin_xfer_partial(std::string_view filename, std::span<uint8_t> readbuf, uint64_t offset) {
  const std::optional<std::string_view> text = fetch_xml_builtin(filename);
  if (!text) return -1;
  if (offset >= text->size()) return 0;
  const size_t length = std::min<size_t>(readbuf.size(), text->size() - size_t(offset));
  std::memcpy(readbuf.data(), text->data() + offset, length);
  return long(length);
}

void obstack_xml_printf(std::string &out, std::string_view format, std::span<const std::string_view> texts) {
  size_t next = 0;
  for (size_t i = 0; i < format.size(); ++i) {
    if (format[i] == '%' && i + 1 < format.size() && format[i + 1] == 's') {
      vesk_assert(next < texts.size());
      out += xml_escape_text(texts[next++]);
      ++i;
      continue;
    }
    out += format[i];
  }
}

bool &debug_xml() {
  static bool on = false;
  return on;
}

} // namespace vesk
