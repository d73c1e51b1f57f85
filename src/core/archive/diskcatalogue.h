// A disk's catalogue for work across disks (a search of every disk, its statistics): its
// articles' data files are named by their whole paths, so that they are found whatever the
// current directory is.
#pragma once

#include <string>

#include "core/catalogue/catalogue.h"
#include "core/catalogue/loader.h"

namespace core {

// The catalogue of the magazine in directory (absolute), every department ordered, each
// article's FileName the directory joined with the name it was loaded under. Throws TRunError
// as LoadCatalogue does.
TCatalogue LoadDiskCatalogue(const std::string& directory, TLoadReport& report);

// Names every article's data file from directory, as LoadDiskCatalogue does.
void NameFilesFrom(TCatalogue& catalogue, const std::string& directory);

} // namespace core
