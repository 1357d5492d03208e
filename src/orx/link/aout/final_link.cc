/*
 * Carries out the final link for an a.out output, in an order that the tables depend on. The
 * layout comes first, because relocating needs the final addresses; then come the contents with
 * the symbols of each input, the global symbols that are left, and the relocations that link
 * orders ask for. The steps share one aout_final_link_info, whose tables go over to the output at
 * the end. A step that returns false ends the link there.
 */
#include "orx/link/aout/final_link.h"

#include "orx/aout/layout.h"
#include "orx/core/error.h"
#include "orx/link/aout/dynamic_tables.h"
#include "orx/link/aout/input_linking.h"

namespace {

/// Only a.out relocations can be passed on. A file that the linker made itself brings none.
bool check_relocatable_inputs(const orx_link_info &info) {
  for (const orx *input : info.input_orxs) {
    if (input->flavour() == orx_target_aout_flavour || input->flags.any(ORX_LINKER_CREATED | ORX_PLUGIN)) continue;
    orx_error_handler("%s: relocatable link from %s to %s not supported", info.output_orx->filename, input->xvec->name,
                      info.output_orx->xvec->name);
    return orx_fail(orx_error_invalid_operation);
  }
  return true;
}

/// An a.out input is linked as a whole when the first of its sections comes up.
bool write_contents(aout_final_link_info &link) {
  orx_link_info &info = link.info;
  orx_mark_ordered_inputs(info);
  const auto &inputs = sunos_hash_table(info)->inputs;
  std::unordered_set<const orx *> linked;
  for (asection &section : info.output_orx->sections) {
    for (const orx_link_order &order : info.link_orders(section)) {
      orx *const file = order.input() ? order.input()->owner : nullptr;
      if (const auto input = inputs.find(file); input != inputs.end()) {
        // A file comes up again for each of its sections that has an order. If its text order has
        // linked it, its data order finds it in `linked` and does nothing, and must not go on to
        // the default handling.
        if (linked.insert(file).second && !aout_link_input_orx(link, *file, input->second)) return false;
      } else if (!order.reloc() && !orx_default_link_order(info, section, order)) {
        return false;
      }
    }
  }
  return true;
}

bool aout_link_reloc_link_order(aout_final_link_info &link, asection &section, const orx_link_order &order) {
  orx_link_info &info = link.info;
  const orx_link_order_reloc &wanted = *order.reloc();
  const reloc_howto_type *const howto = aout_32_reloc_type_lookup(wanted.reloc);
  if (!howto) return orx_fail(orx_error_bad_value);
  reloc_ext_external record{.r_address = static_cast<uint32_t>(order.offset),
                            .r_extern = !wanted.section,
                            .r_type = static_cast<uint8_t>(howto->type),
                            .r_addend = static_cast<int32_t>(wanted.addend)};
  if (wanted.section) {
    const uint8_t code = aout_data(*info.output_orx).code_of(wanted.section);
    record.r_index = code == N_ABS ? N_ABS | N_EXT : code;
    // The order counts from the start of the section, the entry from address 0.
    record.r_addend = static_cast<int32_t>(wanted.addend + wanted.section->vma);
  } else {
    auto *const entry = orx_wrapped_link_hash_lookup(*info.output_orx, info, wanted.name, {.follow = true});
    // Where there is no symbol to name, this is reported and the entry still goes out, with index
    // 0.
    const auto index = entry ? link.symbols.require(sunos_entry(*entry)) : std::nullopt;
    if (!index) info.callbacks->unattached_reloc(wanted.name, {});
    record.r_index = index.value_or(0);
  }
  return link.add_relocation(section, record);
}

} // namespace

bool aout_32_final_link(orx_link_info &info) {
  orx &output = *info.output_orx;
  if (info.shared) output.flags |= DYNAMIC;
  if (info.relocatable && !check_relocatable_inputs(info)) return false;
  aout_final_link_info link(info);
  if (!link.dynamic.begin() || !aout_32_adjust_sizes_and_vmas(output)) return false;

  // Debuggers expect this one to come first.
  if (orx_link_hash_entry *const dynamic = info.hash->lookup(sunos_dynamic_symbol))
    link.symbols.aout_link_write_other_symbol(sunos_entry(without_warning(*dynamic)));
  // An input gives a global symbol its place and also its `other` and `desc`, so the inputs go
  // before the traversal, which adds just the symbols not yet marked as written.
  if (!write_contents(link)) return false;
  info.hash->traverse([&](orx_link_hash_entry &entry) {
    link.dynamic.sunos_write_dynamic_symbol(sunos_entry(entry));
    link.symbols.aout_link_write_other_symbol(sunos_entry(entry));
  });

  for (asection &section : output.sections)
    for (const orx_link_order &order : info.link_orders(section))
      if (order.reloc() && !aout_link_reloc_link_order(link, section, order)) return false;
  if (!link.dynamic.sunos_finish_dynamic_link()) return false;

  // This uses up the symbol table builder, so it has to wait for the relocations above, which can
  // still call for a symbol. It also sets the count that is read before the tables are moved away.
  std::move(link.symbols).finish(link.tables);
  output.symcount = link.tables.symbol_count;
  aout_data(output).linked_tables = std::move(link.tables);
  return true;
}
