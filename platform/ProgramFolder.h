// The data root of the program: the folder that holds "Database" and the engine's own tables.
//
// Chosen once at start: "--data-dir DIR" on the command line, else $QUILLERY_DATA_DIR, else the
// XDG data folder ($XDG_DATA_HOME/quillery, or ~/.local/share/quillery).
#pragma once

#include <string>
#include <vector>

namespace platform {

struct ProgramFolderSources {
  std::vector<std::string> args;  // command-line arguments, without the program name
  std::string dataDirVariable;    // value of QUILLERY_DATA_DIR, empty when unset
  std::string xdgDataHome;        // value of XDG_DATA_HOME, empty when unset
  std::string home;               // value of HOME
};

class ProgramFolder {
 public:
  // Picks the data root from the sources in the order above; the result has no trailing "/".
  static std::string Choose(const ProgramFolderSources& sources);

  // Reads the sources from the process (environment) and the given arguments.
  static ProgramFolderSources FromEnvironment(const std::vector<std::string>& args);

  // Creates the root, "Database" and "Database/Templates" where missing (matching existing folders
  // without regard to case). Returns false with a message when a folder cannot be made.
  static bool EnsureLayout(const std::string& root, std::string* error);

  // The root in force for this run.
  static const std::string& Get();
  static void Set(const std::string& root);

  // The "Database" folder and the templates folder under the root, in their existing spelling.
  static std::string DatabaseFolder();
  static std::string TemplatesFolder();
};

}  // namespace platform
