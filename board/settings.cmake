# The facts of this board, in one place. The code reads them from "build_settings.h"
# (BOARD_MODEL is settings::kBoardModel); -DQX_<NAME>=<value> overrides one for a build.

# Identity
qx_setting(BOARD_MODEL TEXT "NERIX B810Q-K R1.0" "The board's model name.")
qx_setting(FIRMWARE_VERSION ASCII "1201" "The firmware's version: four digits.")
qx_setting(FIRMWARE_DATE ASCII "12/26/2026" "The firmware's release date: MM/DD/YYYY.")

# Passwords

# Firmware update

# Simulated faults and locks
