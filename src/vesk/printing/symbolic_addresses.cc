/*
 * Turns addresses into symbolic names such as "<main+16>", and answers the "info symbol" and "info
 * address" commands. Names come from build_address_symbolic_1, which weighs the full symbol of a
 * function against the nearest minimal symbol; print_symbolic writes what it found. address_namer
 * puts a one-entry cache in front of that path for runs of neighbouring addresses. The two
 * settings registered at the end, the largest offset and the file name, are read on each lookup,
 * and the cache is bypassed unless both have their defaults and overlays are off. The value
 * printers reach the same functions through the services object installed by
 * _initialize_symbolic_addresses.
 */
#include "vesk/printing/symbolic_addresses.h"

#include "libquarn/demangle/demangle.h"
#include "orx/core/section.h"
#include "vesk/arch/arch_registry.h"
#include "vesk/arch/veskarch.h"
#include "vesk/commands/command.h"
#include "vesk/commands/settings.h"
#include "vesk/frames/stack.h"
#include "vesk/languages/language.h"
#include "vesk/languages/type_printing.h"
#include "vesk/support/errors.h"
#include "vesk/support/hooks.h"
#include "vesk/support/interrupt.h"
#include "vesk/support/numbers.h"
#include "vesk/support/pager.h"
#include "vesk/support/ui_file.h"
#include "vesk/symbols/block.h"
#include "vesk/symbols/demangling.h"
#include "vesk/symbols/function_start.h"
#include "vesk/symbols/line_lookup.h"
#include "vesk/symbols/minimal_symbols.h"
#include "vesk/symbols/objfile.h"
#include "vesk/symbols/overlays.h"
#include "vesk/symbols/program_space.h"
#include "vesk/symbols/section_map.h"
#include "vesk/symbols/source_listing.h"
#include "vesk/symbols/symbol_lookup.h"
#include "vesk/symbols/symbol_printing.h"
#include "vesk/values/evaluate.h"
#include "vesk/values/scalar_conversion.h"
#include "vesk/values/value_format.h"

#include <algorithm>
#include <bit>
#include <climits>

