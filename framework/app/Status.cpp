// framework/app/Status.cpp: the status-module list, the four framework module tables and the
// Win32 error mapping.

#include "framework/app/Status.h"

#include <cstring>

#include "platform/Kernel.h"

namespace Ulvo {
namespace {

// ORDER STATUS: one line per named code of Status.h.
constexpr SStatusEntry kGenEntries[] = {
    {Ok, "Ok"},
    {S_End, "S_End"},
    {S_Busy, "S_Busy"},
    {Failure, "Failure"},
    {E_AlreadyExists, "E_AlreadyExists"},
    {E_NotFound, "E_NotFound"},
    {E_NoAccess, "E_NoAccess"},
    {E_BadArgument, "E_BadArgument"},
    {E_BadName, "E_BadName"},
    {E_AlreadyOpen, "E_AlreadyOpen"},
    {E_NotOpen, "E_NotOpen"},
    {E_BadSyntax, "E_BadSyntax"},
    {E_Read, "E_Read"},
    {E_Write, "E_Write"},
    {E_Alloc, "E_Alloc"},
    {E_Version, "E_Version"},
    {E_BadData, "E_BadData"},
    {E_UnexpectedEOF, "E_UnexpectedEOF"},
    {E_Timeout, "E_Timeout"},
    {E_BadLogonName, "E_BadLogonName"},
    {E_BadLogonPassword, "E_BadLogonPassword"},
    {E_UserCancel, "E_UserCancel"},
    {E_Memory, "E_Memory"},
    {E_TooMuchData, "E_TooMuchData"},
};

// Number 0 codes have no row in this table, so the module's generic failure 0x80000400 is reported
// by GetStatusText as "(unknown error)".
constexpr SStatusEntry kFileSystemEntries[] = {
    {S_FSIsDirectory, "S_FSIsDirectory"},
    {S_FSIsFile, "S_FSIsFile"},
    {E_DirNotEmpty, "E_DirNotEmpty"},
    {E_DiskFull, "E_DiskFull"},
    {E_FSNotDirectory, "E_FSNotDirectory"},
    {E_FSNotFile, "E_FSNotFile"},
    {E_BadUserId, "E_BadUserId"},
    {E_BadPassword, "E_BadPassword"},
    {E_BadHostName, "E_BadHostName"},
    {E_NotConnected, "E_NotConnected"},
};

constexpr SStatusEntry kRegEntries[] = {
    {S_RegIsDirectory, "S_RegIsDirectory"},
    {S_RegIsValue, "S_RegIsValue"},
};

constexpr SStatusEntry kHTMLParserEntries[] = {
    {E_HTMLUnexpectedEndTag, "E_HTMLUnexpectedEndTag"},
};

// Deduces the length from the array's type, so a row added to a table is counted without further
// change; a plain pointer would not compile here.
template <size_t N>
constexpr int CountOf(const SStatusEntry (&)[N]) {
  return static_cast<int>(N);
}

// The list head; the framework's modules are registered on first use, so the list never
// depends on the order in which static objects of different files are built.
SStatusModule*& ModuleListHead() {
  static SStatusModule* head = nullptr;
  // The initializer of a local static runs once, during the first call, so the four records are
  // linked before any caller sees the head. The lambda works on `head` directly: calling
  // ModuleListHead again from inside this initialization would be undefined behaviour.
  static bool builtIn = [] {
    // Static because the list keeps the addresses of these records after the lambda has returned.
    static SStatusModule gen, fileSystem, reg, htmlParser;
    auto add = [](SStatusModule& r, const char* name, int number, int count, const SStatusEntry* entries) {
      r = {name, number, count, entries, head};
      head = &r;
    };
    // Each record goes in front of the previous one, so a walk meets HTMLParser, Reg, FileSystem
    // and then Gen, after all modules registered later.
    add(gen, "Gen", kModuleGen, CountOf(kGenEntries), kGenEntries);
    add(fileSystem, "FileSystem", kModuleFileSystem, CountOf(kFileSystemEntries), kFileSystemEntries);
    add(reg, "Reg", kModuleReg, CountOf(kRegEntries), kRegEntries);
    add(htmlParser, "HTMLParser", kModuleHTMLParser, CountOf(kHTMLParserEntries), kHTMLParserEntries);
    return true;
  }();
  (void)builtIn;
  return head;
}

struct SOSErrorMapping {
  uint32_t error;
  RStatus status;
};

// Searched in this order; the first equal number wins.
constexpr SOSErrorMapping kOSErrorTable[] = {
    {2, E_NotFound},        {3, E_NotFound},       {53, E_NotFound},     {20, E_NotFound},
    {126, E_NotFound},      {64, E_NotFound},      {80, E_AlreadyExists}, {183, E_AlreadyExists},
    {160, E_BadArgument},   {111, E_BadArgument},  {87, E_BadArgument},  {6, E_BadArgument},
    {123, E_BadArgument},   {67, E_BadArgument},   {5, E_NoAccess},      {32, E_NoAccess},
    {65, E_NoAccess},       {86, E_BadName},       {110, E_NotOpen},     {145, E_DirNotEmpty},
    {16, Failure},
};

}  // namespace

// The list links `record` itself and stores the `name` and `entries` pointers, so all three must
// stay alive for the rest of the process. Register a record only once: adding the current head
// again would make its `next` point to itself, and a failing lookup would never end.
void RegisterStatusModule(SStatusModule& record, const char* name, int number, int entryCount,
                          const SStatusEntry* entries) {
  SStatusModule*& head = ModuleListHead();
  record.name = name;
  record.number = number;
  record.entryCount = entryCount;
  record.entries = entries;
  // The old head has to be saved here before the next line replaces it, or the rest of the list
  // would be lost.
  record.next = head;
  head = &record;
}

int GetStatusModuleNumber(RStatus code) {
  // The mask drops the failure bit, which the shift has moved to bit 24. E_DirNotEmpty is
  // 0x80000401: shifted and masked it gives 8, minus 4 is module 4. A code of 0 gives -4.
  return static_cast<int>((code.Bits() >> 7) & 0x1FFu) - 4;
}

const SStatusModule* FindStatusModule(int number) {
  for (const SStatusModule* m = ModuleListHead(); m; m = m->next) {
    // The newest registration is met first, so a module registered later with the same number
    // hides the earlier one.
    if (m->number == number) return m;
  }
  return nullptr;
}

const SStatusModule* FindStatusModuleByName(const char* name) {
  if (!name) return nullptr;
  for (const SStatusModule* m = ModuleListHead(); m; m = m->next) {
    if (std::strcmp(m->name, name) == 0) return m;
  }
  return nullptr;
}

const char* GetStatusModuleName(int number) {
  const SStatusModule* m = FindStatusModule(number);
  return m ? m->name : "(no module)";
}

const char* GetStatusText(RStatus code) {
  const SStatusModule* m = FindStatusModule(GetStatusModuleNumber(code));
  if (!m) return "(unknown error)";
  for (int i = 0; i < m->entryCount; ++i) {
    // The whole code is compared, sign included: S_End (0x201) and E_AlreadyExists (0x80000201)
    // share module and number but are different entries.
    if (m->entries[i].code == code) return m->entries[i].name;
  }
  return "(unknown error)";
}

RStatus StatusFromOSError(uint32_t error) {
  // Zero has no row in the table and would otherwise end as Failure.
  if (error == 0) return Ok;
  for (const SOSErrorMapping& m : kOSErrorTable) {
    if (m.error == error) return m.status;
  }
  return Failure;
}

RStatus StatusFromLastError() { return StatusFromOSError(Platform::GetLastError()); }

// Going through the Win32 number lets errno values share the one mapping table.
RStatus StatusFromErrno(int err) { return StatusFromOSError(Platform::Win32ErrorFromErrno(err)); }

const char* GetOSErrorText(uint32_t error) {
  static char buffer[200];
  Platform::GetErrorText(error, buffer, sizeof buffer);
  return buffer;
}

}  // namespace Ulvo
