#include <gtest/gtest.h>

#include <QDir>

#include "app/HelpDocument.h"
#include "tests/support/TempFolder.h"

namespace app {
namespace {

// The guide is found beside the executable in a build tree and in the share folder of an installed
// prefix; with neither, the path beside the executable is handed on, so opening it fails visibly.
TEST(HelpDocument, IsFoundInTheBuildTreeOrInTheInstalledShareFolder) {
  struct Case {
    const char* label;
    std::vector<std::string> files;  // under the prefix
    const char* expected;            // under the prefix
  } cases[] = {
      {"build tree", {"bin/QuilrHelp.html"}, "bin/QuilrHelp.html"},
      {"installed", {"share/quillery/QuilrHelp.html"}, "share/quillery/QuilrHelp.html"},
      {"both: the one beside wins", {"bin/QuilrHelp.html", "share/quillery/QuilrHelp.html"}, "bin/QuilrHelp.html"},
      {"missing", {}, "bin/QuilrHelp.html"},
  };
  for (const Case& c : cases) {
    testsupport::TempFolder prefix;
    QDir().mkpath(QString::fromStdString(prefix / "bin"));
    for (const std::string& file : c.files) prefix.Write(file, "<html></html>");
    EXPECT_EQ(FindHelpDocument(QString::fromStdString(prefix / "bin")), QString::fromStdString(prefix / c.expected))
        << c.label;
  }
}

}  // namespace
}  // namespace app
