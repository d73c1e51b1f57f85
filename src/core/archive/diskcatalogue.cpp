/*
 * Loads a catalogue and then puts the directory in front of its articles' file names, once loading
 * has settled them.
 */
#include "core/archive/diskcatalogue.h"

namespace core {

void NameFilesFrom(TCatalogue& catalogue, const std::string& directory) {
    if (directory.empty()) return;
    const std::string prefix = directory.back() == '/' ? directory : directory + "/";
    for (int d = 1; d <= catalogue.Count(); ++d) {
        TDepartment& department = catalogue.Department(d);
        for (int a = 1; a <= department.Count; ++a) {
            std::string& name = department.Article(a).Body.FileName;
            // Absolute names are left alone, so after an absolute directory a second call changes
            // nothing.
            if (name.empty() || name[0] != '/') name.insert(0, prefix);
        }
    }
}

TCatalogue LoadDiskCatalogue(const std::string& directory, TLoadReport& report) {
    TCatalogue catalogue = LoadCatalogue(directory, report);
    NameFilesFrom(catalogue, directory);
    return catalogue;
}

} // namespace core
