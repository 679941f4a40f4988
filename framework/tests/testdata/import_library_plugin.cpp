// A small loadable library for the import-library tests: registration entry points that succeed
// and fail, and two plain functions.

#include <cstdint>

extern "C" {
__attribute__((visibility("default"))) int32_t DllRegisterServer() { return 0; }
__attribute__((visibility("default"))) int32_t DllUnregisterServer() { return static_cast<int32_t>(0x80004005u); }
__attribute__((visibility("default"))) int ImportLibraryPluginAnswer() { return 42; }
// Counts its calls, so that a test can tell whether the library was unloaded in between.
__attribute__((visibility("default"))) int ImportLibraryPluginCount() {
  static int calls = 0;
  return ++calls;
}
}
