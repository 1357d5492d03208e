// What SPARC adds to data: the "%r_" forms, unaligned relocations, the alignment check, and the padding of code.
#include "sorna/directives/data.h"
#include "sorna/assembly.h"
#include "sorna/expr/parser.h"
#include "sorna/source/operands.h"
#include "sorna/sparc/encoder.h"

#include <bit>

namespace sorna {
namespace {

// `smallest_size` is in bytes and lets `take_form` refuse a form in a field too narrow to have a
// relocation for it.
struct named_form {
  std::string_view name;
  data_form form;
  unsigned smallest_size;
};

constexpr named_form named_forms[] = {
    {"disp", data_form::disp, 1}, {"plt", data_form::plt, 4}, {"tls_dtpoff", data_form::tls_dtpoff, 4}};

/// Takes "%r_", the name, the width and the opening parenthesis. Null, with nothing taken, when they are not there.
const named_form *take_form(assembly &as, unsigned size) {
  // Works on a copy that is stored back only on full success, so after an error the expression
  // reader starts at the "%" again.
  cursor in = as.in;
  if (!in.accept("%r_")) return nullptr;
  // `accept` moves the copy past the name that matches, so the search also does the consuming.
  const auto *found = std::ranges::find_if(named_forms, [&](const named_form &each) { return in.accept(each.name); });
  if (found == std::end(named_forms)) return nullptr;

  const bool is_too_wide = size > sizeof(uint64_t);
  // The width must repeat the size of the field in bits: in a 4-byte field `%r_disp32(` is taken
  // and `%r_disp64(` is refused. `%r_plt` in a 2-byte field already fails here, as 2 is below its
  // smallest size of 4.
  if (size < found->smallest_size || (is_too_wide && found->form != data_form::disp)) {
    as_bad(as, "Illegal operands: %%r_%s in %d-byte data field", found->name, size);
  } else if (is_too_wide || !in.accept(std::to_string(8 * size))) {
    as_bad(as, "Illegal operands: Only %%r_%s%d allowed in %d-byte data fields", found->name, 8 * size, size);
  } else if (!in.accept('(')) {
    as_bad(as, "Illegal operands: %%r_%s%d requires arguments in ()", found->name, 8 * size);
  } else {
    as.in = in;
    return found;
  }
  return nullptr;
}

orx_reloc_code_real_type data_relocation(unsigned size, data_form form, bool is_unaligned) {
  // By the logarithm of the size.
  using codes = std::array<orx_reloc_code_real_type, 4>;
  // A size of 4 has two trailing zero bits and so picks entry 2, the 32-bit code. `at` throws for
  // a size of 16, whose index would be 4.
  constexpr codes aligned = {ORX_RELOC_8, ORX_RELOC_16, ORX_RELOC_32, ORX_RELOC_64};
  constexpr codes unaligned = {ORX_RELOC_8, ORX_RELOC_SPARC_UA16, ORX_RELOC_SPARC_UA32, ORX_RELOC_SPARC_UA64};
  constexpr codes relative = {ORX_RELOC_8_PCREL, ORX_RELOC_16_PCREL, ORX_RELOC_32_PCREL, ORX_RELOC_64_PCREL};
  const bool is_word = size == sizeof(uint32_t);
  switch (form) {
  case data_form::disp: return relative.at(std::countr_zero(size));
  // Two codes are enough for these forms, because `take_form` lets them through for 4 and 8 bytes
  // only.
  case data_form::plt: return is_word ? ORX_RELOC_SPARC_PLT32 : ORX_RELOC_SPARC_PLT64;
  case data_form::tls_dtpoff: return is_word ? ORX_RELOC_SPARC_TLS_DTPOFF32 : ORX_RELOC_SPARC_TLS_DTPOFF64;
  case data_form::plain: break;
  }
  return (is_unaligned ? unaligned : aligned).at(std::countr_zero(size));
}

} // namespace

sparc_encoder::datum sparc_encoder::sparc_cons(unsigned size) {
  cursor &in = as_.in;
  in.skip_blank();
  const named_form *const named = in.peek() == '%' ? take_form(as_, size) : nullptr;
  const expression value = read_expression(as_, in);
  if (named == nullptr) return {value};

  // The opening parenthesis went with the form, so the closing one has to be taken here. After an
  // error the datum still keeps its form, and the caller goes on with the list.
  if (!in.accept(')'))
    as_bad(as_, "Illegal operands: %%r_%s%d requires arguments in ()", named->name, 8 * size);
  else if (!is_it_end_of_statement(in) && in.peek() != ',')
    as_bad(as_, "Illegal operands: garbage after %%r_%s%d()", named->name, 8 * size);
  return {value, named->form};
}

void sparc_encoder::sparc_cons_align(unsigned size) {
  if (!enforce_aligned_data_ || no_align_cons_ || size <= 1) return;
  as_assert(as_, std::has_single_bit(size));
  section_table &sections = as_.sections;
  // In the absolute section the offset is known now and can be tested directly. Elsewhere
  // addresses may still move, so an alignment test fragment is left behind for
  // `sparc_handle_align` to judge.
  if (sections.now_seg().is_absolute()) {
    if (sections.abs_section_offset % size != 0) as_bad(as_, "misaligned data");
    return;
  }
  const int power = std::countr_zero(size);
  // The offset carries the exponent, not the byte count: 3 for data of 8 bytes.
  sections.frag_var(1, {.fr_type = rs_align_test, .fr_var = 1, .fr_offset = power});
  sections.now_seg().record_alignment(power);
}

void sparc_encoder::unaligned_cons(int size) {
  // The flag has to be up while `cons` reads the list: it switches off the test in
  // `sparc_cons_align` and selects the unaligned codes in `cons_fix_new_sparc`.
  no_align_cons_ = true;
  cons(as_, size);
  no_align_cons_ = false;
}

void sparc_encoder::cons_fix_new_sparc(frag_position place, unsigned size, const expression &value, data_form form) {
  // The relative codes say themselves that they are; the assembler never works them out.
  fix_new_exp(as_, place, size, value, false, data_relocation(size, form, no_align_cons_));
}

void sparc_encoder::sparc_handle_align(fragment &frag) {
  if (frag.fr_type != rs_align_test && frag.fr_type != rs_align_code) return;
  // This is the gap between the end of the fixed part and the next fragment. For a test fragment,
  // any gap at all means that the data was not aligned.
  const uint64_t padding = frag.fr_next->fr_address - frag.fr_address - frag.fr_fix;
  if (frag.fr_type == rs_align_test) {
    if (padding != 0) as_bad_where(as_, frag.where, "misaligned data");
    return;
  }

  // The bytes up to the next word stay zero.
  frag.fr_fix += padding % sparc_insn_size;
  const uint64_t words = padding / sparc_insn_size;

  // On V9 it is quicker to branch over more than two no-ops than to run them.
  using namespace sparc_fields;
  // A padding of 22 bytes gives 2 zero bytes and 5 words. The branch takes the first word and
  // jumps 5 words from itself, just past the padding; being annulled, it skips its delay slot too.
  // The displacement is signed, hence the bound of half its range.
  if (architecture_.allows_v9() && words > 2 && words < uint64_t{1} << (disp19.width - 1)) {
    store_unsigned(frag.fr_literal(frag.fr_fix, sparc_insn_size),
                   sparc_words::branch_always_predicted | annul(1) | disp19(words));
    frag.fr_fix += sparc_insn_size;
  }
  // What remains after the fixed part is filled by repeating this one-word pattern.
  frag.fr_var = sparc_insn_size;
  store_unsigned(frag.pattern(), sparc_words::nop);
}

} // namespace sorna
