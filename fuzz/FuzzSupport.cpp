// fuzz/FuzzSupport.cpp: the scratch file and folder and the discarding error handler of the fuzz
// targets.

#include "fuzz/FuzzSupport.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace Ulvo::Fuzz {

namespace {

std::string TemporaryFolder() {
  const char* folder = std::getenv("TMPDIR");
  return folder && *folder ? folder : "/tmp";
}

}  // namespace

CScratchFile::CScratchFile(const char* suffix) {
  std::string name = TemporaryFolder() + "/ulvo-fuzz-XXXXXX" + suffix;
  m_fd = mkstemps(name.data(), static_cast<int>(std::char_traits<char>::length(suffix)));
  if (m_fd < 0) {
    std::perror("fuzz: cannot create a scratch file");
    std::abort();
  }
  m_native = name;
  m_path = CFSPath(name.c_str());
}

CScratchFile::~CScratchFile() {
  close(m_fd);
  unlink(m_native.c_str());
}

const CFSPath& CScratchFile::Rewrite(const uint8_t* data, size_t size) {
  // Written first and cut to length after: emptying a file makes ext4 flush it to disk when
  // the reader closes it, which would slow every input down to a disk write.
  size_t done = 0;
  while (done < size) {
    ssize_t n = pwrite(m_fd, data + done, size - done, static_cast<off_t>(done));
    if (n <= 0) {
      std::perror("fuzz: cannot write the scratch file");
      std::abort();
    }
    done += static_cast<size_t>(n);
  }
  if (ftruncate(m_fd, static_cast<off_t>(size)) != 0) {
    std::perror("fuzz: cannot cut the scratch file");
    std::abort();
  }
  return m_path;
}

CScratchFolder::CScratchFolder() {
  std::string name = TemporaryFolder() + "/ulvo-fuzz-XXXXXX";
  if (!mkdtemp(name.data())) {
    std::perror("fuzz: cannot create a scratch folder");
    std::abort();
  }
  m_native = name;
  m_path = CFSPath((name + "/").c_str());
}

CScratchFolder::~CScratchFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(m_native, ignored);
}

void CScratchFolder::Put(const char* name, const char* text) {
  std::ofstream file(m_native + "/" + name, std::ios::binary | std::ios::trunc);
  file << text;
  if (!file) {
    std::fprintf(stderr, "fuzz: cannot write %s into the scratch folder\n", name);
    std::abort();
  }
}

bool CDiscardingErrorHandler::DoReport(const char* text, uint32_t flags, bool defaultAnswer, int32_t) {
  CString shown;
  FormatMessage(text, flags, shown);
  return defaultAnswer;
}

void CDiscardingErrorHandler::WriteText(const char*) {}

}  // namespace Ulvo::Fuzz
