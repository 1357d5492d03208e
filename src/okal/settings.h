// All that the command line decides about a run.
#pragma once

#include "libquarn/demangle/demangle.h"
#include "libquarn/flag_set.h"
#include "okal/messages.h"

#include <optional>
#include <string_view>
#include <vector>

namespace okal {

/// The reports and actions of a run.
using style_set = flag_set<struct style_tag>;
inline constexpr style_set style_flat_profile{0x01};
inline constexpr style_set style_call_graph{0x02};
inline constexpr style_set style_summary_file{0x04};
inline constexpr style_set style_execution_counts{0x08};
inline constexpr style_set style_annotated_source{0x10};
inline constexpr style_set style_file_information{0x20};
inline constexpr style_set style_function_order{0x40};
inline constexpr style_set style_file_order{0x80};

enum File_Format { FF_AUTO, FF_MAGIC, FF_BSD, FF_BSD44, FF_PROF };

/// What a symbol specification can be given for. Each excluding table follows its including one.
enum Table_Id {
  INCL_GRAPH,
  EXCL_GRAPH,
  INCL_ARCS,
  EXCL_ARCS,
  INCL_FLAT,
  EXCL_FLAT,
  INCL_TIME,
  EXCL_TIME,
  INCL_ANNO,
  EXCL_ANNO,
  INCL_EXEC,
  EXCL_EXEC,
  NUM_TABLES
};

/// A symbol specification as the user wrote it.
struct sym_id {
  std::string_view spec;
  Table_Id which_table;
};

/// The texts point into the command line and the environment.
struct settings {
  void sym_id_add(std::string_view spec, Table_Id table) { id_list.push_back({spec, table}); }

  std::string_view a_out_name = "a.out";
  std::vector<std::string_view> gmon_names = {"gmon.out"};
  std::optional<std::string_view> external_symbol_table;
  std::optional<std::string_view> function_mapping_file;
  std::vector<std::string_view> src_search_list;
  File_Format file_format = FF_AUTO;

  style_set output_style;
  style_set user_specified; ///< The styles that an option switched on or off.
  std::vector<sym_id> id_list;
  tracer trace;

  bool ignore_direct_calls = false; ///< Add the calls that are in the code but were never made.
  bool ignore_static_funcs = false;
  bool ignore_non_functions = false;
  bool ignore_zeros = true;
  bool line_granularity = false;

  bool bsd_style_output = false;
  bool demangle = true;
  demangling_styles demangling_style = auto_demangling;
  bool print_descriptions = true;
  bool print_path = false;
  bool inline_file_names = false;
  int output_width = 80;

  uint64_t bb_min_calls = 1;
  int bb_table_length = 10;
  bool bb_annotate_all_lines = false;
  bool create_annotation_files = false;
};

} // namespace okal
