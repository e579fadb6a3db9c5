# The facts of this board, in one place. The code reads them from "build_settings.h"
# (BOARD_MODEL is settings::kBoardModel); -DQX_<NAME>=<value> overrides one for a build.

# Identity
qx_setting(BOARD_MODEL TEXT "NERIX B810Q-K R1.0" "The board's model name.")
qx_setting(FIRMWARE_VERSION ASCII "1201" "The firmware's version: four digits.")
qx_setting(FIRMWARE_DATE ASCII "12/26/2026" "The firmware's release date: MM/DD/YYYY.")
qx_setting(ENGINE_VERSION ASCII "1.00.0001.2020" "Shown when the board has no version record.")
qx_setting(ACPI_OEM_TABLE_ID ASCII "QXSETUP " "In the boot graphics table: eight characters.")
qx_setting(DEFAULT_LANGUAGE_CODE ASCII "en-US" "Tried for a text that the current language lacks.")

# Boot options
qx_setting(HIDDEN_OPTIONS_LAST SWITCH OFF "Boot options marked hidden go behind the others.")

# Passwords
qx_setting(PASSWORD_MULTIPLIER NUMBER 0x6D2B "Encodes stored passwords; a change makes them unusable.")
qx_setting(SKIP_POWER_ON_PASSWORD SWITCH OFF "The key-status record says the board has asked for it.")

# Secure Boot
qx_setting(TEST_CERTIFICATE_DIGESTS ASCII
           "282e8130b7070f107aaecc25d3992ca4440270860b09088792a5075fab0d13f8"
           "SHA-256 of well-known test certificates, blank-separated; keys holding one are marked.")

# Firmware update
qx_setting(UPDATE_DOWNLOAD_HOST ASCII "download.update.example" "The update server that releases come from.")
qx_setting(UPDATE_UPLOAD_HOST ASCII "upload.update.example" "The update server for boards in factory test.")
qx_setting(UPDATE_INDEX_HOST ASCII "index.update.example" "The update index's server: three labels.")
qx_setting(DNS_RESOLVER ASCII "192.168.77.53" "The resolver asked when no other is known, as a dotted quad.")
qx_setting(UPDATE_INDEX_MODEL ASCII "NERIX-B810Q-K-R1" "The model id that names the board's update index: 16 characters.")
qx_setting(FLASH_LOCK_PASSWORD TEXT "QuorvaTemlo" "Locks console input while the flash is written: 11 characters.")

# Simulated faults and locks
qx_setting(LOCKED_DRIVE_PASSWORD ASCII "" "Locks the first SATA disk with this user password.")
qx_setting(LOCKED_DRIVE_MASTER_PASSWORD ASCII "" "And allows this master password for it.")

# Firmware update signing
set(QX_UPDATE_SIGNING_KEY "" CACHE FILEPATH
    "The update key pair, a PEM file with an ECDSA P-256 private key. Empty: a development pair \
that the build makes in build/ when it is missing.")
set(QX_DEVELOPMENT_SIGNING_KEY ${PROJECT_SOURCE_DIR}/build/development_update_key.pem)
