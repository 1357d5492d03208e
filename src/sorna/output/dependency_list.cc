/*
 * Collects file names without duplicates and writes them as one make rule for the output file.
 * Nothing is recorded or written until a file for the rule has been set.
 */
#include "sorna/output/dependency_list.h"

#include "libquarn/ascii.h"
#include "libquarn/replacement_file.h"
#include "sorna/assembly.h"

namespace sorna {
namespace {

constexpr size_t max_columns = 70;

/// Make reads 2N backslashes before a blank as N, and one more as quoting the blank.
std::string quoted_for_make(std::string_view name) {
  std::string quoted;
  size_t backslashes = 0;
  for (const char c : name) {
    // One backslash before a blank is already copied and gets two more; make reads the three as a
    // backslash and a quoted blank.
    if (ascii::is_blank(c)) quoted.append(backslashes + 1, '\\');
    quoted.append(c == '$' ? 2 : 1, c);
    backslashes = c == '\\' ? backslashes + 1 : 0;
  }
  // Trailing backslashes are doubled as well, since a blank can follow the name in the rule.
  return quoted.append(backslashes, '\\');
}

} // namespace

void dependency_list::register_dependency(std::string_view name) {
  if (!file_ || name.empty()) return;
  // The views in `names_` point at the strings in the set, which stay in place when it grows.
  if (const auto [entry, is_new] = known_.emplace(name); is_new) names_.emplace_back(*entry);
}

std::string dependency_list::rule_for(std::string_view target) const {
  std::string rule = quoted_for_make(target) + ':';
  size_t column = rule.size();
  for (auto name = names_.rbegin(); name != names_.rend(); ++name) {
    const std::string quoted = quoted_for_make(*name);
    const bool wraps = column + quoted.size() >= max_columns;
    rule += wraps ? " \\\n " : " ";
    rule += quoted;
    column = (wraps ? 0 : column + 1) + quoted.size();
  }
  return rule + '\n';
}

void dependency_list::print_dependencies(assembly &as) const {
  if (!file_) return;
  auto file = replacement_file::update(*file_);
  if (!file)
    as_warn(as, "can't open `%s' for writing", *file_);
  else if (!file->write(rule_for(as.options.out_file_name)) || !file->commit())
    as_warn(as, "can't close `%s'", *file_);
  else
    return;
  // A build that went on without the rule would miss later changes.
  xexit(1);
}

} // namespace sorna
