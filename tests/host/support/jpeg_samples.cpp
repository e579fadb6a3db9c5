/*
 * Loads sample JPEGs from the fuzz corpus and derives variants by editing their bytes: joined
 * tables, an enlarged Huffman table, another frame size and a list of damaged files. It also
 * measures how far decoded pixels stray from the formula behind the sample picture. The edits find
 * their place by marker, and those that resize a segment rewrite its length.
 */
#include "tests/host/support/jpeg_samples.h"

#include <algorithm>

#include "tests/host/support/firmware.h"

namespace qx::samples {
namespace {

constexpr uint8_t kHuffman = 0xC4;
constexpr uint8_t kQuantisation = 0xDB;
constexpr uint8_t kFrame = 0xC0;
constexpr uint8_t kScan = 0xDA;
constexpr uint8_t kEnd = 0xD9;
constexpr size_t kMarkerAndLength = 4;
constexpr size_t kCounts = 16;

// The whole segment, marker included.
ByteView Segment(const Bytes& file, size_t at) {
  // The big-endian length counts its own two bytes but not the marker, hence the extra 2.
  return ByteView(file).subspan(at, 2 + (file[at + 2] << 8 | file[at + 3]));
}

void SetLength(Bytes& file, size_t at, size_t length) {
  file[at + 2] = static_cast<uint8_t>(length >> 8);
  file[at + 3] = static_cast<uint8_t>(length);
}

Bytes WithOneSegment(Bytes file, uint8_t marker) {
  const size_t first = FindMarker(file, marker);
  for (size_t next; file[(next = first + Segment(file, first).size()) + 1] == marker;) {
    // Worked out before the erase, which removes the second segment's length. Two segments of 69
    // bytes give 138 - 2 - 4 = 132, which is the length field plus two tables of 65 bytes.
    const size_t length = next + Segment(file, next).size() - first - 2 - kMarkerAndLength;
    file.erase(file.begin() + next, file.begin() + next + kMarkerAndLength);
    SetLength(file, first, length);
  }
  return file;
}

}  // namespace

Bytes Jpeg(const std::string& name) {
  return fake::ReadHostFile(QX_SOURCE_DIR "/tests/fuzz/corpus/jpeg/" + name + ".jpg");
}

int WorstJpegError(const std::vector<uint32_t>& rgbs) {
  int worst = 0;
  for (uint32_t y = 0; y < kJpegHeight; ++y) {
    for (uint32_t x = 0; x < kJpegWidth; ++x) {
      // Cells of 3 by 2 pixels add 0 or 40 to the colour gradients. Pixel (3, 0) should be red 72,
      // green 70 and blue 211.
      const int grey = (x / 3 + y / 2) % 2 * 40;
      const uint32_t pixel = rgbs.at(y * kJpegWidth + x);
      worst = std::max({worst, std::abs(int(pixel >> 16 & 0xFF) - int(20 + 4 * x + grey)),
                        std::abs(int(pixel >> 8 & 0xFF) - int(30 + 7 * y + grey)),
                        std::abs(int(pixel & 0xFF) - int(180 - 3 * x + grey))});
    }
  }
  return worst;
}

size_t FindMarker(const Bytes& file, uint8_t marker) {
  // Gives the file's size if the marker is absent, so callers that index with the result need a
  // file that has it.
  return std::ranges::search(file, Bytes{0xFF, marker}).begin() - file.begin();
}

Bytes WithJoinedTables(Bytes file) {
  return WithOneSegment(WithOneSegment(std::move(file), kQuantisation), kHuffman);
}

Bytes WithLargestFirstTable(Bytes joined) {
  constexpr size_t kLargest = 256;
  const size_t segment = FindMarker(joined, kHuffman);
  // Skips the byte that names the table. The 16 counts follow, one per code length, and then the
  // symbols.
  const size_t counts = segment + kMarkerAndLength + 1;
  size_t symbols = 0;
  for (size_t i = 0; i < kCounts; ++i) symbols += joined[counts + i];
  const size_t added = kLargest - symbols;
  // The new symbols all get 16-bit codes. Codes are assigned by rising length, so those already in
  // the table keep their values. A table of 12 symbols gains 244.
  joined[counts + kCounts - 1] = static_cast<uint8_t>(joined[counts + kCounts - 1] + added);
  joined.insert(joined.begin() + counts + kCounts + symbols, added, 0x77);
  // The length field still holds the old value here, so the number of added bytes is put on top.
  SetLength(joined, segment, Segment(joined, segment).size() - 2 + added);
  return joined;
}

Bytes WithFrameSize(Bytes file, uint16_t width, uint16_t height) {
  const size_t frame = FindMarker(file, kFrame);
  const uint8_t size[] = {uint8_t(height >> 8), uint8_t(height), uint8_t(width >> 8),
                          uint8_t(width)};
  // The size follows the marker, the length and one precision byte, with height before width.
  std::ranges::copy(size, file.begin() + frame + 5);
  return file;
}

std::vector<std::pair<std::string, Bytes>> DamagedJpegs() {
  const Bytes good = Jpeg("full_chroma");
  const size_t scan = FindMarker(good, kScan);
  const size_t huffman = FindMarker(good, kHuffman);
  const auto twice = [&](uint8_t marker) {
    // Views `good` and not the copy, whose storage the insert may move.
    const ByteView segment = Segment(good, FindMarker(good, marker));
    Bytes file = good;
    file.insert(file.begin() + scan, segment.begin(), segment.end());
    return file;
  };
  const auto changed = [&](size_t at, const Bytes& bytes) {
    Bytes file = good;
    std::ranges::copy(bytes, file.begin() + at);
    return file;
  };
  Bytes longRuns = good;
  const size_t acTable = huffman + Segment(good, huffman).size();
  // Symbols start 21 bytes in, after 4 bytes of marker and length, the table byte and 16 counts.
  // Each 0xF1 skips 15 coefficients and sets one, so the fourth in a block lands on index 64, past
  // the last one at 63.
  std::fill_n(&longRuns[acTable + 21], Segment(good, acTable).size() - 21, 0xF1);

  // Offset 19 in the Huffman segment hits the last two counts, and 130 + 130 is more than 256
  // symbols. In a scan of three components the data starts at offset 14, where FF 00 stands for a
  // byte of ones.
  std::vector<std::pair<std::string, Bytes>> cases = {
      {"progressive", Jpeg("progressive")},
      {"a third quantisation table", twice(kQuantisation)},
      {"a fifth Huffman table", twice(kHuffman)},
      {"too many symbols", changed(huffman + 19, {130, 130})},
      {"no scan", changed(scan + 1, {kEnd})},
      {"no such code", changed(scan + 14, {0xFF, 0, 0xFF, 0, 0xFF, 0})},
      {"a run past the block", longRuns},
      // The coded units of a row would not fit in 16-bit arithmetic.
      {"wider than its data", WithFrameSize(good, 0xFFFF, 1)},
  };
  // Runs from an empty file to one that lacks three bytes. Losing just the two-byte end marker is
  // not among the cases.
  for (size_t size = 0; size < good.size() - 2; ++size) {
    cases.emplace_back("cut to " + std::to_string(size), CopyOf(ByteView(good).first(size)));
  }
  return cases;
}

}  // namespace qx::samples
