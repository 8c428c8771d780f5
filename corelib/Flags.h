// A set of enum values kept as the bits of an integer: bit n stands for value n.
#pragma once

#include <type_traits>

namespace CoreLib {

template <typename E, typename T>
class Flags {
  static_assert(std::is_integral_v<T> && std::is_unsigned_v<T>, "Flags are kept in unsigned bits");

 public:
  constexpr Flags() = default;
  constexpr explicit Flags(T bits) : _bits(bits) {}

  constexpr void set(E value) { _bits = static_cast<T>(_bits | bit(value)); }
  constexpr void reset(E value) { _bits = static_cast<T>(_bits & ~bit(value)); }
  constexpr bool has(E value) const { return (_bits & bit(value)) != 0; }
  constexpr bool isEmpty() const { return _bits == 0; }
  constexpr T bits() const { return _bits; }
  constexpr void setBits(T bits) { _bits = bits; }
  friend constexpr bool operator==(Flags a, Flags b) { return a._bits == b._bits; }

 private:
  static constexpr T bit(E value) { return static_cast<T>(T(1) << static_cast<unsigned>(value)); }

  T _bits = 0;
};

}  // namespace CoreLib
