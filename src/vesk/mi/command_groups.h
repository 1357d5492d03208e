// The initialisers of the machine interface's command groups: each enters its rows into the command table.
#pragma once

namespace vesk {

/// -exec-*, -target-detach, -vesk-exit.
void _initialize_mi_cmd_exec();
/// The rows that forward to a command of the console.
void _initialize_mi_cmd_forwarded();
/// -thread-*, -list-thread-groups, -add-inferior, -remove-inferior, -ada-task-info.
void _initialize_mi_cmd_threads();
/// -environment-*, -inferior-tty-*.
void _initialize_mi_cmd_env();
/// -list-features, -list-target-features, -info-vesk-mi-command, -info-ada-exceptions, -info-os.
void _initialize_mi_cmd_info();
/// -stack-*, -enable-frame-filters.
void _initialize_mi_cmd_stack();
/// Whether the stack listings hand their work to the frame filters: off until a front end asks for them.
bool &frame_filters();
/// -var-*, -enable-pretty-printing.
void _initialize_mi_cmd_var();
/// -data-*, -file-list-*, -symbol-list-lines, -target-file-*.
void _initialize_mi_cmd_data();
/// -break-insert and the other breakpoint rows, -dprintf-insert, -catch-*.
void _initialize_mi_cmd_break();

} // namespace vesk
