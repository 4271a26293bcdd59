// quillery-tool: one command-line program for people who look after inventories.
//
// Each command family ("table", "sql", "index", "record", "picture") lives in its own file and
// registers itself here; main() dispatches on the first argument.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

namespace tool {

// Runs a command with the arguments that follow its name; returns the exit status
// (0 success, 1 failure with the message already printed to standard error).
using CommandFunction = int (*)(const std::vector<std::string>& args);

struct CommandRegistrar {
  CommandRegistrar(const char* name, const char* usage, CommandFunction function);
};

// Prints "quillery-tool: " and the message to standard error and returns 1.
int Fail(const std::string& message);

// A command family's commands: the first argument names one, which runs with the arguments after
// it; when none matches, the family's usage is printed.
struct Subcommand {
  const char* name;
  CommandFunction function;
};
int RunSubcommand(const std::vector<std::string>& args, std::initializer_list<Subcommand> subcommands,
                  const std::string& usage);

}  // namespace tool
