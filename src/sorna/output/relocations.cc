/*
 * Turns the fix-ups left in the sections into finished bytes or relocation records. Explicit
 * requests are resolved first and kept in `requests_` by the section they patch. One pass over the
 * fix-ups then chooses the symbol each would name, and a second folds known values into the offset
 * and applies them. What is still not done becomes a record in `entries_`, merged with the
 * section's requests and handed to the object library. A prefetcher runs ahead of each walk and
 * has no effect on results.
 */
#include "sorna/output/relocations.h"

#include "libquarn/prefetch.h"
#include "sorna/assembly.h"
#include "sorna/directives/directive_state.h"
#include "sorna/expr/resolution.h"
#include "sorna/sparc/fixups.h"

namespace sorna {
namespace {

struct symbol_offset {
  symbol *base;
  int64_t addend;
};

/// A resolved symbol, or what it is an equate to; nothing when that is not a plain value.
std::optional<symbol_offset> look_through(assembly &as, symbol &target) {
  resolve_symbol_value(as, target);
  const expression &value = target.value;
  if (value.is_constant()) return symbol_offset{&target, 0};
  // With `b` a label and `a = b + 4`, asking for `a` gives `b` and 4. Only one step is followed,
  // so an equate to something that is not a plain value gives nothing.
  if (target.is_equated() && value.X_add_symbol->value.is_constant())
    return symbol_offset{value.X_add_symbol, value.X_add_number};
  return std::nullopt;
}

/// The linker moves the entries of such sections one by one, or finds them by their symbols.
bool needs_own_symbol(const symbol &target, bool has_addend) {
  return target.section->has(SEC_THREAD_LOCAL) || (has_addend && target.section->has(SEC_MERGE));
}

bool is_link_once(const segment &section) {
  return section.has(SEC_LINK_ONCE) || section.name.starts_with(".gnu.linkonce");
}

} // namespace

/// Asks for what a walk over the fix-ups of all sections looks into, some fix-ups ahead of it: the symbol that a
/// fix-up names, then that symbol's section, then the library's record of the section and its symbol. With many
/// sections these lie far apart, and a walk that waited for each in turn would spend most of its time waiting.
class fixup_prefetcher {
public:
  /// With few sections, the records stay at hand, and asking ahead would cost more than it saves.
  explicit fixup_prefetcher(const std::vector<segment *> &sections)
      : symbols_(sections), segments_(sections), libraries_(sections), is_worth_it_(sections.size() >= many_sections) {
    if (!is_worth_it_) return;
    for (size_t step = 0; step < symbols_ahead; ++step) {
      symbols_.advance();
      // Staggers the cursors: after the 12 rounds they stand 12, 8 and 4 fix-ups past the first.
      // As `step` advances before it asks, the walk at fix-up n asks for n+13, n+9 and n+5.
      if (step >= symbols_ahead - segments_ahead) segments_.advance();
      if (step >= symbols_ahead - libraries_ahead) libraries_.advance();
    }
  }

  /// Called once for each fix-up that the walk comes to, in the order of the sections and of their fix-ups.
  void step() {
    if (!is_worth_it_) return;
    symbols_.advance();
    if (const symbol *target = symbols_.target()) prefetch(target, sizeof(symbol));
    segments_.advance();
    if (const symbol *target = segments_.target()) prefetch(target->section, sizeof(segment));
    libraries_.advance();
    if (const symbol *target = libraries_.target()) {
      prefetch(target->bsym, sizeof(asymbol));
      if (target->section) prefetch(target->section->orx_section, 2 * cache_line_size);
    }
  }

private:
  // Counted in fix-ups. The later two must not exceed the first, because the constructor subtracts
  // them from it in unsigned arithmetic.
  static constexpr size_t symbols_ahead = 12, segments_ahead = 8, libraries_ahead = 4;
  static constexpr size_t many_sections = 1024;

  class cursor {
  public:
    explicit cursor(const std::vector<segment *> &sections) : sections_(sections) { settle(); }

    void advance() {
      if (!fix_) return;
      fix_ = fix_->fx_next;
      // `settle` returns before its increment, so `section_` is still the section that held
      // `fix_`; without this step the same list would be walked again.
      if (!fix_) ++section_;
      settle();
    }
    const symbol *target() const { return fix_ ? fix_->fx_addsy : nullptr; }

