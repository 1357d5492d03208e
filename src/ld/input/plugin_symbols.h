// The dummy objects that stand for files of intermediate code ("IR"), and the symbols that plug-ins put into them.
#pragma once

#include "formats/plugin_api.h"
#include "orx/core/handle.h"

#include <memory>

namespace ld {

class linker;

inline bool is_ir_dummy(const orx *file) { return file && file->flags.any(ORX_PLUGIN); }

/// An empty object in the format of `model`, ready to be given symbols.
std::unique_ptr<orx> plugin_get_ir_dummy_orx(linker &link, orx &model);

ld_plugin_status add_plugin_symbols(linker &link, orx &dummy, std::span<const ld_plugin_symbol> symbols);

/// Fills in what has become of each symbol of `dummy`. A definition that only the output's users could refer to gets
/// `exported`.
void resolve_plugin_symbols(linker &link, std::string_view plugin_name, const orx &dummy,
                            std::span<ld_plugin_symbol> symbols, ld_plugin_symbol_resolution exported);

} // namespace ld
