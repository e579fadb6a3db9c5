// The two settings of the QX Mode page that no question of the forms holds: the tuning mode, a
// byte of "Setup", and the memory profile ("K.R.V.T."), a byte of the tuning variable. The change
// list reads them here, and the optimized defaults reach them here, as they reach every question.
#pragma once

#include <cstdint>
#include <optional>

#include "core/variables/variable_cache.h"

namespace qx {

enum class QxPageSetting : uint8_t { TuningMode, MemoryProfile };

// The setting's byte in `cache`; nothing when the board has no such variable.
std::optional<uint8_t> ReadQxPageSetting(const VARIABLE_CACHE& cache, QxPageSetting setting);

// Gives both settings their bytes from `defaults`, in the variable cache.
void LoadQxPageDefaults(const VARIABLE_CACHE& defaults);

}  // namespace qx
