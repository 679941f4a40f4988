// framework/app/ResSource.h: where resources come from. A resource module is a set of numbered
// strings and typed binary resources; the program's own module holds the tables that the build
// compiles from every subsystem's ".strings" files (see cmake/UlvoResources.cmake). A resource
// source names the module to take a resource of a given type and number from; the application
// object is the default one. Resource records (CResource) reach binary resources.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "framework/app/ResourceData.h"
#include "framework/app/Status.h"
#include "framework/text/String.h"

namespace Ulvo {

class CFSPath;

/// Resource types.
enum : uint32_t {
  kResourceTypeString = 6,
  /// Registry scripts.
  kResourceTypeRegistryScript = 1000,
};

/// A loaded set of resources. Its handle is its address; handles of modules that no longer exist
/// name nothing.
class CResourceModule {
 public:
  /// An empty module, filled by LoadStringsFile.
  CResourceModule();
  /// A module over constant tables (not copied; they must outlive the module).
  explicit CResourceModule(const SResourceModuleData& data);
  ~CResourceModule();
  CResourceModule(const CResourceModule&) = delete;
  CResourceModule& operator=(const CResourceModule&) = delete;

  /// Replaces the strings by those of a ".strings" text. E_BadSyntax (with nothing loaded) for
  /// a malformed text; `errorLine` then names its line.
  RStatus LoadStrings(const char* text, int length, int* errorLine = nullptr);
  /// LoadStrings of a file's text; the file's open status when it cannot be read.
  RStatus LoadStringsFile(const char* nativePath, int* errorLine = nullptr);

  void* GetHandle() const { return const_cast<CResourceModule*>(this); }
  const SResourceString* FindString(int32_t number) const;
  /// The terminated text of one of this module's strings.
  const char* TextOf(const SResourceString& entry) const { return m_data.texts + entry.offset; }
  const SResourceBlob* FindBlob(uint32_t type, uint32_t number) const;

 private:
  SResourceModuleData m_data{};
  std::vector<SResourceString> m_ownedStrings;
  std::string m_ownedTexts;
};

/// The module a handle names: the program's own module for the main module handle, a live
/// CResourceModule otherwise; null for anything else.
const CResourceModule* FindResourceModule(void* handle);

/// The string resource `number` of a module copied into `buffer` (cut to size - 1 bytes, always
/// terminated); returns its length, 0 when it is absent or empty.
int LoadResourceString(void* module, int32_t number, char* buffer, int size);

/// A source of resources, named by a module handle.
class CResSource {
 public:
  virtual ~CResSource() = default;
  virtual bool IsValid() const = 0;
  /// The module to take the resource of this type and number from; null when none.
  virtual void* GetModule(uint32_t type, int32_t number) const = 0;
};

/// A source that is one module handle (null until set), whatever the type and number.
class CBasicResSource : public CResSource {
 public:
  explicit CBasicResSource(void* module = nullptr) : m_module(module) {}
  bool IsValid() const override { return m_module != nullptr; }
  void* GetModule(uint32_t, int32_t) const override { return m_module; }
  void SetModule(void* module) { m_module = module; }

 private:
  void* m_module;
};

/// A resource-only module loaded from a ".strings" file; owns it.
class CFileResSource : public CBasicResSource {
 public:
  /// GetStatus tells: Ok; E_BadArgument for a path without native text; the file's open status;
  /// E_BadSyntax for a malformed file.
  explicit CFileResSource(const CFSPath& path);
  explicit CFileResSource(const char* nativePath);
  RStatus GetStatus() const { return m_status; }

 private:
  void Load(const char* nativePath);

  CResourceModule m_module;
  RStatus m_status;
};

/// Numbers from the split number on come from the second source, the others from the first.
/// Neither source is owned.
class CDualResSource : public CResSource {
 public:
  CDualResSource(CResSource* first, CResSource* second, int32_t split)
      : m_first(first), m_second(second), m_split(split) {}
  bool IsValid() const override;
  void* GetModule(uint32_t type, int32_t number) const override;

 private:
  CResSource* m_first;
  CResSource* m_second;
  int32_t m_split;
};

/// The source used when a lookup names none: the one an application set, else the program's
/// own module. Never null.
CResSource* GetDefaultResSource();
/// Null restores the program's own module.
void SetDefaultResSource(CResSource* source);

/// A binary resource, found on first use. Nothing needs freeing.
class CResource {
 public:
  CResource(uint32_t type, uint32_t number, uint8_t flag = 0, CResSource* source = nullptr);

  /// Asks the source for the module and looks the resource up; false when either fails.
  bool Find();
  /// The size in bytes, 0 when not found.
  uint32_t GetSize();
  /// The resource's bytes (followed by a zero byte), or null.
  const void* Lock();

  uint32_t GetType() const { return m_type; }
  uint32_t GetNumber() const { return m_number; }
  uint8_t GetFlag() const { return m_flag; }

 private:
  uint32_t m_type;
  uint32_t m_number;
  uint8_t m_flag;
  CResSource* m_source;
  const SResourceBlob* m_found = nullptr;
};

}  // namespace Ulvo
