// The operands of `.section`: flag letters with a type, an entry size and a group, or a list of "#" words.
#include "formats/elf/constants.h"
#include "libquarn/ascii.h"
#include "sorna/assembly.h"
#include "sorna/directives/section_request.h"
#include "sorna/source/operands.h"

namespace sorna {
namespace {

struct section_attribute {
  uint32_t flag;
  char letter;
  // Empty for a flag that can be asked for by letter only.
  std::string_view word = {};
};

constexpr section_attribute attributes[] = {
    {SHF_WRITE, 'w', "write"},
    {SHF_ALLOC, 'a', "alloc"},
    {SHF_EXECINSTR, 'x', "execinstr"},
    {SHF_MERGE, 'M'},
    {SHF_STRINGS, 'S'},
    {SHF_GROUP, 'G'},
    {SHF_TLS, 'T', "tls"},
    {SHF_EXCLUDE, 'e', "exclude"},
};

struct section_type {
  std::string_view name;
  uint32_t type;
};

constexpr section_type types[] = {
    {"progbits", SHT_PROGBITS},     {"nobits", SHT_NOBITS},         {"note", SHT_NOTE},
    {"init_array", SHT_INIT_ARRAY}, {"fini_array", SHT_FINI_ARRAY}, {"preinit_array", SHT_PREINIT_ARRAY},
};

// An unknown name gives SHT_NULL, which no row of the table holds, so callers can take it as the
// sign of failure.
uint32_t obj_elf_section_type(std::string_view name) {
  const auto found = std::ranges::find(types, name, &section_type::name);
  return found != std::end(types) ? found->type : SHT_NULL;
}

/// Reads as much of a statement as it can make sense of, and never passes the terminator.
class section_reader {
public:
  // in_ refers to the assembly's own cursor, so helpers that are given as_ and code that uses in_
  // move along the same text.
  explicit section_reader(assembly &as) : as_(as), in_(as.in) {}

  std::optional<section_request> read(bool is_push) {
    auto name = obj_elf_section_name();
    if (!name) return std::nullopt;
    request_.name = std::move(*name);

    bool has_more = accept_comma(in_);
    // In .pushsection a digit after the comma starts a subsection: .pushsection .text, 2, "ax"
    // gives subsection 2 and then goes on to the flags.
    if (has_more && is_push && ascii::is_digit(in_.peek())) {
      request_.subsection = static_cast<int>(get_absolute_expression(as_));
      has_more = accept_comma(in_);
    }
    if (has_more && !(in_.peek() == '"' ? read_lettered_form() : read_words())) return std::nullopt;
    return std::move(request_);
  }

private:
  std::optional<std::string> obj_elf_section_name() {
    in_.skip_blank();
    std::optional<std::string> name;
    if (in_.peek() == '"')
      name = demand_copy_C_string(as_);
    else
      name = in_.take_while([](char c) { return !is_end_of_line(c) && !ascii::is_blank(c) && c != ','; });
    in_.skip_blank();
    if (!name || !name->empty()) return name;
    as_bad(as_, "missing name");
    return std::nullopt;
  }

  bool read_lettered_form() {
    const auto letters = demand_copy_C_string(as_);
    if (!letters) return false;
    // The letters decide which operands follow the type, and the entry size comes before the
    // group. For "aMG",@progbits,4,bar,comdat the request gets the type SHT_PROGBITS, entsize 4,
    // the group bar and linkonce true.
    const bool shares_group = read_letters(cursor(*letters));
    read_type();
    if (request_.attr & SHF_MERGE) read_entry_size();

    if (request_.attr & SHF_GROUP) {
      if (shares_group) as_warn(as_, "? section flag ignored with G present");
      read_group();
    } else if (const segment &current = as_.sections.now_seg(); shares_group && current.group_name) {
      request_.group = *current.group_name;
      request_.linkonce = current.has(SEC_LINK_ONCE);
    }
    return true;
  }

