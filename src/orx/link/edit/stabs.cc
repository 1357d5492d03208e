#include "orx/link/edit/stabs.h"

#include "formats/stab.h"
#include "libquarn/ascii.h"
#include "orx/core/error.h"
#include "orx/core/handle.h"
#include "orx/core/section_contents.h"

namespace {

stab_record entry_at(const asection &section, byte_view contents, size_t index) {
  byte_reader in(contents.subspan(index * stab_record::file_size, stab_record::file_size), section.owner->order());
  return stab_record::decode(in);
}

} // namespace

void stab_append_without_file_numbers(std::string &text, std::string_view string) {
  bool in_file_number = false;
  for (const char c : string) {
    if (in_file_number && ascii::is_digit(c)) continue;
    text += c;
    in_file_number = c == '(';
  }
}

uint32_t stab_character_sum(std::string_view text) {
  uint32_t sum = 0;
  for (const char c : text) sum += static_cast<uint32_t>(static_cast<int8_t>(c));
  return sum;
}

/// The entries of one input section and their strings.
class stab_info::input_reader {
public:
  input_reader(const asection &section, byte_view entries, byte_view strings)
      : section_(section), entries_(entries), strings_(strings) {}

  size_t size() const { return entries_.size() / stab_record::file_size; }
  stab_record entry(size_t index) const { return entry_at(section_, entries_, index); }

  /// String indices count from `offset` until the next unit begins.
  void begin_unit(orx_vma offset) { unit_strings_ = offset; }

  /// Nothing, after a report, when the entry points outside the strings.
  std::optional<std::string_view> string(size_t index) const {
    if (const auto text = string_at(strings_, unit_strings_ + entry(index).strx)) return text;
    orx_error_handler("%B(%A+0x%lx): Stabs entry has invalid string index.", section_.owner, section_,
                      index * stab_record::file_size);
    return orx_fail(orx_error_bad_value);
  }

  /// The entries that belong to the header file opened at `opening` itself, its closing entry among them. The header
  /// files that it includes are not.
  std::vector<size_t> members_of_include(size_t opening) const {
    std::vector<size_t> members;
    size_t depth = 0;
    for (size_t index = opening + 1; index < size(); ++index) {
      const uint8_t type = entry(index).type;
      if (type == N_UNDF) break;
      if (type == N_BINCL) {
        ++depth;
      } else if (depth != 0) {
        if (type == N_EINCL) --depth;
      } else if (type != N_EXCL) {
        members.push_back(index);
        if (type == N_EINCL) break;
      }
    }
    return members;
  }

private:
  const asection &section_;
  byte_view entries_;
  byte_view strings_;
  orx_vma unit_strings_ = 0;
};

bool stab_info::link_section_stabs(asection &stabs, asection &strings, orx_vma &string_offset) {
  if (stabs.size == 0 || strings.size == 0 || stabs.size % stab_record::file_size != 0 ||
      strings.flags.any(SEC_RELOC) || orx_is_abs_section(stabs.output_section) ||
      orx_is_abs_section(strings.output_section))
    return true;

  // The output is one unit, so it has one header.
  bool wants_header = !stabstr;
  if (!stabstr && !create_string_section(*stabs.owner)) return false;
  const auto entry_bytes = orx_get_full_section_contents(stabs);
  const auto string_bytes = orx_get_full_section_contents(strings);
  if (!entry_bytes || !string_bytes) return false;

  input_reader input(stabs, *entry_bytes, *string_bytes);
  section_edits edits(input.size());
  for (size_t index = 0; index < edits.size(); ++index) {
    const stab_record entry = input.entry(index);
    if (entry.type == N_UNDF) {
      input.begin_unit(string_offset);
      string_offset += entry.value;
      edits[index].dropped = !std::exchange(wants_header, false);
    }
    if (edits[index].dropped) continue;
    const auto string = input.string(index);
    if (!string) return false;
    edits[index].string_index = strings_->add(*string);
    if (entry.type == N_BINCL && !link_include(input, index, *string, edits)) return false;
  }

  stabs.rawsize = stabs.size;
  stabs.sec_info_type = SEC_INFO_TYPE_STABS;
  resize(stabs, sections_[&stabs] = std::move(edits));
  strings.flags.set(SEC_EXCLUDE | SEC_KEEP);
  stabstr->size = strings_->size();
  return true;
}

