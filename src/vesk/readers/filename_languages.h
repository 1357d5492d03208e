// The source language of a file, by the extension of its name, and the setting that adds extensions.
#pragma once

#include "vesk/symbols/symbol.h"

#include <string_view>

namespace vesk {

/// The language of the first extension in the table that ends the name from its last '.'; unknown without one.
enum language deduce_language_from_filename(std::string_view filename);
/// Appends an extension (with its dot) for the language.
void add_filename_language(std::string_view extension, enum language lang);

/// Registers "set extension-language" and "info extensions", with the built-in extensions.
void _initialize_filename_languages();

} // namespace vesk
