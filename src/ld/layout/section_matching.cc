/*
 * Finds the input sections that each wild statement selects, without deciding which statement gets
 * them: a section can be among the matches of several. Statements that name one file look it up
 * and match it through an index of their own. The rest share one pattern_index, which is filled by
 * a walk over the script and then asked about each section of each input in link order. For each
 * name the index goes down a tree of literal prefixes, tests the rest of the pattern, then the
 * file, and records the match in the statement itself.
 */
#include "ld/layout/section_matching.h"

#include "ld/linker.h"
#include "ld/script/patterns.h"
#include "orx/archive/archive.h"

namespace ld {
namespace {

/// Tests a file against patterns of the forms FILE and ARCHIVE:MEMBER.
class file_tester {
public:
  explicit file_tester(char separator) : separator_(separator) {}

  bool names_archive(std::string_view pattern) const { return pattern.find(separator_) != std::string_view::npos; }

  bool selects(std::string_view pattern, const lang_input_statement_type &input) const {
    if (!names_archive(pattern)) return name_matches(pattern, input.filename);
    // With ':' as separator, `lib.a:x.o` wants that member, `lib.a:` any member of lib.a, and
    // `:x.o` only a file that is in no archive.
    const size_t split = pattern.find(separator_);
    const std::string_view member = pattern.substr(split + 1);
    if (!member.empty() && !name_matches(member, input.filename)) return false;
    const orx *archive = input.the_orx->my_archive;
    return archive ? split != 0 && name_matches(pattern.substr(0, split), archive->filename) : split == 0;
  }

  /// A plain pattern also excludes the members of an archive that it fits.
  bool excludes(const wildcard_spec &spec, const lang_input_statement_type &input) const {
    const orx *archive = input.the_orx->my_archive;
    return std::ranges::any_of(spec.exclude_name_list, [&](std::string_view pattern) {
      return selects(pattern, input) ||
             (archive && !names_archive(pattern) && name_matches(pattern, archive->filename));
    });
  }

private:
  char separator_;
};

/// Notes that `wild` selects `section`, unless one of its earlier patterns already does.
void add_match(wild_statement &wild, asection &section, const wildcard_spec *pattern) {
  // Looking at the last match is enough, because match_sections finishes one section before it
  // starts the next. The tree yields short prefixes first, not script order: for `.text.a*` and
  // then `.text*`, the second is found first. The smaller pointer is the earlier pattern, as both
  // lie in the same section_list.
  if (wild.matches.empty() || wild.matches.back().section != &section)
    wild.matches.push_back({&section, pattern});
  else
    wild.matches.back().pattern = std::min(wild.matches.back().pattern, pattern);
}

/// The section patterns of many statements in a tree of their literal prefixes, so that a section's name is compared
/// only with the few that it could fit.
class pattern_index {
public:
  explicit pattern_index(file_tester files) : files_(files), nodes_(1) {}

  void add(wild_statement &wild, bool test_file) {
    // A statement without section patterns sits at the root, which each name passes through, and
    // has no pattern to record.
    if (wild.section_list.empty()) nodes_[0].entries.push_back({&wild, nullptr, rest_kind::anything, test_file});
    for (const wildcard_spec &spec : wild.section_list) {
      const std::string_view prefix = literal_prefix(spec.name);
      const std::string_view rest = spec.name.substr(prefix.size());
      // `.text` leaves nothing behind its prefix and `.text*` leaves just the star, so both are
      // settled without calling name_matches.
      const rest_kind kind = rest.empty() ? rest_kind::nothing : rest == "*" ? rest_kind::anything : rest_kind::pattern;
      nodes_[make_path(prefix)].entries.push_back({&wild, &spec, kind, test_file});
    }
  }

  void match_sections(const lang_input_statement_type &input) {
    if (input.just_syms) return;
    for (asection &section : input.the_orx->sections) {
      size_t depth = 0;
      // At each node, depth is the length of the prefix that leads there, which is what fits()
      // cuts off. The walk ends when the name is used up or no pattern continues with its next
      // letter.
      for (node *at = nodes_.data(); at; at = depth < section.name.size() ? child(*at, section.name[depth++]) : nullptr)
        for (entry &candidate : at->entries)
          if (fits(candidate, section.name, depth) && applies_to(candidate, input))
            add_match(*candidate.wild, section, candidate.spec);
    }
  }

private:
  /// What a pattern wants behind its literal prefix.
  enum class rest_kind : uint8_t { nothing, anything, pattern };

