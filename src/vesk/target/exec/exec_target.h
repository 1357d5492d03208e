// The executable-file layer of the target stack: the program's file, whose allocated sections give the contents of
// memory that no live program supplies, and the commands that set it.
#pragma once

#include <string_view>

namespace vesk {

/// Makes the file the current program space's executable; an empty name forgets it.
void exec_file_attach(std::string_view filename, int from_tty);
/// Forgets the current program space's executable and its sections.
void exec_close();
/// Attaches the executable again, silently, when its file changed on disk since it was attached.
void reopen_exec_file();

/// Registers file and exec-file.
void _initialize_exec();

} // namespace vesk
