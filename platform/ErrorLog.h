// Where an error goes that cannot be reported to the caller: a destructor's failed close, a
// settings file that cannot be written. The engines know no Qt, so they log through this hook;
// the program points it at its log file, the tool leaves it on the standard error stream.
#pragma once

#include <exception>
#include <string>
#include <string_view>

namespace platform {

using ErrorLogHandler = void (*)(std::string_view source, std::string_view text);

// The handler every later LogError call goes to; nullptr restores the standard error stream.
void SetErrorLogHandler(ErrorLogHandler handler);

// Records an error that is not passed on, with where it happened.
void LogError(std::string_view source, std::string_view text);
// The same for the exception being handled (inside a catch block).
void LogCurrentError(std::string_view source);

// The message of an exception, or a plain phrase for an object of a foreign type.
std::string ErrorText(const std::exception_ptr& error);

}  // namespace platform
