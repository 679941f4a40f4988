// platform/Registry.cpp: the registry stand-in's stores: one "!QXREG 1.0" file per root, read
// into a key tree when it changed, locked between processes with flock and replaced atomically
// through a temporary file.

#include "platform/Registry.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/RegistryText.h"
#include "platform/internal/AsciiCase.h"
#include "platform/internal/RegistryStore.h"
#include "platform/internal/PrivateFiles.h"

namespace Platform::Reg {

struct SStore {
  int root = kCurrentUser;
  bool writable = false;
  std::string path;
  SKey tree;
  bool read = false;
  // What the tree was read from: the file's identity, or none when it did not exist.
  bool existed = false;
  struct stat identity {};
  LONG failure = ERROR_SUCCESS;
  int lockFd = -1;
  int updateDepth = 0;
  bool dirty = false;
  LONG updateFailure = ERROR_SUCCESS;
};

namespace {

SStore g_stores[2];
bool g_storesSet = false;

void SetUpStores() {
  if (g_storesSet) return;
  g_storesSet = true;
  const char* folder = std::getenv("ULVO_REGISTRY_DIR");
  const std::string config = UserFolder("XDG_CONFIG_HOME", ".config");
  std::string user = folder && *folder ? std::string(folder) : config.empty() ? config : config + "/Corvanta/Registry";
  std::string machine = folder && *folder ? std::string(folder) : std::string("/etc/Corvanta/Registry");
  g_stores[0] = SStore();
  g_stores[0].root = kCurrentUser;
  // Without a home folder the user's keys read as empty and cannot be written.
  g_stores[0].writable = !user.empty();
  if (!user.empty()) g_stores[0].path = user + "/HKEY_CURRENT_USER.qxreg";
  g_stores[1] = SStore();
  g_stores[1].root = kLocalMachine;
  g_stores[1].path = machine + "/HKEY_LOCAL_MACHINE.qxreg";
}

bool SameIdentity(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
         a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec &&
         a.st_ctim.tv_sec == b.st_ctim.tv_sec && a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
}

void Report(const SStore& store, const char* what, int line) {
  std::string message = "registry: " + store.path;
  if (line > 0) message += ": line " + std::to_string(line);
  message += ": ";
  message += what;
  message += "; it is left as it is and the registry calls on it fail until it is mended\n";
  std::fputs(message.c_str(), stderr);
}

// Builds a key tree from the items of a store file.
class CKeySink : public RegText::CSink {
 public:
  explicit CKeySink(SKey& root) { m_open.push_back(&root); }
  bool Comment(std::string_view) override { return true; }
  bool Value(std::string_view name, std::string_view text) override {
    SValue value;
    value.name = DecodeName(std::string(name));
    DecodeValue(std::string(text), value);
    if (SValue* old = m_open.back()->FindValue(value.name)) {
      *old = std::move(value);
    } else {
      m_open.back()->values.push_back(std::move(value));
    }
    return true;
  }
  bool OpenDirectory(std::string_view stored) override {
    bool added = false;
    m_open.push_back(&m_open.back()->FindOrAddKey(DecodeName(std::string(stored)), added));
    return true;
  }
  bool CloseDirectory() override {
    if (m_open.size() > 1) m_open.pop_back();
    return true;
  }