  struct entry {
    wild_statement *wild;
    const wildcard_spec *spec;
    rest_kind rest;
    bool test_file;
    /// The answer for the file last asked about.
    bool applies = false;
    // Compared by address only. It saves repeated file tests because the sections of one file are
    // asked about in a row.
    const lang_input_statement_type *tested = nullptr;
  };

  struct node {
    // Children are held as indexes into nodes_, since pointers would dangle when make_path makes
    // that vector grow.
    std::vector<std::pair<char, size_t>> children;
    std::vector<entry> entries;
  };

  node *child(const node &parent, char letter) {
    for (const auto &[own_letter, index] : parent.children)
      if (own_letter == letter) return &nodes_[index];
    return nullptr;
  }

  size_t make_path(std::string_view prefix) {
    size_t index = 0;
    for (const char letter : prefix) {
      if (!child(nodes_[index], letter)) {
        nodes_[index].children.emplace_back(letter, nodes_.size());
        nodes_.emplace_back();
      }
      index = static_cast<size_t>(child(nodes_[index], letter) - nodes_.data());
    }
    return index;
  }

  static bool fits(const entry &candidate, std::string_view name, size_t prefix_size) {
    if (candidate.rest == rest_kind::nothing) return prefix_size == name.size();
    return candidate.rest == rest_kind::anything ||
           name_matches(candidate.spec->name.substr(prefix_size), name.substr(prefix_size));
  }

  bool applies_to(entry &candidate, const lang_input_statement_type &input) const {
    // The exchange notes the new file and tells whether it differs from the last one; only then
    // are the file patterns tried again.
    if (std::exchange(candidate.tested, &input) != &input)
      candidate.applies = (!candidate.test_file || files_.selects(*candidate.wild->filename, input)) &&
                          !(candidate.spec && files_.excludes(*candidate.spec, input));
    return candidate.applies;
  }

  file_tester files_;
  std::vector<node> nodes_;
};

/// A statement that names one file looks only at that or, for an archive, at the members that are being linked.
void match_named_file(linker &link, wild_statement &wild, file_tester files) {
  const lang_input_statement_type &input = link.inputs.lookup_name(*wild.filename);
  if (!input.the_orx) return;
  pattern_index patterns(files);
  // The lookup has settled the file, so its name isn't tested again; exclusions still are.
  patterns.add(wild, false);
  if (input.the_orx->format != orx_archive) return patterns.match_sections(input);
  for (const orx *member = nullptr; (member = orx_openr_next_archived_file(*input.the_orx, member));)
    if (const auto *linked = member->usrdata.get<lang_input_statement_type>()) patterns.match_sections(*linked);
}

} // namespace

void match_wild_statements(linker &link) {
  const file_tester files(link.link_info.path_separator);
  pattern_index patterns(files);
  link.tree.for_each<wild_statement>(link.tree.statements, [&](wild_statement &wild) {
    if (wild.names_one_file(link.link_info.path_separator))
      match_named_file(link, wild, files);
    else
      patterns.add(wild, wild.filename.has_value());
  });
  // Matches are recorded in the order of this chain, and within a file in the order of its
  // sections.
  for (const lang_input_statement_type *input : link.tree.file_chain) patterns.match_sections(*input);
}

// Needs the matches, so match_wild_statements has to run first. A section that several statements
// select becomes a root if any of them has KEEP, whichever one takes it later.
void lang_gc_sections(linker &link) {
  link.tree.for_each<wild_statement>(link.tree.statements, [](const wild_statement &wild) {
    if (wild.keep_sections)
      for (const wild_match &match : wild.matches) match.section->flags |= SEC_KEEP;
  });
  // Excluding such sections is left to the final link.
  if (link.link_info.relocatable)
    for (const lang_input_statement_type *input : link.tree.file_chain)
      for (asection &section : input->the_orx->sections)
        if (!input->claimed && section.flags.none(SEC_DEBUGGING)) section.flags.clear(SEC_EXCLUDE);

  // Comes after the loop that sets SEC_KEEP, or the collection wouldn't see those roots.
  if (link.link_info.gc_sections && !link.output_operations().gc_sections(link.link_info))
    link.report.fatal("%P%F: can't collect unused sections: %E\n");
}

} // namespace ld
