// Tests of the owned-buffer holder: it frees only what it owns (the leak check of the sanitizer
// build sees the rest).

#include "graphics/images/OwnedBuffer.h"

#include <cstdlib>
#include <stdexcept>
#include <gtest/gtest.h>

namespace {

TEST(OwnedBufferTest, AnOwnedBufferIsFreedWhenTheScopeIsLeftByAnException) {
  EXPECT_THROW(
      {
        Ulvo::COwnedBuffer holder(std::malloc(100), true);
        EXPECT_TRUE(holder.Owns());
        throw std::runtime_error("left");
      },
      std::runtime_error);
}

TEST(OwnedBufferTest, ABorrowedBufferIsLeftAlone) {
  char stack[4] = {1, 2, 3, 4};
  {
    Ulvo::COwnedBuffer holder(stack, false);
    EXPECT_EQ(holder.Get(), stack);
  }
  EXPECT_EQ(stack[3], 4);
  Ulvo::COwnedBuffer empty;
  EXPECT_EQ(empty.Get(), nullptr);
}

}  // namespace
