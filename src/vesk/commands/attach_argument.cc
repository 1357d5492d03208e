#include "vesk/commands/attach_argument.h"

#include "vesk/commands/command.h"
#include "vesk/support/errors.h"

#include <cstdlib>

int vesk::parse_pid_to_attach(const char *text) {
  if (text == nullptr) error_no_arg("process-id to attach");
  char *end = nullptr;
  const long pid = std::strtol(text, &end, 0);
  if (*end != '\0' || (pid == 0 && end == text)) error("Illegal process-id: %s.", text);
  return int(pid);
}
