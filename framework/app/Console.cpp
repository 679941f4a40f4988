// framework/app/Console.cpp: standard-error output of the console application.

#include "framework/app/Console.h"

#include "framework/text/FileStream.h"

namespace Ulvo {

void WriteToStandardError(std::string_view text) {
  CFileStream& stream = GetStandardError();
  // One block: the standard error file is unbuffered, so byte-wise text output would cost a
  // system call per character.
  (void)stream.WriteBytes(static_cast<uint32_t>(text.size()), text.data());
  (void)stream.Flush();
}

}  // namespace Ulvo
