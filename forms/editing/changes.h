// The commands that act on all settings at once: save, discard and load defaults. Whoever offers
// them to the user asks for confirmation first.
#pragma once

#include "core/variables/variable_cache.h"

namespace qx {

// The front end sets it after a save, so that a later discard leaves gResetRequired alone.
extern bool gChangesSaved;

// Writes every variable. EFI_ABORTED when a NO_SUBMIT_IF stopped it before anything was written;
// otherwise it writes all it can and gives the first failure to store a change.
EFI_STATUS SaveAllSetupChanges();

// Takes every value from storage again and brings deleted options back. Leaving setup without
// saving needs it too, or the boot would miss those options.
void DiscardSetupChanges();

// Gives every control its value from `defaults`, unless its driver sets the default itself.
void LoadSetupDefaults(const VARIABLE_CACHE& defaults);

}  // namespace qx
