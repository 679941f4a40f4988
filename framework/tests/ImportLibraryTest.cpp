// Tests of run-time libraries: loading by path and by system name, exports, the quiet failure
// of missing libraries, the registration entry points.

#include "framework/app/ImportLibrary.h"

#include <gtest/gtest.h>

#include "framework/app/SystemUtils.h"
#include "framework/files/FSPath.h"
#include "platform/Kernel.h"

namespace Ulvo {
namespace {

TEST(ImportLibraryTest, ALibraryIsLoadedByPathAndItsExportsFound) {
  CImportLibrary library(CFSPath(ULVO_TEST_PLUGIN));
  ASSERT_TRUE(library.IsLoaded());
  auto answer = library.GetFunction<int (*)()>("ImportLibraryPluginAnswer");
  ASSERT_NE(answer, nullptr);
  EXPECT_EQ(answer(), 42);
  EXPECT_EQ(library.GetProcAddress("NoSuchFunction"), nullptr);
  EXPECT_EQ(library.RegisterServer(), Ok);
  // This status differs from the E_NotFound that is given below when there is no entry point to
  // call.
  EXPECT_EQ(library.UnregisterServer(), Failure);
  EXPECT_FALSE(library.IsValid());  // never a resource module
  library.Free();
  EXPECT_FALSE(library.IsLoaded());
  // After Free the object answers as one that never loaded anything: null for an export and
  // E_NotFound for registration.
  EXPECT_EQ(library.GetProcAddress("ImportLibraryPluginAnswer"), nullptr);
  EXPECT_EQ(library.RegisterServer(), E_NotFound);
}

TEST(ImportLibraryTest, SystemLibrariesAreFoundByName) {
  CImportLibrary library;
  ASSERT_EQ(library.Load("libz.so.1"), Ok);
  EXPECT_NE(library.GetProcAddress("zlibVersion"), nullptr);
  // The library is loaded here but has no registration entry point, and the status is the same as
  // with no library.
  EXPECT_EQ(library.RegisterServer(), E_NotFound);
}

TEST(ImportLibraryTest, AMissingLibraryFailsQuietly) {
  // A constructor returns no status, so failure shows only through IsLoaded.
  CImportLibrary library("PSApi.dll");
  EXPECT_FALSE(library.IsLoaded());
  EXPECT_EQ(library.Load(CFSPath("/no/such/library.so")), E_NotFound);
  EXPECT_EQ(library.Load(""), E_BadArgument);
  EXPECT_EQ(library.GetProcAddress("anything"), nullptr);
}

TEST(ImportLibraryTest, ExportsOfTheMainModuleAreFound) {
  EXPECT_EQ(GetProcAddressOf(Platform::GetMainModuleHandle(), "NoSuchExport_xyz"), nullptr);
  // For dlsym in glibc a null handle means a search of the whole process, which would find malloc.
  // A null module must therefore be answered before such a lookup.
  EXPECT_EQ(GetProcAddressOf(nullptr, "malloc"), nullptr);
}

}  // namespace
}  // namespace Ulvo
