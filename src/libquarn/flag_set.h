// A set of one-bit flags that cannot be mixed up with a number or with another kind of flag.
#pragma once

#include <cstdint>

/// `Tag` only tells the kinds apart:
///
///     using section_flags = flag_set<struct section_flags_tag>;
///     inline constexpr section_flags SEC_ALLOC{0x1}, SEC_LOAD{0x2};
///     if (flags.all(SEC_ALLOC | SEC_LOAD)) flags.clear(SEC_LOAD);
template <class Tag, class Bits = uint32_t> class flag_set {
public:
  constexpr flag_set() = default;
  constexpr explicit flag_set(Bits bits) : bits_(bits) {}

  constexpr Bits bits() const { return bits_; }
  constexpr explicit operator bool() const { return bits_ != 0; }

  constexpr bool any(flag_set flags) const { return (bits_ & flags.bits_) != 0; }
  constexpr bool all(flag_set flags) const { return (bits_ & flags.bits_) == flags.bits_; }
  constexpr bool none(flag_set flags) const { return !any(flags); }

  constexpr void set(flag_set flags, bool on = true) { *this = on ? *this | flags : without(flags); }
  constexpr void clear(flag_set flags) { *this = without(flags); }
  [[nodiscard]] constexpr flag_set without(flag_set flags) const { return *this & ~flags; }

  friend constexpr bool operator==(flag_set, flag_set) = default;
  friend constexpr flag_set operator|(flag_set a, flag_set b) { return flag_set(a.bits_ | b.bits_); }
  friend constexpr flag_set operator&(flag_set a, flag_set b) { return flag_set(a.bits_ & b.bits_); }
  friend constexpr flag_set operator^(flag_set a, flag_set b) { return flag_set(a.bits_ ^ b.bits_); }
  constexpr flag_set operator~() const { return flag_set(static_cast<Bits>(~bits_)); }
  constexpr flag_set &operator|=(flag_set flags) { return *this = *this | flags; }
  constexpr flag_set &operator&=(flag_set flags) { return *this = *this & flags; }
  constexpr flag_set &operator^=(flag_set flags) { return *this = *this ^ flags; }

private:
  Bits bits_ = 0;
};
