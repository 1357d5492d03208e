#include "orx/lines/dwarf/queries.h"

#include "libquarn/product.h"
#include "orx/core/debug_link.h"
#include "orx/core/operations.h"
#include "orx/lines/dwarf/compilation_unit.h"

#include <algorithm>

/// The file that has the debugging information: the object itself, or the one that it links to.
struct dwarf2_debug::source {
  explicit source(orx &holder) : file(holder), reader(holder) {}

  static std::unique_ptr<source> find(orx &object) {
    if (find_debug_info(object)) return std::make_unique<source>(object);
    auto linked = open_linked_file(object, orx_follow_gnu_debuglink(object, product::debug_directory));
    auto symbols = linked && find_debug_info(*linked) ? orx_canonicalize_symtab(*linked) : std::nullopt;
    if (!symbols) return nullptr;
    auto found = std::make_unique<source>(*linked);
    found->separate_file = std::move(linked);
    found->separate_symbols = std::move(*symbols);
    return found;
  }

  std::unique_ptr<orx> separate_file;
  orx_symbol_table separate_symbols;
  orx &file;
  entry_reader reader;
};

/// The units read so far under one placement of the sections, indexed by address and by name.
class dwarf2_debug::unit_search {
public:
  unit_search(orx &object, source &from, std::span<asymbol *const> symbols)
      : placement(object, from.file), names_(object.memory), reader_(from.reader),
        sections_(from.file, from.separate_file ? from.separate_symbols : symbols, &placement),
        unread_(sections_.read_section(debug_info).value_or(dwarf_cursor())) {}

  std::optional<orx_source_line> find_nearest_line(uint64_t address);
  std::optional<orx_source_line> find_line(const asymbol &symbol, uint64_t address);

  const section_placement placement;
  const funcinfo *inliner_chain = nullptr;

private:
  struct answer : line_info_table::match {
    const funcinfo *function;
  };
  template <class Item> using name_index = std::unordered_map<std::string_view, std::vector<Item *>>;

  bool read_next_unit();
  bool decode(size_t unit);
  std::optional<answer> ask(size_t unit, uint64_t address);
  std::optional<answer> ask_units_read(uint64_t address);
  std::optional<answer> ask_further_units(uint64_t address);
  void update_name_indexes();
  declaration *lookup_function(const asymbol &symbol, uint64_t address) const;
  declaration *lookup_variable(const asymbol &symbol, uint64_t address) const;

  objalloc &names_;
  entry_reader &reader_;
  debug_sections sections_;
  dwarf_cursor unread_;
  std::deque<comp_unit> units_;
  range_index<size_t> units_by_address_;
  std::vector<size_t> candidates_; ///< Kept only to save allocating it for each query.
  size_t units_named_ = 0;         ///< So many are in the two indexes below.
  name_index<funcinfo> functions_;
  name_index<varinfo> variables_;
};

/// A unit that cannot be read bars the way: what follows it is not trusted.
bool dwarf2_debug::unit_search::read_next_unit() {
  while (!unread_.at_end()) {
    dwarf_cursor in = unread_;
    const dwarf_extent extent = read_dwarf_extent(in, dwarf_zero_length::is_upper_half);
    if (extent.length == 0) {
      unread_ = in;
      continue;
    }
    const auto layout = sections_.read_unit(in, extent);
    if (!layout) return false;
    if (!units_.emplace_back(*layout, reader_, names_).parse()) {
      units_.pop_back();
      return false;
    }
    for (const dwarf_range range : units_.back().claimed_ranges()) units_by_address_.add(range, units_.size() - 1);
    unread_.seek(extent.end());
    return true;
  }
  return false;
}

bool dwarf2_debug::unit_search::decode(size_t number) {
  comp_unit &unit = units_[number];
  const bool is_new = unit.is_pending();
  if (!unit.maybe_decode_line_info()) return false;
  if (is_new)
    for (const dwarf_range range : unit.lines().ranges()) units_by_address_.add(range, number);
  return true;
}

auto dwarf2_debug::unit_search::ask(size_t unit, uint64_t address) -> std::optional<answer> {
  const auto line = decode(unit) ? units_[unit].lines().lookup_address(address) : std::nullopt;
  if (!line) return std::nullopt;
  return answer{*line, units_[unit].lookup_address_in_function_table(address)};
}

/// The shortest sequence of lines wins, and of equals that of the first unit.
auto dwarf2_debug::unit_search::ask_units_read(uint64_t address) -> std::optional<answer> {
  candidates_.clear();
  units_by_address_.for_each_holding(address, [this](dwarf_range, size_t unit) { candidates_.push_back(unit); });
  std::ranges::sort(candidates_);
  candidates_.erase(std::unique(candidates_.begin(), candidates_.end()), candidates_.end());

  std::optional<answer> best;
  for (const size_t unit : candidates_)
    if (const auto found = ask(unit, address); found && (!best || found->sequence_size < best->sequence_size))
      best = found;
  return best;
}

