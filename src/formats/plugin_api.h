// The interface between a linker and its plug-ins. The layouts and numbers are fixed: plug-ins are built elsewhere.
//
// The host calls the plug-in's `onload` with a transfer vector, a list of tagged values and entry points that ends with
// `LDPT_NULL`. Through those entry points the plug-in registers its hooks and, later, reports symbols and adds files.
#pragma once

#include <cstdint>
#include <sys/types.h>

inline constexpr int LD_PLUGIN_API_VERSION = 1;

enum ld_plugin_status : int { LDPS_OK, LDPS_NO_SYMS, LDPS_BAD_HANDLE, LDPS_ERR };

enum ld_plugin_output_file_type : int { LDPO_REL, LDPO_EXEC, LDPO_DYN, LDPO_PIE };

enum ld_plugin_level : int { LDPL_INFO, LDPL_WARNING, LDPL_ERROR, LDPL_FATAL };

enum ld_plugin_symbol_kind : int { LDPK_DEF, LDPK_WEAKDEF, LDPK_UNDEF, LDPK_WEAKUNDEF, LDPK_COMMON };

enum ld_plugin_symbol_visibility : int { LDPV_DEFAULT, LDPV_PROTECTED, LDPV_INTERNAL, LDPV_HIDDEN };

/// What became of a plug-in's symbol in the link. "IR" is the intermediate code that only the plug-in can read.
enum ld_plugin_symbol_resolution : int {
  LDPR_UNKNOWN,
  LDPR_UNDEF,
  LDPR_PREVAILING_DEF,           ///< This definition is used, and real objects refer to it.
  LDPR_PREVAILING_DEF_IRONLY,    ///< It is used, but only IR refers to it.
  LDPR_PREEMPTED_REG,            ///< A real object's definition is used instead.
  LDPR_PREEMPTED_IR,             ///< Another IR file's definition is used instead.
  LDPR_RESOLVED_IR,              ///< This reference is met by an IR file.
  LDPR_RESOLVED_EXEC,            ///< It is met by a real object.
  LDPR_RESOLVED_DYN,             ///< It is met by a shared object.
  LDPR_PREVAILING_DEF_IRONLY_EXP ///< Only IR refers to this definition, but it is visible from outside.
};

/// A file, or an archive member within one, that is offered to a plug-in.
struct ld_plugin_input_file {
  const char *name;
  int fd;
  off_t offset;
  off_t filesize;
  void *handle; ///< The host's token for the file, which the plug-in hands back.
};

struct ld_plugin_symbol {
  const char *name;
  const char *version; ///< May be null.
  int def;             ///< An `ld_plugin_symbol_kind`.
  int visibility;      ///< An `ld_plugin_symbol_visibility`.
  uint64_t size;
  const char *comdat_key; ///< May be null.
  int resolution;         ///< An `ld_plugin_symbol_resolution`, filled in by the host.
};

// The plug-in's hooks.
using ld_plugin_claim_file_handler = ld_plugin_status (*)(const ld_plugin_input_file *file, int *claimed);
using ld_plugin_all_symbols_read_handler = ld_plugin_status (*)();
using ld_plugin_cleanup_handler = ld_plugin_status (*)();

enum ld_plugin_tag : int {
  LDPT_NULL = 0,
  LDPT_API_VERSION = 1,
  LDPT_LINKER_OUTPUT = 3,
  LDPT_OPTION = 4,
  LDPT_REGISTER_CLAIM_FILE_HOOK = 5,
  LDPT_REGISTER_ALL_SYMBOLS_READ_HOOK = 6,
  LDPT_REGISTER_CLEANUP_HOOK = 7,
  LDPT_ADD_SYMBOLS = 8,
  LDPT_GET_SYMBOLS = 9,
  LDPT_ADD_INPUT_FILE = 10,
  LDPT_MESSAGE = 11,
  LDPT_GET_INPUT_FILE = 12,
  LDPT_RELEASE_INPUT_FILE = 13,
  LDPT_ADD_INPUT_LIBRARY = 14,
  LDPT_OUTPUT_NAME = 15,
  LDPT_SET_EXTRA_LIBRARY_PATH = 16,
  LDPT_OSTREL_LD_VERSION = 17,
  LDPT_GET_SYMBOLS_V2 = 25,
};

/// One entry of the transfer vector; the tag tells which member is meant.
struct ld_plugin_tv {
  ld_plugin_tag tv_tag;
  union {
    int number;
    const char *text;
    ld_plugin_status (*message)(int level, const char *format, ...);
    ld_plugin_status (*register_claim_file)(ld_plugin_claim_file_handler handler);
    ld_plugin_status (*register_all_symbols_read)(ld_plugin_all_symbols_read_handler handler);
    ld_plugin_status (*register_cleanup)(ld_plugin_cleanup_handler handler);
    ld_plugin_status (*add_symbols)(void *handle, int count, const ld_plugin_symbol *symbols);
    ld_plugin_status (*get_symbols)(const void *handle, int count, ld_plugin_symbol *symbols);
    ld_plugin_status (*get_input_file)(const void *handle, ld_plugin_input_file *file);
    ld_plugin_status (*release_input_file)(const void *handle);
    ld_plugin_status (*add_path)(const char *path); ///< An input file, a library or a search directory.
  } tv_u;
};

/// The plug-in's entry point, named "onload".
using ld_plugin_onload = ld_plugin_status (*)(ld_plugin_tv *vector);
