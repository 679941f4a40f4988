// Tests of the resource-text stream and the resource lock.

#include "framework/text/StringResStream.h"

#include <gtest/gtest.h>

namespace Ulvo {

// Declared outside the unnamed namespace, since a name inside it would get internal linkage and
// could not refer to a definition in another source file.
extern const SResourceModuleData kFrameworkTestResources;

namespace {

// Locals are destroyed in reverse order, so the stream goes before the source and the source
// before the module.
TEST(StringResStreamTest, ReadsTheResourceTextLineByLine) {
  CResourceModule module(kFrameworkTestResources);
  CBasicResSource source(module.GetHandle());
  CStringResStream s(kResourceTypeRegistryScript, 7, &source);
  EXPECT_EQ(s.GetState(), CStream::kOpen);
  EXPECT_TRUE(s.HasFlag(CStream::kResourceMark));
  EXPECT_TRUE(s.HasFlag(CStream::kTranslateLineEnds));
  EXPECT_FALSE(s.CanWrite());
  CString line;
  int count = 0;
  EXPECT_TRUE(s.ReadStringUntil(line, '\n', 0, count));
  EXPECT_EQ(line, "@HKEY_CURRENT_USER\\Software\\Test");
  EXPECT_TRUE(s.ReadStringUntil(line, '\n', 0, count));
  EXPECT_EQ(line, "#Name=Value");
  // Reaching the end makes the read return false; the state stays unchecked until the write below
  // is refused.
  EXPECT_FALSE(s.ReadStringUntil(line, '\n', 0, count));
  EXPECT_FALSE(s.WriteChar('x'));
  EXPECT_TRUE(s.IsFailed());
}

TEST(StringResStreamTest, AMissingResourceFailsTheStreamFromTheStart) {
  CResourceModule module(kFrameworkTestResources);
  CBasicResSource source(module.GetHandle());
  CStringResStream s(kResourceTypeRegistryScript, 99, &source);
  EXPECT_TRUE(s.IsFailed());
  int status = 0;
  s.ReadChar(status);
  EXPECT_EQ(status, -1);
  // With kThrow the same missing resource raises RStatus from the constructor, so no stream object
  // exists afterwards.
  EXPECT_THROW(CStringResStream(kResourceTypeRegistryScript, 99, &source, CStream::kThrow), RStatus);
}

TEST(StringResStreamTest, ResourceLockTellsWhetherTheDataExists) {
  CResourceModule module(kFrameworkTestResources);
  CBasicResSource source(module.GetHandle());
  CResource present(kResourceTypeRegistryScript, 7, 0, &source);
  CResourceLock lock(present);
  EXPECT_TRUE(lock.IsValid());
  // The two lines read in the first test have 32 and 11 characters, so two of the 45 bytes are not
  // part of any returned line.
  EXPECT_EQ(lock.GetSize(), 45u);
  CResource missing(kResourceTypeRegistryScript, 8, 0, &source);
  CResourceLock none(missing);
  EXPECT_FALSE(none.IsValid());
}

}  // namespace
}  // namespace Ulvo
