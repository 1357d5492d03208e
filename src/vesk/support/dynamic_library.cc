#include "vesk/support/dynamic_library.h"

#include "vesk/support/errors.h"

#include <dlfcn.h>
#include <utility>

namespace vesk {

dynamic_library vesk_dlopen(const std::string &file_name) {
  void *handle = dlopen(file_name.c_str(), RTLD_NOW);
  if (!handle) {
    const char *reason = dlerror();
    error("Could not load %s: %s", file_name, reason ? reason : "");
  }
  return dynamic_library(handle);
}

dynamic_library::dynamic_library(dynamic_library &&other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}

dynamic_library &dynamic_library::operator=(dynamic_library &&other) noexcept {
  if (this != &other) {
    (void)close();
    handle_ = std::exchange(other.handle_, nullptr);
  }
  return *this;
}

dynamic_library::~dynamic_library() { (void)close(); }

void *dynamic_library::symbol(const std::string &name) const {
  return handle_ ? dlsym(handle_, name.c_str()) : nullptr;
}

int dynamic_library::close() {
  if (!handle_) return 0;
  return dlclose(std::exchange(handle_, nullptr));
}

} // namespace vesk