 private:
  std::vector<SKey*> m_open;
};

void WriteKey(const SKey& key, RegText::CWriter& writer) {
  for (const SValue& value : key.values) writer.Value(EncodeName(value.name), EncodeValue(value));
  for (const auto& sub : key.keys) {
    writer.OpenDirectory(EncodeName(sub->name));
    WriteKey(*sub, writer);
    writer.CloseDirectory();
  }
}

std::string FolderOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? "." : path.substr(0, slash);
}

// Reads the file when it is not the one the tree came from.
LONG Refresh(SStore& store) {
  if (store.updateDepth > 0 && store.read) return store.failure;
  struct stat now {};
  if (::stat(store.path.c_str(), &now) != 0) {
    if (errno != ENOENT && errno != ENOTDIR) {
      store.failure = ERROR_ACCESS_DENIED;
      return store.failure;
    }
    store.tree = SKey();
    store.read = true;
    store.existed = false;
    store.failure = ERROR_SUCCESS;
    return ERROR_SUCCESS;
  }
  if (store.read && store.existed && SameIdentity(now, store.identity)) return store.failure;
  store.read = true;
  store.existed = true;
  store.identity = now;
  store.tree = SKey();
  // The user's keys are read only from a folder of the user's own, never through a link.
  if (store.writable && !IsPrivateFolder(FolderOf(store.path))) {
    Report(store, "its folder is a symbolic link or not the user's own", 0);
    store.failure = ERROR_ACCESS_DENIED;
    return store.failure;
  }
  std::FILE* file = std::fopen(store.path.c_str(), "rb");
  if (!file) {
    Report(store, "the store cannot be read", 0);
    store.failure = ERROR_ACCESS_DENIED;
    return store.failure;
  }
  std::string text;
  char buffer[8192];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, n);
  bool readError = std::ferror(file) != 0;
  std::fclose(file);
  SKey tree;
  CKeySink sink(tree);
  RegText::SReadResult result = readError ? RegText::SReadResult{RegText::EResult::kSyntaxError, 0}
                                          : RegText::Read(text, sink);
  if (result.result != RegText::EResult::kOk) {
    Report(store, readError ? "the store cannot be read" : "the store is not a valid registry text", result.line);
    store.failure = ERROR_BADDB;
    return store.failure;
  }
  store.tree = std::move(tree);
  store.failure = ERROR_SUCCESS;
  return ERROR_SUCCESS;
}

LONG Lock(SStore& store) {
  if (store.lockFd >= 0) return ERROR_SUCCESS;
  if (!MakePrivateFolders(FolderOf(store.path))) return ERROR_ACCESS_DENIED;
  std::string lockPath = store.path + ".lock";
  int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return ERROR_ACCESS_DENIED;
  while (::flock(fd, LOCK_EX) != 0) {
    if (errno != EINTR) {
      ::close(fd);
      return ERROR_ACCESS_DENIED;
    }
  }
  store.lockFd = fd;
  return ERROR_SUCCESS;
}

void Unlock(SStore& store) {
  if (store.lockFd < 0) return;
  ::flock(store.lockFd, LOCK_UN);
  ::close(store.lockFd);
  store.lockFd = -1;
}

// Writes the tree to a temporary file beside the store and renames it over the store.
LONG WriteStore(SStore& store) {
  RegText::CWriter writer;
  WriteKey(store.tree, writer);
  std::string text = writer.Finish();
  if (!ReplaceFileWith(store.path, text)) return ERROR_WRITE_FAULT;
  struct stat now {};
  if (::stat(store.path.c_str(), &now) == 0) {
    store.identity = now;
    store.existed = true;
  } else {
    store.read = false;
  }
  return ERROR_SUCCESS;
}

}  // namespace

SKey* SKey::FindKey(const std::string& name) const {
  int index = IndexOfKey(name);
  return index < 0 ? nullptr : keys[static_cast<size_t>(index)].get();
}

int SKey::IndexOfKey(const std::string& name) const {
  for (size_t i = 0; i < keys.size(); ++i) {
    if (EqualsNoCase(keys[i]->name, name)) return static_cast<int>(i);
  }
  return -1;
}

SKey& SKey::FindOrAddKey(const std::string& name, bool& added) {
  if (SKey* key = FindKey(name)) return *key;
  keys.push_back(std::make_unique<SKey>());
  keys.back()->name = name;
  added = true;
  return *keys.back();
}

SValue* SKey::FindValue(const std::string& name) {
  for (SValue& value : values) {
    if (EqualsNoCase(value.name, name)) return &value;
  }
  return nullptr;
}

std::recursive_mutex& Mutex() {
  static std::recursive_mutex mutex;
  return mutex;
}

SStore* StoreOf(int root, std::vector<std::string>& prefix) {
  SetUpStores();
  prefix.clear();
  switch (root) {
    case kClassesRoot:
      prefix = {"Software", "Classes"};
      return &g_stores[0];
    case kCurrentUser: return &g_stores[0];
    case kLocalMachine: return &g_stores[1];
    default: return nullptr;
  }
}

