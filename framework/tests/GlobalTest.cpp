// Tests of the chain of run-long objects.

#include "framework/app/Global.h"

#include <gtest/gtest.h>
#include <string>

namespace Ulvo {
namespace {

// Checks that objects created while a CGlobalInit lives are deleted with it, newest first. Each
// destructor appends its letter to g_log, which the tests clear beforehand.
std::string g_log;

class CMember : public CGlobal {
 public:
  explicit CMember(char name) : m_name(name) {}
  ~CMember() override { g_log += m_name; }

 private:
  char m_name;
};

TEST(GlobalTest, TearDownRunsNewestFirst) {
  g_log.clear();
  {
    CGlobalInit chain;
    EXPECT_EQ(GetCurrentGlobalInit(), &chain);
    // The chain owns these, so nothing here deletes them.
    new CMember('A');
    new CMember('B');
    new CMember('C');
    EXPECT_FALSE(chain.IsEmpty());
  }
  EXPECT_EQ(g_log, "CBA");
  EXPECT_EQ(GetCurrentGlobalInit(), nullptr);
}

TEST(GlobalTest, AnEmptyChainDeletesNothing) {
  g_log.clear();
  { CGlobalInit chain; }
  EXPECT_EQ(g_log, "");
}

}  // namespace
}  // namespace Ulvo
