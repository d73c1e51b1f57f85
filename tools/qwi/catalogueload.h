// Loading the catalogue of a directory as the reader does, for the subcommands that report
// on it.
#pragma once

#include <string>
#include <string_view>

namespace core {
class TCatalogue;
} // namespace core

namespace qwi {

// Loads the catalogue of directory into `catalogue`. On a failure that stops the reader, says
// on stderr which file and why ("qwi <command>: ...") and returns ExitUsage when the directory
// itself cannot be read, ExitFailure otherwise. Else returns 0, and first says on stderr how
// many records the catalogue's limits left out.
int LoadCatalogueFor(std::string_view command, const std::string& directory,
                     core::TCatalogue& catalogue);

} // namespace qwi
