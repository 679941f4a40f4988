// A small loadable library for the import-library tests: registration entry points that succeed
// and fail, and one plain function.

#include <cstdint>

extern "C" {
__attribute__((visibility("default"))) int32_t DllRegisterServer() { return 0; }
__attribute__((visibility("default"))) int32_t DllUnregisterServer() { return static_cast<int32_t>(0x80004005u); }
__attribute__((visibility("default"))) int ImportLibraryPluginAnswer() { return 42; }
}
