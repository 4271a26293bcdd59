// The engine states and sets of them.
#pragma once

#include <cstdint>
#include <initializer_list>

namespace rb {

// In this order: the fan-out of state changes follows it.
enum class TEngineState : uint8_t {
  esMake,
  esReading,
  esWriting,
  esIndexing,
  esUpdate,
  esSearch,
  esScanning,
  esLocating,
  esRanking,
  esMatching,
  esAbort,
};

constexpr int kEngineStateCount = 11;

class TEngineStates {
 public:
  constexpr TEngineStates() = default;
  constexpr TEngineStates(std::initializer_list<TEngineState> states) {
    for (TEngineState s : states) bits_ |= Bit(s);
  }

  constexpr bool Has(TEngineState s) const { return bits_ & Bit(s); }
  constexpr bool Empty() const { return bits_ == 0; }
  constexpr TEngineStates With(TEngineState s) const { return FromBits(bits_ | Bit(s)); }
  constexpr TEngineStates Without(TEngineState s) const { return FromBits(bits_ & ~Bit(s)); }
  // States of this set that are not in other.
  constexpr TEngineStates Minus(TEngineStates other) const { return FromBits(bits_ & ~other.bits_); }
  constexpr TEngineStates Intersect(TEngineStates other) const { return FromBits(bits_ & other.bits_); }
  constexpr bool operator==(const TEngineStates&) const = default;

 private:
  static constexpr uint16_t Bit(TEngineState s) { return static_cast<uint16_t>(1u << static_cast<int>(s)); }
  static constexpr TEngineStates FromBits(unsigned bits) {
    TEngineStates states;
    states.bits_ = static_cast<uint16_t>(bits);
    return states;
  }
  uint16_t bits_ = 0;
};

}  // namespace rb
