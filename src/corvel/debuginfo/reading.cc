/*
 * Looks for debugging information format by format and fills the model with what it finds. Stabs
 * in sections are tried for every flavour, stabs in the symbol table just for a.out, then the IEEE
 * section; COFF symbols are parsed only if none of these gave a result. Both stab paths join
 * strings that are split over several entries and pass the entries through a stab_feed to a
 * stab_reader, which is finished after the last one. A rejected entry throws debug_failure, which
 * ends the reading as damaged.
 */
#include "corvel/debuginfo/reading.h"

#include "corvel/common/messages.h"
#include "corvel/debuginfo/coff/reader.h"
#include "corvel/debuginfo/ieee/reader.h"
#include "corvel/debuginfo/stabs/reader.h"
#include "formats/stab.h"
#include "orx/core/error.h"
#include "orx/core/handle.h"
#include "orx/core/section_contents.h"

namespace corvel {
namespace {

struct section_pair {
  std::string_view entries, strings;
};

constexpr section_pair stab_section_names[] = {
    {".stab", ".stabstr"}, {"LC_SYMTAB.stabs", "LC_SYMTAB.stabstr"}, {"$VESK_SYMBOLS$", "$VESK_STRINGS$"}};

/// A string that ends with it goes on in the next entry.
constexpr char continuation_mark = '\\';

/// Hands stabs to a reader, and shows the last few when it rejects one.
class stab_feed {
public:
  explicit stab_feed(stab_reader &reader) : reader_(reader) {}

  void add(const stab_entry &entry) {
    // Saved before parsing, so that the rejected entry is the last one shown. The array is a ring:
    // with 16 slots, the 17th entry overwrites the first.
    saved_[count_++ % saved_.size()] = entry;
    if (reader_.parse_stab(entry)) return;
    stab_context();
    throw debug_failure{};
  }

private:
  static constexpr size_t context_size = 16;

  void stab_context() const {
    debug_error("Last stabs entries before error:\nn_type n_desc n_value  string");
    // Starts at the oldest entry still held: after 20 entries, i runs from 4 to 19, and slot i %
    // 16 gives them in order of arrival.
    for (size_t i = count_ - std::min(count_, saved_.size()); i < count_; ++i) {
      const auto &[type, desc, value, string] = saved_[i % saved_.size()];
      const std::string number = type == N_UNDF ? "HdrSym" : std::to_string(type);
      debug_error("%-6s %-6d %016lx%s", orx_get_stab_name(type).value_or(number), desc, value,
                  type == N_UNDF ? std::string() : format(" %s", string));
    }
  }