bool stab_info::create_string_section(orx &file) {
  strings_.emplace().add("");
  stabstr = orx_make_section_anyway_with_flags(file, ".stabstr",
                                               SEC_HAS_CONTENTS | SEC_READONLY | SEC_DEBUGGING | SEC_LINKER_CREATED);
  return stabstr != nullptr;
}

/// Notes the header file that opens at `index`, and drops its entries when it is known already.
bool stab_info::link_include(const input_reader &input, size_t index, std::string_view name, section_edits &edits) {
  const std::vector<size_t> members = input.members_of_include(index);
  std::string text;
  for (const size_t member : members) {
    if (input.entry(member).type == N_EINCL) continue;
    const auto string = input.string(member);
    if (!string) return false;
    stab_append_without_file_numbers(text, *string);
  }

  edits[index].include_sum = stab_character_sum(text);
  edits[index].is_repeat = !includes_.insert(std::string(name) + '\0' + text).second;
  if (edits[index].is_repeat)
    for (const size_t member : members) edits[member].dropped = true;
  return true;
}

void stab_info::resize(asection &stabs, section_edits &edits) {
  uint32_t dropped = 0;
  for (entry_edit &edit : edits) {
    edit.dropped_before = dropped;
    dropped += edit.dropped;
  }
  stabs.size = (edits.size() - dropped) * stab_record::file_size;
  if (stabs.size == 0) stabs.flags.set(SEC_EXCLUDE | SEC_KEEP);
}

std::optional<bool> stab_info::discard_section_stabs(asection &stabs,
                                                     const std::function<bool(orx_vma)> &reloc_symbol_deleted_p) {
  if (stabs.size == 0 || orx_is_abs_section(stabs.output_section)) return false;
  const auto contents = orx_get_full_section_contents(stabs);
  if (!contents) return std::nullopt;

  section_edits &edits = sections_.at(&stabs);
  enum class scope { file, kept_function, discarded_function } inside = scope::file;
  for (size_t index = 0; index < edits.size(); ++index) {
    bool &dropped = edits[index].dropped;
    if (dropped) continue;
    const stab_record entry = entry_at(stabs, *contents, index);
    const orx_vma value_offset = index * stab_record::file_size + stab_record::value_offset;
    if (entry.type == N_FUN && entry.strx == 0) {
      dropped = std::exchange(inside, scope::file) != scope::kept_function;
      continue;
    }
    if (entry.type == N_FUN)
      inside = reloc_symbol_deleted_p(value_offset) ? scope::discarded_function : scope::kept_function;
    if (inside == scope::file)
      dropped = (entry.type == N_STSYM || entry.type == N_LCSYM) && reloc_symbol_deleted_p(value_offset);
    else
      dropped = inside == scope::discarded_function;
  }

  const orx_size_type old_size = stabs.size;
  resize(stabs, edits);
  return stabs.size != old_size;
}

edited_offset stab_info::stab_section_offset(const asection &stabs, orx_vma offset) const {
  if (offset >= stabs.rawsize) return {offset - stabs.rawsize + stabs.size};
  const entry_edit &edit = sections_.at(&stabs)[offset / stab_record::file_size];
  if (edit.dropped) return {.what = edited_offset::fate::deleted};
  return {offset - edit.dropped_before * stab_record::file_size};
}

bool stab_info::write_section_stabs(const asection &stabs, byte_span contents) const {
  if (stabs.size == 0) return true;
  const section_edits &edits = sections_.at(&stabs);
  for (size_t index = 0; index < edits.size(); ++index) {
    const entry_edit &edit = edits[index];
    if (edit.dropped) continue;
    stab_record entry = entry_at(stabs, contents, index);
    entry.strx = edit.string_index;
    if (entry.type == N_BINCL) {
      // A debugger finds the header file that an exclusion stands for by its name and this sum.
      entry.value = edit.include_sum;
      if (edit.is_repeat) entry.type = N_EXCL;
    } else if (entry.type == N_UNDF) {
      entry.value = strings_->size();
      entry.desc = stabs.output_section->size / stab_record::file_size - 1;
    }
    entry.encode(contents.subspan((index - edit.dropped_before) * stab_record::file_size), stabs.owner->order());
  }
  return orx_set_section_contents(*stabs.output_section, contents.first(stabs.size), stabs.output_offset);
}

bool stab_info::write_stab_strings() const {
  if (!stabstr || !stabstr->output_section || orx_is_abs_section(stabstr->output_section)) return true;
  return orx_set_section_contents(*stabstr->output_section, strings_->bytes(), stabstr->output_offset);
}
