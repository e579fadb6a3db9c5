#include "update/net/download.h"

#include "runtime/debug.h"
#include "runtime/device_path.h"
#include "runtime/file.h"
#include "runtime/services.h"
#include "runtime/text.h"
#include "update/net/http_client.h"
#include "update/net/zip_member.h"

namespace qx::net {

char16_t gDownloadFileName[kFileNameLimit] = u"\\Download.zip";

namespace {

constexpr uint8_t kAcpiNode = 1;

// A drive behind a USB port of a PCI host controller.
bool IsUsbDrive(EFI_HANDLE handle) {
  const DevicePath path = DevicePath::OfHandle(handle);
  const std::vector<DevicePathNode> nodes = path.Nodes();
  return nodes.size() >= 3 && nodes[0].Is(ACPI_DEVICE_PATH, kAcpiNode) &&
         nodes[1].Is(HARDWARE_DEVICE_PATH, HW_PCI_DP) &&
         nodes[2].Is(MESSAGING_DEVICE_PATH, MSG_USB_DP);
}

EFI_STATUS WriteToRoot(EFI_HANDLE volume, const std::u16string& name, ByteView contents) {
  Result<File> root = File::OpenRoot(volume);
  if (!root) return root.Status();
  Result<File> file = root->Open(name, File::kCreate);
  if (!file) return file.Status();
  return file->ReplaceContents(contents);
}

}  // namespace

EFI_STATUS UnzipRom(HTTP_SESSION& session) {
  Result<ZipMember> member =
      UnzipFirstMember(ByteView(session.ZipBuffer).first(static_cast<size_t>(session.ZipSize)));
  if (!member) {
    if (member.Status() == EFI_CRC_ERROR) DebugPrint("Check CRC32 error!\n");
    return member.Status();
  }
  DebugPrint("Check CRC32 ok!!\n");
  session.RomSize = member->data.size();
  session.Rom = std::move(member->data);
  CopyText(session.OutFileName, member->name);
  CopyText({gDownloadFileName, kFileNameLimit}, member->name);
  return EFI_SUCCESS;
}

EFI_STATUS CopyFileToUSB(HTTP_SESSION& session, bool unzip) {
  size_t count = 0;
  EFI_HANDLE* handles = nullptr;
  EFI_STATUS status = gBS->LocateHandleBuffer(ByProtocol, &EFI_SIMPLE_FILE_SYSTEM_PROTOCOL::kGuid,
                                              nullptr, &count, &handles);
  if (EFI_ERROR(status)) return status;
  const PoolPtr<EFI_HANDLE> owned(handles);
  const auto name = MemberFileName(gDownloadFileName);
  if (!name) {
    DebugPrint("No file name to save the download under\n");
    return EFI_INVALID_PARAMETER;
  }
  const ByteView contents =
      unzip ? ByteView(session.Rom).first(static_cast<size_t>(session.RomSize))
            : ByteView(session.ZipBuffer).first(static_cast<size_t>(session.ZipSize));
  for (size_t i = 0; i < count; ++i) {
    if (!IsUsbDrive(handles[i])) continue;
    status = WriteToRoot(handles[i], *name, contents);
  }
  return status;
}

EFI_STATUS EFIAPI Download_File(TELV_DOWNLOAD_PROTOCOL* self, char* host, char* path, BOOLEAN unzip,
                                BOOLEAN copyToUsb, void** rom, uint64_t* romSize) {
  if (!path) return EFI_INVALID_PARAMETER;
  if (!self || !self->HttpSession || !host) return EFI_NOT_STARTED;
  HTTP_SESSION& session = *self->HttpSession;
  if (EFI_ERROR(HTTP_GET(host, path))) {
    DebugPrint("HTTP_GET File cmd Fail\n");
    return kHttpFailure;
  }
  EFI_STATUS status = HTTP_RecieveFile(session.ZipBuffer, session.ZipSize);
  if (EFI_ERROR(status)) {
    DebugPrint("HTTP_RecieveFile Fail\n");
    return status;
  }
  DebugPrint("HTTPptr->zipRomSize = %d\n", session.ZipSize);
  if (unzip) {
    status = UnzipRom(session);
    if (EFI_ERROR(status)) {
      DebugPrint("File Unzip fail, Status = %r\n", status);
      return status;
    }
    if (rom) *rom = session.Rom.data();
    if (romSize) *romSize = session.RomSize;
  }
  if (copyToUsb) CopyFileToUSB(session, unzip);
  return status;
}

EFI_STATUS EFIAPI Download_GetProgress(TELV_DOWNLOAD_PROTOCOL*, uint64_t* total,
                                       uint64_t* received) {
  uint64_t t = 0, r = 0;
  GetHttpProgress(t, r);
  if (total) *total = t;
  if (received) *received = r;
  return EFI_SUCCESS;
}

}  // namespace qx::net
