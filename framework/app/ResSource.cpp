// framework/app/ResSource.cpp: resource modules, resource sources and resource records.

#include "framework/app/ResSource.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "framework/files/FSPath.h"
#include "framework/internal/StringsFile.h"
#include "platform/Kernel.h"

namespace Ulvo {
namespace {

// Resolves a module handle and a number to a string or a binary resource. Each CResourceModule
// lists its address here while it lives, and FindResourceModule compares a handle with that list
// before using it, so the handle itself is never dereferenced unchecked. Sources only supply
// handles; CResource and LoadResourceString do the lookup, by binary search over sorted tables.
// The list is a local static, so it exists as soon as the first module is constructed, even during
// static initialisation.
std::vector<const CResourceModule*>& LiveModules() {
  static std::vector<const CResourceModule*> modules;
  return modules;
}

const CResourceModule& ProgramModule() {
  // The module's constructor calls LiveModules, so the list is complete before this object is and
  // is destroyed after it; the destructor can still erase its entry at exit.
  static const CResourceModule module(kProgramResources);
  return module;
}

// Not owned. Whoever sets a source must reset it before that source is destroyed, as CLibModule's
// destructor does.
CResSource* g_defaultSource = nullptr;

}  // namespace

CResourceModule::CResourceModule() { LiveModules().push_back(this); }

CResourceModule::CResourceModule(const SResourceModuleData& data) : m_data(data) {
  LiveModules().push_back(this);
}

CResourceModule::~CResourceModule() {
  auto& modules = LiveModules();
  modules.erase(std::remove(modules.begin(), modules.end(), this), modules.end());
}

RStatus CResourceModule::LoadStrings(const char* text, int length, int* errorLine) {
  std::vector<StringsFile::SEntry> entries;
  StringsFile::SError error;
  std::string_view view(text ? text : "", text ? static_cast<size_t>(length) : 0);
  // Works on local entries, so a malformed text leaves the strings loaded before untouched. The
  // sort is needed because FindString searches by halves.
  if (!StringsFile::Parse(view, entries, error) || !StringsFile::SortByNumber(entries, error)) {
    if (errorLine) *errorLine = error.line;
    return E_BadSyntax;
  }
  m_ownedTexts.clear();
  m_ownedStrings.clear();
  m_ownedStrings.reserve(entries.size());
  for (const auto& entry : entries) {
    // The offset is the length of the pool before the text is appended. The texts "ab" and "cde"
    // get offsets 0 and 3, the terminator of "ab" taking byte 2.
    m_ownedStrings.push_back({entry.number, static_cast<int32_t>(entry.text.size()), static_cast<uint32_t>(m_ownedTexts.size())});
    m_ownedTexts.append(entry.text.data(), entry.text.size());
    m_ownedTexts += '\0';
  }
  // The pointers are taken once both containers are filled, because growth may move their storage.
  m_data.strings = m_ownedStrings.data();
  m_data.stringCount = static_cast<int32_t>(m_ownedStrings.size());
  m_data.texts = m_ownedTexts.data();
  return Ok;
}

RStatus CResourceModule::LoadStringsFile(const char* nativePath, int* errorLine) {
  if (!nativePath || !*nativePath) return E_BadArgument;
  std::ifstream in(nativePath, std::ios::binary);
  if (!in) return StatusFromErrno(errno);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return E_Read;
  return LoadStrings(text.data(), static_cast<int>(text.size()), errorLine);
}

const SResourceString* CResourceModule::FindString(int32_t number) const {
  const SResourceString* begin = m_data.strings;
  const SResourceString* end = begin + m_data.stringCount;
  const SResourceString* it =
      std::lower_bound(begin, end, number, [](const SResourceString& s, int32_t n) { return s.number < n; });
  // The search stops at the first number not below the wanted one: among 10 and 20, a search for
  // 15 lands on 20, so equality must be checked.
  return it != end && it->number == number ? it : nullptr;
}

const SResourceBlob* CResourceModule::FindBlob(uint32_t type, uint32_t number) const {
  const SResourceBlob* begin = m_data.blobs;
  const SResourceBlob* end = begin + m_data.blobCount;
  // Blobs must be sorted by type, then number: type 6 number 900 comes before type 1000 number 1.
  auto less = [](const SResourceBlob& b, std::pair<uint32_t, uint32_t> key) {
    return b.type != key.first ? b.type < key.first : b.number < key.second;
  };
  const SResourceBlob* it = std::lower_bound(begin, end, std::make_pair(type, number), less);
  return it != end && it->type == type && it->number == number ? it : nullptr;
}

const CResourceModule* FindResourceModule(void* handle) {
  if (!handle) return nullptr;
  // The platform's main module handle is translated here, since the list holds only addresses of
  // CResourceModule objects.
  if (handle == Platform::GetMainModuleHandle()) return &ProgramModule();
  for (const CResourceModule* module : LiveModules()) {
    if (module->GetHandle() == handle) return module;
  }
  return nullptr;
}

int LoadResourceString(void* module, int32_t number, char* buffer, int size) {
  if (!buffer || size <= 0) return 0;
  buffer[0] = 0;
  const CResourceModule* found = FindResourceModule(module);
  const SResourceString* entry = found ? found->FindString(number) : nullptr;
  if (!entry) return 0;
  // A string of 10 bytes read into a buffer of 8 gives 7 bytes and the terminator, and 7 is
  // returned, not the full length.
  int n = std::min(entry->length, size - 1);
  std::memcpy(buffer, found->TextOf(*entry), static_cast<size_t>(n));
  buffer[n] = 0;
  return n;
}

CFileResSource::CFileResSource(const CFSPath& path) { Load(path.GetTextAfterPrefix()); }

CFileResSource::CFileResSource(const char* nativePath) { Load(nativePath); }

void CFileResSource::Load(const char* nativePath) {
  m_status = m_module.LoadStringsFile(nativePath);
  // After a failed load the handle stays null, which makes IsValid false.
  if (m_status.Succeeded()) SetModule(m_module.GetHandle());
}

bool CDualResSource::IsValid() const {
  return m_first && m_second && m_first->IsValid() && m_second->IsValid();
}

void* CDualResSource::GetModule(uint32_t type, int32_t number) const {
  // With a split of 100, number 99 goes to the first source and 100 to the second.
  CResSource* source = number >= m_split ? m_second : m_first;
  return source ? source->GetModule(type, number) : nullptr;
}

CResSource* GetDefaultResSource() {
  static CBasicResSource programSource(Platform::GetMainModuleHandle());
  return g_defaultSource ? g_defaultSource : &programSource;
}

void SetDefaultResSource(CResSource* source) { g_defaultSource = source; }

CResource::CResource(uint32_t type, uint32_t number, uint8_t flag, CResSource* source)
    : m_type(type), m_number(number), m_flag(flag), m_source(source) {}

bool CResource::Find() {
  // Only a hit is remembered; after a miss the next call asks the source again. The kept pointer
  // leads into the module's table, so the module must outlive its use.
  if (m_found) return true;
  CResSource* source = m_source ? m_source : GetDefaultResSource();
  void* handle = source->GetModule(m_type, static_cast<int32_t>(m_number));
  const CResourceModule* module = FindResourceModule(handle);
  m_found = module ? module->FindBlob(m_type, m_number) : nullptr;
  return m_found != nullptr;
}

uint32_t CResource::GetSize() { return Find() ? m_found->size : 0; }

const void* CResource::Lock() { return Find() ? m_found->data : nullptr; }

}  // namespace Ulvo