  stab_reader &reader_;
  std::array<stab_entry, context_size> saved_;
  size_t count_ = 0;
};

/// `text` with its continuations. `next` is asked for each as long as `has_next` holds, and may have none to give.
template <class HasNext, class Next>
std::string_view joined(debug_handle &model, std::string_view text, HasNext has_next, Next next) {
  // A string without the mark is returned as it is; only a joined one has to be saved in the
  // model, since `whole` ends with this call.
  if (!text.ends_with(continuation_mark)) return text;
  std::string whole(text);
  // The mark is removed only when another entry exists, so a string cut off by the end of the
  // input keeps it.
  while (whole.ends_with(continuation_mark) && has_next()) {
    whole.pop_back();
    const std::optional<std::string_view> more = next();
    if (!more) break;
    whole += *more;
  }
  return model.savestring(whole);
}

byte_view contents_of(const orx &file, asection &section) {
  const auto contents = orx_get_full_section_contents(section);
  if (!contents) debug_fail("%s: %s: %s", file.filename, section.name, orx_errmsg());
  return *contents;
}

void read_stab_section(debug_handle &model, stab_reader &reader, orx &file, asection &entries, asection &strings) {
  byte_reader in(contents_of(file, entries), file.order());
  const std::string_view text = as_text(contents_of(file, strings));
  const auto has_next = [&] { return in.remaining() >= stab_record::file_size; };
  // Decoding has already moved past the record, hence the minus one: after the first record the
  // offset is one file_size and the number 0.
  const auto last_number = [&] { return in.offset() / stab_record::file_size - 1; };
  const auto string_at = [&](uint64_t offset) -> std::optional<std::string_view> {
    if (offset >= text.size()) return std::nullopt;
    // Without a closing null, find gives npos, and the huge length makes substr stop at the end of
    // the strings.
    return text.substr(offset, text.find('\0', offset) - offset);
  };

  stab_feed feed(reader);
  uint64_t unit_strings = 0, next_unit_strings = 0;
  const auto continuation = [&] {
    const auto more = string_at(static_cast<uint32_t>(unit_strings + stab_record::decode(in).strx));
    if (!more) debug_error("%s: %s: stab entry %ld is corrupt", file.filename, entries.name, last_number());
    return more;
  };
  while (has_next()) {
    const stab_record record = stab_record::decode(in);
    // A header entry starts a unit, whose string offsets count from the unit's own part of the
    // table. Its value is the length of that part: headers with 100 and 50 give the bases 0 and
    // 100, and leave 150 for a third.
    if (record.type == N_UNDF) {
      unit_strings = next_unit_strings;
      next_unit_strings += record.value;
    } else if (const auto string = string_at(unit_strings + record.strx)) {
      feed.add({record.type, record.desc, record.value, joined(model, *string, has_next, continuation)});
    } else {
      // A bad string offset costs just this entry; the loop goes on with the next.
      debug_error("%s: %s: stab entry %ld is corrupt, strx = 0x%x, type = %d", file.filename, entries.name,
                  last_number(), record.strx, record.type);
    }
  }
}

/// These two say whether there were any stabs.
bool read_section_stabs(debug_handle &model, orx &file, std::span<asymbol *const> symbols) {
  // One reader serves all pairs of sections, so finish_stab waits until the last pair is read.
  stab_reader reader(model, stab_origin::sections, symbols, file.xvec->symbol_leading_char);
  bool found = false;
  for (const section_pair &names : stab_section_names) {
    asection *const entries = orx_get_section_by_name(file, names.entries);
    asection *const strings = orx_get_section_by_name(file, names.strings);
    if (!entries || !strings) continue;
    read_stab_section(model, reader, file, *entries, *strings);
    found = true;
  }
  require(reader.finish_stab());
  return found;
}

bool read_symbol_stabs(debug_handle &model, orx &file, std::span<asymbol *const> symbols) {
  constexpr char stab_class = '-';
  stab_reader reader(model, stab_origin::symbol_table, symbols, file.xvec->symbol_leading_char);
  stab_feed feed(reader);
  auto next = symbols.begin();
  const auto has_next = [&] { return next != symbols.end(); };
  // Advances the same iterator as the loop below, so a symbol used as a continuation is not read
  // again as an entry.
  const auto continuation = [&] { return (*next++)->name; };
  bool found = false;
  while (has_next()) {
    const symbol_info info = file.xvec->get_symbol_info(file, **next++);
    if (info.type != stab_class) continue;
    feed.add({info.stab_type, info.stab_desc, info.value, joined(model, info.name, has_next, continuation)});
    found = true;
  }
  require(reader.finish_stab());
  return found;
}

} // namespace

debug_read_result read_debugging_info(debug_handle &model, orx &file, std::span<asymbol *const> symbols,
                                      bool no_messages) {
  try {
    const bool in_sections = read_section_stabs(model, file, symbols);
    const bool in_symbols = file.flavour() == orx_target_aout_flavour && read_symbol_stabs(model, file, symbols);
    if (asection *const records =
            file.flavour() == orx_target_ieee_flavour ? orx_get_section_by_name(file, ".debug") : nullptr)
      return parse_ieee(model, file, contents_of(file, *records)) ? debug_read_result::complete
                                                                  : debug_read_result::damaged;
    if (in_sections || in_symbols) return debug_read_result::complete;
  } catch (const debug_failure &) {
    return debug_read_result::damaged;
  }
  if (file.flavour() == orx_target_coff_flavour && !symbols.empty())
    return parse_coff(symbols, model) ? debug_read_result::complete : debug_read_result::damaged;
  if (!no_messages) non_fatal("%s: no recognized debugging information", file.filename);
  return debug_read_result::absent;
}

} // namespace corvel
