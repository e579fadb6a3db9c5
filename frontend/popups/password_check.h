// The password popup's rules: whether a control has a password, whether the typed entries may
// replace it, and the store itself, which goes to the drive for a drive password and into the
// variable cache for all others.
#pragma once

#include "forms/model/setup_control.h"
#include "frontend/popups/password_popup.h"
#include "frontend/popups/secret_text.h"

namespace qx {

// The three entries as they were typed. The check upper-cases them for the engine's own
// password variables.
struct PASSWORD_TEXTS {
  SecretText& current;
  SecretText& typed;  // The new password.
  SecretText& confirm;
};

// A drive password by the drive's state, every other by the variable cache.
bool ControlHasPassword(const SETUP_CONTROL& control);

PASSWORD_CHECK CheckPasswordEntries(const SETUP_CONTROL& control, PASSWORD_TEXTS texts,
                                    bool passwordIsSet);

// Stores the text (an empty one clears), tells the driver, and answers whether the new value is
// where the control keeps it.
bool StoreControlPassword(const SETUP_CONTROL& control, SecretText& text);

// The most characters that an entry of the control takes.
size_t PasswordCapacity(const SETUP_CONTROL& control);

}  // namespace qx