LONG ReadTree(SStore* store, SKey*& root) {
  static SKey empty;
  if (!store) {
    empty = SKey();
    root = &empty;
    return ERROR_SUCCESS;
  }
  LONG result = Refresh(*store);
  root = &store->tree;
  return result;
}

LONG ModifyTree(SStore* store, const std::function<LONG(SKey& root, bool& changed)>& change) {
  if (!store || !store->writable) return ERROR_ACCESS_DENIED;
  bool changed = false;
  if (store->updateDepth > 0) {
    if (store->updateFailure != ERROR_SUCCESS) return store->updateFailure;
    if (store->failure != ERROR_SUCCESS) return store->failure;
    LONG result = change(store->tree, changed);
    if (result == ERROR_SUCCESS && changed) store->dirty = true;
    return result;
  }
  LONG result = Lock(*store);
  if (result == ERROR_SUCCESS) result = Refresh(*store);
  if (result == ERROR_SUCCESS) {
    result = change(store->tree, changed);
    if (result == ERROR_SUCCESS && changed) result = WriteStore(*store);
    // A change that was not written must not stay in the cache: the file is read again.
    if (result != ERROR_SUCCESS) store->read = false;
  }
  Unlock(*store);
  return result;
}

std::string EncodeName(const std::string& name) {
  if (RegText::IsValidName(name) && name.compare(0, 2, "Q$") != 0) return name;
  static const char digits[] = "0123456789ABCDEF";
  std::string out = "Q$";
  for (unsigned char c : name) {
    if (RegText::IsNameChar(c) && c != '$') {
      out += static_cast<char>(c);
    } else {
      out += '$';
      out += digits[c >> 4];
      out += digits[c & 15];
    }
  }
  return out;
}

