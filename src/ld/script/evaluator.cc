/*
 * Folds an expression tree into a value, its section and a validity flag. The entry points put the
 * current section and location counter into members, `fold` dispatches on the kind of node, and
 * the `fold_node` overloads recurse through it. An unknown value travels upwards as an invalid
 * result, and `strict` and `strict_and_final` decide whether it is an error. Assignments change
 * the link's symbol table and `definedness_`, which separates symbols set in this walk from older
 * ones. Callers must keep `phase` and `lang_statement_iteration` up to date, since both steer the
 * results.
 */
#include "ld/script/evaluator.h"

#include "ld/report/messages.h"
#include "ld/script/memory_regions.h"
#include "ld/script/statement_tree.h"
#include "libquarn/ascii.h"
#include "orx/core/numbers.h"

#include <utility>

namespace ld {
namespace {

using enum token_kind;

etree_value_type number(orx_vma value) { return {value, nullptr, true}; }
etree_value_type relative(orx_vma value, asection *section) { return {value, section, true}; }
etree_value_type absolute(orx_vma value) { return {value, orx_abs_section_ptr, true}; }

etree_value_type make_absolute(const etree_value_type &value) {
  return value.valid_p ? absolute(value.address()) : value;
}

/// `like`, with a value that may be missing.
etree_value_type with_value(const etree_value_type &like, std::optional<orx_vma> value) {
  // A missing value keeps the old number but clears `valid_p`, so callers must test the flag and
  // not the number.
  return {value.value_or(like.value), like.section, value.has_value()};
}

std::optional<bool> compare(token_kind code, orx_vma lhs, orx_vma rhs) {
  switch (code) {
  case EQ: return lhs == rhs;
  case NE: return lhs != rhs;
  case LESS: return lhs < rhs;
  case GREATER: return lhs > rhs;
  case LE: return lhs <= rhs;
  case GE: return lhs >= rhs;
  case ANDAND: return lhs != 0 && rhs != 0;
  case OROR: return lhs != 0 || rhs != 0;
  default: return std::nullopt;
  }
}

// Results wrap around at the width of `orx_vma`. Division is left to `divide`, which can fail and
// works on signed values.
std::optional<orx_vma> calculate(token_kind code, orx_vma lhs, orx_vma rhs) {
  constexpr unsigned value_bits = std::numeric_limits<orx_vma>::digits;
  switch (code) {
  case PLUS: return lhs + rhs;
  case MINUS: return lhs - rhs;
  case STAR: return lhs * rhs;
  case AMPERSAND: return lhs & rhs;
  case BAR: return lhs | rhs;
  // C++ leaves a shift by the full width or more undefined, so the count is reduced first: with 64
  // bits, a count of 65 shifts by 1.
  case LSHIFT: return lhs << (rhs % value_bits);
  case RSHIFT: return lhs >> (rhs % value_bits);
  default: return std::nullopt;
  }
}

bool is_literal(const etree_type &tree, orx_vma value) {
  const auto *literal = tree.as<etree_value>();
  return literal && literal->value == value;
}

/// The right operand of `. OPERATOR operand`; null for any other tree.
const etree_type *operand_after_dot(const etree_type &tree, token_kind code) {
  const auto *binary = tree.as<etree_binary>();
  return binary && binary->code == code && binary->lhs->symbol_name() == dot_name ? binary->rhs : nullptr;
}

/// Whether a PROVIDE should define the symbol.
bool is_wanted(const orx_link_hash_entry *entry) {
  if (!entry) return false;
  // A definition that the linker made itself may give way to the script's; one from an input may
  // not.
  if (entry->type == orx_link_hash_defined) return entry->section->flags.any(SEC_LINKER_CREATED);
  return entry->type == orx_link_hash_new || entry->type == orx_link_hash_undefined ||
         entry->type == orx_link_hash_common;
}

} // namespace

// The counter is copied in and back out, so assignments to "." deep inside the tree reach the
// caller through `dot_`.
etree_value_type evaluator::exp_fold_tree(etree_type &tree, asection &section, orx_vma &dot) {
  section_ = &section;
  dot_ = dot;
  has_dot_ = true;
  const etree_value_type result = fold(tree);
  dot = dot_;
  return result;
}

// Without a location counter "." reads as 0, and an assignment to it that yields a value ends in
// an error.
etree_value_type evaluator::exp_fold_tree_no_dot(etree_type &tree) {
  section_ = orx_abs_section_ptr;
  dot_ = 0;
  has_dot_ = false;
  return fold(tree);
}

// In the trial phase and during an inspection an unknown value quietly comes back as 0, through
// the default result.
etree_value_type evaluator::constant(etree_type &tree, std::string_view name) {
  const etree_value_type result = exp_fold_tree_no_dot(tree);
  if (result.valid_p) return result;
  if (strict()) report_.fatal("%F%S: nonconstant expression for %s\n", tree.position, name);
  return {};
}

orx_vma evaluator::exp_get_settled_vma(etree_type &tree, std::string_view name) {
  const etree_value_type result = exp_fold_tree_no_dot(tree);
  if (!result.valid_p) report_.fatal("%F%S: nonconstant expression for %s\n", tree.position, name);
  return result.value;
}

fill_type evaluator::exp_get_fill(etree_type &tree) {
  const etree_value_type result = constant(tree, "fill value");
  // A value without hexadecimal digits of its own fills with one four-byte word; otherwise the
  // digits set the length of the pattern, leading zeros included.
  if (result.str.empty()) {
    fill_type word(sizeof(uint32_t));
    store_unsigned(word, result.value);
    return word;
  }
  // An odd number of digits leaves the first byte with one.
  fill_type pattern((result.str.size() + 1) / 2);
  // For "123" the count starts at 1, so the digits go to bytes 0, 1 and 1, which gives 01 23.
  size_t nibble = result.str.size() % 2;
  for (const char digit : result.str) {
    uint8_t &byte = pattern[nibble++ / 2];
    byte = static_cast<uint8_t>(byte << 4 | ascii::hex_value(digit));
  }
  return pattern;
}

evaluator::inspection evaluator::inspect(etree_type &tree, std::string_view symbol, asection &section, orx_vma dot) {
  inspecting_ = true;
  // `fold_node` clears this name when the expression reads the symbol, so an empty `assign_name_`
  // after the evaluation means that the tree refers to itself.
  assign_name_ = symbol;
  const inspection found = {exp_fold_tree(tree, section, dot), !assign_name_};
  assign_name_.reset();
  inspecting_ = false;
  return found;
}

// `depth_` goes up and down around the dispatch, so it counts the nodes open at this moment,
// across trees as well.
etree_value_type evaluator::fold(etree_type &tree) {
  // Only a chain of load addresses can lead deeper than one tree, and such a chain may be a loop.
  if (++depth_ > 2 * etree_type::max_depth) report_.fatal("%F%S: expression nested too deeply\n", tree.position);
  const etree_value_type result = std::visit([&](auto &node) { return fold_node(tree, node); }, tree.node);
  --depth_;
  return result;
}

// Turns an address into an offset, such as 0x4010 into 0x10 for a section at 0x4000. Only the
// final walk looks for a fitting section outside output sections; before that the result stays
// with the absolute one.
etree_value_type evaluator::relative_from_absolute(orx_vma address) const {
  asection *section = section_;
  if (at_top_level() && phase == lang_phase_type::final)
    section = &context.section_for_dot(tree_, *link_info_.output_orx);
  return relative(address - section->vma, section);
}

// ---- Operators.

etree_value_type evaluator::fold_node(const etree_type &, const etree_value &node) {
  // Inside an output section a literal is a plain number, which can serve as an offset there. At
  // top level it counts as an address, unless `sane_expr` asks for numbers everywhere.
  return {node.value, at_top_level() && !options_.config.sane_expr ? section_ : nullptr, true, node.str};
}

etree_value_type evaluator::fold_node(const etree_type &, const etree_rel &node) {
  // While scripts are being read, the place of the input section in the output is not settled yet.
  if (phase == lang_phase_type::first) return {};
  return relative(node.value + node.section->output_offset, node.section->output_section);
}

etree_value_type evaluator::fold_node(const etree_type &, const etree_assert &node) {
  const etree_value_type result = fold(*node.child);
  if (strict_and_final() && result.value == 0) report_.einfo("%X%P: %s\n", node.message);
  return result;
}

etree_value_type evaluator::fold_node(const etree_type &, const etree_trinary &node) {
  const etree_value_type condition = fold(*node.cond);
  if (!condition.valid_p) return condition;
  // Only the chosen branch is evaluated, so symbols named in the other one are neither looked up
  // nor reported.
  return fold(condition.value != 0 ? *node.lhs : *node.rhs);
}

etree_value_type evaluator::fold_node(const etree_type &, const etree_unary &node) {
  const etree_value_type operand = fold(*node.child);
  if (!operand.valid_p) return operand;
  switch (node.code) {
  case ABSOLUTE: return make_absolute(operand);
  case LOG2CEIL: return number(orx_log2(operand.value));
  case TILDE: return with_value(operand, ~operand.value);
  case BANG: return with_value(operand, operand.value == 0 ? 1 : 0);
  case MINUS: return with_value(operand, -operand.value);
  default: break;
  }
  // The operators above need nothing but their operand. Those below depend on the location counter
  // or the layout, so they have no value while scripts are being read.
  if (phase == lang_phase_type::first) return with_value(operand, std::nullopt);
  switch (node.code) {
  case ALIGN_K: return relative_from_absolute(align_to(dot_, operand.value));
  case NEXT: return absolute(align_to(dot_, operand.address()));
  case DATA_SEGMENT_END: return with_value(operand, at_top_level() ? dataseg.mark_end(operand.value) : std::nullopt);
  default: report_.ld_abort();
  }
}

etree_value_type evaluator::fold_node(const etree_type &, const etree_binary &node) {
  const etree_value_type lhs = fold(*node.lhs);
  // The right side names a segment, not a symbol, and must not be evaluated, or the name would
  // count as a reference.
  if (node.code == SEGMENT_START) return lhs.valid_p ? segment_start(node.rhs->symbol_name(), lhs) : lhs;
  // Evaluated in any case, since the symbols that it names count as referred to.
  const etree_value_type rhs = fold(*node.rhs);
  return lhs.valid_p && rhs.valid_p ? combine(node, lhs, rhs) : with_value(rhs, std::nullopt);
}

etree_value_type evaluator::segment_start(std::string_view name, const etree_value_type &fallback) {
  const auto segment = std::ranges::find(options_.segments, name, &segment_type::name);
  if (segment == options_.segments.end()) return fallback;
  const ld_config_type &config = options_.config;
  // The warning depends on `used`, so a segment named several times is complained about once at
  // most.
  if (!segment->used && config.magic_demand_paged && page_offset(segment->value, config.maxpagesize) != 0)
    report_.einfo("%P: warning: address of `%s' isn't multiple of maximum page size\n", name);
  segment->used = true;
  return relative_from_absolute(segment->value);
}

etree_value_type evaluator::combine(const etree_binary &node, etree_value_type lhs, etree_value_type rhs) {
  // Offsets into different sections cannot be compared or combined, so both become addresses
  // first. Offset 0x20 in a section at 0x2000 minus offset 0x10 in one at 0x1000 gives 0x1010.
  if (lhs.section && rhs.section && lhs.section != rhs.section) {
    lhs = make_absolute(lhs);
    rhs = make_absolute(rhs);
  }
  // Arithmetic on two values of one section gives a number; on a value and a number it stays in the section.
  const etree_value_type &located = lhs.section ? lhs : rhs;
  asection *arithmetic_section = lhs.section == rhs.section ? nullptr : located.section;
  if (const auto truth = compare(node.code, lhs.value, rhs.value)) return number(*truth ? 1 : 0);
  if (const auto value = calculate(node.code, lhs.value, rhs.value)) return relative(*value, arithmetic_section);

  // The data segment functions must not advance `dataseg` before there is a layout, or from within
  // an output section; they give an invalid value then.
  const bool has_layout = phase != lang_phase_type::first && at_top_level();
  switch (node.code) {
  case SLASH:
  case PERCENT: return relative(divide(node, lhs.value, rhs.value), arithmetic_section);
  // Unlike arithmetic, the choice between two values of one section stays in that section, since
  // the result is still a place in it.
  case MAX_K: return with_value(located, std::max(lhs.value, rhs.value));
  case MIN_K: return with_value(located, std::min(lhs.value, rhs.value));
  case ALIGN_K: return with_value(located, align_to(lhs.value, rhs.value));
  case DATA_SEGMENT_ALIGN:
    // Recorded even without a layout, since `relro` only tells which end was evaluated last.
    dataseg.relro = relro_mark::start;
    return with_value(located, has_layout ? dataseg.align(dot_, lhs.value, rhs.value) : std::nullopt);
  case DATA_SEGMENT_RELRO_END:
    dataseg.relro = relro_mark::end;
    return with_value(located, has_layout ? dataseg.mark_relro_end(lhs.value, rhs.value) : std::nullopt);
  default: report_.ld_abort();
  }
}

orx_vma evaluator::divide(const etree_binary &node, orx_vma dividend, orx_vma divisor) {
  const bool quotient = node.code == SLASH;
  if (divisor == 0) {
    // A trial may meet a divisor that is still 0 for want of a layout, so it goes on with 0.
    if (!strict()) return 0;
    if (quotient) report_.fatal("%F%S / by zero\n", node.rhs->position);
    report_.fatal("%F%S %% by zero\n", node.rhs->position);
  }
  const auto left = static_cast<orx_signed_vma>(dividend);
  const auto right = static_cast<orx_signed_vma>(divisor);
  // The lowest value has no opposite, and the processor traps when asked for it.
  if (right == -1) return quotient ? -dividend : 0;
  // The operands count as signed and the quotient is cut towards zero: -7 / 2 gives -3, and -7 % 2
  // gives -1.
  return static_cast<orx_vma>(quotient ? left / right : left % right);
}

// ---- Names.

etree_value_type evaluator::fold_node(const etree_type &tree, const etree_name &node) {
  // Reading the symbol under assignment marks the expression as self-referent. An absolute value
  // assigned earlier in this same walk is exempt, because each walk sets it afresh: `x = 1; x = x
  // + 1` gives 2 every time.
  if (node.code == NAME && assign_name_ == node.name && !absolute_script_symbol(node.name)) assign_name_.reset();
  // Page sizes and region lengths depend on neither symbols nor layout, so they are answered
  // before the check for the first phase.
  if (node.code == CONSTANT) return page_size(tree, node.name);
  if (node.code == LENGTH) return region_property(tree, node);
  if (phase == lang_phase_type::first) return {};
  switch (node.code) {
  case NAME: return node.name == dot_name ? relative_from_absolute(dot_) : symbol_value(tree, node.name);
  case DEFINED: return number(is_defined(node.name) ? 1 : 0);
  case ORIGIN: return region_property(tree, node);
  case SIZEOF_HEADERS:
    // The trial uses 0 and does not ask the target for the size of the headers.
    if (phase == lang_phase_type::mark) return number(0);
    return number(orx_link_operations_of(*link_info_.output_orx).sizeof_headers(link_info_));
  default: return section_property(tree, node);
  }
}

orx_link_hash_entry *evaluator::find_symbol(std::string_view name, bool create) const {
  return orx_wrapped_link_hash_lookup(*link_info_.output_orx, link_info_, name, {.create = create, .follow = true});
}

etree_value_type evaluator::symbol_value(const etree_type &tree, std::string_view name) {
  // Looking up a name creates its entry, which makes it count as referred to; an inspection must
  // leave no such trace.
  orx_link_hash_entry *entry = find_symbol(name, !inspecting_);
  if (entry && entry->is_defined()) {
    asection *output = entry->section->output_section;
    // Before input sections are mapped to the output, the trial makes do with the offset in the
    // input section. Later on, a missing output section means that the symbol has no address.
    if (!output) {
      if (phase == lang_phase_type::mark) return relative(entry->value, entry->section);
      if (strict()) report_.einfo("%X%S: unresolvable symbol `%s' referenced in expression\n", tree.position, name);
      return {};
    }
    // A symbol at 8 in an input section placed at 0x40 lies at 0x48 in the output section.
    const orx_vma value = entry->value + entry->section->output_offset;
    const bool plain = orx_is_abs_section(output) && (!at_top_level() || options_.config.sane_expr);
    return plain ? number(value) : relative(value, output);
  }
  // This has to come before the code below, which relies on `entry`: an inspection creates none,
  // so it may be null here.
  if (inspecting_) return {};
  // Other expressions may wait for a symbol until the final walk, but the location counter cannot,
  // since the layout depends on it.
  if (phase == lang_phase_type::final || (strict() && assigning_to_dot_))
    report_.fatal("%F%S: undefined symbol `%s' referenced in expression\n", tree.position, name);
  // A name first met in a script becomes an undefined reference, as if an input had asked for it.
  if (entry->type == orx_link_hash_new) {
    entry->type = orx_link_hash_undefined;
    entry->aorx = nullptr;
    if (!entry->referenced) link_info_.hash->add_undef(*entry);
  }
  return {};
}

bool evaluator::is_defined(std::string_view name) const {
  const orx_link_hash_entry *entry = find_symbol(name);
  if (!entry || !(entry->is_defined() || entry->type == orx_link_hash_common)) return false;
  // What the script itself defines further on, and so has defined in an earlier walk, does not count yet.
  const auto record = definedness_.find(name);
  // A defined symbol counts if no script has assigned it, if an input had it first, or if this
  // walk has already passed its assignment.
  return record == definedness_.end() || record->second.by_object || assigned_in_this_walk(name);
}

bool evaluator::assigned_in_this_walk(std::string_view name) const {
  const auto record = definedness_.find(name);
  // Parity is enough to tell this walk from the one before: a record made in walk 4 does not match
  // in walk 5.
  return record != definedness_.end() && record->second.odd_iteration == (lang_statement_iteration % 2 != 0);
}

const orx_link_hash_entry *evaluator::absolute_script_symbol(std::string_view name) const {
  if (!assigned_in_this_walk(name)) return nullptr;
  const orx_link_hash_entry *entry = find_symbol(name);
  return entry && entry->is_defined() && orx_is_abs_section(entry->section) ? entry : nullptr;
}

etree_value_type evaluator::section_property(const etree_type &tree, const etree_name &node) {
  const lang_output_section_statement_type *os = tree_.lang_output_section_find(node.name);
  // An unknown section may still turn up in earlier phases, so only the final walk insists on it.
  if (!os && strict_and_final())
    report_.fatal("%F%S: undefined section `%s' referenced in expression\n", tree.position, node.name);
  asection *section = os ? os->orx_section : nullptr;
  switch (node.code) {
  case SIZEOF: return number(section ? section->size : 0);
  // The alignment is stored as a power of two, so 4 means 16 bytes.
  case ALIGNOF: return number(section ? orx_vma{1} << section->alignment_power : 0);
  // The address is given as offset 0 in the section, so it follows the section if that moves. It
  // is unknown until this sizing has placed the section.
  case ADDR: return section && os->processed_vma ? relative(0, section) : etree_value_type();
  case LOADADDR:
    if (!section || !os->processed_lma) return {};
    // The load address may be an expression that names the load address of another section, which
    // is how `fold` can go from one tree to the next.
    return os->load_base ? make_absolute(fold(*os->load_base)) : absolute(section->lma);
  default: report_.ld_abort();
  }
}

etree_value_type evaluator::region_property(const etree_type &tree, const etree_name &node) {
  const lang_memory_region_type *region = regions_.find(node.name);
  if (!region && inspecting_) return {};
  if (!region) report_.fatal("%F%S: undefined MEMORY region `%s' referenced in expression\n", tree.position, node.name);
  // A length is a plain number, while an origin is an address and gets a section like any other.
  return node.code == LENGTH ? number(region->length) : relative_from_absolute(region->origin);
}

etree_value_type evaluator::page_size(const etree_type &tree, std::string_view name) {
  // Scripts make masks of these, so "no alignment" must come out as 1.
  if (name == "MAXPAGESIZE") return number(std::max<orx_vma>(options_.config.maxpagesize, 1));
  if (name == "COMMONPAGESIZE") return number(std::max<orx_vma>(options_.config.commonpagesize, 1));
  report_.fatal("%F%S: unknown constant `%s' referenced in expression\n", tree.position, name);
}

// ---- Assignments.

etree_value_type evaluator::fold_node(const etree_type &tree, etree_assign &node) {
  return node.dst == dot_name ? assign_dot(tree, node) : assign_symbol(node);
}

etree_value_type evaluator::assign_symbol(etree_assign &node) {
  orx_link_hash_table &symbols = *link_info_.hash;
  // Leaving before the expression is evaluated keeps an unwanted PROVIDE from creating references
  // to the symbols that it names.
  if (node.kind == assignment_kind::provide && !is_wanted(symbols.lookup(node.dst, {.follow = true}))) return {};

  assign_name_ = node.dst;
  const etree_value_type result = fold(*node.src);
  // `x = x + 1` must take effect once only, so it waits for the final walk.
  const bool final = phase == lang_phase_type::final;
  // The exchange reads the mark and clears it at once, so that no later evaluation sees a stale
  // name.
  const bool repeatable = std::exchange(assign_name_, std::nullopt).has_value();
  // Such a symbol is defined at once, even with an invalid result, so that it exists while the
  // early phases run; later walks correct its value.
  const bool early_defsym = node.kind == assignment_kind::defsym && phase <= lang_phase_type::mark;
  if ((result.valid_p && (final || repeatable)) || early_defsym) {
    define_symbol(node, result);
  } else if (final) {
    orx_link_hash_entry *entry = symbols.lookup(node.dst, {.follow = true});
    // The assignment failed for good, so an entry that nothing has defined is left as undefined
    // and not as new.
    if (entry && entry->type == orx_link_hash_new) entry->type = orx_link_hash_undefined;
  }
  return result;
}

void evaluator::define_symbol(etree_assign &node, const etree_value_type &result) {
  orx_link_hash_entry &entry = *link_info_.hash->lookup(node.dst, {.create = true, .follow = true});
  // This must be read before `define` below, after which the entry would look as if an input had
  // defined it.
  const bool by_object =
      entry.type != orx_link_hash_new && entry.type != orx_link_hash_undefined && entry.type != orx_link_hash_common;
  // `try_emplace` keeps the record of the first walk. In later walks the symbol is already defined
  // by the script, and `by_object` would come out wrong.
  definedness &record = definedness_.try_emplace(node.dst, definedness{by_object, false}).first->second;
  record.odd_iteration = lang_statement_iteration % 2 != 0;

  // A plain number becomes an offset in the current output section, or an absolute value at top
  // level.
  entry.define(result.section ? *result.section : *section_, result.value);
  // From now on the assignment skips `is_wanted`, which would turn down the symbol that it has
  // just defined, and so later walks can update it.
  if (node.kind == assignment_kind::provide) node.kind = assignment_kind::provided;
  // For a bare alias such as `a = b`, the new symbol also takes over the type of the old one.
  if (const std::string_view source = node.src->symbol_name(); !source.empty())
    if (orx_link_hash_entry *original = link_info_.hash->lookup(source, {.follow = true}))
      orx_link_operations_of(*link_info_.output_orx).copy_link_hash_symbol_type(entry, *original);
}

etree_value_type evaluator::assign_dot(const etree_type &tree, const etree_assign &node) {
  if (node.is_provide()) report_.fatal("%F%S can not PROVIDE assignment to location counter\n", tree.position);
  if (phase == lang_phase_type::first) return {};

  // Makes `symbol_value` treat an undefined symbol as an error before the final walk, so it must
  // be set for this one evaluation only.
  assigning_to_dot_ = true;
  const etree_value_type result = fold(*node.src);
  assigning_to_dot_ = false;

  // Moving the counter inside an output section asks for space, so the trial marks the section to
  // be kept even if no input fills it. A result of 0 from one of the known idioms is the
  // exception.
  if (phase == lang_phase_type::mark && !at_top_level() &&
      !(result.valid_p && result.value == 0 && leaves_empty_section_alone(*node.src)))
    section_->flags |= SEC_KEEP;

  if (!result.valid_p) {
    if (strict()) report_.fatal("%F%S invalid assignment to location counter\n", tree.position);
    return result;
  }
  if (!has_dot_) report_.fatal("%F%S assignment to location counter invalid outside of SECTIONS\n", tree.position);
  // Once a section has been sized, its gaps account for the moves inside it.
  if (phase <= lang_phase_type::allocating || at_top_level()) {
    // A value without a section is an offset in the current one: `. = 0x100` in a section at
    // 0x4000 moves to 0x4100. Going backwards is allowed at top level only.
    const orx_vma next_dot = result.value + (result.section ? result.section : section_)->vma;
    if (next_dot < dot_ && !at_top_level())
      report_.fatal("%F%S cannot move location counter backwards (from %V to %V)\n", tree.position, dot_, next_dot);
    dot_ = next_dot;
  }
  return result;
}

// Besides a literal 0, this accepts a symbol that the script has set to an absolute 0 in this
// walk.
bool evaluator::is_zero(const etree_type &tree) const {
  const orx_link_hash_entry *symbol = absolute_script_symbol(tree.symbol_name());
  return is_literal(tree, 0) || (symbol && symbol->value == 0);
}

/// The idioms by which a script moves the location counter without wanting an otherwise empty section to be kept:
/// `. = 0`, `. = . + 0` and `. = ALIGN(. != 0 ? x : 1)`.
bool evaluator::leaves_empty_section_alone(const etree_type &tree) const {
  if (const etree_type *addend = operand_after_dot(tree, PLUS)) return is_zero(*addend);
  const auto *unary = tree.as<etree_unary>();
  const auto *choice = unary && unary->code == ALIGN_K ? unary->child->as<etree_trinary>() : nullptr;
  // Anything but an ALIGN around a choice is left to `is_zero`, which covers `. = 0`.
  if (!choice) return is_zero(tree);
  const etree_type *compared = operand_after_dot(*choice->cond, NE);
  // At offset 0 the accepted form comes down to ALIGN(1), which moves nothing.
  return compared && is_literal(*compared, 0) && is_literal(*choice->rhs, 1);
}

} // namespace ld
