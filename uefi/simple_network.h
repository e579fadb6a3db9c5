// Simple Network protocol: a network card's raw frame interface, beneath the Managed Network
// driver. Its mode record is declared with the Managed Network protocol, which reports it.
#pragma once

#include "uefi/managed_network.h"

enum EFI_SIMPLE_NETWORK_STATE : uint32_t {
  EfiSimpleNetworkStopped,
  EfiSimpleNetworkStarted,
  EfiSimpleNetworkInitialized,
};

inline constexpr uint32_t EFI_SIMPLE_NETWORK_RECEIVE_INTERRUPT = 0x01;
inline constexpr uint32_t EFI_SIMPLE_NETWORK_TRANSMIT_INTERRUPT = 0x02;

struct EFI_NETWORK_STATISTICS;

struct EFI_SIMPLE_NETWORK_PROTOCOL {
  static constexpr EFI_GUID kGuid = "A19832B9-AC25-11D3-9A2D-0090273FC14D"_guid;
  static constexpr uint64_t kRevision = 0x00010000;
  using Self = EFI_SIMPLE_NETWORK_PROTOCOL;

  uint64_t Revision;
  EFI_STATUS(EFIAPI* Start)(Self* self);
  EFI_STATUS(EFIAPI* Stop)(Self* self);
  EFI_STATUS(EFIAPI* Initialize)(Self* self, size_t extraRxBufferSize, size_t extraTxBufferSize);
  EFI_STATUS(EFIAPI* Reset)(Self* self, BOOLEAN extendedVerification);
  EFI_STATUS(EFIAPI* Shutdown)(Self* self);
  EFI_STATUS(EFIAPI* ReceiveFilters)
  (Self* self, uint32_t enable, uint32_t disable, BOOLEAN resetMCastFilter, size_t mCastFilterCount,
   EFI_MAC_ADDRESS* mCastFilter);
  EFI_STATUS(EFIAPI* StationAddress)(Self* self, BOOLEAN reset, EFI_MAC_ADDRESS* address);
  EFI_STATUS(EFIAPI* Statistics)
  (Self* self, BOOLEAN reset, size_t* size, EFI_NETWORK_STATISTICS* table);
  EFI_STATUS(EFIAPI* MCastIpToMac)
  (Self* self, BOOLEAN ipv6, EFI_IP_ADDRESS* ip, EFI_MAC_ADDRESS* mac);
  EFI_STATUS(EFIAPI* NvData)
  (Self* self, BOOLEAN readWrite, size_t offset, size_t size, void* buffer);
  EFI_STATUS(EFIAPI* GetStatus)(Self* self, uint32_t* interruptStatus, void** txBuffer);
  // A non-zero headerSize asks the card to write the media header from the three addresses.
  EFI_STATUS(EFIAPI* Transmit)
  (Self* self, size_t headerSize, size_t bufferSize, void* buffer, EFI_MAC_ADDRESS* source,
   EFI_MAC_ADDRESS* destination, uint16_t* protocol);
  EFI_STATUS(EFIAPI* Receive)
  (Self* self, size_t* headerSize, size_t* bufferSize, void* buffer, EFI_MAC_ADDRESS* source,
   EFI_MAC_ADDRESS* destination, uint16_t* protocol);
  EFI_EVENT WaitForPacket;
  EFI_SIMPLE_NETWORK_MODE* Mode;
};
