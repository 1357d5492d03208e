#include "vesk/console/initialisers.h"

#include "vesk/arch/arch_registry.h"
#include "vesk/arch/default_methods.h"
#include "vesk/arch/osabi.h"
#include "vesk/arch/regcache.h"
#include "vesk/arch/reggroups.h"
#include "vesk/arch/target_description_registers.h"
#include "vesk/breakpoints/ada_catchpoints.h"
#include "vesk/breakpoints/agent_compile.h"
#include "vesk/breakpoints/breakpoint.h"
#include "vesk/breakpoints/breakpoint_annotations.h"
#include "vesk/breakpoints/breakpoint_commands.h"
#include "vesk/breakpoints/breakpoint_creation.h"
#include "vesk/breakpoints/breakpoint_listing.h"
#include "vesk/breakpoints/breakpoint_saving.h"
#include "vesk/breakpoints/breakpoint_settings.h"
#include "vesk/breakpoints/catchpoints.h"
#include "vesk/breakpoints/ifunc_resolver_breakpoints.h"
#include "vesk/breakpoints/scope_listing.h"
#include "vesk/breakpoints/trace_actions.h"
#include "vesk/breakpoints/trace_experiment.h"
#include "vesk/breakpoints/trace_frames.h"
#include "vesk/breakpoints/trace_save.h"
#include "vesk/breakpoints/trace_state_variable.h"
#include "vesk/breakpoints/tracepoint.h"
#include "vesk/commands/charset_settings.h"
#include "vesk/commands/filesystem.h"
#include "vesk/commands/ground_settings.h"
#include "vesk/commands/interpreter.h"
#include "vesk/commands/licence_texts.h"
#include "vesk/commands/logging.h"
#include "vesk/commands/maintenance.h"
#include "vesk/commands/output_settings.h"
#include "vesk/commands/script.h"
#include "vesk/console/builtin_commands.h"
#include "vesk/console/console_interpreter.h"
#include "vesk/console/dump_commands.h"
#include "vesk/console/listing_commands.h"
#include "vesk/console/macro_commands.h"
#include "vesk/console/maintenance_commands.h"
#include "vesk/console/skip_commands.h"
#include "vesk/console/startup.h"
#include "vesk/frames/frame_initialise.h"
#include "vesk/frames/frame_services.h"
#include "vesk/frames/stack.h"
#include "vesk/frames/user_regs.h"
#include "vesk/languages/ada/ada_language.h"
#include "vesk/languages/ada/ada_parser.h"
#include "vesk/languages/c/c_language.h"
#include "vesk/languages/cplus/canonical_names.h"
#include "vesk/languages/cplus/cp_abi.h"
#include "vesk/languages/cplus/cp_value_print.h"
#include "vesk/languages/cplus/ostrel_v2_abi.h"
#include "vesk/languages/cplus/ostrel_v3_abi.h"
#include "vesk/languages/d/d_language.h"
#include "vesk/languages/fortran/f_language.h"
#include "vesk/languages/go/go_language.h"
#include "vesk/languages/java/java_language.h"
#include "vesk/languages/language.h"
#include "vesk/languages/modula2/m2_language.h"
#include "vesk/languages/objc/objc_language.h"
#include "vesk/languages/opencl/opencl_language.h"
#include "vesk/languages/pascal/pascal_language.h"
#include "vesk/languages/pascal/pascal_value_print.h"
#include "vesk/languages/type_printing.h"
#include "vesk/printing/auto_display.h"
#include "vesk/printing/examine.h"
#include "vesk/printing/formatted_output.h"
#include "vesk/printing/memory_search.h"
#include "vesk/printing/print_commands.h"
#include "vesk/printing/symbolic_addresses.h"
#include "vesk/readers/auto_load.h"
#include "vesk/readers/coff/coff_reader.h"
#include "vesk/readers/dwarf/entry_values.h"
#include "vesk/readers/dwarf/reader_settings.h"
#include "vesk/readers/elf/elf_reader.h"
#include "vesk/readers/filename_languages.h"
#include "vesk/readers/jit/jit.h"
#include "vesk/readers/jit/jit_reader.h"
#include "vesk/readers/mdebug/ecoff_reader.h"
#include "vesk/readers/mdebug/mdebug_reader.h"
#include "vesk/readers/overlay_commands.h"
#include "vesk/readers/pe/pe_exports.h"
#include "vesk/readers/probes/probe.h"
#include "vesk/readers/probes/stap_probe.h"
#include "vesk/readers/program_download.h"
#include "vesk/readers/separate_debug_files.h"
#include "vesk/readers/shared_libraries.h"
#include "vesk/readers/solib_target.h"
#include "vesk/readers/stabs/stabs_reader.h"
#include "vesk/readers/symbol_file.h"
#include "vesk/readers/symbol_file_commands.h"
#include "vesk/readers/symbol_file_tracing.h"
#include "vesk/run/ada_tasks.h"
#include "vesk/run/displaced_stepping.h"
#include "vesk/run/infcall.h"
#include "vesk/run/inferior.h"
#include "vesk/run/inferior_terminal.h"
#include "vesk/run/infrun.h"
#include "vesk/run/program_space_listing.h"
#include "vesk/run/ravenscar_thread.h"
#include "vesk/run/register_info.h"
#include "vesk/run/reverse.h"
#include "vesk/run/run_settings.h"
#include "vesk/run/signals.h"
#include "vesk/run/target_description_selection.h"
#include "vesk/run/thread.h"
#include "vesk/sparc/sparc_tdep.h"
#include "vesk/support/extension.h"
#include "vesk/symbols/code_entries.h"
#include "vesk/symbols/cplus_names.h"
#include "vesk/symbols/demangling.h"
#include "vesk/symbols/line_lookup.h"
#include "vesk/symbols/linespec.h"
#include "vesk/symbols/objfile.h"
#include "vesk/symbols/partial_symtab.h"
#include "vesk/symbols/source_files.h"
#include "vesk/symbols/source_listing.h"
#include "vesk/symbols/symbol.h"
#include "vesk/symbols/symbol_completion.h"
#include "vesk/symbols/symbol_dumps.h"
#include "vesk/symbols/symbol_search.h"
#include "vesk/target/core/auxv.h"
#include "vesk/target/core/core_file.h"
#include "vesk/target/core/gcore.h"
#include "vesk/target/exec/exec_target.h"
#include "vesk/target/osdata.h"
#include "vesk/target/record/record.h"
#include "vesk/target/record/record_btrace.h"
#include "vesk/target/record/record_full.h"
#include "vesk/target/remote/remote_breakpoints.h"
#include "vesk/target/remote/remote_features.h"
#include "vesk/target/remote/remote_fileio.h"
#include "vesk/target/remote/remote_hostio.h"
#include "vesk/target/remote/remote_memory.h"
#include "vesk/target/remote/remote_notifications.h"
#include "vesk/target/remote/remote_protocol.h"
#include "vesk/target/remote/remote_registers.h"
#include "vesk/target/remote/remote_target.h"
#include "vesk/target/serial/serial.h"
#include "vesk/target/target.h"
#include "vesk/target/tfile/tfile_target.h"
#include "vesk/types/type_lookup.h"
#include "vesk/values/convenience_functions.h"
#include "vesk/values/members.h"
#include "vesk/values/parse.h"
#include "vesk/values/value_format.h"
#include "vesk/varobj/varobj.h"

