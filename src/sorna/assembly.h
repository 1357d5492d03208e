// One run of the assembler. Everything that the run knows hangs from this object.
#pragma once

#include "libquarn/objalloc.h"
#include "libquarn/program.h"
#include "sorna/expr/expression.h"
#include "sorna/messages.h"
#include "sorna/model/local_labels.h"
#include "sorna/model/section_table.h"
#include "sorna/model/symbol_table.h"
#include "sorna/options.h"
#include "sorna/output/dependency_list.h"
#include "sorna/output/object_file.h"
#include "sorna/source/cursor.h"
#include "sorna/source/input_stack.h"

#include <memory>

namespace sorna {

class call_frames;
class conditional_stack;
class directive_table;
class frame_optimizer;
class line_table;
class listing;
class macro_processor;
class sparc_encoder;
class stabs_writer;
class statistics;
struct directive_state;

class assembly {
public:
  assembly(const target_configuration &configuration, argument_vector arguments);
  assembly(const assembly &) = delete;
  assembly &operator=(const assembly &) = delete;
  ~assembly();

  /// Assembles what the command line names, and gives the exit status.
  int run();

  const target_configuration &configuration;
  argument_vector arguments;
  assembler_options options;
  message_log messages;
  /// Holds the records and names that live as long as the run.
  objalloc notes;
  dependency_list dependencies;
  object_file output;

  /// Where reading has got to. A directive finds its operands here, and leaves it behind the statement's end.
  cursor in;
  input_stack input;
  /// The label that the current line began with, if any.
  symbol *line_label = nullptr;
  /// The digits of the latest `O_big` expression.
  bignum generic_bignum = {};

  section_table sections;
  symbol_table symbols;
  local_labels labels;

  // These are never null; they are held by pointer so that only their users need their headers. Each is made from the
  // `assembly` before the options are decoded.
  const std::unique_ptr<directive_table> directives;
  const std::unique_ptr<directive_state> state;
  const std::unique_ptr<sparc_encoder> sparc;
  const std::unique_ptr<macro_processor> macros;
  const std::unique_ptr<conditional_stack> conditionals;
  const std::unique_ptr<sorna::listing> listing;
  const std::unique_ptr<line_table> lines;
  const std::unique_ptr<call_frames> frames;
  const std::unique_ptr<frame_optimizer> frame_watch;
  const std::unique_ptr<stabs_writer> stabs;

private:
  /// Says whether the object is to be kept.
  bool assemble();
  void define_initial_symbols();
  void finish_sections();
  /// Says what the messages mean for the object, where options change that.
  void sum_up();
  void close_output(const statistics &measured, bool keep_it);
};

} // namespace sorna
