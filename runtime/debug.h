// Status codes and debug text, both reported through the platform's status-code protocol.
#pragma once

#include "runtime/format.h"

namespace qx {

// EFI_NOT_FOUND on a platform without the protocol.
EFI_STATUS ReportStatusCodeEx(uint32_t type, uint32_t value);

void ReportDebugText(std::string text);

// Takes the directives of runtime/format.h; the caller ends the line. Never give it a secret.
template <typename... Arguments>
void DebugPrint(std::string_view format, const Arguments&... arguments) {
  ReportDebugText(FormatAscii(format, arguments...));
}

}  // namespace qx
