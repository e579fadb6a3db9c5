// The drives' last security step before an operating system starts.
#pragma once

namespace qx {

// SEAM: drive security
inline void CallHddSecurityBootHandlers() {}

}  // namespace qx
