// What differs between the two builds of every program.
#pragma once

#include <string_view>

enum class target_system { bare_metal, rtems };

/// The facts that depend on the target triple. Code receives this record from `main`; it never asks the preprocessor.
struct target_configuration {
  std::string_view triple;
  target_system system;
  /// Whether COFF SPARC is among the object-file formats.
  bool has_coff;
};

inline constexpr target_configuration bare_metal_configuration{
    .triple = "sparc-qel-elf", .system = target_system::bare_metal, .has_coff = false};

inline constexpr target_configuration rtems_configuration{
    .triple = "sparc-qel-rtems4.11", .system = target_system::rtems, .has_coff = true};

/// The one that this program was linked for; only `program_main` reads it.
extern const target_configuration &linked_configuration;
