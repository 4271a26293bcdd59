/*
 * Sends error texts through one replaceable function pointer, held atomically so it can be swapped
 * while other threads log. It is never null, so LogError calls it unchecked.
 */
#include "platform/ErrorLog.h"

#include <atomic>
#include <cstdio>

namespace platform {

namespace {

// The views need not end in a NUL, so their lengths are passed.
void ToStandardError(std::string_view source, std::string_view text) {
  std::fprintf(stderr, "quillery: %.*s: %.*s\n", static_cast<int>(source.size()), source.data(),
               static_cast<int>(text.size()), text.data());
}

std::atomic<ErrorLogHandler> handler{ToStandardError};

}  // namespace

void SetErrorLogHandler(ErrorLogHandler next) { handler.store(next ? next : ToStandardError); }

void LogError(std::string_view source, std::string_view text) { handler.load()(source, text); }

void LogCurrentError(std::string_view source) { LogError(source, ErrorText(std::current_exception())); }

// A null pointer gives an empty text.
std::string ErrorText(const std::exception_ptr& error) {
  try {
    if (error) std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "an error of a type the program does not know";
  }
  return {};
}

}  // namespace platform
