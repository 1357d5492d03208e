/*
 * Derives the names of an object's two files and turns its notes file into the flow graph of its
 * functions. read_graph_file opens the file, checks the header and hands the records one by one to
 * a notes_reader, which appends functions to the covered_object and fills in their blocks, arcs
 * and lines. Order matters: a function record must come before its blocks, and the blocks before
 * the arcs and lines that index them. A record that makes no sense ends the reading, and what came
 * before it stays.
 */
#include "libquarn/file_name.h"
#include "pelk/diagnostics/diagnostic_context.h"
#include "pelk/yenth/object_files.h"
#include "pelk/yenth/record_file.h"

namespace pelk {
namespace {

constexpr uint32_t arc_on_tree = 1, arc_fake = 2, arc_fall_through = 4;

/// The records that belong to a function share the first byte of its tag.
constexpr bool belongs_to_function(uint32_t tag) { return tag >> 24 == tag_function >> 24; }

class notes_reader {
public:
  notes_reader(covered_object &object, source_registry &sources, time_t notes_time)
      : object_(object), sources_(sources), notes_time_(notes_time) {}

  /// False when the record makes no sense.
  bool read(record &in) {
    if (!in.ok()) return false;
    if (in.tag == tag_function) return read_function(in);
    // A record of another family, such as one with tag 0xa3000000, closes the function, and block,
    // arc or line records are then skipped until the next function record.
    if (!belongs_to_function(in.tag)) function_ = nullptr;
    if (!function_) return true;
    if (in.tag == tag_blocks) read_blocks(in);
    if (in.tag == tag_arcs) return read_arcs(in);
    if (in.tag == tag_lines) return read_lines(in);
    return true;
  }

private:
  void choose_source(std::optional<std::string_view> name) {
    // The choice lasts until another name is read, so line numbers without a name of their own
    // fall to the source named last.
    source_ = &sources_.find_source(name.value_or("<unknown>"), object_.bbg_file_name, notes_time_);
  }

  block_info *read_block_index(record &in) const {
    const uint32_t index = in.read_unsigned();
    // A record that has run out reads as index 0, which would pass for the first block if `ok`
    // were not tested too.
    return in.ok() && index < function_->blocks.size() ? &function_->blocks[index] : nullptr;
  }

  bool read_function(record &in) {
    auto function = std::make_unique<function_info>();
    function->ident = in.read_unsigned();
    function->lineno_checksum = in.read_unsigned();
    function->cfg_checksum = in.read_unsigned();
    function->name = in.read_string().value_or("");
    const auto source_name = in.read_string();
    const unsigned line = in.read_unsigned();
    // One test covers the reads above, as reading too far gives zeros and spoils `ok`. Nothing has
    // been added to the object yet, so a cut record leaves no half-read function.
    if (!in.ok()) return false;

    choose_source(source_name);
    function->declaration = {source_, line};
    function->notes_name = object_.bbg_file_name;
    // Points at the function itself and not at the vector's slot, so it stays valid when
    // `functions` grows.
    function_ = object_.functions.emplace_back(std::move(function)).get();
    return true;
  }

  /// Each block has a word of flags, of which none is defined.
  void read_blocks(const record &in) {
    // The record's length in words is the number of blocks. It is set once, because arcs keep
    // pointers into `blocks` that another resize could leave dangling.
    if (function_->blocks.empty())
      function_->blocks.resize(in.words_left());
    else
      fnotice(standard_error(), "%s:already seen blocks for '%s'\n", object_.bbg_file_name, function_->name);
  }

  bool read_arcs(record &in) {
    block_info *const from = read_block_index(in);
    // The arcs out of a block come in one record; a second for the same block counts as damage.
    if (!from || !from->succ.empty()) return false;
    // An arc takes two words, its target and its flags, so five remaining words give two arcs and
    // the odd word is ignored.
    while (in.words_left() >= 2) {
      block_info *const to = read_block_index(in);
      if (!to) return false;
      add_arc(*from, *to, in.read_unsigned());
    }
    // After a call, the only way other than straight on is an exception.
    for (arc_info *arc : from->succ)
      if (from->is_call_site && !arc->fake && !arc->fall_through) arc->is_throw = function_->has_catch = true;
    return true;
  }

  // `succ` and `pred` point at elements of `arcs`, so that container must not move them as it
  // grows. Flags of 5 mean an arc that is on the tree and falls through.
  void add_arc(block_info &from, block_info &to, uint32_t flags) {
    arc_info &arc = function_->arcs.emplace_back(arc_info{.src = &from,
                                                          .dst = &to,
                                                          .on_tree = (flags & arc_on_tree) != 0,
                                                          .fake = (flags & arc_fake) != 0,
                                                          .fall_through = (flags & arc_fall_through) != 0});
    from.succ.push_back(&arc);
    to.pred.push_back(&arc);
    if (arc.fake && &from != &function_->blocks[function_info::entry_block])
      from.is_call_site = arc.is_call_non_return = true;
    // Arcs on the tree are not part of the number of counts.
    if (!arc.on_tree) ++function_->num_counts;
  }

  bool read_lines(record &in) {
    block_info *const block = read_block_index(in);
    if (!block || block->lines) return false;
    // Set even when no line follows, so that a second record for the block is noticed.
    block->lines.emplace();
    for (;;) {
      if (const unsigned number = in.read_unsigned())
        block->lines->push_back({source_, number});
      else if (const auto name = in.read_string())
        choose_source(name);
      else
        return in.ok();
    }
  }

  covered_object &object_;
  source_registry &sources_;
  time_t notes_time_;
  function_info *function_ = nullptr;
  source_info *source_ = nullptr;
};

} // namespace

covered_object create_file_names(std::string_view argument, std::string_view object_directory) {
  std::string base(object_directory.empty() ? argument : object_directory);
  if (struct stat status; !object_directory.empty() && ::stat(base.c_str(), &status) == 0 && S_ISDIR(status.st_mode))
    format_to(base, "%s%s", base.ends_with('/') ? "" : "/", lbasename(argument));
  // The dot must be in the last component, so "out.d/prog" keeps its name, while "out.d/prog.c"
  // becomes "out.d/prog".
  if (lbasename(base).find('.') != std::string_view::npos) base.resize(base.rfind('.'));
  return {.bbg_file_name = base + ".ynno", .da_file_name = base + ".ynda"};
}

void read_graph_file(covered_object &object, source_registry &sources) {
  const std::string &name = object.bbg_file_name;
  auto file = record_file::open(name);
  if (!file) return fnotice(standard_error(), "%s:cannot open notes file\n", name);
  if (!file->read_header("ynno")) return fnotice(standard_error(), "%s:not a yenth notes file\n", name);
  if (file->version != expected_record_version())
    fnotice(standard_error(), "%s:version '%.4s', prefer '%.4s'\n", name, file->version, expected_record_version());
  object.bbg_stamp = file->stamp;

  notes_reader reader(object, sources, file->modification_time());
  while (auto next = file->next_record()) {
    if (reader.read(*next)) continue;
    fnotice(standard_error(), "%s:corrupted\n", name);
    break;
  }
  if (object.functions.empty()) fnotice(standard_error(), "%s:no functions found\n", name);
}

} // namespace pelk
