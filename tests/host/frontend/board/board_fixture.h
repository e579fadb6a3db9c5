// A small mainboard for the board-facts tests: the engine's variable cache as the board-setup
// protocol serves it, sensors, clocks and the fan controller's register banks.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "runtime/services.h"
#include "tests/host/support/firmware.h"
#include "uefi/board/board_clock_info.h"
#include "uefi/board/board_sensor.h"
#include "uefi/board/board_setup.h"
#include "uefi/board/setup_variables.h"
#include "uefi/board/sio_bank_register.h"
#include "uefi/board/tuning_variables.h"

namespace qx::fake {

// The protocol functions get no context pointer, so what they serve is static. All benches share
// it, and creating another bench does not reset it.
struct BoardBench {
  static inline std::map<std::u16string, std::vector<uint8_t>> cache;
  static inline std::map<Sensor, int32_t> readings;
  static inline std::map<std::pair<uint8_t, uint8_t>, uint8_t> banks;
  static inline std::vector<std::pair<int, int>> writes;  // (bank << 8 | register, value)

  // Hands out the cached bytes themselves, not a copy, so a test sees what the code writes through
  // the pointer. The GUID is ignored; names alone must tell variables apart.
  static EFI_STATUS EFIAPI Find(const char16_t* name, const EFI_GUID*, void** buffer,
                                size_t* size) {
    auto entry = cache.find(name);
    if (entry == cache.end()) return EFI_NOT_FOUND;
    *buffer = entry->second.data();
    *size = entry->second.size();
    return EFI_SUCCESS;
  }
  // A sensor without a planted reading gives 0, because the map's operator[] adds a zero entry.
  static int32_t EFIAPI Temperature(Sensor sensor) { return readings[sensor]; }
  static int32_t EFIAPI Voltage(Sensor sensor) { return readings[sensor]; }
  static int32_t EFIAPI FanSpeed(Sensor sensor) { return readings[sensor]; }
  // Reading an unwritten register gives 0 and also adds it to the map, which counts when two
  // copies of the banks are compared.
  static EFI_STATUS EFIAPI ReadBank(uint8_t bank, uint8_t index, uint8_t* value) {
    *value = banks[{bank, index}];
    return EFI_SUCCESS;
  }
  static EFI_STATUS EFIAPI WriteBank(uint8_t bank, uint8_t index, uint8_t value) {
    banks[{bank, index}] = value;
    // Keeps the order across banks, which the map alone would lose: bank 2, register 0x21 is
    // logged as 0x221.
    writes.emplace_back(bank << 8 | index, value);
    return EFI_SUCCESS;
  }

  BOARD_SETUP_PROTOCOL setup{.FindCachedVariable = Find};
  BOARD_SENSOR_PROTOCOL sensors{Temperature, Voltage, FanSpeed};
  SIO_BANK_REGISTER_PROTOCOL sio{{}, ReadBank, WriteBank};
  BOARD_CLOCK_INFO_PROTOCOL clocks{3600, 1000, 36050, 3200, 16384};

  // The first use makes a zeroed variable; later uses keep its contents and size, so earlier
  // references stay valid.
  template <typename T>
  T& Variable() {
    auto& bytes = cache[T::kName];
    bytes.resize(sizeof(T));
    return *reinterpret_cast<T*>(bytes.data());
  }
  void InstallSetup() { ASSERT_EQ(InstallProtocol(setup), EFI_SUCCESS); }
  void InstallSensors() { ASSERT_EQ(InstallProtocol(sensors), EFI_SUCCESS); }
  void InstallSio() { ASSERT_EQ(InstallProtocol(sio), EFI_SUCCESS); }
  void InstallClocks() { ASSERT_EQ(InstallProtocol(clocks), EFI_SUCCESS); }
  // Creates the variables before the protocol that serves them, so that a lookup finds them from
  // the start.
  void InstallAll() {
    Variable<SETUP_DATA>();
    Variable<FAN_SETTINGS>();
    Variable<FAN_CONFIGURATION>();
    Variable<TUNING_SETTINGS>();
    InstallSetup();
    InstallSensors();
    InstallSio();
    InstallClocks();
  }
};

}  // namespace qx::fake