  /// Says whether "?" asks for the group of the current section.
  bool read_letters(cursor letters) {
    bool shares_group = false;
    while (!letters.at_end()) {
      const char letter = letters.take();
      const auto found = std::ranges::find(attributes, letter, &section_attribute::letter);
      // The question mark has no row in the table, so it must be tested first or it would end in
      // as_fatal.
      if (letter == '?')
        shares_group = true;
      else if (found == std::end(attributes))
        as_fatal(as_, "unrecognized .section attribute: want a,e,w,x,M,S,G,T");
      else
        request_.attr |= found->flag;
      // The old spellings of "aM" and "aMS".
      if (letter == 'a' && letters.accept('m'))
        request_.attr |= letters.accept('s') ? SHF_MERGE | SHF_STRINGS : SHF_MERGE;
    }
    return shares_group;
  }

  void read_type() {
    const cursor before = in_;
    if (!accept_comma(in_)) return;
    if (in_.peek() == '"') {
      request_.type = obj_elf_section_type(demand_copy_C_string(as_).value_or(""));
    } else if (in_.accept('@') || in_.accept('%')) {
      request_.type = obj_elf_section_type(in_.take_name());
    } else {
      // The comma was not followed by a type, so it is given back for the next operand. In "aM",4
      // the 4 is then read by read_entry_size.
      in_ = before;
      return;
    }
    if (request_.type == SHT_NULL) as_warn(as_, "unrecognized section type");
  }

  void read_entry_size() {
    if (!accept_comma(in_)) {
      as_warn(as_, "entity size for SHF_MERGE not specified");
    } else if (const int64_t size = get_absolute_expression(as_); size < 0 || size > UINT32_MAX) {
      as_warn(as_, "invalid merge entity size");
    } else {
      request_.entsize = static_cast<uint32_t>(size);
      return;
    }
    // Both faults arrive here: merging needs an entry size, so without a usable one the flag is
    // dropped and the request goes on as an unmerged section.
    request_.attr &= ~SHF_MERGE;
  }

  void read_group() {
    if (accept_comma(in_))
      request_.group = obj_elf_section_name();
    else
      as_warn(as_, "group name for SHF_GROUP not specified");

    // After the group name a comma must lead to comdat for linkonce to be set; without a comma the
    // section's name decides, so .gnu.linkonce.t.f gets it by its prefix. With no group name,
    // SHF_GROUP is dropped.
    if (request_.group)
      request_.linkonce = accept_comma(in_) ? in_.accept("comdat") : request_.name.starts_with(".gnu.linkonce");
    else
      request_.attr &= ~SHF_GROUP;
  }

  bool read_words() {
    // The words may mix flags with a type, as in #alloc,#write,#nobits. Flags add up, while a
    // later type replaces an earlier one.
    do {
      if (!in_.accept('#')) {
        as_bad(as_, "character following name is not '#'");
        return false;
      }
      const std::string_view word = in_.take_name();
      // Rows without a word form hold an empty word and would match a missing name, hence the
      // second test.
      if (const auto found = std::ranges::find(attributes, word, &section_attribute::word);
          !word.empty() && found != std::end(attributes))
        request_.attr |= found->flag;
      else if (const uint32_t type = obj_elf_section_type(word); type != SHT_NULL)
        request_.type = type;
      else
        as_warn(as_, "unrecognized section attribute");
    } while (accept_comma(in_));
    return true;
  }

  assembly &as_;
  cursor &in_;
  section_request request_;
};

} // namespace

std::optional<section_request> read_section_request(assembly &as, bool is_push) {
  auto request = section_reader(as).read(is_push);
  // A reader that gave up may have left the cursor in the middle of the statement, so the rest is
  // skipped; after a full reading, anything left over is a fault.
  request ? demand_empty_rest_of_line(as) : ignore_rest_of_line(as);
  return request;
}

} // namespace sorna
