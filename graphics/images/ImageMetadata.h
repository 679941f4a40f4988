// graphics/images/ImageMetadata.h: CImageMetadataRecord, the metadata the renderer attaches to
// its images; the PNG writer stores records as text chunks, the GIF writer as application
// extensions.
#pragma once

#include "framework/text/String.h"

#include <cstdint>
#include <memory>

namespace Ulvo {

struct CImageMetadataRecord {
  /// GIF: the application identifier (8 bytes, cut or padded with zeros). PNG: the first
  /// record's identifier is the value of the "Created By" text.
  CString applicationId;
  /// PNG: the keyword of the text chunk.
  CString key;
  /// GIF: the authentication code, written as three decimal digits.
  int32_t number = 0;
  /// The value; a PNG record without data is skipped.
  std::unique_ptr<uint8_t[]> data;
  uint32_t length = 0;
};

}  // namespace Ulvo
