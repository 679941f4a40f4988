// Tests of the library module: what it becomes while it lives, and its state's say over the
// unloading of run-time libraries.

#include "framework/app/LibModule.h"

#include <gtest/gtest.h>

#include "framework/app/ImportLibrary.h"
#include "platform/Kernel.h"

namespace Ulvo {
namespace {

class CTestLibModule : public CLibModule {
 public:
  CTestLibModule() : CLibModule("TestLib", 0) {}
};

TEST(LibModuleTest, TheModuleIsTheLibraryModuleAndDefaultResourceSourceWhileItLives) {
  CGlobalInit chain;
  auto* module = new CTestLibModule();
  EXPECT_EQ(GetLibModule(), module);
  EXPECT_EQ(GetExecModule(), module);
  EXPECT_EQ(GetDefaultResSource(), static_cast<CResSource*>(static_cast<CBasicResSource*>(module)));
  EXPECT_EQ(module->GetInstanceHandle(), Platform::GetMainModuleHandle());
  int library = 0;
  module->SetLibraryHandle(&library);
  EXPECT_EQ(module->GetInstanceHandle(), &library);
  EXPECT_TRUE(module->LibraryQuery());
  EXPECT_EQ(module->GetState(), 0);
  EXPECT_FALSE(module->GetLibraryResSource().IsValid());
}

TEST(LibModuleTest, RunTimeLibrariesAreUnloadedOnlyInTheRunningState) {
  using FCount = int (*)();
  auto loadAndCount = [](CImportLibrary& library) {
    EXPECT_EQ(library.Load(ULVO_TEST_PLUGIN), Ok);
    auto count = library.GetFunction<FCount>("ImportLibraryPluginCount");
    return count ? count() : -1;
  };
  {
    CGlobalInit chain;
    auto* module = new CTestLibModule();
    module->SetState(1);
    CImportLibrary library;
    EXPECT_EQ(loadAndCount(library), 1);
    library.Free();
    // Unloaded, so a new load starts the count again.
    EXPECT_EQ(loadAndCount(library), 1);
    module->SetState(0);
    library.Free();
    EXPECT_FALSE(library.IsLoaded());
    // Forgotten but still loaded: the count goes on.
    EXPECT_EQ(loadAndCount(library), 2);
    module->SetState(1);
  }
  EXPECT_EQ(GetLibModule(), nullptr);
}

}  // namespace
}  // namespace Ulvo
