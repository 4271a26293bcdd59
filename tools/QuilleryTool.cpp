/*
 * Holds the table of commands and runs the one named by the first argument. CommandRegistrar
 * objects in the command sources fill the table during static initialization, so main only looks
 * up the name and passes on the remaining words. A command family can hand those words to
 * RunSubcommand, which picks the function in the same way.
 */
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <map>
#include <string>

#include "tools/ToolCommand.h"

namespace tool {

namespace {

struct Command {
  std::string usage;
  CommandFunction function;
};

// A static inside the function is built on first use, so a registrar in another source file can
// add to it whatever order the files are initialized in.
std::map<std::string, Command>& Commands() {
  static std::map<std::string, Command> commands;
  return commands;
}

int Usage() {
  std::fprintf(stderr, "usage: quillery-tool COMMAND ...\n");
  for (const auto& [name, command] : Commands()) std::fprintf(stderr, "%s\n", command.usage.c_str());
  return 1;
}

}  // namespace

CommandRegistrar::CommandRegistrar(const char* name, const char* usage, CommandFunction function) {
  // Two families under one name would silently hide one of them.
  if (!Commands().emplace(name, Command{usage, function}).second) {
    std::fprintf(stderr, "quillery-tool: the command \"%s\" is registered twice\n", name);
    std::abort();
  }
}

int Fail(const std::string& message) {
  std::fprintf(stderr, "quillery-tool: %s\n", message.c_str());
  return 1;
}

int RunSubcommand(const std::vector<std::string>& args, std::initializer_list<Subcommand> subcommands,
                  const std::string& usage) {
  if (!args.empty())
    for (const Subcommand& subcommand : subcommands)
      if (args[0] == subcommand.name) return subcommand.function({args.begin() + 1, args.end()});
  return Fail("usage: " + usage);
}

}  // namespace tool

int main(int argc, char** argv) {
  if (argc < 2) return tool::Usage();
  auto it = tool::Commands().find(argv[1]);
  if (it == tool::Commands().end()) return tool::Usage();
  std::vector<std::string> args(argv + 2, argv + argc);
  // An exception that escapes a command becomes a message and exit code 1.
  try {
    return it->second.function(args);
  } catch (const std::exception& e) {
    return tool::Fail(e.what());
  }
}