namespace vesk {
namespace {

struct symbolic_settings {
  /// UINT_MAX is no limit.
  unsigned max_symbolic_offset = UINT_MAX;
  // Adds " at FILE:LINE" to the name, or " in FILE" when the line is -1. It costs a line lookup
  // for each address.
  bool print_symbol_filename = false;
};

symbolic_settings &settings() {
  static symbolic_settings s;
  return s;
}

// Trampolines are code too but are not included; callers that care test for mst_solib_trampoline
// as well.
bool is_text_kind(minimal_symbol_type type) {
  return type == mst_text || type == mst_text_gnu_ifunc || type == mst_file_text;
}

/// The name a symbol is shown by: demangled when asked (or for assembly) and demangling is on.
std::string_view chosen_name(const general_symbol_info &info, bool do_demangle) {
  // A view into the symbol's own storage, good only as long as the symbol is.
  // build_address_symbolic_1 copies it into a string before returning.
  return (do_demangle || asm_demangle()) ? symbol_print_name(info) : info.name;
}

obj_section *symbol_section(const symbol &sym) {
  // A negative index means no section, and it must be ruled out before the conversion to size_t
  // below would turn it into a huge one.
  if (sym.symtab == nullptr || sym.symtab->objfile == nullptr || sym.ginfo.section < 0) return nullptr;
  std::vector<obj_section> &sections = sym.symtab->objfile->sections;
  return size_t(sym.ginfo.section) < sections.size() ? &sections[size_t(sym.ginfo.section)] : nullptr;
}

/// The section a minimal symbol lies in, when it names one of its object file's.
obj_section *minsym_section(const bound_minimal_symbol &msym) {
  // The symbol must have been found: both of its pointers are followed without a test, so callers
  // check msym first.
  const int index = msym.minsym->ginfo.section;
  std::vector<obj_section> &sections = msym.objfile->sections;
  return index >= 0 && size_t(index) < sections.size() ? &sections[size_t(index)] : nullptr;
}

} // namespace

namespace {

/// `build_address_symbolic`; with `same`, the addresses that a data symbol found alone names the same way, or none.
std::optional<address_symbolic> build_address_symbolic_1(veskarch *arch, CORE_ADDR address, bool do_demangle,
                                                         address_span *same) {
  // The types of an object file know no architecture; their addresses are the current one's.
  if (arch == nullptr) arch = get_current_arch();
  // From here on `address` may be changed, by the overlay mapping or by stripping bits, and the
  // offset is measured from the changed address.
  address_symbolic result;
  obj_section *section = nullptr;
  if (overlays().overlay_debugging != ovly_off) {
    // An overlay section has one address where it is loaded and another where it runs, and symbols
    // carry the second. An address in the load range is therefore translated before the lookups,
    // and `unmapped` records that for the "<*...*>" form.
    section = find_pc_overlay(address);
    if (section != nullptr && pc_in_unmapped_range(address, section)) {
      result.unmapped = true;
      address = overlay_mapped_address(address, section);
    }
  }

  // The lookup also fills `same` with the range over which it would give this same symbol. The
  // block below narrows the range to the section, or empties it.
  bound_minimal_symbol msymbol = lookup_minimal_symbol_by_pc_section(address, section, false, same);
  symbol *function = find_pc_sect_function(address, section);
  if (same) {
    // Only a data symbol in a section of data, which holds no function, names its neighbours alike; and only within
    // the section that the lookup found.
    const obj_section *found = find_pc_section(address);
    // All of these must hold: no function found, a minimal symbol that is neither text nor a
    // trampoline, and a known section without the code flag. If one fails, a neighbour could get
    // another name and the range must not be reused.
    const bool data = function == nullptr && msymbol && !is_text_kind(msymbol.minsym->type) &&
                      msymbol.minsym->type != mst_solib_trampoline && found != nullptr &&
                      found->the_orx_section != nullptr && !found->the_orx_section->flags.any(SEC_CODE);
    if (data)
      *same = {std::max(same->low, found->addr()), std::min(same->high, found->endaddr())};
    else
      *same = {};
  }

  std::optional<CORE_ADDR> name_location;
  std::string_view name;
  if (function != nullptr) {
    // Code addresses can carry bits that are not part of the location on some architectures; they
    // would otherwise show up in the offset.
    address = veskarch_addr_bits_remove(arch, address);
    name_location = function->ginfo.value.block->startaddr;
    name = chosen_name(function->ginfo, do_demangle);
  }
  // A data symbol known to be empty covers nothing.
  if (msymbol && msymbol.minsym->has_size && msymbol.minsym->size == 0 && !is_text_kind(msymbol.minsym->type))
    msymbol = {};
  // The symbol that starts closer below the address wins, and on a tie the function keeps its
  // name. With a function at 0x1000 and a minimal symbol at 0x1040, address 0x1050 becomes the
  // minimal symbol plus 16.
  if (msymbol && (!name_location || msymbol.address() > *name_location)) {
    // Done only for code. In a data address every bit counts, and dropping one would give the
    // wrong offset.
    if (is_text_kind(msymbol.minsym->type) || msymbol.minsym->type == mst_solib_trampoline)
      address = veskarch_addr_bits_remove(arch, address);
    name_location = msymbol.address();
    name = chosen_name(msymbol.minsym->ginfo, do_demangle);
  }
  if (!name_location) return std::nullopt;

  // The limit is inclusive: with 16 and a symbol at 0x1000, 0x1010 is named and 0x1011 is not. The
  // first comparison catches a sum that wraps at the top of the address space, where no limit is
  // applied. Even the default of UINT_MAX refuses an address 4 GiB or more past its symbol.
  const CORE_ADDR limit = *name_location + settings().max_symbolic_offset;
  if (limit > *name_location && address > limit) return std::nullopt;

  result.offset = address - *name_location;
  result.name = std::string(name);
  if (settings().print_symbol_filename) {
    // Uses the adjusted address, so the line belongs to the place where the code runs. Without a
    // symbol table the file name stays empty and print_symbolic leaves the part out.
    const symtab_and_line sal = find_pc_line(address, false);
    if (sal.symtab != nullptr) {
      result.filename = std::string(symtab_to_filename_for_display(*sal.symtab));
      result.line = sal.line;
    }
  }
  return result;
}

} // namespace

std::optional<address_symbolic> build_address_symbolic(veskarch *arch, CORE_ADDR address, bool do_demangle) {
  return build_address_symbolic_1(arch, address, do_demangle, nullptr);
}

namespace {

/// The lead-in and "<name+offset>" of what was found.
void print_symbolic(const address_symbolic &found, ui_file &stream, const char *lead_in) {
  // The lead-in is written here and not by the callers, so that nothing, not even a blank, appears
  // when no name was found.
  fputs_filtered(lead_in, stream);
  fputs_filtered(found.unmapped ? "<*" : "<", stream);
  fputs_filtered(found.name, stream);
  // An offset of 0 is left out, giving "<main>" and not "<main+0>". Under the default limit the
  // offset is at most UINT_MAX, so the conversion loses nothing. address_namer writes this form by
  // hand, so a change here has to be made there too.
  if (found.offset != 0) fprintf_filtered(stream, "+%u", unsigned(found.offset));
  if (settings().print_symbol_filename && !found.filename.empty()) {
    if (found.line != -1)
      fprintf_filtered(stream, " at %s:%d", found.filename, found.line);
    else
      fprintf_filtered(stream, " in %s", found.filename);
  }
  fputs_filtered(found.unmapped ? "*>" : ">", stream);
}

} // namespace

// False means that no name was found and nothing was written, not even the lead-in.
bool print_address_symbolic(veskarch *arch, CORE_ADDR address, ui_file &stream, bool do_demangle, const char *lead_in) {
  const std::optional<address_symbolic> found = build_address_symbolic(arch, address, do_demangle);
  if (!found) return false;
  print_symbolic(*found, stream, lead_in);
  return true;
}

// The number is always printed; a name follows it after a blank if there is one, as in "0x1234
// <buf+16>".
void print_address(veskarch *arch, CORE_ADDR address, ui_file &stream) {
  fputs_filtered(paddress(arch, address), stream);
  print_address_symbolic(arch, address, stream, asm_demangle(), " ");
}

// Appends to `text` what the free print_address would print. It remembers the last data symbol
// together with the range of addresses that it names, so a run of addresses within one object
// needs a single symbol lookup. Any other address takes the full path at the end.
void address_namer::print_address(veskarch *arch, CORE_ADDR address, std::string &text) {
  const bool demangled = asm_demangle();
  // Overlays, a largest offset and file names each make the name depend on more than the symbol.
  const bool plain = overlays().overlay_debugging == ovly_off && settings().max_symbolic_offset == UINT_MAX &&
                     !settings().print_symbol_filename;
  // The name also depends on the architecture and on the demangling setting, so both must match
  // those of the remembered entry. The range is half open: `high` itself is already outside.
  if (plain && last_ && last_->arch == arch && last_->demangled == demangled && last_->low <= address &&
      address < last_->high) {
    // The same text as below: the address as `paddress` writes it, cut to the architecture's width, and the offset
    // in decimal, written in place into room made for the whole of it.
    ULONGEST shown = last_->bits < 64 ? address & ((ULONGEST{1} << last_->bits) - 1) : address;
    // Bits rounded up to whole hex digits: 0x1234 is 13 bits wide, and (13 + 3) / 4 gives 4. Zero
    // has width 0, so the maximum with 1 makes it print as "0x0".
    const size_t hex_digits = size_t(std::max(1, (int(std::bit_width(shown)) + 3) / 4));
    // Fits because `high` was cut, when the entry was stored, to at most UINT_MAX past the symbol.
    unsigned offset = unsigned(address - last_->location);
    size_t decimal_digits = 0;
    // Leaves the count at 0 for a zero offset, and that is what makes the steps below leave out
    // the "+0".
    for (unsigned rest = offset; rest != 0; rest /= 10) ++decimal_digits;
    const std::string_view name = last_->name;
    const size_t start = text.size();
    // The exact length: "0x", the digits, " <", the name, "+" with the decimals if any, and ">".
    // For "0x1234 <buf+16>" that is 2 + 4 + 2 + 3 + 3 + 1 = 15. The writes below are not checked
    // against it, so any change to the form must change this sum too.
    text.resize(start + 2 + hex_digits + 2 + name.size() + (decimal_digits != 0 ? 1 + decimal_digits : 0) + 1);
    // Taken after the resize, which may have moved the buffer.
    char *at = text.data() + start;
    *at++ = '0';
    *at++ = 'x';
    // Fills from the last digit backwards, since the lowest four bits come off first; `at` moves
    // only afterwards. The decimal offset is written the same way.
    for (size_t i = hex_digits; i-- > 0; shown >>= 4) at[i] = "0123456789abcdef"[shown & 15];
    at += hex_digits;
    *at++ = ' ';
    *at++ = '<';
    at = std::copy(name.begin(), name.end(), at);
    if (decimal_digits != 0) {
      *at++ = '+';
      for (size_t i = decimal_digits; i-- > 0; offset /= 10) at[i] = char('0' + offset % 10);
      at += decimal_digits;
    }
    *at = '>';
    return;
  }
  text += paddress(arch, address);
  // Emptied before the lookup, so that an address without a name, or an error on the way, leaves
  // no old entry behind.
  last_.reset();
  address_span same;
  const std::optional<address_symbolic> found = build_address_symbolic_1(arch, address, demangled, &same);
  if (!found) return;
  string_file symbolic;
  print_symbolic(*found, symbolic, " ");
  text += symbolic.string();
  // Remembered only when the range really holds this address, which an emptied one does not.
  // Subtracting the offset gives back the symbol's start, from which later offsets are taken, and
  // the upper end is cut so that those offsets stay below UINT_MAX.
  if (plain && !found->unmapped && same.low <= address && address < same.high)
    last_ = named{arch,
                  hooks().address_bits(arch),
                  demangled,
                  same.low,
                  std::min(same.high, address - found->offset + UINT_MAX),
                  address - found->offset,
                  found->name};
}

// Returns whether anything was printed. With addresses shown that is always true, name or no name;
// without them only the name can be printed, with no lead-in, and false tells the caller that the
// output is still empty.
bool print_address_demangle(const value_print_options &options, veskarch *arch, CORE_ADDR address, ui_file &stream,
                            bool do_demangle) {
  if (options.addressprint) {
    fputs_filtered(paddress(arch, address), stream);
    print_address_symbolic(arch, address, stream, do_demangle, " ");
    return true;
  }
  return print_address_symbolic(arch, address, stream, do_demangle, "");
}

namespace {

/// The value printers show addresses through this module.
class symbolic_print_services final : public value_print_services {
public:
  bool print_address_demangle(const value_print_options &options, veskarch *arch, CORE_ADDR address, ui_file &stream,
                              bool do_demangle) override {
    // Qualified because the bare name would find this member and recurse without end; the same
    // goes for print_address below.
    return vesk::print_address_demangle(options, arch, address, stream, do_demangle);
  }
  void print_address(veskarch *arch, CORE_ADDR address, ui_file &stream) override {
    vesk::print_address(arch, address, stream);
  }
  std::optional<symbolic_name> address_symbolic(veskarch *arch, CORE_ADDR address) override {
    // The type needs its namespace since this member has the same name and hides it. Passing false
    // asks for the name as stored, though chosen_name still demangles it when assembly demangling
    // is on.
    std::optional<vesk::address_symbolic> found = build_address_symbolic(arch, address, false);
    if (!found) return std::nullopt;
    return symbolic_name{std::move(found->name), found->offset};
  }
  void print_function_type(struct type *t, ui_file &stream) override { type_print(t, "", stream, -1); }
};

// Tries the address against every section of every object file and prints a line for each section
// that has a symbol for it. Several lines can come out, because overlay sections may share
// addresses.
void sym_info(command_args args, int) {
  if (args == nullptr || *args == '\0') error_no_arg("address");
  const CORE_ADDR addr = value_as_address(*parse_and_eval(args));
  program_space *space = current_program_space();
  // Decides whether the lines name the object file: with only one loaded, the " of FILE" part is
  // left out.
  const size_t objfile_count = space->objfiles.size();
  bool matched = false;
  for (const std::unique_ptr<objfile> &record : space->objfiles) {
    // A separate debug file describes the same sections as the file it belongs to, so going
    // through it as well would report the symbol twice.
    if (record->separate_debug_objfile_backlink != nullptr) continue;
    for (obj_section &osect : record->sections) {
      if (osect.the_orx_section == nullptr) continue;
      quit_if_interrupted();
      // Translated anew for each section from the original address, so an overlay's load address
      // finds the symbol at its run address. The range test and the offset below both use the
      // translated one.
      const CORE_ADDR sect_addr = overlay_mapped_address(addr, &osect);
      if (!(osect.addr() <= sect_addr && sect_addr < osect.endaddr())) continue;
      const bound_minimal_symbol msymbol = lookup_minimal_symbol_by_pc_section(sect_addr, &osect);
      if (!msymbol) continue;
      matched = true;
      const unsigned offset = unsigned(sect_addr - msymbol.address());
      std::string location(symbol_print_name(msymbol.minsym->ginfo));
      if (offset != 0) location += ::format(" + %u", offset);
      if (osect.owner == nullptr || objfile_name(*osect.owner).empty())
        internal_error(__FILE__, __LINE__, "%s", "osect->objfile && objfile_name (osect->objfile)");
      const std::string_view obj_name = objfile_name(*osect.owner);
      const std::string_view sec_name = osect.the_orx_section->name;
      // Asks about the address as the user gave it; the translated one would no longer lie in the
      // load range.
      const bool in_load_range = pc_in_unmapped_range(addr, &osect);
      const char *mapped = section_is_mapped(&osect) ? "mapped" : "unmapped";
      if (objfile_count > 1) {
        if (in_load_range && section_is_overlay(&osect))
          printf_filtered("%s in load address range of %s overlay section %s of %s\n", location, mapped, sec_name,
                          obj_name);
        else if (in_load_range)
          printf_filtered("%s in load address range of section %s of %s\n", location, sec_name, obj_name);
        else if (section_is_overlay(&osect))
          printf_filtered("%s in %s overlay section %s of %s\n", location, mapped, sec_name, obj_name);
        else
          printf_filtered("%s in section %s of %s\n", location, sec_name, obj_name);
      } else {
        if (in_load_range && section_is_overlay(&osect))
          printf_filtered("%s in load address range of %s overlay section %s\n", location, mapped, sec_name);
        else if (in_load_range)
          printf_filtered("%s in load address range of section %s\n", location, sec_name);
        else if (section_is_overlay(&osect))
          printf_filtered("%s in %s overlay section %s\n", location, mapped, sec_name);
        else
          printf_filtered("%s in section %s\n", location, sec_name);
      }
    }
  }
  if (!matched) printf_filtered("No symbol matches %s.\n", args);
}

/// ",\n -- loaded at ADDR in overlay section NAME" for a symbol of an overlay section.
void print_overlay_note(veskarch *arch, CORE_ADDR address, obj_section *section) {
  if (section == nullptr || !section_is_overlay(section)) return;
  // Expects the address where the section runs, which is what symbols hold, and works back to
  // where it is loaded.
  const CORE_ADDR load_addr = overlay_unmapped_address(address, section);
  printf_filtered(",\n -- loaded at ");
  fputs_filtered(paddress(arch, load_addr), *vesk_stdout());
  printf_filtered(" in overlay section %s", section->the_orx_section->name);
}

void print_static_address(veskarch *arch, CORE_ADDR address, obj_section *section) {
  printf_filtered("static storage at address ");
  fputs_filtered(paddress(arch, address), *vesk_stdout());
  print_overlay_note(arch, address, section);
}

/// "Symbol \"NAME\" is" in the current language's spelling of the name.
void print_symbol_lead(std::string_view name) {
  printf_filtered("Symbol \"");
  // The printing function takes a C string, and a string_view need not end in a zero, so the name
  // is copied.
  const std::string text(name);
  fprintf_symbol_filtered(*vesk_stdout(), text.c_str(), current_language()->la_language, int(DEMANGLE_OPT_ANSI.bits()));
  printf_filtered("\" is ");
}

// For a symbol whose debugging information gives no address: the minimal symbol of the same stored
// name supplies it. If there is none either, the answer is just "unresolved". The caller adds the
// full stop.
void describe_unresolved(veskarch *arch, const symbol &sym) {
  const bound_minimal_symbol msym = lookup_minimal_symbol(sym.ginfo.name);
  if (!msym) {
    printf_filtered("unresolved");
    return;
  }
  obj_section *section = minsym_section(msym);
  const CORE_ADDR load_addr = msym.address();
  // In a thread-local section the symbol's value is an offset into each thread's block and not an
  // address, so it must not be reported as static storage.
  if (section != nullptr && section->the_orx_section != nullptr &&
      section->the_orx_section->flags.any(SEC_THREAD_LOCAL)) {
    printf_filtered("a thread-local variable at offset %s in the thread-local storage for `%s'",
                    paddress(arch, load_addr), objfile_name(*section->owner));
    return;
  }
  print_static_address(arch, load_addr, section);
}

// Looks the name up as a symbol in the selected block, then as a field of the current object, then
// as a minimal symbol, and describes the first that fits. Each path that prints ends with its own
// full stop or newline.
void address_info(command_args args, int) {
  if (args == nullptr || *args == '\0') error("Argument required.");
  // Filled in by get_selected_block along with the block. A computed location may differ from one
  // pc to another, so it is passed on to describe_location.
  CORE_ADDR context_pc = 0;
  const block *context = get_selected_block(&context_pc);
  field_of_this_result is_a_field_of_this;
  const std::string_view name(args);
  symbol *sym = function_meant(lookup_symbol(name, context, VAR_DOMAIN, &is_a_field_of_this));
  veskarch *arch = get_current_arch();

  if (sym == nullptr) {
    if (is_a_field_of_this.type != nullptr) {
      print_symbol_lead(name);
      printf_filtered("a field of the local class variable ");
      fputs_filtered(current_language()->la_language == language_objc ? "`self'\n" : "`this'\n", *vesk_stdout());
      return;
    }
    const bound_minimal_symbol msymbol = lookup_minimal_symbol(name);
    // Raised before print_symbol_lead, so the error does not follow half a sentence.
    if (!msymbol) error("No symbol \"%s\" in current context.", args);
    obj_section *section = minsym_section(msymbol);
    print_symbol_lead(name);
    printf_filtered("at ");
    fputs_filtered(paddress(arch, msymbol.address()), *vesk_stdout());
    printf_filtered(" in a file compiled without debugging");
    print_overlay_note(arch, msymbol.address(), section);
    printf_filtered(".\n");
    return;
  }

  print_symbol_lead(symbol_print_name(*sym));
  const symbol_impl &impl = symbol_impl_of(sym->aclass_index);
  obj_section *section = symbol_section(*sym);
  // A symbol that computes its location describes itself whatever its class, so this comes before
  // the switch.
  if (impl.ops_computed != nullptr) {
    string_file description;
    // Written to a string first because its end has to be trimmed before the full stop can be
    // added.
    impl.ops_computed->describe_location(sym, context_pc, description);
    std::string text = description.release();
    // A location list and a disassembled expression end their own last line; the full stop belongs on it.
    while (text.ends_with('\n')) text.pop_back();
    printf_filtered("%s.\n", text);
    return;
  }
  // Meaningful only for labels and static storage, the two cases that use it. The others that need
  // a value read its number or its block instead.
  const CORE_ADDR value_address = sym->ginfo.value.address;
  switch (sym->aclass()) {
  case LOC_CONST:
  case LOC_CONST_BYTES: printf_filtered("constant"); break;
  case LOC_LABEL:
    printf_filtered("a label at address ");
    fputs_filtered(paddress(arch, value_address), *vesk_stdout());
    print_overlay_note(arch, value_address, section);
    break;
  case LOC_COMPUTED:
    // Computed symbols have already been described above through ops_computed, so getting here
    // means that the symbol's class was registered without those operations.
    internal_error(__FILE__, __LINE__, "%s: %s", "address_info", "LOC_COMPUTED variable missing a method");
  case LOC_REGISTER: {
    // The register's number comes from its operations; a plain register symbol holds the number itself.
    const int regno =
        impl.ops_register != nullptr ? impl.ops_register->register_number(sym, arch) : int(sym->ginfo.value.ivalue);
    // The register may have no name on this architecture; each use below prints an empty string
    // for a null name.
    const char *regname = veskarch_register_name(arch, regno);
    if (sym->is_argument)
      printf_filtered("an argument in register %s", regname != nullptr ? regname : "");
    else
      printf_filtered("a variable in register %s", regname != nullptr ? regname : "");
    break;
  }
  case LOC_STATIC: print_static_address(arch, value_address, section); break;
  case LOC_REGPARM_ADDR: {
    const int regno =
        impl.ops_register != nullptr ? impl.ops_register->register_number(sym, arch) : int(sym->ginfo.value.ivalue);
    const char *regname = veskarch_register_name(arch, regno);
    // The register holds a pointer to the argument and not the argument itself, hence wording that
    // differs from LOC_REGISTER.
    printf_filtered("address of an argument in register %s", regname != nullptr ? regname : "");
    break;
  }
  case LOC_ARG: printf_filtered("an argument at offset %ld", long(sym->ginfo.value.ivalue)); break;
  case LOC_LOCAL: printf_filtered("a local variable at frame offset %ld", long(sym->ginfo.value.ivalue)); break;
  case LOC_REF_ARG: printf_filtered("a reference argument at offset %ld", long(sym->ginfo.value.ivalue)); break;
  case LOC_TYPEDEF: printf_filtered("a typedef"); break;
  case LOC_BLOCK: {
    // A function's value is its block, so its address is where that block starts.
    const CORE_ADDR start = sym->ginfo.value.block->startaddr;
    printf_filtered("a function at address ");
    fputs_filtered(paddress(arch, start), *vesk_stdout());
    print_overlay_note(arch, start, section);
    break;
  }
  case LOC_UNRESOLVED: describe_unresolved(arch, *sym); break;
  case LOC_OPTIMIZED_OUT: printf_filtered("optimized out"); break;
  default: printf_filtered("of unknown (botched) type"); break;
  }
  // Ends the sentence for every case of the switch, so a new case must print neither a full stop
  // nor a newline.
  printf_filtered(".\n");
}

} // namespace

void _initialize_symbolic_addresses() {
  // Static because the value printers go on using the object after this function returns. The
  // settings are registered by address for the same reason: their storage has to outlast the
  // commands that change them.
  static symbolic_print_services services;
  set_print_services(services);
  command_tables &t = tables();
  symbolic_settings &s = settings();
  add_setshow_uinteger_cmd("max-symbolic-offset", no_class, &s.max_symbolic_offset,
                           "Set the largest offset that will be printed in <symbol+1234> form.",
                           "Show the largest offset that will be printed in <symbol+1234> form.",
                           "Tell VESK to only display the symbolic form of an address if the\n"
                           "offset between the closest earlier symbol and the address is less than\n"
                           "the specified maximum offset.  The default is \"unlimited\", which tells VESK\n"
                           "to always print the symbolic form of an address if any symbol precedes\n"
                           "it.  Zero is equivalent to \"unlimited\".",
                           {}, show_sentence("The largest offset that will be printed in <symbol+1234> form is %s.\n"),
                           t.setprintlist, t.showprintlist);
  add_setshow_boolean_cmd("symbol-filename", no_class, &s.print_symbol_filename,
                          "Set printing of source filename and line number with <symbol>.",
                          "Show printing of source filename and line number with <symbol>.", "", {},
                          show_sentence("Printing of source filename and line number with <symbol> is %s.\n"),
                          t.setprintlist, t.showprintlist);
  add_info("address", address_info, "Describe where symbol SYM is stored.");
  add_info("symbol", sym_info,
           "Describe what symbol is at location ADDR.\n"
           "Only for symbols with fixed locations (global or static scope).");
}

} // namespace vesk
