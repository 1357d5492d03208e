/*
 * Carries out the directives that give a symbol its ELF properties, and the one that sets object
 * attributes. The handlers read from the assembly's cursor and write to the symbol, its extras or
 * the ELF data of the output file. Some faults end the handler through refuse_statement, while
 * others are reported and the reading goes on. Tags that were set are noted in the directive
 * state, where obj_elf_seen_attribute looks them up.
 */
#include "sorna/directives/elf_symbols.h"

#include "libquarn/ascii.h"
#include "orx/elf/file_data.h"
#include "sorna/assembly.h"
#include "sorna/directives/common.h"
#include "sorna/directives/directive_state.h"
#include "sorna/directives/symbols.h"
#include "sorna/expr/parser.h"
#include "sorna/source/operands.h"

namespace sorna {
namespace {

// A missing name is reported, yet the lookup goes on with the empty name, so the caller gets a
// symbol in either case.
symbol &read_symbol(assembly &as) {
  const std::string_view name = as.in.take_name();
  if (name.empty()) as_bad(as, "Missing symbol name in directive");
  as.in.skip_blank();
  return as.symbols.local_symbol_convert(as.symbols.symbol_find_or_make(name));
}

// The body runs before the first test, so at least one symbol is demanded. A comma at the end is
// let pass: in "a, b," the comma after b is taken, and the loop then stops at the end of the
// statement.
template <class Action> void for_each_listed_symbol(assembly &as, Action action) {
  do action(read_symbol(as));
  while (accept_comma(as.in) && !as.in.at_end_of_statement());
  demand_empty_rest_of_line(as);
}

void obj_elf_weak(assembly &as, int) {
  for_each_listed_symbol(as, [&](symbol &target) { as.symbols.set_weak(target); });
}

void obj_elf_local(assembly &as, int) {
  for_each_listed_symbol(as, [](symbol &target) {
    target.clear_external();
    target.declared_local = true;
  });
}

void obj_elf_visibility(assembly &as, int visibility) {
  // The old visibility is masked out first, so the last directive wins. With STV_PROTECTED (3) in
  // place, .hidden gives 0 | 2 = 2; without the mask the bits would stay at 3.
  for_each_listed_symbol(as, [&](symbol &target) { target.st_other = (target.st_other & ~STV_MASK) | visibility; });
}

struct symbol_type {
  std::array<std::string_view, 3> spellings;
  symbol_flags flags;
  bool is_common = false;
};

constexpr symbol_type symbol_types[] = {
    {{"function", "2", "STT_FUNC"}, BSF_FUNCTION},
    {{"object", "1", "STT_OBJECT"}, BSF_OBJECT},
    {{"tls_object", "6", "STT_TLS"}, BSF_OBJECT | BSF_THREAD_LOCAL},
    {{"notype", "0", "STT_NOTYPE"}, BSF_NO_FLAGS},
    {{"common", "5", "STT_COMMON"}, BSF_OBJECT, true},
    {{"ostrel_indirect_function", "10", "STT_GNU_IFUNC"}, BSF_FUNCTION | BSF_IFUNC},
    {{"ostrel_unique_object"}, BSF_OBJECT | BSF_UNIQUE},
};

const symbol_type *find_symbol_type(std::string_view name) {
  // An empty name would match the unused, empty spellings of the last row, so it is ruled out
  // here.
  for (const symbol_type &type : symbol_types)
    if (!name.empty() && std::ranges::find(type.spellings, name) != type.spellings.end()) return &type;
  return nullptr;
}

void apply_type(assembly &as, symbol &named, const symbol_type &type) {
  symbol *target = &named;
  // The common type changes what the symbol is, not just its flags. The flags then go to the
  // instance that fresh_instance gives, which need not be the symbol named; null means that the
  // name is already defined, and the flags are left alone.
  if (type.is_common && !named.is_common()) {
    target = fresh_instance(as, named);
    if (!target) return as_bad(as, "symbol '%s' is already defined", named.name);
    make_common(as, *target, 0, 0);
  }
  target->flags.set(type.flags);
  if (type.flags.any(BSF_UNIQUE)) elf_tdata(as.output.stdoutput()).has_gnu_symbols = true;
}

void obj_elf_type(assembly &as, int) {
  cursor &in = as.in;
  symbol &target = read_symbol(as);
  accept_comma(in);
  if (in.peek() == '#' || in.peek() == '@' || in.peek() == '%' || in.peek() == '"') in.advance();
  // The type may be bare, marked with #, @ or %, or quoted, and given by name or number:
  // #function, "function", STT_FUNC and 2 lead to the same row.
  const std::string_view name = ascii::is_digit(in.peek()) ? in.take_while(ascii::is_digit) : in.take_name();
  if (const symbol_type *type = find_symbol_type(name))
    apply_type(as, target, *type);
  else
    as_bad(as, "unrecognized symbol type \"%s\"", name);
  in.accept('"');
  demand_empty_rest_of_line(as);
}

void obj_elf_size(assembly &as, int) {
  const std::string_view name = as.in.take_name();
  if (!accept_comma(as.in)) return refuse_statement(as, "expected comma after name `%s' in .size directive", name);
  expression size = read_expression(as, as.in);
  if (size.X_op == O_absent) {
    as_bad(as, "missing expression in .size directive");
    size = expression::constant(0);
  }

  symbol &target = as.symbols.local_symbol_convert(as.symbols.symbol_find_or_make(name));
  // A known size is stored at once, cut to 32 bits, and drops the pending expression of an earlier
  // .size, so that the later directive holds. A size that is not yet constant, such as .-f, waits
  // in the extras.
  if (size.is_constant()) {
    target.st_size = static_cast<uint32_t>(size.X_add_number);
    if (target.extras) target.extras->pending_size.reset();
  } else {
    as.symbols.extras_of(target).pending_size = size;
  }
  demand_empty_rest_of_line(as);
}

void obj_elf_symver(assembly &as, int) {
  symbol &target = read_symbol(as);
  if (!accept_comma(as.in)) return refuse_statement(as, "expected comma after name in .symver");
  const std::string_view name = as.in.take_while([&](char c) { return as.in.is_part_of_name(c) || c == '@'; });
  auto &stored = as.symbols.extras_of(target).versioned_name;
  if (stored && *stored != name)
    return refuse_statement(as, "multiple versions [`%s'|`%s'] for symbol `%s'", name, *stored, target.name);
  // The exchange yields what was stored before, so the test for @ is made only when the symbol
  // gets its first version name.
  if (!std::exchange(stored, as.notes.copy(name)) && name.find('@') == std::string_view::npos)
    return refuse_statement(as, "missing version name in `%s' for symbol `%s'", name, target.name);
  demand_empty_rest_of_line(as);
}

/// Reads the operands of `.ostrel_attribute` and sets the attribute. Gives what is wrong with them, if anything is.
std::optional<std::string> obj_elf_vendor_attribute(assembly &as) {
  cursor &in = as.in;
  in.skip_blank();
  if (ascii::is_idst(in.peek())) return format("Attribute name not recognised: %s", in.take_while(ascii::is_idnum));
  const expression number = ascii::is_digit(in.peek()) ? read_expression(as, in) : expression{};
  if (!number.is_constant() || !accept_comma(in)) return "expected <tag> , <value>";
  const auto tag = static_cast<uint32_t>(number.X_add_number);
  // Run only after the attribute has been set, so a faulty statement does not mark its tag as set
  // by the source.
  const auto record = [&] { as.state->attributes_set.insert(tag); };

  const bool has_integer = elf_attribute_takes_integer(tag);
  // A tag without an integer consumes no input here; the constant 0 just lets it pass the next
  // test. A tag that takes both has the form tag, 1, "text".
  const expression integer = has_integer ? read_expression(as, in) : expression::constant(0);
  if (!integer.is_constant()) return "expected numeric constant";
  const auto value = static_cast<uint32_t>(integer.X_add_number);
  elf_object_attributes &attributes = elf_tdata(as.output.stdoutput()).attributes;
  if (!elf_attribute_takes_string(tag)) {
    attributes.add_int(tag, value);
    record();
    return std::nullopt;
  }

  if (has_integer && !accept_comma(in)) return "expected comma";
  if (in.peek() != '"') return "bad string constant";
  if (const auto text = demand_copy_C_string(as)) {
    has_integer ? attributes.add_int_string(tag, value, *text) : attributes.add_string(tag, *text);
    record();
  }
  return std::nullopt;
}

void obj_elf_ostrel_attribute(assembly &as, int) {
  const auto fault = obj_elf_vendor_attribute(as);
  if (!fault) return demand_empty_rest_of_line(as);
  refuse_statement(as, "%s", *fault);
}

constexpr pseudo_op rows[] = {
    {"weak", obj_elf_weak},
    {"local", obj_elf_local},
    {"internal", obj_elf_visibility, STV_INTERNAL},
    {"hidden", obj_elf_visibility, STV_HIDDEN},
    {"protected", obj_elf_visibility, STV_PROTECTED},
    {"type", obj_elf_type},
    {"size", obj_elf_size},
    {"symver", obj_elf_symver},
    {"ostrel_attribute", obj_elf_ostrel_attribute},
};

} // namespace

pseudo_table elf_symbol_directives() { return rows; }

bool obj_elf_seen_attribute(const assembly &as, uint32_t tag) { return as.state->attributes_set.contains(tag); }

} // namespace sorna
