// The five network helper protocols through which the internet update reaches the firmware's
// network stack. Each is a table in the UEFI manner whose first words are handles that the updater
// writes when it installs the tables; every member gets its own table as the first argument.
#pragma once

#include "uefi/ip4.h"

struct DNS_SESSION;
struct HTTP_SESSION;

// The PPPoE client's records, declared with its members.
namespace qx {
struct PPPOE_SERVICE;
struct PPPOE_CONFIG;
}  // namespace qx

// Link bring-up over the firmware's DHCP4 driver.
struct TELV_CABLE_PROTOCOL {
  static constexpr EFI_GUID kGuid = "AD5308BB-8507-4A42-A917-45370EDBCFFB"_guid;
  using Self = TELV_CABLE_PROTOCOL;

  EFI_HANDLE ImageHandle;  // The agent of every protocol that the members open.
  EFI_STATUS(EFIAPI* DeviceHandle)(Self* self, size_t* count, EFI_HANDLE** handles);
  EFI_STATUS(EFIAPI* Start)(Self* self, EFI_HANDLE controller, EFI_IP4_IPCONFIG_DATA* ipConfig);
  EFI_STATUS(EFIAPI* Cable_Reserved)(Self* self);
};
static_assert(sizeof(TELV_CABLE_PROTOCOL) == 4 * sizeof(void*));

// PPPoE discovery and session over the Managed Network protocol, with the PPP link on top.
struct TELV_PPPOE_PROTOCOL {
  static constexpr EFI_GUID kGuid = "22F737C9-F55B-4DAF-AC4E-D75EB60FE65A"_guid;
  using Self = TELV_PPPOE_PROTOCOL;

  EFI_HANDLE ImageHandle;
  EFI_HANDLE ProtocolHandle;  // The handle that carries the helpers.
  EFI_STATUS(EFIAPI* DeviceHandle)(Self* self, size_t* count, EFI_HANDLE** handles);
  EFI_STATUS(EFIAPI* PPPOEInit)
  (Self* self, EFI_HANDLE controller, qx::PPPOE_SERVICE** service, qx::PPPOE_CONFIG* config);
  EFI_STATUS(EFIAPI* Discovery)(Self* self, qx::PPPOE_SERVICE* service);
  EFI_STATUS(EFIAPI* Session)
  (Self* self, qx::PPPOE_SERVICE* service, EFI_IPv4_ADDRESS* localAddress,
   EFI_IPv4_ADDRESS* dnsAddress);
  EFI_STATUS(EFIAPI* Stop)(Self* self, qx::PPPOE_SERVICE* service);
};
static_assert(sizeof(TELV_PPPOE_PROTOCOL) == 7 * sizeof(void*));

// One-question DNS client over UDP4.
struct TELV_DNS_PROTOCOL {
  static constexpr EFI_GUID kGuid = "523E5D4F-0EEA-44E3-9513-D15B92D20F96"_guid;
  using Self = TELV_DNS_PROTOCOL;

  EFI_HANDLE ImageHandle;
  EFI_HANDLE ProtocolHandle;
  EFI_STATUS(EFIAPI* DNSDeviceHandle)(Self* self, size_t* count, EFI_HANDLE** handles);
  EFI_STATUS(EFIAPI* DNSInit)(Self* self, DNS_SESSION** session, EFI_IPv4_ADDRESS* subnetMask);
  EFI_STATUS(EFIAPI* DNSConnect)
  (Self* self, EFI_HANDLE controller, EFI_IP4_IPCONFIG_DATA* routes, DNS_SESSION* session);
  EFI_STATUS(EFIAPI* GetIPbyName)(Self* self, DNS_SESSION* session, char* hostName);
  EFI_STATUS(EFIAPI* GetIdxIPbyName)(Self* self, DNS_SESSION* session);
};
static_assert(sizeof(TELV_DNS_PROTOCOL) == 7 * sizeof(void*));

// HTTP/1.1 GET over TCP4, and the update index.
struct TELV_HTTP_PROTOCOL {
  static constexpr EFI_GUID kGuid = "91B026B9-6411-4E82-8426-3AB17C27FC56"_guid;
  using Self = TELV_HTTP_PROTOCOL;

  EFI_HANDLE ImageHandle;
  EFI_HANDLE ProtocolHandle;
  HTTP_SESSION* HttpSession;  // Stored by the updater once HTTPConnect has succeeded.
  EFI_STATUS(EFIAPI* DeviceHandle)(Self* self, size_t* count, EFI_HANDLE** handles);
  EFI_STATUS(EFIAPI* StrToIPv4)(char16_t* text, EFI_IPv4_ADDRESS* address);
  EFI_STATUS(EFIAPI* HTTPInit)
  (Self* self, HTTP_SESSION** session, EFI_IPv4_ADDRESS* stationAddress,
   EFI_IPv4_ADDRESS* subnetMask);
  EFI_STATUS(EFIAPI* HTTPConnect)
  (Self* self, EFI_HANDLE controller, EFI_IP4_IPCONFIG_DATA* routes, HTTP_SESSION* session);
  EFI_STATUS(EFIAPI* GetIndex)(Self* self, HTTP_SESSION* session, char* host, char* path);
  void* HTTP_Reserved;
  EFI_STATUS(EFIAPI* Disconnect)(Self* self, HTTP_SESSION* session);
};
static_assert(sizeof(TELV_HTTP_PROTOCOL) == 10 * sizeof(void*));

// A file download, unpacked and copied to USB drives when asked.
struct TELV_DOWNLOAD_PROTOCOL {
  static constexpr EFI_GUID kGuid = "F43B7AC1-F230-4037-B208-095D64858CB6"_guid;
  using Self = TELV_DOWNLOAD_PROTOCOL;

  HTTP_SESSION* HttpSession;  // The same session as the HTTP helper's.
  EFI_STATUS(EFIAPI* Download_File)
  (Self* self, char* host, char* path, BOOLEAN unzip, BOOLEAN copyToUsb, void** rom,
   uint64_t* romSize);
  EFI_STATUS(EFIAPI* GetProgress)(Self* self, uint64_t* total, uint64_t* received);
  char16_t* FileName;  // "\Download.zip" until an archive's member names the file.
};
static_assert(sizeof(TELV_DOWNLOAD_PROTOCOL) == 4 * sizeof(void*));

namespace qx::net {

// The tables that the updater installs. The PPPoE table's last four members are the PPPoE
// client's, which the driver fills in when it wires the layers together.
extern TELV_CABLE_PROTOCOL gTelvCable;
extern TELV_PPPOE_PROTOCOL gTelvPppoe;
extern TELV_DNS_PROTOCOL gTelvDns;
extern TELV_HTTP_PROTOCOL gTelvHttp;
extern TELV_DOWNLOAD_PROTOCOL gTelvDownload;

}  // namespace qx::net
