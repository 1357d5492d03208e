// Tracing the symbol readers: while "set debug symfile" is on, each record's reader and quick lookups are wrapped so
// that every call writes one line to the debug log and goes on to the real operation.
#pragma once

namespace vesk {

class objfile;
class sym_fns;

/// Whether the record's reader is wrapped now.
bool symfile_debug_installed(objfile &record);
void install_symfile_debug_logging(objfile &record);
void uninstall_symfile_debug_logging(objfile &record);
/// The value of "set debug symfile".
bool &debug_symfile();

/// Registers "set debug symfile" and "show debug symfile".
void _initialize_symfile_debug();

} // namespace vesk
