#include "runtime/firmware_facts.h"

#include "runtime/byte_reader.h"
#include "runtime/firmware_file.h"
#include "uefi/board/signed_capsule.h"

namespace qx {

std::optional<ROM_FACTS> ParseRomFacts(ByteView section) {
  ByteReader in(section);
  ROM_FACTS facts{in.AsciiString(), in.AsciiString(), in.AsciiString()};
  const bool sane = facts.model.size() < kRomFactTextLimit &&
                    facts.version.size() == kRomVersionSize &&
                    facts.date.size() < kRomFactTextLimit;
  if (!in.Ok() || !sane) return std::nullopt;
  return facts;
}

ROM_FACTS RunningRomFacts(const ROM_FACTS& fallback) {
  const auto section = ReadRawSectionFromVolumes(FIRMWARE_FACTS_FILE);
  if (!section) return fallback;
  return ParseRomFacts(*section).value_or(fallback);
}

}  // namespace qx
