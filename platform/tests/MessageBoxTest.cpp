// Tests of the display-free message box.

#include "platform/MessageBox.h"

#include <gtest/gtest.h>

namespace {

TEST(MessageBoxTest, ErrorBoxWithOkButtonAnswersOk) {
  Platform::SMessageBox seen;
  Platform::SetMessageBoxSink([&](const Platform::SMessageBox& box) { seen = box; });
  int answer = Platform::ShowMessageBox(nullptr, "Lumidrax", "bad value 5", 0x112, 0);
  Platform::SetMessageBoxSink(nullptr);
  EXPECT_EQ(answer, Platform::kAnswerOk);
  EXPECT_EQ(seen.caption, "Lumidrax");
  EXPECT_EQ(seen.text, "bad value 5");
  EXPECT_EQ(seen.icon, 2);
  EXPECT_EQ(seen.buttons, 0x10);
  EXPECT_FALSE(seen.hasHelp);
}

TEST(MessageBoxTest, DefaultButtonAndHelpAreHonoured) {
  Platform::SMessageBox seen;
  Platform::SetMessageBoxSink([&](const Platform::SMessageBox& box) { seen = box; });
  EXPECT_EQ(Platform::ShowMessageBox(nullptr, "c", "t", 0x40 | 0x400 | 4, 7), Platform::kAnswerNo);
  EXPECT_TRUE(seen.hasHelp);
  EXPECT_EQ(Platform::ShowMessageBox(nullptr, "c", "t", 0x20 | 0x200, 0), Platform::kAnswerCancel);
  EXPECT_EQ(Platform::ShowMessageBox(nullptr, "c", "t", 0x30, 0), Platform::kAnswerYes);
  Platform::SetMessageBoxSink(nullptr);
}

}  // namespace
