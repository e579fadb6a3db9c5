// An image package is the raw section of the firmware file that has the package's GUID. It is a
// run of records: a 16-bit picture number, a 32-bit size, and that many bytes of picture file.
#pragma once

#include "uefi/board/image_resource.h"

namespace qx {

// Serves one package at a time, and loads it by itself when a picture is asked for first.
IMAGE_RESOURCE_PROTOCOL& ImageResourceProvider();

}  // namespace qx
