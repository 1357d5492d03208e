#include "corvel/trasker/section_changes.h"

#include <fnmatch.h>
#include <optional>

#include "corvel/common/messages.h"
#include "corvel/trasker/symbol_lists.h"
#include "libquarn/ascii.h"
#include "libquarn/split_list.h"

namespace corvel {
namespace {

/// An abbreviation stands for the first that it fits.
constexpr std::pair<std::string_view, section_flags> flag_words[] = {
    {"alloc", SEC_ALLOC},       {"load", SEC_LOAD},
    {"noload", SEC_NEVER_LOAD}, {"readonly", SEC_READONLY},
    {"debug", SEC_DEBUGGING},   {"code", SEC_CODE},
    {"data", SEC_DATA},         {"rom", SEC_ROM},
    {"share", SEC_COFF_SHARED}, {"contents", SEC_HAS_CONTENTS},
    {"merge", SEC_MERGE},       {"strings", SEC_STRINGS},
};

section_flags flag_named(std::string_view word) {
  std::string supported;
  for (const auto &[name, flag] : flag_words) {
    if (ascii::equal_ignoring_case(name.substr(0, word.size()), word)) return flag;
    format_to(supported, "%s%s", supported.empty() ? "" : ", ", name);
  }
  non_fatal("unrecognized section flag `%s'", word);
  fatal("supported flags: %s", supported);
}

} // namespace

section_change &section_changes::add(std::string_view pattern, section_context context) {
  if (!by_pattern_.contains(pattern)) {
    const size_t index = entries_.size();
    entries_.push_back({std::string(pattern)});
    by_pattern_.emplace(entries_.back().pattern, index);
    if (has_wildcards(pattern)) with_wildcards_.push_back(index);
  }
  section_change &entry = entries_[by_pattern_.at(pattern)];
  entry.context |= context;
  contexts_ |= context;
  if (entry.context.all(SECTION_CONTEXT_REMOVE | SECTION_CONTEXT_COPY))
    fatal("error: %s both copied and removed", pattern);
  if (entry.context.all(SECTION_CONTEXT_VMA)) fatal("error: %s both sets and alters VMA", pattern);
  if (entry.context.all(SECTION_CONTEXT_LMA)) fatal("error: %s both sets and alters LMA", pattern);
  return entry;
}

const section_change *section_changes::find(std::string_view name, section_context context) const {
  if (!has(context)) return nullptr;
  std::optional<size_t> newest;
  if (const auto plain = by_pattern_.find(name);
      plain != by_pattern_.end() && !has_wildcards(name) && entries_[plain->second].context.any(context))
    newest = plain->second;
  const std::string text(name);
  for (const size_t index : with_wildcards_)
    if (index > newest && entries_[index].context.any(context) &&
        ::fnmatch(entries_[index].pattern.c_str(), text.c_str(), 0) == 0)
      newest = index;
  if (!newest) return nullptr;
  entries_[*newest].used = true;
  return &entries_[*newest];
}

void section_changes::warn_of_unused() const {
  for (auto entry = entries_.rbegin(); entry != entries_.rend(); ++entry) {
    const auto warn = [&](std::string_view option, section_context change, section_context set, orx_vma value) {
      if (!entry->used && entry->context.any(change))
        non_fatal("%s %s%c0x%016lx never used", option, entry->pattern, entry->context.any(set) ? '=' : '+', value);
    };
    warn("--change-section-vma", SECTION_CONTEXT_VMA, SECTION_CONTEXT_SET_VMA, entry->vma_val);
    warn("--change-section-lma", SECTION_CONTEXT_LMA, SECTION_CONTEXT_SET_LMA, entry->lma_val);
  }
}

section_flags parse_flags(std::string_view text) {
  section_flags flags;
  for (const std::string_view word : split_list(text, ",")) flags |= flag_named(word);
  return flags;
}

} // namespace corvel
