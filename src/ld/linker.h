// One run of the linker. It owns everything about the link, and is handed to each of the steps.
#pragma once

#include "ld/emulation/emulation.h"
#include "ld/input/constructor_sets.h"
#include "ld/input/file_search.h"
#include "ld/input/input_loader.h"
#include "ld/input/link_callbacks.h"
#include "ld/input/plugins.h"
#include "ld/layout/section_sizer.h"
#include "ld/options/settings.h"
#include "ld/output/output_file.h"
#include "ld/report/cross_references.h"
#include "ld/report/link_map.h"
#include "ld/report/messages.h"
#include "ld/script/evaluator.h"
#include "ld/script/expression_builder.h"
#include "ld/script/lexer.h"
#include "ld/script/memory_regions.h"
#include "ld/script/statement_tree.h"
#include "ld/script/version_script.h"
#include "libquarn/program.h"
#include "orx/core/error.h"
#include "orx/core/library.h"

namespace ld {

class linker {
public:
  linker(const target_configuration &configured, argument_vector command_line);
  linker(const linker &) = delete;
  linker &operator=(const linker &) = delete;

  /// Links, and gives the exit status. A fatal error leaves through `xexit`.
  int run();

  /// The output file, and the link operations of its format; only once it has been opened.
  orx &output_orx() const { return *link_info.output_orx; }
  const orx_link_operations &output_operations() const { return orx_link_operations_of(output_orx()); }

  const target_configuration &configuration;
  argument_vector arguments;
  orx_library library;
  settings options;
  orx_link_info link_info;
  messages report{options, link_info};
  std::unique_ptr<ld_emulation> emulation;

  // What the scripts say.
  lexer scanner{report};
  statement_tree tree;
  memory_regions regions{report, scanner.position()};
  evaluator expld{options, link_info, report, tree, regions};
  expression_builder expressions{expld, report, scanner.position()};
  version_script versions{*this};

  // The inputs.
  file_search search{*this};
  input_loader inputs{*this};
  link_callbacks callbacks{*this};
  plugin_host plugins{*this};
  constructor_sets sets{*this};

  // What is made of them.
  section_sizer sizer{*this};
  output_file output{*this};
  link_map map{*this};
  cross_references crefs{*this};

private:
  void start_up();
  void read_link_script();
  void show_script(std::string_view kind, std::string_view text);
  void lang_process();
  void load_inputs();
  void place_sections();
  void assign_addresses();
  void write_reports();
  void write_cross_references();
  void ld_cleanup();

  orx_assert_handler_type outer_assert_handler_;
};

} // namespace ld
