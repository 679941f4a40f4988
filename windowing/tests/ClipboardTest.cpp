// Tests of clipboard access: the registered MathML formats, the format walk, text and rich
// text, pictures, and access objects that share one opening.

#include "windowing/transfer/Clipboard.h"

#include <condition_variable>
#include <mutex>
#include <thread>

#include "windowing/tests/WindowTestSupport.h"
#include "graphics/canvas/PictureCanvas.h"
#include "framework/app/GlobalMem.h"
#include "platform/Metafile.h"

namespace Ulvo {
namespace {

using Testing::WindowingTest;

// Exercises the clipboard wrapper against the platform's clipboard, partly through the wrapper and
// partly through direct platform calls that check it from outside. Most tests open an access
// object, empty the clipboard, put data on it and read it back. CClipboardHolder provides the
// opposite case, a clipboard that another thread keeps open, so that opening fails here. Counts of
// live metafiles show whether pictures are released.
class ClipboardTest : public WindowingTest {
 protected:
  static CPicture MakePicture() {
    HDC recorder = CreateMetaFileA(nullptr);
    CPicture picture;
    picture.Set(CloseMetaFile(recorder), CRect(0, 0, 254, 127), 254);
    return picture;
  }
};

/// Holds the clipboard open on another thread for as long as it lives.
class CClipboardHolder {
 public:
  // Returns only once the thread has made its OpenClipboard call, so a test can rely on the order.
  // The thread is the last member, so the lock, the condition and both flags exist before it
  // starts.
  CClipboardHolder() : m_thread([this] { Hold(); }) {
    std::unique_lock<std::mutex> guard(m_lock);
    // The predicate covers a notification sent before this wait began, as well as a spurious
    // wake-up.
    m_changed.wait(guard, [&] { return m_held; });
  }
  ~CClipboardHolder() {
    {
      // The guard's scope ends before the join; the thread needs this lock to leave its wait, so
      // joining with it held would never finish.
      std::lock_guard<std::mutex> guard(m_lock);
      m_release = true;
    }
    m_changed.notify_all();
    m_thread.join();
  }

 private:
  void Hold() {
    OpenClipboard(nullptr);
    std::unique_lock<std::mutex> guard(m_lock);
    m_held = true;
    m_changed.notify_all();
    m_changed.wait(guard, [&] { return m_release; });
    // Closed on the thread that opened it, as the clipboard's opening belongs to that thread.
    CloseClipboard();
  }

