// What a client sets before it reads: the language, the options and the call-backs.
#pragma once

#include "libquarn/format.h"
#include "preproc/source_location.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct cpp_reader;
struct cpp_token;
struct cpp_hashnode;
struct cpp_dir;
struct line_map_ordinary;

enum c_lang : uint8_t {
  CLK_OSTRELC89,
  CLK_OSTRELC99,
  CLK_OSTRELC11,
  CLK_STDC89,
  CLK_STDC94,
  CLK_STDC99,
  CLK_STDC11,
  CLK_OSTRELCXX,
  CLK_CXX98,
  CLK_OSTRELCXX11,
  CLK_CXX11,
  CLK_ASM
};

enum cpp_normalize_level : uint8_t { normalized_KC, normalized_C, normalized_identifier_C, normalized_none };

enum cpp_deps_style : uint8_t {
  DEPS_NONE,
  /// User headers only.
  DEPS_USER,
  /// System headers too.
  DEPS_SYSTEM
};

struct cpp_options {
  uint32_t tabstop = 8;
  c_lang lang = CLK_OSTRELC89;
  bool cplusplus = false;
  bool cplusplus_comments = false;
  bool objc = false;
  bool discard_comments = true;
  bool discard_comments_in_macro_exp = true;
  bool trigraphs = false;
  bool digraphs = false;
  bool extended_numbers = false;
  bool uliterals = false;
  bool rliterals = false;
  bool print_include_names = false;
  bool cpp_warn_deprecated = true;
  bool warn_comments = false;
  bool warn_missing_include_dirs = false;
  /// 2 until `cpp_post_options` decides.
  uint8_t warn_trigraphs = 2;
  bool warn_multichar = true;
  bool cpp_warn_traditional = false;
  bool cpp_warn_long_long = false;
  bool warn_endif_labels = true;
  bool warn_num_sign_change = false;
  bool warn_variadic_macros = true;
  bool warn_builtin_macro_redefined = true;
  bool remap = false;
  bool dollars_in_ident = true;
  bool extended_identifiers = false;
  bool warn_dollars = true;
  bool warn_undef = false;
  bool warn_unused_macros = false;
  bool c99 = false;
  bool std = false;
  bool cpp_pedantic = false;
  bool preprocessed = false;
  bool debug = false;
  /// 0 off; 1 one location for each argument; 2 one for each token.
  uint8_t track_macro_expansion = 2;
  bool operator_names = true;
  bool warn_cxx_operator_names = false;
  bool traditional = false;
  bool user_literals = false;
  bool warn_literal_suffix = true;
  bool ext_numeric_literals = true;
  std::string narrow_charset = "UTF-8";
  /// Empty for the default.
  std::string wide_charset;
  std::string input_charset = "UTF-8";
  cpp_normalize_level warn_normalize = normalized_C;
  bool warn_invalid_pch = false;
  bool restore_pch_deps = false;
  struct {
    cpp_deps_style style = DEPS_NONE;
    bool missing_files = false;
    bool phony_targets = false;
    bool ignore_main_file = false;
    bool need_preprocessor_output = false;
  } deps;
  size_t precision = 64;
  size_t char_precision = 8;
  size_t int_precision = 32;
  size_t wchar_precision = 32;
  bool unsigned_char = false;
  bool unsigned_wchar = true;
  bool bytes_big_endian = true;
  bool stdc_0_in_system_headers = false;
  bool directives_only = false;
  bool canonical_system_headers = true;
};

/// The severity that a diagnostic is handed to the client with.
enum cpp_message_level : uint8_t {
  CPP_DL_WARNING,
  /// Also wanted inside system headers.
  CPP_DL_WARNING_SYSHDR,
  CPP_DL_PEDWARN,
  CPP_DL_ERROR,
  CPP_DL_ICE,
  CPP_DL_NOTE,
  CPP_DL_FATAL
};

/// The warning option that governs a diagnostic.
enum cpp_warning_option : uint8_t {
  CPP_W_NONE,
  CPP_W_DEPRECATED,
  CPP_W_COMMENTS,
  CPP_W_MISSING_INCLUDE_DIRS,
  CPP_W_TRIGRAPHS,
  CPP_W_MULTICHAR,
  CPP_W_TRADITIONAL,
  CPP_W_LONG_LONG,
  CPP_W_ENDIF_LABELS,
  CPP_W_NUM_SIGN_CHANGE,
  CPP_W_VARIADIC_MACROS,
  CPP_W_BUILTIN_MACRO_REDEFINED,
  CPP_W_DOLLARS,
  CPP_W_UNDEF,
  CPP_W_UNUSED_MACROS,
  CPP_W_CXX_OPERATOR_NAMES,
  CPP_W_NORMALIZE,
  CPP_W_INVALID_PCH,
  CPP_W_WARNING_DIRECTIVE,
  CPP_W_LITERAL_SUFFIX
};

/// The client's hooks; all but `error` may be left empty.
struct cpp_callbacks {
  std::function<void(cpp_reader *, const cpp_token *, int parsing_args)> line_change;
  /// The map is null at the end of the main file.
  std::function<void(cpp_reader *, const line_map_ordinary *)> file_change;
  std::function<void(cpp_reader *, std::string_view dir)> dir_change;
  std::function<void(cpp_reader *, source_location, std::string_view directive, std::string_view name, bool angle,
                     const cpp_token **comments)>
      include;
  std::function<void(cpp_reader *, source_location, cpp_hashnode *)> define, undef;
  std::function<void(cpp_reader *, source_location, std::string_view)> ident;
  std::function<void(cpp_reader *, source_location)> def_pragma;
  std::function<int(cpp_reader *, std::string_view name, int fd)> valid_pch;
  std::function<void(cpp_reader *, std::string_view name, int fd, std::string_view original)> read_pch;
  /// Gives a path to try, or nothing; may change the directory.
  std::function<std::optional<std::string>(cpp_reader *, std::string_view header, cpp_dir **)> missing_header;
  std::function<cpp_hashnode *(cpp_reader *, const cpp_token *)> macro_to_expand;
  /// Every diagnostic; the arguments fit the format's directives (see libquarn/format.h). True when it was shown.
  std::function<bool(cpp_reader *, cpp_message_level, cpp_warning_option, source_location, unsigned column,
                     std::string_view format, std::span<const format_argument> arguments)>
      error;
  std::function<void(cpp_reader *, source_location, cpp_hashnode *)> used_define, used_undef, used;
  std::function<void(cpp_reader *)> before_define;
  std::function<bool(cpp_reader *, cpp_hashnode *)> user_builtin_macro;
};