auto dwarf2_debug::unit_search::ask_further_units(uint64_t address) -> std::optional<answer> {
  while (read_next_unit()) {
    // A unit that claims no addresses is decoded at once, which enters those of its lines in the index.
    const std::span claimed = units_.back().claimed_ranges();
    if (!claimed.empty() && std::ranges::none_of(claimed, [&](dwarf_range range) { return range.contains(address); }))
      continue;
    if (const auto found = ask(units_.size() - 1, address)) return found;
  }
  return std::nullopt;
}

std::optional<orx_source_line> dwarf2_debug::unit_search::find_nearest_line(uint64_t address) {
  std::optional<answer> found = ask_units_read(address);
  if (!found || found->place.line == 0)
    if (const auto further = ask_further_units(address)) found = further;
  if (!found) return std::nullopt;
  inliner_chain = found->function;
  if (found->function) found->place.function = found->function->name;
  return found->place;
}

void dwarf2_debug::unit_search::update_name_indexes() {
  for (; units_named_ < units_.size(); ++units_named_) {
    if (!decode(units_named_)) continue;
    for (funcinfo &function : units_[units_named_].functions())
      if (function.name && !function.ranges.empty()) functions_[*function.name].push_back(&function);
    for (varinfo &variable : units_[units_named_].variables()) variables_[*variable.name].push_back(&variable);
  }
}

/// The smallest range wins, and of equals the last.
declaration *dwarf2_debug::unit_search::lookup_function(const asymbol &symbol, uint64_t address) const {
  const auto named = functions_.find(symbol.name);
  if (named == functions_.end()) return nullptr;
  funcinfo *best = nullptr;
  uint64_t best_size = ~uint64_t{0};
  for (funcinfo *function : named->second) {
    if (function->sec && function->sec != symbol.section) continue;
    for (const dwarf_range range : function->ranges) {
      if (!range.contains(address) || range.size() > best_size) continue;
      best = function;
      best_size = range.size();
    }
  }
  return best;
}

declaration *dwarf2_debug::unit_search::lookup_variable(const asymbol &symbol, uint64_t address) const {
  const auto named = variables_.find(symbol.name);
  if (named == variables_.end()) return nullptr;
  const auto last = std::find_if(named->second.rbegin(), named->second.rend(), [&](const varinfo *variable) {
    return variable->addr == address && (!variable->sec || variable->sec == symbol.section);
  });
  return last == named->second.rend() ? nullptr : *last;
}

std::optional<orx_source_line> dwarf2_debug::unit_search::find_line(const asymbol &symbol, uint64_t address) {
  do {
    update_name_indexes();
    if (declaration *found =
            symbol.flags.any(BSF_FUNCTION) ? lookup_function(symbol, address) : lookup_variable(symbol, address)) {
      found->sec = symbol.section;
      return orx_source_line{.filename = found->file, .line = found->line};
    }
  } while (read_next_unit());
  return std::nullopt;
}

dwarf2_debug::dwarf2_debug(orx &file) : file_(file) {}
dwarf2_debug::~dwarf2_debug() = default;

/// Gets ready for a query about `section`; null when the file has no DWARF.
auto dwarf2_debug::slurp_debug_info(std::span<asymbol *const> symbols, const asection &section) -> unit_search * {
  if (!std::exchange(source_was_sought_, true)) source_ = source::find(file_);
  if (!source_) return nullptr;
  if (!search_ || search_->placement.is_stale(section))
    search_ = std::make_unique<unit_search>(file_, *source_, symbols);
  search_->inliner_chain = nullptr;
  return search_.get();
}

std::optional<orx_source_line> dwarf2_debug::find_nearest_line(std::span<asymbol *const> symbols,
                                                               const asection &section, orx_vma offset) {
  unit_search *search = slurp_debug_info(symbols, section);
  return search ? search->find_nearest_line(search->placement.address_of(section) + offset) : std::nullopt;
}

std::optional<orx_source_line> dwarf2_debug::find_line(std::span<asymbol *const> symbols, const asymbol &symbol) {
  unit_search *search = symbol.section ? slurp_debug_info(symbols, *symbol.section) : nullptr;
  return search ? search->find_line(symbol, search->placement.address_of(*symbol.section) + symbol.value)
                : std::nullopt;
}

std::optional<orx_source_line> dwarf2_debug::find_inliner_info() {
  const funcinfo *inlined = search_ ? search_->inliner_chain : nullptr;
  if (!inlined || !inlined->caller_func) return std::nullopt;
  search_->inliner_chain = inlined->caller_func;
  return orx_source_line{
      .filename = inlined->caller_file, .function = inlined->caller_func->name, .line = inlined->caller_line};
}
