#include "toolkit/text/family_typeface.h"

namespace qx {
namespace {

// A memory stream's bytes stay where they are, and are borrowed.
Ref<CTypeface> OpenFace(FILE_STREAM* stream) {
  if (!stream) return nullptr;
  if (!stream->GetMemory().empty()) return CTypeface::Open(stream->GetMemory());
  return CTypeface::Open(ReadRestOfStream(*stream));
}

}  // namespace

Ref<CStreamTypeface> CStreamTypeface::Create(Buffer fontFile) {
  Ref<CTypeface> face = CTypeface::Open(ByteView(fontFile));
  return face ? new CStreamTypeface(std::move(fontFile), std::move(face)) : nullptr;
}

CStreamTypeface::CStreamTypeface(Buffer fontFile, Ref<CTypeface> face)
    : CFamilyTypeface(false, std::move(face)), fontFile_(std::move(fontFile)) {}

OwnedStream CStreamTypeface::OpenStream() const {
  return std::make_unique<FILE_STREAM>(ByteView(fontFile_));
}

Ref<CFileTypeface> CFileTypeface::Create(std::string_view fileName) {
  const OwnedStream stream = OpenStreamForRead(fileName);
  Ref<CTypeface> face = OpenFace(stream.get());
  return face ? new CFileTypeface(fileName, std::move(face)) : nullptr;
}

CFileTypeface::CFileTypeface(std::string_view fileName, Ref<CTypeface> face)
    : CFamilyTypeface(true, std::move(face)), fileName_(fileName) {}

OwnedStream CFileTypeface::OpenStream() const {
  OwnedStream stream = OpenStreamForRead(fileName_);
  return stream && GetStreamSize(*stream) != 0 ? std::move(stream) : nullptr;
}

std::string_view CFileTypeface::GetUniqueString() const {
  const size_t slash = fileName_.rfind('/');
  return slash == std::string::npos ? std::string_view()
                                    : std::string_view(fileName_).substr(slash + 1);
}

}  // namespace qx
