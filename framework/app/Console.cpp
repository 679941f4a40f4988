// framework/app/Console.cpp: standard output and standard error of the console application.

#include "framework/app/Console.h"

#include "framework/text/FileStream.h"

namespace Ulvo {

namespace {

void WriteWhole(CFileStream& stream, std::string_view text) {
  // One block: the standard files are unbuffered, so byte-wise text output would cost a system
  // call per character.
  (void)stream.WriteBytes(static_cast<uint32_t>(text.size()), text.data());
  (void)stream.Flush();
}

}  // namespace

void WriteToStandardError(std::string_view text) { WriteWhole(GetStandardError(), text); }

void WriteToStandardOutput(std::string_view text) { WriteWhole(GetStandardOutput(), text); }

}  // namespace Ulvo
