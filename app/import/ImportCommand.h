#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace app {

// `picture-quiz import --table FILE.csv|FILE.tsv --pictures DIR --out BUILD
// [--from BUILD]`: makes a build folder from an author's spreadsheet, a row per
// task (see assets/README.md for the columns). The settings, art, sounds, fonts
// and interface texts come from the --from build (the sample by default); the
// pictures named in the table are copied from DIR under the names the game
// reads, re-encoded as PNG only when their format is not one the game decodes.
// The result is checked as `picture-quiz check` checks a build: returns 0 with
// the build written, or 1 with every problem on the error stream ("row 14,
// answer:german: empty") and nothing written; 2 on a malformed command line.
int RunImport(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace app
