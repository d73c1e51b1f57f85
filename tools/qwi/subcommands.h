// The qwi subcommands. Each takes the arguments after its name and returns the exit status.
#pragma once

#include <string>
#include <vector>

namespace qwi {

using TArguments = std::vector<std::string>;

int RunCatalogue(const TArguments& args);
int RunCat(const TArguments& args);
int RunList(const TArguments& args);
int RunVerify(const TArguments& args);
int RunPack(const TArguments& args);
int RunUnpack(const TArguments& args);
int RunStats(const TArguments& args);
int RunSearch(const TArguments& args);
int RunExport(const TArguments& args);

// qwi search exits as grep does (1: nothing found), so its failures exit with 2.
inline constexpr int SearchFailure = 2;

} // namespace qwi
