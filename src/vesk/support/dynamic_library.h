// Loading shared libraries into the debugger, for the just-in-time reader plug-ins.
#pragma once

#include <string>
#include <string_view>

namespace vesk {

/// A loaded library; it is unloaded when this goes.
class dynamic_library {
public:
  dynamic_library(dynamic_library &&other) noexcept;
  dynamic_library &operator=(dynamic_library &&other) noexcept;
  ~dynamic_library();

  /// The address of `name`, or null.
  void *symbol(const std::string &name) const;
  /// Unloads the library now; the system's result (0 on success).
  int close();

private:
  friend dynamic_library vesk_dlopen(const std::string &file_name);
  explicit dynamic_library(void *handle) : handle_(handle) {}
  void *handle_;
};

/// Loads the library with every symbol resolved at once; the error "Could not load FILE: REASON" when it cannot.
dynamic_library vesk_dlopen(const std::string &file_name);

/// Dynamic loading is always there on this host.
constexpr bool is_dl_available() { return true; }

} // namespace vesk
