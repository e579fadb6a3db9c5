// The drives' last security step before an operating system starts.
#pragma once

namespace qx {

// Set once some drive has taken the step; no drive is asked for its password after that.
extern bool gHddSecurityBootDone;

// Asks every drive to take the step, until one of them has.
void CallHddSecurityBootHandlers();

}  // namespace qx
