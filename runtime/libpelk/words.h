/* What the helper routines share. They may not use the operations that they themselves stand for. */
#pragma once

typedef unsigned u32;
typedef int s32;
typedef unsigned long long u64;
typedef long long s64;

static inline u32 high_word(u64 value) { return value >> 32; }
static inline u64 join_words(u32 high, u32 low) { return (u64)high << 32 | low; }

static inline u32 magnitude32(s32 value) { return value < 0 ? -(u32)value : (u32)value; }
static inline u64 magnitude64(s64 value) { return value < 0 ? -(u64)value : (u64)value; }

/* The software trap that the SPARC ABI sets aside for it. */
static inline void trap_division_by_zero(void) { __asm__ volatile("ta 2"); }
