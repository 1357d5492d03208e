// Runs the assembler in process, and describes what it made as short texts that a table of cases can compare.
#pragma once

#include "libquarn/output_stream.h"
#include "libquarn/response_file.h"
#include "orx/core/open.h"
#include "orx/core/operations.h"
#include "orx/core/section_contents.h"
#include "orx/elf/symbol.h"
#include "orx/targets/targets.h"
#include "sorna/assembly.h"
#include "support/scratch_directory.h"

#include <gtest/gtest.h>

/// The outcome of assembling one source. Lists are joined by "; ", and numbers are hexadecimal.
class assembled {
public:
  /// A newline is added to `source`. `options` are split at blanks.
  explicit assembled(std::string_view source, std::string_view options = "") {
    const std::string input = directory_.write("t.s", std::string(source) + "\n"), object = directory_ / "t.o";
    argument_vector arguments = buildargv(format("as %s -o %s %s", options, object, input));

    captured_output out(standard_output()), errors(standard_error());
    sorna::assembly run(bare_metal_configuration, std::move(arguments));
    status = run_to_exit([&] { return run.run(); });
    output = without(out.take(), directory_ / "");
    messages = without(without(errors.take(), input + ": Assembler messages:\n"), input + ":");

    if ((object_ = orx_openr(library_, object)) && orx_check_format(*object_, orx_object))
      symbols_ = orx_canonicalize_symtab(*object_).value();
  }

  int status;
  /// Standard output, in which the source is called "t.s".
  std::string output;
  /// Standard error without the heading and the source's name: "3: Error: bad expression\n".
  std::string messages;

  /// Null when no object was left.
  orx *object() const { return object_.get(); }
  asection *section(std::string_view name) const { return object_ ? orx_get_section_by_name(*object_, name) : nullptr; }

  /// Empty when there is no such section.
  byte_view bytes(std::string_view name = ".text") const {
    return section(name) ? orx_get_full_section_contents(*section(name)).value() : byte_view();
  }

  /// The bytes of a section, with a blank after every `group` of them.
  std::string hex(std::string_view name = ".text", size_t group = 4) const {
    if (!section(name)) return "<no section>";
    std::string text;
    const byte_view bytes = this->bytes(name);
    for (size_t i = 0; i < bytes.size(); ++i) format_to(text, "%s%02x", i != 0 && i % group == 0 ? " " : "", bytes[i]);
    return text;
  }

  /// Offset, type without "R_SPARC_", symbol and addend: "4 HI22 .data+8".
  std::string relocations(std::string_view name = ".text") const {
    if (!section(name)) return "<no section>";
    std::string text;
    const std::span<arelent> entries = orx_canonicalize_reloc(*section(name), symbols_).value();
    for (const arelent &entry : entries) {
      const auto addend = static_cast<int32_t>(entry.addend);
      format_to(next_item(text), "%x %s %s", entry.address, without(entry.howto->name, "R_SPARC_"), entry.symbol->name);
      if (addend != 0) format_to(text, "%c%x", addend < 0 ? '-' : '+', std::abs(int64_t{addend}));
    }
    return text;
  }

  /// All but the section symbols, in the table's order: name, section and value as in the file, then whatever differs
  /// from a plain local symbol. "f .text 4 global function size=8".
  std::string symbols() const {
    constexpr std::string_view bindings[] = {"", " global", " weak"},
                               types[] = {"", " object", " function", "", " file", " common", " tls"},
                               visibilities[] = {"", " internal", " hidden", " protected"};
    std::string text;
    for (const asymbol *symbol : symbols_) {
      if (symbol->flags.any(BSF_SECTION_SYM)) continue;
      const elf_internal_sym &record = elf_symbol_from(*symbol)->internal_elf_sym;
      const unsigned binding = record.st_info >> 4, type = record.st_info & 0xf;
      format_to(next_item(text), "%s %s %x%s%s%s", symbol->name, symbol->section->name, record.st_value,
                binding == STB_GNU_UNIQUE ? " unique" : bindings[binding],
                type == STT_GNU_IFUNC ? " ifunc" : types[type], visibilities[record.st_other & STV_MASK]);
      if (record.st_size != 0) format_to(text, " size=%x", record.st_size);
    }
    return text;
  }

private:
  static std::string &next_item(std::string &list) { return list.empty() ? list : list += "; "; }

  static std::string without(std::string_view text, const std::string &unwanted) {
    std::string rest(text);
    for (size_t at = 0; (at = rest.find(unwanted, at)) != std::string::npos;) rest.erase(at, unwanted.size());
    return rest;
  }

  scratch_directory directory_;
  orx_library library_ = orx_init(bare_metal_configuration);
  std::unique_ptr<orx> object_;
  orx_symbol_table symbols_;
};

/// A source, what it must give, and the messages that come with that.
struct source_case {
  std::string_view source;
  std::string_view expected;
  std::string_view messages = "";
  std::string_view options = "";
};

/// Checks each case against the text that `describe(const assembled &)` gives.
template <class Describe> void check_cases(std::initializer_list<source_case> cases, Describe describe) {
  for (const source_case &one : cases) {
    SCOPED_TRACE(std::string(one.source));
    const assembled result(one.source, one.options);
    EXPECT_EQ(result.messages, one.messages);
    EXPECT_EQ(describe(result), one.expected);
  }
}

inline void check_bytes(std::initializer_list<source_case> cases, std::string_view section = ".text") {
  check_cases(cases, [&](const assembled &result) { return result.hex(section); });
}

inline void check_relocations(std::initializer_list<source_case> cases, std::string_view section = ".text") {
  check_cases(cases, [&](const assembled &result) { return result.relocations(section); });
}

inline void check_symbols(std::initializer_list<source_case> cases) {
  check_cases(cases, [](const assembled &result) { return result.symbols(); });
}

struct refused_case {
  std::string_view source;
  std::string_view messages;
  std::string_view options = "";
};

/// Checks that each source fails with just those messages, and leaves no object.
inline void check_refused(std::initializer_list<refused_case> cases) {
  for (const refused_case &one : cases) {
    SCOPED_TRACE(std::string(one.source));
    const assembled result(one.source, one.options);
    EXPECT_EQ(result.messages, one.messages);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.object(), nullptr);
  }
}

/// Checks just the messages. A run must fail exactly when there is an error among them.
inline void check_messages(std::initializer_list<refused_case> cases) {
  for (const refused_case &one : cases) {
    SCOPED_TRACE(std::string(one.source));
    const assembled result(one.source, one.options);
    EXPECT_EQ(result.messages, one.messages);
    EXPECT_EQ(result.status, one.messages.find("rror: ") != one.messages.npos);
  }
}
