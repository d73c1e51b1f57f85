// The Browse Index operation: the dialog, then Read or Extract of the article it showed.
#pragma once

#include <cstdint>

namespace core {
class TCatalogue;
} // namespace core
namespace fw {
class TProgram;
} // namespace fw

namespace reader {

class TSelection;
class TWindowSlots;

void RunBrowseIndex(fw::TProgram& app, TWindowSlots& slots, const core::TCatalogue& catalogue);

// What a dialog's ending command asks of the article it selected: Read (cmOK) opens it in a
// window, Extract (cmExtract) writes it to a text file; anything else does nothing.
void ActOnSelection(fw::TProgram& app, TWindowSlots& slots, uint16_t command,
                    const TSelection& selection);

} // namespace reader