  std::mutex m_lock;
  std::condition_variable m_changed;
  bool m_held = false;
  bool m_release = false;
  std::thread m_thread;
};

TEST_F(ClipboardTest, EachMathMLFormatIsRegisteredOnceUnderItsName) {
  int before = Platform::GetClipboardRegistrationCount();
  uint32_t content = GetMathMLContentClipboardFormat();
  EXPECT_NE(content, 0u);
  EXPECT_EQ(GetMathMLContentClipboardFormat(), content);
  // At most one rather than exactly one, since an earlier test in the same process may have
  // registered the format already.
  EXPECT_LE(Platform::GetClipboardRegistrationCount() - before, 1);
  EXPECT_EQ(RegisterClipboardFormatA("MathML Content"), content);
  EXPECT_NE(GetMathMLClipboardFormat(), content);
  EXPECT_NE(GetMathMLPresentationClipboardFormat(), GetMathMLClipboardFormat());
  EXPECT_EQ(RegisterClipboardFormatA("Rich Text Format"), GetRichTextClipboardFormat());
}

TEST_F(ClipboardTest, TheFormatWalkSkipsOtherFormatsAndStartsAgainAfterTheEnd) {
  CClipboard clipboard;
  ASSERT_TRUE(clipboard.IsOpen());
  ASSERT_TRUE(clipboard.Empty());
  ASSERT_TRUE(clipboard.SetText("text"));
  CGlobalMem other(4);
  ASSERT_NE(SetClipboardData(RegisterClipboardFormatA("Private test format"), other.GetHandle()), nullptr);
  // After a successful SetClipboardData the system owns the memory, so the object has to let go of
  // it.
  other.Detach();
  CPicture picture = MakePicture();
  ASSERT_NE(clipboard.SetPicture(picture), nullptr);
  // False starts the walk afresh, true goes on from the last format found. The private format
  // between text and picture is passed over, and after kNone the walk begins again at the text.
  EXPECT_EQ(clipboard.NextFormat(false), CClipboard::kText);
  EXPECT_EQ(clipboard.NextFormat(true), CClipboard::kPicture);
  EXPECT_EQ(clipboard.NextFormat(true), CClipboard::kNone);
  EXPECT_EQ(clipboard.NextFormat(true), CClipboard::kText);
  // Added while the walk stands at the text; the new format comes last, so the picture is found
  // before it.
  ASSERT_TRUE(clipboard.SetRichText("{\\rtf1}"));
  EXPECT_EQ(clipboard.NextFormat(true), CClipboard::kPicture);
  EXPECT_EQ(clipboard.NextFormat(true), CClipboard::kRichText);
}

TEST_F(ClipboardTest, TextAndRichTextComeBackAndMissingTextIsEmpty) {
  CClipboard clipboard;
  clipboard.Empty();
  // Filled beforehand to show that a failed GetText empties the string.
  CString text("left over");
  EXPECT_FALSE(clipboard.GetText(text));
  EXPECT_STREQ(text.GetText(), "");
  ASSERT_TRUE(clipboard.SetText("plain"));
  ASSERT_TRUE(clipboard.SetRichText("{\\rtf1 rich}"));
  EXPECT_TRUE(clipboard.GetText(text));
  EXPECT_STREQ(text.GetText(), "plain");
  EXPECT_TRUE(clipboard.GetRichText(text));
  EXPECT_STREQ(text.GetText(), "{\\rtf1 rich}");
}

TEST_F(ClipboardTest, APictureComesBackWithItsSize) {
  CClipboard clipboard;
  clipboard.Empty();
  size_t before = Platform::GetLiveMetaFileCount();
  {
    // The source picture dies with this block, so what is read back can't depend on it.
    CPicture picture = MakePicture();
    ASSERT_NE(clipboard.SetPicture(picture), nullptr);
  }
  CPicture back;
  ASSERT_TRUE(clipboard.GetPicture(back));
  EXPECT_NE(back.GetMetaFile(), nullptr);
  EXPECT_EQ(back.GetBounds().Width(), 2540);
  clipboard.Empty();
  // The clipboard's picture went with Empty; the one extra metafile is the one held by back.
  EXPECT_EQ(Platform::GetLiveMetaFileCount(), before + 1);
}

TEST_F(ClipboardTest, TheLastAccessObjectClosesTheClipboard) {
  {
    CClipboard outer;
    ASSERT_TRUE(outer.IsOpen());
    {
      CClipboard inner;
      EXPECT_TRUE(inner.IsOpen());
    }
    // The inner object's end leaves the outer one's clipboard open.
    EXPECT_TRUE(outer.Empty());
    EXPECT_TRUE(outer.SetText("still open"));
  }
  // Fails because the clipboard is no longer open, which shows that the outer object closed it.
  EXPECT_FALSE(EmptyClipboard());
  ASSERT_TRUE(OpenClipboard(nullptr));
  CloseClipboard();
}

TEST_F(ClipboardTest, APictureTheClipboardRefusesLeavesNothingBehind) {
  CPicture picture = MakePicture();
  // Taken after the picture is made, so an equal count later means no copy was left over from the
  // refused call.
  size_t before = Platform::GetLiveMetaFileCount();
  CClipboardHolder elsewhere;
  CClipboard clipboard;
  EXPECT_FALSE(clipboard.IsOpen());
  EXPECT_EQ(clipboard.SetPicture(picture), nullptr);
  EXPECT_FALSE(clipboard.SetText("refused"));
  EXPECT_EQ(Platform::GetLiveMetaFileCount(), before);
}

}  // namespace
}  // namespace Ulvo
