// The standard and the manufacturing defaults, each a complete copy of the setup variables. They
// are built in three layers: the stored values, the controls' own defaults, and the store images
// "StdDefaults" and "MfgDefaults" that the firmware build made.
#pragma once

#include "core/variables/variable_cache.h"
#include "runtime/variable.h"

namespace qx {

inline constexpr VariableId kDefaultBootOrderVariable{u"DefaultBootOrder",
                                                      "45CF35F6-0D6E-4D04-856A-0370A5B16F53"_guid};
inline constexpr VariableId kDefaultDriverOrderVariable{
    u"DefaultDriverOrder", "DE788BED-B6E2-4290-BDC8-2ABB65D62178"_guid};
inline constexpr VariableId kDefaultLegacyDevOrderVariable{
    u"DefaultLegacyDevOrder", "3C4EAD08-45AE-4315-8D15-A60EAA8CAF69"_guid};

// Empty until they are loaded.
extern VARIABLE_CACHE gStdDefaults;
extern VARIABLE_CACHE gMfgDefaults;

// The language variable as stored when the defaults were loaded, for a discard to go back to.
extern Bytes gStoredLanguage;

void LoadVariableDefaults();

// LoadVariableDefaults, and then the default boot, driver and legacy device orders.
void LoadDefaultOrders();

// The groups of a default legacy device order, in the sequence in which the stored order has them.
// Empty when the two do not belong together.
Bytes ReorderLegacyDevOrderGroups(ByteView defaultOrder);

// Makes the stored password record whole again when it is missing or short. The caller cleans up
// the setup data that this builds.
EFI_STATUS RebuildPasswordRecord();

}  // namespace qx
