// fuzz/ProfileFuzz.cpp: profile stores: a settings file opened read only by path, every section
// and key read in each typed form; then the same text as a writable memory-block profile that is
// changed and written back into its block.

#include "framework/config/Profile.h"
#include "framework/text/String.h"
#include "fuzz/FuzzSupport.h"
#include "platform/GlobalMemory.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

using namespace Ulvo;

constexpr const char* kSignature = "Ostrevel Settings 1.0";

// Every key of every section in each form a program reads it.
void ReadAll(CProfile& profile) {
  CString section;
  CString key;
  CString value;
  char buffer[64];
  for (bool restart = true; profile.NextSection(restart, nullptr, &section); restart = false) {
    // Each lookup walks the section, so only the first keys are read in every form.
    int keys = 0;
    for (bool first = true; profile.NextKey(first, nullptr, key, &value); first = false) {
      if (++keys > 16) continue;
      const char* name = key.GetText();
      profile.GetString(name, "default", buffer, sizeof buffer);
      uint32_t number = 0;
      int16_t shortNumber = 0;
      uint8_t byte = 0;
      profile.GetUInt(name, number);
      profile.GetShort(name, shortNumber);
      profile.GetByte(name, byte);
      profile.GetFlags(name, 0x0F, 0x04);
      CProfile::SPoint point;
      CProfile::SRect rect;
      profile.GetPoint(name, point);
      profile.GetRect(name, rect);
    }
  }
  profile.FindSection("Window", false);
  profile.GetString("Position", value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Fuzz::CScratchFile file(".ini");
  file.Rewrite(data, size);
  {
    CProfile profile;
    if (profile.Open(file.GetNativePath(), true, kSignature)) {
      ReadAll(profile);
      profile.Close();
    }
  }
  HGLOBAL block = Platform::GlobalAlloc(GHND, size + 1);
  if (!block) return 0;
  if (size > 0) {
    std::memcpy(Platform::GlobalLock(block), data, size);
    Platform::GlobalUnlock(block);
  }
  {
    CProfile profile;
    if (profile.OpenMemory(block, false)) {
      ReadAll(profile);
      if (profile.FindSection("Window", true)) {
        profile.SetRect("Frame", {1, 2, 3, 4});
        profile.SetString("Title", "Ostrevel");
        profile.DeleteKey("Position");
      }
      profile.DeleteSection("Obsolete");
      profile.Close();
    }
  }
  Platform::GlobalFree(block);
  return 0;
}
