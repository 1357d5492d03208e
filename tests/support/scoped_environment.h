// An environment variable that has another value, or none, for the length of a scope.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>

class scoped_environment {
public:
  scoped_environment(const char *name, const std::optional<std::string> &value) : name_(name) {
    if (const char *old = std::getenv(name)) old_ = old;
    set(value);
  }
  scoped_environment(const scoped_environment &) = delete;
  scoped_environment &operator=(const scoped_environment &) = delete;
  ~scoped_environment() { set(old_); }

private:
  void set(const std::optional<std::string> &value) const {
    value ? ::setenv(name_, value->c_str(), 1) : ::unsetenv(name_);
  }

  const char *name_;
  std::optional<std::string> old_;
};
