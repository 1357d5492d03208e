// Dependency output: the targets and the files that a translation unit depends on, written as one rule in the
// syntax of `make`, and saved and restored beside a precompiled header.
#pragma once

#include "libquarn/bytes.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class output_stream;

struct deps {
  /// Stored as they are written: with prefixes removed and quoted for `make`.
  std::vector<std::string> targetv;
  std::vector<std::string> depv;
  /// Directory prefixes that are removed from the names.
  std::vector<std::string> vpathv;
};

std::unique_ptr<deps> deps_init();
void deps_add_target(deps &d, std::string_view text, bool quote);
/// Only when there is no target yet: the source's base name with its suffix replaced by ".o".
void deps_add_default_target(deps &d, std::string_view source);
void deps_add_dep(deps &d, std::string_view name);
/// Splits the text at ":"; empty pieces are skipped.
void deps_add_vpath(deps &d, std::string_view text);
/// A width of 0 means no wrapping.
void deps_write(const deps &d, output_stream &out, unsigned width);
void deps_phony_targets(const deps &d, output_stream &out);
/// 0, or -1 when a write fails.
int deps_save(const deps &d, output_stream &out);
/// 0, or -1 when the saved form is damaged or ends early. The names come back as they were stored; `self`, when
/// given, is left out. `bytes` is left at what follows.
int deps_restore(deps *d, byte_view &bytes, const char *self);
