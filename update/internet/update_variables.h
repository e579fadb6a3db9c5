// The variables that the internet road reads and writes: the network stack's switch and the
// settings that it depends on, the factory-test flag that picks the server, and the request that
// brings the updater back after the reset that turns the stack on.
#pragma once

#include "core/post/post_state.h"
#include "runtime/record_variable.h"
#include "uefi/board/setup_variables.h"

namespace qx {

inline constexpr VariableId kNetworkStackVariable = kVariableOf<NETWORK_STACK_SETTINGS>;
inline constexpr VariableId kSetupVariable{SETUP_DATA::kName, kSetupVariableGuid};
// One byte: 1 (or no variable) while the board is in factory test.
inline constexpr VariableId kFactoryTestVariable{u"FTMActiveFlag",
                                                 "4034591C-48EA-4CDC-864F-E7CB61CFD0F2"_guid};
inline constexpr VariableId kEnterUpdaterVariable = kEnterQxUpdateVariable;

}  // namespace qx
