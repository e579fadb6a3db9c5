// Opening files by name. The devices are listed afresh for every call, so a drive that was plugged
// in while setup runs is found. Both functions give null when they fail.
#pragma once

#include "toolkit/files/file_record.h"

namespace qx {

// "file://<path>" is looked for on the driver's own volume and then on all others, unless the path
// begins with "fs<n>:\". Any other name is that of a built-in file.
OpenFile OpenStreamByName(std::string_view name);

// The part before the first colon says where to look; addresses, sizes and types are hexadecimal.
//
//   <volume label>:<path>      fs<n>:<path>               fv<n>:<file>[:<section type>]
//   a:<address>[:<size>]       b<n>:<offset>[:<size>]     l<n>:
OpenFile OpenFileRecord(std::string_view path);

}  // namespace qx
