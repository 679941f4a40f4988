// framework/app/Console.cpp: standard output and standard error of the console application.

#include "framework/app/Console.h"

#include "framework/text/FileStream.h"

namespace Ulvo {

namespace {

bool WriteWhole(CFileStream& stream, std::string_view text) {
  // One block: the standard files are unbuffered, so byte-wise text output would cost a system
  // call per character.
  const bool written = stream.WriteBytes(static_cast<uint32_t>(text.size()), text.data());
  return stream.Flush() && written;
}

}  // namespace

void WriteToStandardError(std::string_view text) { (void)WriteWhole(GetStandardError(), text); }

bool WriteToStandardOutput(std::string_view text) { return WriteWhole(GetStandardOutput(), text); }

}  // namespace Ulvo
