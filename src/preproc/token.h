// Preprocessing tokens: their types, flags and values, and the table of their spellings.
#pragma once

#include "preproc/source_location.h"

#include <array>
#include <cstdint>
#include <string_view>

struct cpp_hashnode;

enum cpp_ttype : uint8_t {
  CPP_EQ,
  CPP_NOT,
  CPP_GREATER,
  CPP_LESS,
  CPP_PLUS,
  CPP_MINUS,
  CPP_MULT,
  CPP_DIV,
  CPP_MOD,
  CPP_AND,
  CPP_OR,
  CPP_XOR,
  CPP_RSHIFT,
  CPP_LSHIFT,
  CPP_COMPL,
  CPP_AND_AND,
  CPP_OR_OR,
  CPP_QUERY,
  CPP_COLON,
  CPP_COMMA,
  CPP_OPEN_PAREN,
  CPP_CLOSE_PAREN,
  CPP_EOF,
  CPP_EQ_EQ,
  CPP_NOT_EQ,
  CPP_GREATER_EQ,
  CPP_LESS_EQ,
  CPP_PLUS_EQ,
  CPP_MINUS_EQ,
  CPP_MULT_EQ,
  CPP_DIV_EQ,
  CPP_MOD_EQ,
  CPP_AND_EQ,
  CPP_OR_EQ,
  CPP_XOR_EQ,
  CPP_RSHIFT_EQ,
  CPP_LSHIFT_EQ,
  CPP_HASH,
  CPP_PASTE,
  CPP_OPEN_SQUARE,
  CPP_CLOSE_SQUARE,
  CPP_OPEN_BRACE,
  CPP_CLOSE_BRACE,
  CPP_SEMICOLON,
  CPP_ELLIPSIS,
  CPP_PLUS_PLUS,
  CPP_MINUS_MINUS,
  CPP_DEREF,
  CPP_DOT,
  CPP_SCOPE,
  CPP_DEREF_STAR,
  CPP_DOT_STAR,
  CPP_ATSIGN,
  CPP_NAME,
  CPP_AT_NAME,
  CPP_NUMBER,
  CPP_CHAR,
  CPP_WCHAR,
  CPP_CHAR16,
  CPP_CHAR32,
  CPP_OTHER,
  CPP_STRING,
  CPP_WSTRING,
  CPP_STRING16,
  CPP_STRING32,
  CPP_UTF8STRING,
  CPP_OBJC_STRING,
  CPP_HEADER_NAME,
  CPP_CHAR_USERDEF,
  CPP_WCHAR_USERDEF,
  CPP_CHAR16_USERDEF,
  CPP_CHAR32_USERDEF,
  CPP_STRING_USERDEF,
  CPP_WSTRING_USERDEF,
  CPP_STRING16_USERDEF,
  CPP_STRING32_USERDEF,
  CPP_UTF8STRING_USERDEF,
  CPP_COMMENT,
  CPP_MACRO_ARG,
  CPP_PRAGMA,
  CPP_PRAGMA_EOL,
  CPP_PADDING,
  N_TTYPES
};
static_assert(CPP_LESS_EQ == 26 && CPP_ATSIGN == 52 && CPP_PADDING == 81 && N_TTYPES == 82);

/// The operators up to here can take a following "=" to form another operator.
inline constexpr cpp_ttype CPP_LAST_EQ = CPP_LSHIFT;
inline constexpr cpp_ttype CPP_FIRST_DIGRAPH = CPP_HASH;
inline constexpr cpp_ttype CPP_LAST_PUNCTUATOR = CPP_ATSIGN;
inline constexpr cpp_ttype CPP_LAST_CPP_OP = CPP_LESS_EQ;

enum spell_type : uint8_t { SPELL_OPERATOR, SPELL_IDENT, SPELL_LITERAL, SPELL_NONE };

struct token_spelling {
  spell_type category;
  /// An operator's spelling, or the short name of any other type.
  std::string_view name;
};

/// One row for each `cpp_ttype`.
extern const std::array<token_spelling, N_TTYPES> token_spellings;
/// By type from `CPP_HASH` on.
inline constexpr std::array<std::string_view, 6> digraph_spellings = {"%:", "%:%:", "<:", ":>", "<%", "%>"};

enum token_flag : uint16_t {
  TF_PREV_WHITE = 0x001,
  TF_DIGRAPH = 0x002,
  TF_STRINGIFY_ARG = 0x004,
  TF_PASTE_LEFT = 0x008,
  TF_NAMED_OP = 0x010,
  TF_NO_EXPAND = 0x020,
  TF_BOL = 0x040,
  TF_PURE_ZERO = 0x080,
  TF_SP_DIGRAPH = 0x100,
  TF_SP_PREV_WHITE = 0x200,
};

/// A literal's spelling, not necessarily NUL-terminated for the client.
struct cpp_string {
  uint32_t len = 0;
  const unsigned char *text = nullptr;

  std::string_view view() const { return {reinterpret_cast<const char *>(text), len}; }
};

/// Which member of a token's value holds; `cpp_token_val_index` gives it from the type.
enum cpp_token_fld_kind : uint8_t {
  CPP_TOKEN_FLD_NODE,
  CPP_TOKEN_FLD_SOURCE,
  CPP_TOKEN_FLD_STR,
  CPP_TOKEN_FLD_ARG_NO,
  CPP_TOKEN_FLD_TOKEN_NO,
  CPP_TOKEN_FLD_PRAGMA,
  CPP_TOKEN_FLD_NONE
};

struct cpp_token {
  source_location src_loc = unknown_location;
  cpp_ttype type = CPP_EOF;
  uint16_t flags = 0;
  union value {
    /// An identifier; for a named operator also the punctuator, which keeps the identifier as `node`.
    struct {
      cpp_hashnode *node;
      /// The node as spelt; differs from `node` only for identifiers made of universal character names.
      cpp_hashnode *spelling;
    } node;
    /// For `CPP_PADDING`, the token that it stands after, or null.
    const cpp_token *source;
    cpp_string str;
    struct {
      uint32_t arg_no;
      cpp_hashnode *spelling;
    } macro_arg;
    /// For `CPP_PASTE`, which paste of a definition it is.
    uint32_t token_no;
    uint32_t pragma;
  } val{};

  bool has(token_flag flag) const { return (flags & flag) != 0; }
};

cpp_token_fld_kind cpp_token_val_index(const cpp_token &token);
