// Shared by two files, so that both hold copies of the templates and inline functions.
#pragma once

#include <stdio.h>

struct shape {
  virtual ~shape() = default;
  virtual int area() const = 0;
};

template <int side> struct square : shape {
  int area() const override { return side * side; }
};

inline int next_serial() {
  static int serial = puts("first use") * 0;
  return ++serial;
}

struct announced {
  explicit announced(const char *name) : name(name) { printf("made %s, number %d\n", name, next_serial()); }
  ~announced() { printf("destroyed %s\n", name); }
  const char *name;
};

shape *make_square(bool large);
