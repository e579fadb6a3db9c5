#include "update/net/update_index.h"

#include <string_view>

#include "runtime/text.h"

namespace qx::net {
namespace {

constexpr std::string_view kVersionTag = "<version>";
constexpr std::string_view kDateTag = "<release-date>";
constexpr std::string_view kPathTag = "<path>";
constexpr uint16_t kYearBias = 48;  // Adds to the year modulo 256 as subtracting 2000 does.
constexpr uint16_t kByteMask = 0xFF;

std::string_view SkipBlanks(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t");
  return first == std::string_view::npos ? std::string_view{} : text.substr(first);
}

// The text up to the next line feed; the line may end with the text.
std::string_view LineOf(std::string_view text) {
  return text.substr(0, text.find('\n'));
}

// Leading decimal digits; a number too large for 64 bits gives the largest.
uint64_t DecimalPrefix(std::string_view text) {
  uint64_t value = 0;
  for (const char digit : text) {
    if (!IsDigit(digit)) break;
    const uint64_t add = static_cast<uint64_t>(digit - '0');
    if (value > (UINT64_MAX - add) / 10) return UINT64_MAX;
    value = value * 10 + add;
  }
  return value;
}

// Day/Month/Year; fields whose separator is missing from the line stay as they were.
void ParseReleaseDate(std::string_view line, UPDATE_INDEX_RECORD& record) {
  const size_t dayEnd = line.find('/');
  if (dayEnd == std::string_view::npos) return;
  record.Day = static_cast<uint8_t>(DecimalPrefix(line.substr(0, dayEnd)));
  line.remove_prefix(dayEnd + 1);
  const size_t monthEnd = line.find('/');
  if (monthEnd == std::string_view::npos) return;
  record.Month = static_cast<uint8_t>(DecimalPrefix(line.substr(0, monthEnd)));
  const uint64_t year = DecimalPrefix(line.substr(monthEnd + 1));
  record.Year = static_cast<uint16_t>((year + kYearBias) & kByteMask);
}

// The folder before the path's last separator and the file name after it.
void SplitRomPath(std::string_view path, char separator, UPDATE_INDEX_RECORD& record) {
  const size_t last = path.rfind(separator);
  record.ROMPath = AsciiToUnicode(path.substr(0, last));
  record.Name = AsciiToUnicode(path.substr(last + 1));
}

// From the first "\" of the line, or else its first "/", to the line's end without its CR. A
// line without either leaves the record without a path.
void GetPath(std::string_view line, UPDATE_INDEX_RECORD& record) {
  if (line.ends_with('\r')) line.remove_suffix(1);
  char separator = '\\';
  size_t start = line.find(separator);
  if (start == std::string_view::npos) {
    separator = '/';
    start = line.find(separator);
  }
  if (start == std::string_view::npos) return;
  SplitRomPath(line.substr(start), separator, record);
}

}  // namespace

UPDATE_INDEX AnalyzeIdx(ByteView bytes) {
  std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  text = text.substr(0, text.find('\0'));

  UPDATE_INDEX index;
  const UPDATE_INDEX_RECORD* newest = nullptr;
  size_t position = 0;
  while (index.count < kIndexRecordLimit) {
    const size_t version = text.find(kVersionTag, position);
    if (version == std::string_view::npos) break;
    const size_t date = text.find(kDateTag, version);
    if (date == std::string_view::npos) break;
    const size_t path = text.find(kPathTag, date);
    if (path == std::string_view::npos) break;

    UPDATE_INDEX_RECORD& record = index.records[index.count++];
    record.Version = DecimalPrefix(SkipBlanks(LineOf(text.substr(version + kVersionTag.size()))));
    ParseReleaseDate(SkipBlanks(LineOf(text.substr(date + kDateTag.size()))), record);
    GetPath(LineOf(text.substr(path + kPathTag.size())), record);
    if (!record.Name.empty() && (!newest || record.Version >= newest->Version)) newest = &record;
    position = path;
  }

  UPDATE_INDEX_RECORD& summary = index.records[0];
  if (!newest) {
    summary.Version = kNoIndexVersion;
    summary.Name.clear();
    summary.ROMPath.clear();
  } else if (newest != &summary) {
    summary.Version = newest->Version;
    summary.Name = newest->Name;
    summary.ROMPath = newest->ROMPath;
  }
  return index;
}

}  // namespace qx::net
