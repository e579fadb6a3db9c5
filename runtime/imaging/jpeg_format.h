// The numbers of the JPEG format that the segment readers and the decoders need.
#pragma once

#include <cstddef>
#include <cstdint>

namespace qx::jpeg {

inline constexpr size_t kBlockSide = 8;
inline constexpr size_t kBlockArea = kBlockSide * kBlockSide;
inline constexpr size_t kLongestCode = 16;

// A coded unit covers 8 x 8 pixels at full chroma and 16 x 16 at quarter chroma; both decoders
// size their output to whole units of the larger kind.
inline constexpr uint32_t kLargestUnitSide = 16;

inline constexpr uint8_t kMarkerPrefix = 0xFF;
inline constexpr uint8_t kStuffedZero = 0x00;

inline constexpr uint8_t kBaselineFrame = 0xC0;
inline constexpr uint8_t kHuffman = 0xC4;
inline constexpr uint8_t kFirstRestart = 0xD0;
inline constexpr uint8_t kLastRestart = 0xD7;
inline constexpr uint8_t kStartOfImage = 0xD8;
inline constexpr uint8_t kEndOfImage = 0xD9;
inline constexpr uint8_t kStartOfScan = 0xDA;
inline constexpr uint8_t kQuantisation = 0xDB;
inline constexpr uint8_t kRestartInterval = 0xDD;
inline constexpr uint8_t kFirstApplication = 0xE0;

constexpr bool IsRestartMarker(uint8_t marker) {
  return marker >= kFirstRestart && marker <= kLastRestart;
}

constexpr uint32_t PaddedToUnits(uint32_t side) {
  return (side + kLargestUnitSide - 1) / kLargestUnitSide * kLargestUnitSide;
}

}  // namespace qx::jpeg
