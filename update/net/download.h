// The download helper: an archive over the HTTP helper's connection, its first member unpacked,
// and the result copied into the root of every USB drive.
#pragma once

#include "update/net/helper_protocols.h"

namespace qx::net {

// The file name that the download helper's FileName points to.
extern char16_t gDownloadFileName[];

// *rom and *romSize give the unpacked member, which stays the session's.
EFI_STATUS EFIAPI Download_File(TELV_DOWNLOAD_PROTOCOL* self, char* host, char* path, BOOLEAN unzip,
                                BOOLEAN copyToUsb, void** rom, uint64_t* romSize);
EFI_STATUS EFIAPI Download_GetProgress(TELV_DOWNLOAD_PROTOCOL* self, uint64_t* total,
                                       uint64_t* received);

// Unpacks the session's ZipBuffer into Rom and names the files after the member.
EFI_STATUS UnzipRom(HTTP_SESSION& session);

// Writes the member (or with `unzip` clear, the archive) under the last component of FileName in
// the root of each USB drive, replacing a file of that name whole. The last step's status.
EFI_STATUS CopyFileToUSB(HTTP_SESSION& session, bool unzip);

}  // namespace qx::net
