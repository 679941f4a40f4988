// Tests of the global memory holder and lock.

#include "framework/app/GlobalMem.h"

#include <gtest/gtest.h>

#include <string>

#include "framework/app/Status.h"
#include "platform/Metafile.h"

namespace Ulvo {
namespace {

// Checks the holder of a global memory block: how it allocates, copies, resizes and bounds its
// reads and writes, and who frees the block. The helper reads a whole block into a string
// prefilled with question marks, so bytes that were not read would show up. Ownership moves
// between holders through Detach and Attach, whose second argument says whether the new holder
// owns the block.
std::string Bytes(const CGlobalMem& block) {
  std::string out(block.GetSize(), '?');
  EXPECT_TRUE(block.Read(out.data(), out.size(), 0));
  return out;
}

TEST(GlobalMemTest, NewBlocksAreZeroFilledOrCopies) {
  CGlobalMem zero(4);
  EXPECT_TRUE(zero.IsOwned());
  EXPECT_EQ(Bytes(zero), std::string(4, '\0'));
  CGlobalMem text(3, "abc");
  EXPECT_EQ(Bytes(text), "abc");
  CGlobalMem copy(text.GetHandle());
  // Building a holder from a handle copies the bytes into a block of its own and does not share
  // the handle.
  EXPECT_NE(copy.GetHandle(), text.GetHandle());
  EXPECT_EQ(Bytes(copy), "abc");
}

TEST(GlobalMemTest, ResizeKeepsTheBytesAndZeroFillsNewOnes) {
  CGlobalMem block;
  // An empty holder has no block yet, so the first Resize allocates one and owns it.
  block.Resize(2);
  EXPECT_TRUE(block.IsOwned());
  ASSERT_TRUE(block.Write("xy", 2, 0));
  block.Resize(4);
  EXPECT_EQ(Bytes(block), std::string("xy\0\0", 4));
}

TEST(GlobalMemTest, ReadAndWriteRefuseRangesOutsideTheBlock) {
  CGlobalMem block(4);
  char out[4];
  EXPECT_TRUE(block.Write("ab", 2, 2));
  // Offset 3 plus 2 bytes ends at 5, one past the block of 4.
  EXPECT_FALSE(block.Write("ab", 2, 3));
  EXPECT_FALSE(block.Read(out, 1, 5));
  // SIZE_MAX + 1 wraps around to 0, so a check on the plain sum would let this range through.
  EXPECT_FALSE(block.Read(out, SIZE_MAX, 1));
  EXPECT_TRUE(block.Read(out, 2, 2));
  EXPECT_EQ(std::string(out, 2), "ab");
}

TEST(GlobalMemTest, DetachHandsOverOwnershipAndAttachTakesItBack) {
  CGlobalMem block(2);
  HGLOBAL handle = block.Detach();
  EXPECT_EQ(block.GetHandle(), nullptr);
  EXPECT_FALSE(block.IsOwned());
  CGlobalMem other;
  other.Attach(handle, true);
  EXPECT_EQ(other.GetSize(), 2u);
  {
    CGlobalLock lock(other);
    ASSERT_NE(lock.Get(), nullptr);
    static_cast<char*>(lock.Get())[0] = 'q';
  }
  EXPECT_EQ(Bytes(other)[0], 'q');
  other.Free();
  EXPECT_EQ(other.GetSize(), 0u);
}

TEST(GlobalMemTest, AnImpossibleAllocationThrowsEAlloc) {
  try {
    CGlobalMem huge(size_t{1} << 33);
    FAIL() << "allocated";
  } catch (RStatus status) {
    EXPECT_EQ(status, E_Alloc);
  }
  CGlobalMem block(1);
  EXPECT_THROW(block.Resize(size_t{1} << 33), RStatus);
  // The failed Resize must leave the old block in place.
  EXPECT_EQ(block.GetSize(), 1u);
}

TEST(GlobalMemTest, FreeingAMetafilePictureDeletesItsMetafileOnlyWhenOwned) {
  size_t before = Platform::GetLiveMetaFileCount();
  METAFILEPICT picture{MM_ANISOTROPIC, 100, 50, CloseMetaFile(CreateMetaFileA(nullptr))};
  CGlobalMem borrowed;
  CGlobalMem owner(sizeof picture, &picture);
  // Both holders now share one handle, but only owner may delete the metafile named in the block.
  borrowed.Attach(owner.GetHandle(), false);
  borrowed.FreeMetafilePicture();
  EXPECT_EQ(Platform::GetLiveMetaFileCount(), before + 1);
  owner.FreeMetafilePicture();
  EXPECT_EQ(Platform::GetLiveMetaFileCount(), before);
  EXPECT_EQ(owner.GetHandle(), nullptr);
}

}  // namespace
}  // namespace Ulvo
