#include "orx/lines/aout_lines.h"

#include "orx/aout/file_data.h"
#include "orx/aout/symbols.h"

namespace {

struct source_name {
  std::string_view directory;
  std::optional<std::string_view> file;
};

/// A walk through the stabs, which keeps the last line and the last function that begin at or below an offset.
class nearest_stabs {
public:
  nearest_stabs(const asection &section, orx_vma offset) : section_(section), offset_(offset) {}

  /// False when no later symbol can matter.
  bool take(const aout_symbol_type &symbol);
  orx_source_line result() const;

private:
  void begin_object(orx_vma address);
  bool take_source_file(const aout_symbol_type &symbol, bool follows_another);

  const asection &section_;
  const orx_vma offset_;
  bool after_source_file_ = false;
  source_name main_;
  std::optional<std::string_view> current_file_;
  unsigned line_ = 0;
  orx_vma line_address_ = 0;
  source_name line_source_;
  const asymbol *function_ = nullptr;
  orx_vma function_address_ = 0;
};

/// What was found in an earlier object says nothing about an offset in this one.
void nearest_stabs::begin_object(orx_vma address) {
  if (address > offset_) return;
  if (address > line_address_) line_ = 0;
  if (address > function_address_) function_ = nullptr;
}

/// Of two in a row, the first names the directory.
bool nearest_stabs::take_source_file(const aout_symbol_type &symbol, bool follows_another) {
  if (follows_another)
    main_.directory = *main_.file;
  else
    begin_object(symbol.value);
  main_.file = current_file_ = symbol.name;
  after_source_file_ = !follows_another;
  return !follows_another || &section_ == aout_data(*section_.owner).textsec;
}

bool nearest_stabs::take(const aout_symbol_type &symbol) {
  const bool after_source_file = std::exchange(after_source_file_, false);
  switch (symbol.type) {
  case N_TEXT:
    if (symbol.name.ends_with(".o")) begin_object(symbol.value);
    break;
  case N_SO: return take_source_file(symbol, after_source_file);
  case N_SOL: current_file_ = symbol.name; break;
  case N_SLINE:
  case N_DSLINE:
  case N_BSLINE:
    if (symbol.value < line_address_ || symbol.value > offset_) break;
    line_ = static_cast<uint16_t>(symbol.desc);
    line_address_ = symbol.value;
    line_source_ = {main_.directory, current_file_};
    break;
  case N_FUN:
    if (symbol.value > offset_) return false;
    if (symbol.value < function_address_) break;
    function_ = &symbol;
    function_address_ = symbol.value;
    break;
  default: break;
  }
  return true;
}

orx_source_line nearest_stabs::result() const {
  const orx &file = *section_.owner;
  const auto keep = [&](std::string name) -> std::string_view {
    return *aout_data(file).line_names.insert(std::move(name)).first;
  };
  orx_source_line place{.filename = file.filename, .line = line_};
  if (const auto &[directory, name] = line_ != 0 ? line_source_ : main_; name)
    place.filename = name->starts_with('/') || directory.empty() ? *name : keep(std::string(directory).append(*name));
  // A stab has the name as the source has it, and then a colon and the type.
  if (function_)
    place.function =
        keep(file.xvec->symbol_leading_char + std::string(function_->name.substr(0, function_->name.find(':'))));
  return place;
}

} // namespace

orx_source_line aout_32_find_nearest_line(const asection &section, std::span<asymbol *const> symbols, orx_vma offset) {
  nearest_stabs walk(section, offset);
  for (const asymbol *symbol : symbols)
    if (const aout_symbol_type *own = aout_symbol_from(*symbol); own && !walk.take(*own)) break;
  return walk.result();
}
