// The JPEG samples that the tests of both JPEG decoders share, and ways to change them. The samples
// all show the same 37 x 21 picture: a grey checker pattern over three ramps.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "runtime/bytes.h"

namespace qx::samples {

inline constexpr uint32_t kJpegWidth = 37;
inline constexpr uint32_t kJpegHeight = 21;

// full_chroma, quarter_chroma, half_chroma (4:2:2, which neither decoder supports), progressive,
// restarts (4:2:0 with a restart marker after every coded unit).
Bytes Jpeg(const std::string& name);

// The largest difference of a channel from the picture that the samples show, for pixels
// 0x00RRGGBB row after row.
int WorstJpegError(const std::vector<uint32_t>& rgbs);

size_t FindMarker(const Bytes& file, uint8_t marker);

// Every table of the quantisation segments in one segment, and every Huffman table in another.
Bytes WithJoinedTables(Bytes file);

// The first Huffman table of a joined segment grown to 256 symbols, with codes that the picture's
// data never reaches.
Bytes WithLargestFirstTable(Bytes joined);

// The frame header says `width` x `height`.
Bytes WithFrameSize(Bytes file, uint16_t width, uint16_t height);

// Files that both decoders refuse, each damaged in one way.
std::vector<std::pair<std::string, Bytes>> DamagedJpegs();

}  // namespace qx::samples
