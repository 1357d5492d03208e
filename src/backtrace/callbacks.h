// What the backtrace library tells its client. The texts of frames and symbols live as long as the process.
#pragma once

#include <cstdint>
#include <string_view>

struct backtrace_frame {
  uintptr_t pc = 0;
  std::string_view filename; ///< Empty when it is not known.
  int lineno = 0;
  std::string_view function; ///< Likewise; it may be mangled.
};

struct backtrace_symbol {
  std::string_view name;
  uintptr_t address = 0;
  uintptr_t size = 0;
};

/// In place of an error number: nothing is wrong, the information is just not there.
inline constexpr int backtrace_no_information = -1;

class backtrace_error_handler {
public:
  /// With a positive `errnum`, a value of `errno`, the message names the operation or the file that failed.
  virtual void error(std::string_view message, int errnum) = 0;

protected:
  ~backtrace_error_handler() = default;
};

class backtrace_frame_handler : public backtrace_error_handler {
public:
  /// Any answer but 0 stops the walk and becomes its result.
  virtual int frame(const backtrace_frame &frame) = 0;

protected:
  ~backtrace_frame_handler() = default;
};
