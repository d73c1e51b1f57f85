// Loading the catalogue of a directory as the reader does, for the subcommands that report
// on it.
#pragma once

#include <string>
#include <string_view>

namespace qwi {

// Loads the catalogue of directory. On a failure that stops the reader, prints the run-time
// error report and returns its code. Otherwise returns 0, and first says on stderr how many
// records the catalogue's limits left out ("qwi <command>: ...").
int LoadCatalogueFor(std::string_view command, const std::string& directory);

} // namespace qwi
