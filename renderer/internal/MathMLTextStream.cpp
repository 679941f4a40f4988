// renderer/internal/MathMLTextStream.cpp: the export streams.

#include "renderer/internal/MathMLTextStream.h"

std::unique_ptr<Ulvo::CMemStream> MakeMathMLTextStream(int32_t encoding, bool mark) {
  auto stream = std::make_unique<Ulvo::CMemStream>(Ulvo::CStream::kTranslateLineEnds);
  stream->SetLineEndMode(Ulvo::CStream::kCrLf);
  stream->SetIndentWidth(2);
  stream->SetIndentLevel(0);
  // Setting the encoding writes its mark; a stream that wants none drops it again.
  stream->SetTextEncoding(encoding, true);
  if (!mark) stream->SetLength(0);
  return stream;
}