std::string DecodeName(const std::string& stored) {
  if (stored.compare(0, 2, "Q$") != 0) return stored;
  std::string out;
  for (size_t i = 2; i < stored.size(); ++i) {
    if (stored[i] == '$' && i + 2 < stored.size() && std::isxdigit(static_cast<unsigned char>(stored[i + 1])) &&
        std::isxdigit(static_cast<unsigned char>(stored[i + 2]))) {
      out += static_cast<char>(std::stoi(stored.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      out += stored[i];
    }
  }
  return out;
}

std::string EncodeValue(const SValue& value) {
  const std::string& data = value.data;
  if (value.type == REG_SZ || value.type == REG_EXPAND_SZ) {
    bool plain = !data.empty() && data.back() == '\0';
    for (size_t i = 0; plain && i + 1 < data.size(); ++i) {
      unsigned char c = static_cast<unsigned char>(data[i]);
      plain = c >= 0x20 || c == '\t';
    }
    if (plain) return (value.type == REG_SZ ? "sz:" : "expand_sz:") + data.substr(0, data.size() - 1);
  }
  char number[32];
  if (value.type == REG_DWORD && data.size() == 4) {
    uint32_t v;
    std::memcpy(&v, data.data(), 4);
    std::snprintf(number, sizeof number, "dword:%08x", v);
    return number;
  }
  if (value.type == REG_QWORD && data.size() == 8) {
    uint64_t v;
    std::memcpy(&v, data.data(), 8);
    std::snprintf(number, sizeof number, "qword:%016llx", static_cast<unsigned long long>(v));
    return number;
  }
  std::snprintf(number, sizeof number, "hex(%u):", value.type);
  std::string out = number;
  static const char digits[] = "0123456789abcdef";
  for (unsigned char c : data) {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

void DecodeValue(const std::string& text, SValue& value) {
  auto starts = [&](const char* prefix) { return text.compare(0, std::strlen(prefix), prefix) == 0; };
  auto hexBytes = [](const std::string& hex, std::string& out) {
    if (hex.size() % 2) return false;
    out.clear();
    for (size_t i = 0; i < hex.size(); i += 2) {
      if (!std::isxdigit(static_cast<unsigned char>(hex[i])) || !std::isxdigit(static_cast<unsigned char>(hex[i + 1]))) {
        return false;
      }
      out += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    }
    return true;
  };
  std::string bytes;
  if (starts("sz:")) {
    value.type = REG_SZ;
    value.data = text.substr(3) + '\0';
  } else if (starts("expand_sz:")) {
    value.type = REG_EXPAND_SZ;
    value.data = text.substr(10) + '\0';
  } else if (starts("dword:") && text.size() == 14 && hexBytes(text.substr(6), bytes)) {
    uint32_t v = static_cast<uint32_t>(std::strtoul(text.c_str() + 6, nullptr, 16));
    value.type = REG_DWORD;
    value.data.assign(reinterpret_cast<const char*>(&v), 4);
  } else if (starts("qword:") && text.size() == 22 && hexBytes(text.substr(6), bytes)) {
    uint64_t v = std::strtoull(text.c_str() + 6, nullptr, 16);
    value.type = REG_QWORD;
    value.data.assign(reinterpret_cast<const char*>(&v), 8);
  } else if (starts("hex(") && text.find("):") != std::string::npos &&
             hexBytes(text.substr(text.find("):") + 2), bytes)) {
    value.type = static_cast<DWORD>(std::strtoul(text.c_str() + 4, nullptr, 10));
    value.data = bytes;
  } else {
    // A hand-written line without a type is a string.
    value.type = REG_SZ;
    value.data = text + '\0';
  }
}

LONG BeginUpdate(int root) {
  std::vector<std::string> prefix;
  SStore* store = StoreOf(root, prefix);
  if (!store) return ERROR_SUCCESS;
  if (store->updateDepth++ > 0) return store->updateFailure;
  store->dirty = false;
  store->updateFailure = store->writable ? Lock(*store) : ERROR_SUCCESS;
  // The snapshot is taken under the lock; Refresh reads only at depth 0, so read it here.
  store->updateDepth = 0;
  if (store->updateFailure == ERROR_SUCCESS) Refresh(*store);
  store->updateDepth = 1;
  return store->updateFailure;
}

LONG CommitUpdate(int root) {
  std::vector<std::string> prefix;
  SStore* store = StoreOf(root, prefix);
  if (!store || store->updateDepth == 0 || !store->dirty) return ERROR_SUCCESS;
  if (store->updateFailure != ERROR_SUCCESS || store->failure != ERROR_SUCCESS) return ERROR_BADDB;
  LONG result = WriteStore(*store);
  if (result == ERROR_SUCCESS) {
    store->dirty = false;
  } else {
    store->updateFailure = result;
  }
  return result;
}

void EndUpdate(int root) {
  std::vector<std::string> prefix;
  SStore* store = StoreOf(root, prefix);
  if (!store || store->updateDepth == 0) return;
  if (store->updateDepth > 1) {
    --store->updateDepth;
    return;
  }
  (void)CommitUpdate(root);
  store->updateDepth = 0;
  if (store->dirty) store->read = false;
  store->dirty = false;
  Unlock(*store);
}

}  // namespace Platform::Reg

namespace Platform {

CRegUpdate::CRegUpdate(HKEY key) {
  std::lock_guard<std::recursive_mutex> lock(Reg::Mutex());
  m_root = Reg::RootOfKey(key);
  m_result = m_root < 0 ? ERROR_INVALID_HANDLE : Reg::BeginUpdate(m_root);
}

CRegUpdate::~CRegUpdate() {
  if (m_root < 0) return;
  std::lock_guard<std::recursive_mutex> lock(Reg::Mutex());
  Reg::EndUpdate(m_root);
}

LONG CRegUpdate::Commit() {
  if (m_root < 0) return m_result;
  std::lock_guard<std::recursive_mutex> lock(Reg::Mutex());
  return Reg::CommitUpdate(m_root);
}

std::string GetRegistryStorePath(HKEY root) {
  std::lock_guard<std::recursive_mutex> lock(Reg::Mutex());
  std::vector<std::string> prefix;
  Reg::SStore* store = Reg::StoreOf(Reg::RootOfKey(root), prefix);
  return store ? store->path : std::string();
}

void ResetRegistryCache() {
  std::lock_guard<std::recursive_mutex> lock(Reg::Mutex());
  for (Reg::SStore& store : Reg::g_stores) Reg::Unlock(store);
  Reg::g_storesSet = false;
}

}  // namespace Platform
