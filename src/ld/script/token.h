// The tokens of the script languages. Operator and function tokens double as the codes of expression nodes.
#pragma once

#include <cstdint>
#include <string_view>

namespace ld {

// clang-format off
enum class token_kind : std::uint8_t {
  /// The end of the outermost input, and of an included one.
  END_OF_INPUT, END,
  INT, NAME, LNAME, VERS_TAG, VERS_IDENTIFIER, NEWLINE,

  LPAREN, RPAREN, LBRACE, RBRACE, LBRACKET, RBRACKET, COMMA, COLON, SEMICOLON, QUESTION,
  PLUS, MINUS, STAR, SLASH, PERCENT, AMPERSAND, BAR, TILDE, BANG, LESS, GREATER,
  LSHIFT, RSHIFT, OROR, ANDAND, EQ, NE, LE, GE,
  ASSIGN, PLUSEQ, MINUSEQ, MULTEQ, DIVEQ, LSHIFTEQ, RSHIFTEQ, ANDEQ, OREQ,

  // Functions.
  ABSOLUTE, ADDR, ALIGN_K, ALIGNOF, ASSERT_K, BLOCK, CONSTANT, DATA_SEGMENT_ALIGN, DATA_SEGMENT_END,
  DATA_SEGMENT_RELRO_END, DEFINED, LENGTH, LOADADDR, LOG2CEIL, MAX_K, MIN_K, NEXT, ORIGIN, SEGMENT_START, SIZEOF,
  SIZEOF_HEADERS,

  // Commands.
  AFTER, AS_NEEDED, BEFORE, ENTRY, EXTERN, FLOAT, FORCE_COMMON_ALLOCATION, GROUP, HIDDEN, HLL, INCLUDE,
  INHIBIT_COMMON_ALLOCATION, INPUT, INSERT_K, LD_FEATURE, MAP, MEMORY, NOCROSSREFS, NOFLOAT, OUTPUT, OUTPUT_ARCH,
  OUTPUT_FORMAT, PHDRS, PROVIDE, PROVIDE_HIDDEN, REGION_ALIAS, SEARCH_DIR, SECTIONS, STARTUP, SYSLIB, TARGET_K,
  VERSIONK,

  // Output section descriptions.
  ALIGN_WITH_INPUT, AT, BIND, BYTE, CONSTRUCTORS, COPY, CREATE_OBJECT_SYMBOLS, DSECT, EXCLUDE_FILE, FILL, INFO,
  INPUT_SECTION_FLAGS, KEEP, LONG, NOLOAD, ONLY_IF_RO, ONLY_IF_RW, OVERLAY, QUAD, SHORT, SORT_BY_ALIGNMENT,
  SORT_BY_INIT_PRIORITY, SORT_BY_NAME, SORT_NONE, SPECIAL, SQUAD, SUBALIGN,

  // MRI scripts.
  ALIAS, ALIGNMOD, BASE, CASE, CHIP, ENDWORD, FORMAT, LIST, LOAD, NAMEWORD, ORDER, PUBLIC, SECT, START, TRUNCATE,

  // Version nodes.
  GLOBAL, LOCAL,
};
// clang-format on

struct token {
  token_kind kind = token_kind::END_OF_INPUT;
  /// A name's text; for an INT written as plain "0x...", its digits. The text lives as long as the lexer.
  std::string_view text;
  std::uint64_t value = 0;
};

/// How an operator or keyword is written.
std::string_view token_text(token_kind kind);

} // namespace ld