  private:
    /// On the first fix-up from here on, or on none at the end.
    void settle() {
      for (; !fix_ && section_ < sections_.size(); ++section_) {
        fix_ = sections_[section_]->fixups.first();
        if (fix_) return;
      }
    }

    // Only referred to, so the list must outlive the prefetcher.
    const std::vector<segment *> &sections_;
    size_t section_ = 0;
    const fixup *fix_ = nullptr;
  };

  cursor symbols_, segments_, libraries_;
  bool is_worth_it_;
};

symbol &relocation_writer::abs_section_sym() { return as_.sections.section_symbol(as_.sections.absolute_section); }

// ---- Explicit relocations.

void relocation_writer::resolve_reloc_expr_symbols() {
  for (const explicit_relocation &request : as_.state->reloc_list) resolve_request(request);
}

void relocation_writer::resolve_request(const explicit_relocation &request) {
  const auto place = look_through(as_, *request.offset_sym);
  const bool has_place = place && place->base->section->is_ordinary();
  // Both halves are checked before leaving, so one request can report both errors.
  if (!has_place) as_bad_where(as_, request.where, "invalid offset expression");
  const auto target = request.sym ? look_through(as_, *request.sym) : symbol_offset{&abs_section_sym(), 0};
  if (!target) as_bad_where(as_, request.where, "invalid reloc expression");
  if (!has_place || !target) return;

  symbol *base = target->base;
  int64_t addend = wrapping_add(request.addend, target->addend);
  // A local label gives way to its section's symbol and its value moves to the addend: a label at
  // 0x20 with addend 4 becomes the section plus 0x24.
  if (as_.symbols.is_local(*base) && !base->forces_reloc(true) && !needs_own_symbol(*base, addend != 0)) {
    addend = wrapping_add(addend, base->value.X_add_number);
    base = &as_.sections.section_symbol(*base->section);
  }
  as_.symbols.mark_used_in_reloc(*base);
  const auto address = static_cast<uint64_t>(wrapping_add(place->base->value.X_add_number, place->addend));
  requests_[place->base->section].push_back({base, address, addend, request.howto, request.where});
}

/// Those of `section` that lie in fixed bytes, each with its fragment.
std::vector<relocation_writer::relocation> relocation_writer::placed_requests(const segment &section) {
  const auto found = requests_.find(&section);
  if (found == requests_.end()) return {};
  std::vector<fragment *> frags;
  for (fragment *frag = section.first_frag; frag; frag = frag->fr_next)
    if (frag->fr_fix != 0) frags.push_back(frag);

  std::vector<relocation> placed;
  for (relocation &request : found->second) {
    // Finds the first fragment whose fixed bytes end beyond the address, which needs fragments in
    // ascending order. With fixed bytes at 0 to 7 and 16 to 19, address 7 finds the first
    // fragment; address 8 finds the second, which starts too late, so the request is reported and
    // dropped.
    const auto holder = std::ranges::partition_point(
        frags, [&](const fragment *frag) { return frag->fr_address + frag->fr_fix <= request.address; });
    if (holder == frags.end() || (*holder)->fr_address > request.address) {
      as_bad_where(as_, request.where, "reloc not within (fixed part of) section");
      continue;
    }
    request.frag = *holder;
    placed.push_back(request);
  }
  return placed;
}

// ---- Fix-ups.

void relocation_writer::settle_fixups() {
  fixup_prefetcher adjusting(as_.sections.all());
  for (const segment *section : as_.sections.all())
    for (fixup &fix : section->fixups) {
      adjusting.step();
      if (!fix.fx_done && fix.fx_addsy) adjust_reloc_syms(*section, fix);
    }
  // The cursors only move forward, so the second pass needs its own prefetcher. This pass also
  // visits fix-ups already done, since their values still go through the field size check.
  fixup_prefetcher settling(as_.sections.all());
  for (const segment *section : as_.sections.all())
    for (fixup &fix : section->fixups) {
      settling.step();
      settle(*section, fix);
    }
}

/// Chooses the symbol that a relocation would name: where it can, that of the section, so that labels need not be
/// listed.
void relocation_writer::adjust_reloc_syms(const segment &section, fixup &fix) {
  resolve_symbol_value(as_, *fix.fx_addsy);
  if (fix.fx_subsy) resolve_symbol_value(as_, *fix.fx_subsy);

  // Changes the symbol but not the sum: a label at 0x30 with offset 4 becomes its section's symbol
  // with offset 0x34.
  const auto move_to = [&](symbol &base, int64_t offset) {
    fix.fx_addsy = &base;
    fix.fx_offset = wrapping_add(fix.fx_offset, offset);
  };
  // Resolution has cut every chain of equates down to one step.
  if (const symbol &named = *fix.fx_addsy; named.is_equated_reloc())
    move_to(*named.value.X_add_symbol, named.value.X_add_number);

  symbol &target = *fix.fx_addsy;
  if (target.sy_mri_common)
    move_to(*target.value.X_add_symbol, target.value.X_add_number);
  else if (!must_keep_symbol(section, fix))
    move_to(as_.sections.section_symbol(*target.section), S_GET_VALUE(as_, target));
}

// Tells whether the section's symbol would be a poor substitute. Section symbols themselves count
// as kept, as there is nothing to move. A non-local symbol in a link-once section keeps its name
// when used from another section, because the linker may discard this copy in favour of another.
bool relocation_writer::must_keep_symbol(const segment &section, const fixup &fix) const {
  const symbol &target = *fix.fx_addsy;
  const segment &home = *target.section;
  // A difference across sections cannot be resolved, and its error names the symbols as written.
  const bool unresolvable_difference =
      fix.fx_subsy && fix.fx_subsy->section != &home && !fix.fx_subsy->section->is_absolute();
  return unresolvable_difference || target.forces_reloc(true) || target.is_section_symbol() || !home.is_ordinary() ||
         sparc_fix_needs_symbol(as_, fix) || needs_own_symbol(target, fix.fx_offset != 0 || fix.fx_subsy) ||
         (&home != &section && is_link_once(home) && !as_.symbols.is_local(target));
}

// Folds `fx_subsy` into the offset. Two symbols of one ordinary section cancel: 0x40 minus 0x10
// adds 0x30 and leaves no symbol. An absolute subtrahend only lowers the offset, and the added
// symbol stays. After an error both symbols remain, and `settle` carries on with them.
void relocation_writer::subtract_symbol(fixup &fix) {
  symbol *const added = fix.fx_addsy;
  symbol &subtracted = *fix.fx_subsy;
  const int64_t amount = resolve_symbol_value(as_, subtracted);
  // Without an added symbol this is the absolute section, which must not count as ordinary, or the
  // next line would read a null symbol.
  const segment &section = added ? *added->section : as_.sections.absolute_section;
  const bool cancels = subtracted.section == &section && section.is_ordinary() && !added->forces_reloc(false);
  if (subtracted.forces_reloc(false) || (!cancels && !subtracted.section->is_absolute()))
    return as_bad_where(as_, fix.where, "can't resolve `%s' {%s section} - `%s' {%s section}",
                        added ? added->name : "0", section.name, subtracted.name, subtracted.section->name);

  fix.fx_offset = wrapping_subtract(fix.fx_offset, amount);
  fix.fx_subsy = nullptr;
  if (cancels) fix.fx_offset = wrapping_add(fix.fx_offset, S_GET_VALUE(as_, *std::exchange(fix.fx_addsy, nullptr)));
}

void relocation_writer::settle(const segment &section, fixup &fix) {
  if (fix.fx_subsy) subtract_symbol(fix);

  int64_t base = 0;
  if (symbol *added = fix.fx_addsy; added && !generic_force_reloc(fix)) {
    // The distance between two places in one section stays the same wherever the linker puts it,
    // so it can be worked out now. Clearing `fx_pcrel` keeps the block below from treating the
    // fix-up as still relative.
    const bool is_near = fix.fx_pcrel && added->section == &section;
    if (is_near) {
      base = md_pcrel_from(fix);
      fix.fx_pcrel = false;
    }
    if (is_near || added->section->is_absolute()) {
      fix.fx_offset = wrapping_add(fix.fx_offset, S_GET_VALUE(as_, *added));
      fix.fx_addsy = nullptr;
    }
  }
  if (fix.fx_pcrel) {
    base = md_pcrel_from(fix);
    // The distance to an absolute address still depends on where the section ends up, so the
    // fix-up needs a symbol to remain a relocation.
    if (!fix.fx_done && !fix.fx_addsy) fix.fx_addsy = &abs_section_sym();
  }

  const int64_t value = wrapping_subtract(fix.fx_offset, base);
  if (!fix.fx_done) md_apply_fix(as_, fix, value);
  // Tested again because `md_apply_fix` can finish the fix-up.
  if (!fix.fx_done) {
    if (!fix.fx_addsy) fix.fx_addsy = &abs_section_sym();
    as_.symbols.mark_used_in_reloc(*fix.fx_addsy);
    if (fix.fx_subsy) as_.symbols.mark_used_in_reloc(*fix.fx_subsy);
  }
  check_field_size(fix, value);
}

void relocation_writer::check_field_size(const fixup &fix, int64_t value) {
  // Eight bytes hold any value, and a shift by 64 bits would be undefined.
  if (fix.fx_no_overflow || fix.fx_size == 0 || fix.fx_size >= sizeof value) return;
  // The shift leaves 0 or -1 when the value fits as unsigned or as negative. A one-byte field
  // takes -256 to 255, while 256 leaves 1 and -257 leaves -2.
  if (const int64_t excess = value >> (8 * fix.fx_size); excess != 0 && excess != -1)
    as_bad_where(as_, fix.where, "value of %ld too large for field of %d bytes at %ld", value, fix.fx_size,
                 fix.address());
}

// ---- Relocations.

void relocation_writer::write_relocs() {
  fixup_prefetcher ahead(as_.sections.all());
  for (segment *section : as_.sections.all()) write_relocs(*section, ahead);
}

void relocation_writer::write_relocs(segment &section, fixup_prefetcher &ahead) {
  entries_.clear();
  entries_.reserve(section.fixups.size());
  const std::vector<relocation> requests = placed_requests(section);
  auto request = requests.begin();
  for (const fixup &fix : section.fixups) {
    // Comes before the test for done fix-ups, because the cursors count those too and would
    // otherwise fall out of step with the walk.
    ahead.step();
    if (fix.fx_done) continue;
    if (fix.fx_where + fix.fx_size > fix.fx_frag->fr_fix)
      as_bad_where(as_, fix.where, "internal error: fixup not contained within frag");
    const auto made = tc_gen_reloc(as_, section, fix);
    if (!made) continue;
    // The next requests go first while their addresses are lower; one at the same address follows
    // the fix-up's record.
    for (; request != requests.end() && request->address < fix.address(); ++request) install_reloc(section, *request);
    install_reloc(section, {fix.fx_addsy, fix.address(), made->addend, made->howto, fix.where, fix.fx_frag});
  }
  // Takes the requests beyond the last record, or all of them when no fix-up made one.
  for (; request != requests.end(); ++request) install_reloc(section, *request);

  if (entries_.empty()) return;
  section.orx_section->flags.set(SEC_RELOC);
  orx_set_reloc(*section.orx_section, entries_);
}

void relocation_writer::install_reloc(segment &section, const relocation &entry) {
  const symbol &target = *entry.target;
  asymbol *listed = target.is_section_symbol() ? target.section->orx_section->symbol : target.bsym;
  if (!listed) return as_bad_where(as_, entry.where, "redefined symbol cannot be used on reloc");

  // The stored record, not `entry`, goes to the library. It stays in `entries_` after an overflow
  // or range error, whereas a missing symbol returns before anything is added.
  arelent &record =
      entries_.emplace_back(arelent{listed, entry.address, static_cast<orx_vma>(entry.addend), entry.howto});
  switch (const auto status = orx_install_relocation(as_.output.stdoutput(), record, entry.frag->fixed_bytes(),
                                                     entry.frag->fr_address, *section.orx_section)) {
  case orx_reloc_ok: return;
  case orx_reloc_overflow: return as_bad_where(as_, entry.where, "relocation overflow");
  case orx_reloc_outofrange: return as_bad_where(as_, entry.where, "relocation out of range");
  default:
    as_fatal(as_, "%s:%u: bad return from orx_install_relocation: %x", entry.where.file, entry.where.line, status);
  }
}

} // namespace sorna
