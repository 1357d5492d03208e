// The one table of SPARC instruction forms: the assembler encodes from it, and the disassembler decodes with it.
#pragma once

#include "opcodes/architecture.h"

#include <span>
#include <string_view>

using sparc_opcode_flags = flag_set<struct sparc_opcode_flags_tag, uint8_t>;

/// Has a delay slot.
inline constexpr sparc_opcode_flags SPARC_F_DELAYED{0x1};
/// Another spelling of some other row's instruction.
inline constexpr sparc_opcode_flags SPARC_F_ALIAS{0x2};
inline constexpr sparc_opcode_flags SPARC_F_UNCOND_BRANCH{0x4}, SPARC_F_COND_BRANCH{0x8}, SPARC_F_CALL{0x10};
inline constexpr sparc_opcode_flags SPARC_F_FLOAT{0x20}, SPARC_F_FLOAT_BRANCH{0x40};
/// The alias to print when a word has several.
inline constexpr sparc_opcode_flags SPARC_F_PREFERRED{0x80};

/// A few characters held in the row itself, so that the table can be put together while compiling. A NUL follows them.
class sparc_opcode_text {
public:
  constexpr sparc_opcode_text() = default;
  constexpr sparc_opcode_text(const char *text) { append(text); }

  constexpr operator std::string_view() const { return {characters_, size_}; }
  constexpr std::string_view view() const { return *this; }

  friend constexpr sparc_opcode_text operator+(sparc_opcode_text left, const sparc_opcode_text &right) {
    left.append(right.characters_);
    return left;
  }

private:
  constexpr void append(const char *text) {
    while (*text != '\0') characters_[size_++] = *text++;
    characters_[size_] = '\0';
  }

  char characters_[15] = {};
  uint8_t size_ = 0;
};

/// One form of an instruction. Each character of `args` stands for an operand or for itself:
///
///     1 2 d      integer register in rs1, rs2, rd      r O        one register in rs1 and rd, in rs2 and rd
///     e f 4 g    single register in rs1, rs2, rs3, rd  v B 5 H    double register, likewise
///     V R J      quad register in rs1, rs2, rd         }          double register in rd that repeats rs2
///     b c D      coprocessor register in rs1, rs2, rd  U u        SPARClet coprocessor register in rs1, rd
///     i I j      signed immediate of 13, 11, 10 bits   X Y 3 )    unsigned one of 5, 6, 3 bits, and of 5 bits in rs3
///     h n        the constant of sethi, of unimp       x          the nine bits of opf
///     L l G k =  target, 30, 22, 19, 16, 10 bits away  K A *      membar mask, address space, prefetch function
///     M m        %asrN in rs1, rd                      / _        named ancillary state register in rs1, rd
///     ? !        privileged register in rs1, rd        $ %        hyperprivileged register in rs1, rd
///     ,a ,T ,N   the suffixes a, pt and pn             #          the register count of a call, which is not encoded
///     S 0        the mark and the value of the `set` family, which the assembler expands
///
/// The letters that stand for one fixed register are listed by `sparc_fixed_register`.
struct sparc_opcode {
  sparc_opcode_text name;
  /// The bits that must be one, and those that must be zero. All others belong to the operands.
  uint32_t match = 0, lose = 0;
  sparc_opcode_text args;
  sparc_opcode_flags flags;
  /// How many of the operands are registers.
  uint8_t register_count = 0;
  sparc_arch_mask architecture = 0;
  sparc_hwcaps hwcaps;

  constexpr bool matches(uint32_t word) const { return (word & (match | lose)) == match; }
};

/// All the rows. Those of one mnemonic stand together, in the order in which the assembler tries them.
extern const std::span<const sparc_opcode> sparc_opcodes;

/// The rows of a mnemonic; none when it is unknown. Takes constant time.
std::span<const sparc_opcode> sparc_opcode_lookup(std::string_view mnemonic);

/// The row to print for `word` on a processor of the given levels: the most specific one. Null when there is none.
const sparc_opcode *sparc_opcode_decode(uint32_t word, sparc_arch_mask levels);

/// Whether `word` transfers control after a delay slot, at the given levels or, failing those, at any other.
bool sparc_is_delayed_transfer(uint32_t word, sparc_arch_mask levels);

/// The register for which an operand letter always stands; empty for every other letter.
constexpr std::string_view sparc_fixed_register(char letter) {
  switch (letter) {
  case '6': return "%fcc0";
  case '7': return "%fcc1";
  case '8': return "%fcc2";
  case '9': return "%fcc3";
  case 'z': return "%icc";
  case 'Z': return "%xcc";
  case 'E': return "%ccr";
  case 's': return "%fprs";
  case '{': return "%mcdper";
  case 'o': return "%asi";
  case 'W': return "%tick";
  case 'P': return "%pc";
  case 'C': return "%csr";
  case 'F': return "%fsr";
  case '(': return "%efsr";
  case 'p': return "%psr";
  case 'q': return "%fq";
  case 'Q': return "%cq";
  case 't': return "%tbr";
  case 'w': return "%wim";
  case 'y': return "%y";
  default: return {};
  }
}
