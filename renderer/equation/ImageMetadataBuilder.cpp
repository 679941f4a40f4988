// renderer/equation/ImageMetadataBuilder.cpp: the image records.

#include "renderer/equation/ImageMetadataBuilder.h"

#include "renderer/equation/EquationMetrics.h"
#include "renderer/equation/IMathMLTextSource.h"
#include "mathml/input/MathMLWriter.h"
#include "renderer/internal/MathMLTextStream.h"

#include <cstring>

namespace {

constexpr const char* kApplicationId = "QXI";
constexpr int32_t kMathMLRecord = 1;
constexpr int32_t kDimensionsRecord = 2;

void StartRecord(Ulvo::CImageMetadataRecord& record, const char* key, int32_t number) {
  record.applicationId = kApplicationId;
  record.key = key;
  record.number = number;
  record.data.reset();
  record.length = 0;
}

bool MakeMathMLRecord(IMathMLTextSource& source, Ulvo::CImageMetadataRecord& record) {
  auto stream = MakeMathMLTextStream(Ulvo::CStream::kUtf16, false);
  if (FAILED(source.WriteMathML(*stream, GetImageRecordOutputOptions()))) return false;
  uint32_t length = 0;
  if (!stream->WriteWChar(u'\0') || stream->IsFailed() || !stream->GetLength(length)) return false;
  StartRecord(record, "MathML", kMathMLRecord);
  record.data = std::make_unique<uint8_t[]>(length);
  std::memcpy(record.data.get(), stream->GetData(), length);
  record.length = length;
  return true;
}

void PutInt16(uint8_t* out, int32_t value) {
  const auto bits = static_cast<uint32_t>(value);
  out[0] = static_cast<uint8_t>(bits);
  out[1] = static_cast<uint8_t>(bits >> 8);
}

}  // namespace

CMathMLOutputOptions GetImageRecordOutputOptions() {
  CMathMLOutputOptions options;
  options.entityStyle = MMLOutputOptions::kHexadecimal;
  options.compact = 1;
  return options;
}

int BuildImageMetadata(IMathMLTextSource& source, const CEquationMetrics& metrics, Ulvo::CImageMetadataRecord* records,
                       int room) {
  if (records == nullptr || room < 1) return 0;
  int count = MakeMathMLRecord(source, records[0]) ? 1 : 0;
  if (count == room) return count;
  Ulvo::CImageMetadataRecord& dimensions = records[count];
  StartRecord(dimensions, "Dimensions", kDimensionsRecord);
  dimensions.data = std::make_unique<uint8_t[]>(6);
  PutInt16(&dimensions.data[0], metrics.descent);
  PutInt16(&dimensions.data[2], metrics.leftExtent);
  PutInt16(&dimensions.data[4], metrics.rightExtent);
  dimensions.length = 6;
  return count + 1;
}