namespace vesk {

// The machine interface's initialisers. Front ends include nothing of one another, so they are declared here.
void _initialize_mi_main();
void _initialize_mi_interp();
void _initialize_mi_cmd_exec();
void _initialize_mi_cmd_forwarded();
void _initialize_mi_cmd_threads();
void _initialize_mi_cmd_env();
void _initialize_mi_cmd_info();
void _initialize_mi_cmd_stack();
void _initialize_mi_cmd_var();
void _initialize_mi_cmd_data();
void _initialize_mi_cmd_break();
// The text windows are a front end of their own, which the console does not include.
void _initialize_tui_win_general();
void _initialize_tui_layout();
void _initialize_tui_win();
void _initialize_tui_stack();
void _initialize_tui_regs();
void _initialize_tui_interp();

namespace {

/// The symbol readers take --readnow from the command line, which is decoded before the initialisers run.
void initialize_symbol_reading() {
  _initialize_symfile();
  readnow_symbol_files() = startup().readnow_symbol_files;
}

struct initialiser {
  const char *module;
  void (*initialise)();
};

/// In the order of the modules' list: per-object data keys exist before the program space is made, and a module may
/// use the commands, settings and prefix tables of the modules before it. Prefix commands made later take over the
/// subcommands that earlier modules put in their tables.
constexpr initialiser initialisers[] = {
    {"veskarch", _initialize_veskarch_utils},
    {"osabi", _initialize_vesk_osabi},
    {"regcache", _initialize_regcache},
    {"reggroup", _initialize_reggroup},
    {"user_regs", _initialize_user_regs},
    {"frame_reg", _initialize_frame_reg},
    {"target_descriptions", _initialize_target_description_registers},
    {"sparc_tdep", _initialize_sparc_tdep},
    {"symtab", _initialize_code_entries},
    {"symtab", _initialize_objfiles},
    {"frame", _initialize_frame},
    {"dummy_frame", _initialize_dummy_frame},
    {"ser_hardwire", _initialize_ser_hardwire},
    {"ser_pipe", _initialize_ser_pipe},
    {"ser_tcp", _initialize_ser_tcp},
    {"language", _initialize_language},
    {"remote", _initialize_remote_protocol},
    {"remote", _initialize_remote_features},
    {"remote", _initialize_remote_registers},
    {"remote", _initialize_remote_memory},
    {"remote", _initialize_remote_breakpoints},
    {"notif", _initialize_notif},
    {"remote", _initialize_remote_hostio},
    {"remote", _initialize_remote_fileio},
    {"remote", _initialize_remote_target},
    {"remote", _initialize_remote_execution},
    {"osdata", _initialize_osdata},
    {"elfread", _initialize_elfread},
    {"stap_probe", _initialize_stap_probe},
    {"probe", _initialize_probe},
    {"mdebugread", _initialize_mdebugread},
    {"mipsread", _initialize_mipsread},
    {"coffread", _initialize_coffread},
    {"coff_pe_read", _initialize_coff_pe_read},
    {"jit", _initialize_jit},
    {"jit", _initialize_jit_reader},
    {"dwarf2_read", _initialize_dwarf2_read},
    {"dbxread", _initialize_dbxread},
    {"stabsread", _initialize_stabsread},
    {"annotate", _initialize_annotate},
    {"breakpoint", _initialize_breakpoint_locations},
    {"breakpoint", _initialize_breakpoint_settings},
    {"breakpoint", _initialize_breakpoint_creation},
    {"breakpoint", _initialize_breakpoint_commands},
    {"breakpoint", _initialize_breakpoint_listing},
    {"breakpoint", _initialize_breakpoint_saving},
    {"break_catch", _initialize_catchpoints},
    {"break_catch_sig", _initialize_signal_catchpoints},
    {"break_catch_throw", _initialize_exception_catchpoints},
    {"ada_lang", _initialize_ada_catchpoints},
    {"breakpoint", _initialize_watchpoints},
    {"breakpoint", _initialize_ranged_breakpoints},
    {"breakpoint", _initialize_dynamic_printf},
    {"breakpoint", _initialize_tracepoints},
    {"tracepoint", _initialize_scope_listing},
    {"tracepoint", _initialize_trace_actions},
    {"tracepoint", _initialize_trace_state_variables},
    {"agent_compile", _initialize_agent_compile},
    {"tracepoint", _initialize_trace_experiment},
    {"tracepoint", _initialize_trace_run},
    {"tracepoint", _initialize_trace_frames},
    {"tracepoint", _initialize_trace_save},
    {"tracefile", _initialize_tracefile_tfile},
    {"breakpoint", _initialize_ifunc_resolver_breakpoints},
    {"auto_load", _initialize_auto_load},
    {"charset", _initialize_charset},
    {"printcmd", _initialize_printcmd},
    {"printcmd", _initialize_examine},
    {"printcmd", _initialize_symbolic_addresses},
    {"printcmd", _initialize_auto_display},
    {"printcmd", _initialize_formatted_output},
    {"findcmd", _initialize_mem_search},
    {"varobj", _initialize_varobj},
    {"value", _initialize_convenience_functions},
    {"valops", _initialize_valops},
    {"valprint", _initialize_valprint},
    {"stack", _initialize_stack},
    {"dwarf2loc", _initialize_entry_values},
    {"symtab", _initialize_symbol_search},
    {"symtab", _initialize_symbol_names},
    {"symtab", _initialize_symbol_completion},
    {"psymtab", _initialize_psymtab},
    {"linespec", _initialize_linespec},
    {"source", _initialize_source_files},
    {"source", _initialize_source_listing},
    {"symfile", initialize_symbol_reading},
    {"symfile", _initialize_filename_languages},
    {"symfile", _initialize_separate_debug_files},
    {"symfile", _initialize_overlays},
    {"symfile_debug", _initialize_symfile_debug},
    {"symmisc", _initialize_symmisc},
    {"vesktypes", _initialize_vesktypes},
    {"typeprint", _initialize_typeprint},
    // The languages register in the order that `set language` lists them.
    {"ada_exp", _initialize_ada_exp},
    {"ada_lang", _initialize_ada_language},
    {"c_lang", _initialize_c_language},
    {"ostrel_v2_abi", _initialize_ostrel_v2_abi},
    {"ostrel_v3_abi", _initialize_ostrel_v3_abi},
    {"cp_abi", _initialize_cp_abi},
    {"cp_valprint", _initialize_cp_valprint},
    {"cp_name_parser", install_cplus_name_services},
    {"d_language", _initialize_d_language},
    {"f_lang", _initialize_f_language},
    {"f_valprint", _initialize_f_valprint},
    {"objc_language", _initialize_objc_language},
    {"objc_lang", _initialize_objc_lang},
    {"go_language", _initialize_go_language},
    {"jv_lang", _initialize_java_language},
    {"m2_lang", _initialize_m2_language},
    {"opencl_language", _initialize_opencl_language},
    {"p_lang", _initialize_pascal_language},
    {"p_valprint", _initialize_pascal_valprint},
    {"parse", _initialize_parse},
    {"filesystem", _initialize_filesystem},
    {"interpreter", _initialize_interpreter},
    {"macrocmd", _initialize_macrocmd},
    {"copying", _initialize_copying},
    {"target", _initialize_targets},
    {"exec", _initialize_exec},
    {"record", _initialize_record},
    {"record_full", _initialize_record_full},
    {"record_btrace", _initialize_record_btrace},
    {"reverse", _initialize_reverse},
    {"corelow", _initialize_corelow},
    {"gcore", _initialize_gcore},
    {"auxv", _initialize_auxv},
    {"inferior", _initialize_inferiors},
    {"target_descriptions", _initialize_target_descriptions},
    {"thread", _initialize_thread},
    {"ada_tasks", _initialize_tasks},
    {"ravenscar_thread", _initialize_ravenscar},
    {"infrun", _initialize_run_settings},
    {"infrun", _initialize_signal_handling},
    {"infrun", _initialize_displaced_stepping},
    {"infcall", _initialize_infcall},
    {"infcmd", _initialize_register_info},
    {"infcmd", _initialize_infcmd},
    {"infcmd", _initialize_environment_commands},
    {"inflow", _initialize_inferior_terminal},
    {"infrun", _initialize_infrun_events},
    {"progspace", _initialize_program_space_listing},
    {"observer", _initialize_observer},
    {"xml_support", _initialize_xml_support},
    {"maint_cmds", _initialize_maint_cmds},
    {"maint_cmds", _initialize_maint_info_cmds},
    {"demangler", _initialize_demangler},
    {"complaints", _initialize_complaints},
    {"serial", _initialize_serial},
    {"utils", _initialize_utils},
    {"cp_support", _initialize_cp_support},
    {"solib", _initialize_solib},
    {"solib_target", _initialize_solib_target},
    {"symfile", _initialize_program_download},
    {"step_skip", _initialize_step_skip},
    {"cli_dump", _initialize_cli_dump},
    {"cli_script", _initialize_cli_script},
    {"cli_cmds", _initialize_cli_cmds},
    {"cli_cmds", _initialize_listing_commands},
    {"cli_logging", _initialize_cli_logging},
    {"cli_interp", _initialize_cli_interp},
    {"python", _initialize_python},
    {"mi_main", _initialize_mi_main},
    {"mi_interp", _initialize_mi_interp},
    {"mi_cmd_exec", _initialize_mi_cmd_exec},
    {"mi_cmd_forwarded", _initialize_mi_cmd_forwarded},
    {"mi_cmd_threads", _initialize_mi_cmd_threads},
    {"mi_cmd_env", _initialize_mi_cmd_env},
    {"mi_cmd_info", _initialize_mi_cmd_info},
    {"mi_cmd_stack", _initialize_mi_cmd_stack},
    {"mi_cmd_var", _initialize_mi_cmd_var},
    {"mi_cmd_data", _initialize_mi_cmd_data},
    {"mi_cmd_break", _initialize_mi_cmd_break},
    {"tui_win_general", _initialize_tui_win_general},
    {"tui_layout", _initialize_tui_layout},
    {"tui_win", _initialize_tui_win},
    {"tui_stack", _initialize_tui_stack},
    {"tui_regs", _initialize_tui_regs},
    {"tui_interp", _initialize_tui_interp},
};

/// The frame cache describes the selected thread of the thread list.
class thread_stack_services final : public frame_stack_services {
public:
  selected_thread_state thread_state() const override {
    const ptid_t ptid = inferior_ptid();
    if (ptid == null_ptid) return selected_thread_state::none;
    const thread_info *thread = find_thread_ptid(ptid);
    if (thread == nullptr || thread->state == THREAD_EXITED) return selected_thread_state::exited;
    return thread->executing ? selected_thread_state::executing : selected_thread_state::stopped;
  }
  ptid_t selected_ptid() const override { return inferior_ptid(); }
  regcache *current_regcache() const override { return &get_current_regcache(); }
  bool trace_frame_selected() const override { return get_traceframe_number() != -1; }
};

/// The architecture floor keeps the current architecture and thread where the inferiors and threads are.
void install_arch_services() {
  arch_services &hooks = arch_hooks();
  hooks.current_inferior_arch = []() -> veskarch *& {
    // Before the first inferior exists, the architecture chosen is kept for it here.
    static veskarch *before_inferiors = nullptr;
    inferior *current = current_inferior();
    return current != nullptr ? current->arch : before_inferiors;
  };
  hooks.inferior_ptid = []() -> ptid_t & { return inferior_ptid(); };
  hooks.remote_register_number_and_offset = remote_register_number_and_offset;
  static const thread_stack_services stack;
  install_stack_services(&stack);
}

} // namespace

void initialize_all_files() {
  for (const initialiser &i : initialisers) i.initialise();
}

void initialize_architecture() {
  install_arch_services();
  initialize_current_architecture();
}

} // namespace vesk
