// The base of every word index component: parameters, a scratch buffer and a state mask.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "wordindex/EngineState.h"

namespace rb {

class TrbEngine;
class PropertiesReader;
class PropertiesWriter;

class TrbBase {
 public:
  TrbBase() = default;
  virtual ~TrbBase() = default;
  TrbBase(const TrbBase&) = delete;
  TrbBase& operator=(const TrbBase&) = delete;

  // Told by an engine when it enters (Before) or leaves (After) a state in this component's mask.
  virtual void AfterState(TrbEngine& engine, TEngineState state);
  virtual void BeforeState(TrbEngine& engine, TEngineState state);
  virtual void ReadStream(TrbEngine& engine, PropertiesReader& reader);
  virtual void Reset();
  virtual void WriteStream(TrbEngine& engine, PropertiesWriter& writer);

  static std::string_view Version() { return "2.12"; }

  // One name=value pair a line.
  std::vector<std::string>& Params() { return params_; }
  const std::vector<std::string>& Params() const { return params_; }
  // True for "1", "T" or "TRUE" (trimmed, any case), false for any other value, def when absent.
  bool BoolParam(std::string_view name, bool def) const;
  // Decimal; text that is not a number raises 30480.
  int IntParam(std::string_view name, int def) const;
  std::string StrParam(std::string_view name, const std::string& def) const;

  TEngineStates StateMask() const { return stateMask_; }

  // The scratch buffer, always a multiple of 16 bytes.
  uint8_t* Buffer() { return buffer_.data(); }
  size_t BufferSize() const { return buffer_.size(); }
  void SetBufferSize(size_t size);
  void FreeBuffer();

 protected:
  TEngineStates stateMask_{TEngineState::esMake, TEngineState::esUpdate, TEngineState::esSearch};

 private:
  // Finds the value of name; false when the parameter is absent.
  bool FindParam(std::string_view name, std::string& value) const;

  std::vector<std::string> params_;
  std::vector<uint8_t> buffer_;
};

// Sizes are kept in multiples of 16 so that pools and buffers share size classes.
constexpr size_t RoundUp16(size_t size) { return (size + 15) & ~size_t{15}; }

}  // namespace rb
