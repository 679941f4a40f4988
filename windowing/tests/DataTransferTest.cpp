// Tests of data transfer: the growable array, the data object and its format enumerator, the
// OLE clipboard through the manager, and drags with their drop results, refusals and targets.

#include "windowing/transfer/DataTransferManager.h"

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "windowing/tests/WindowTestSupport.h"
#include "windowing/transfer/DataObjectHelper.h"
#include "windowing/transfer/DataTransferSource.h"
#include "windowing/transfer/DropHelpers.h"
#include "windowing/transfer/TransferStatus.h"
#include "windowing/transfer/TransferredData.h"
#include "framework/app/GlobalMem.h"

namespace Ulvo {
namespace {

using Testing::WindowingTest;

// Find goes on while Visit answers true and stops at the first element for which it answers false.
// The comparison is therefore the reverse of the condition sought: true for elements below the
// limit, false for the one wanted.
class CAtLeast : public CDynArray<int>::CVisitor {
 public:
  explicit CAtLeast(int limit) : m_limit(limit) {}
  bool Visit(int32_t, const int& element) override { return element < m_limit; }

 private:
  int m_limit;
};

// The array grows in steps of 20, so the twenty-first element raises the capacity from 20 to 40.
TEST(DynArrayTest, GrowsByItsStepRemovesAndFinds) {
  CDynArray<int> array(20);
  for (int i = 0; i < 21; ++i) ASSERT_TRUE(array.Append(i * 10));
  EXPECT_EQ(array.GetCount(), 21);
  EXPECT_EQ(array.GetCapacity(), 40);
  // Removing the first element closes the gap: the values are now 10 to 200 at the indexes 0 to
  // 19, and index 20 is past the end for both GetAt and RemoveAt.
  EXPECT_TRUE(array.RemoveAt(0));
  EXPECT_EQ(*array.GetAt(0), 10);
  EXPECT_EQ(array.GetCount(), 20);
  EXPECT_EQ(array.GetAt(20), nullptr);
  EXPECT_FALSE(array.RemoveAt(20));
  CAtLeast fifty(50);
  // The values 10, 20, 30 and 40 are passed over, which puts the first one of at least 50 at index
  // 4.
  EXPECT_EQ(array.Find(fifty), 4);
  CAtLeast never(1000);
  EXPECT_EQ(array.Find(never), -1);
  // Copies from index 18 on, where a count of -1 means up to the end. Of 20 elements that leaves
  // two, 190 and 200.
  CDynArray<int> tail(array, 18, -1);
  EXPECT_EQ(tail.GetCount(), 2);
  EXPECT_EQ(*tail.GetAt(1), 200);
  CDynArray<int> empty;
  EXPECT_EQ(empty.Find(never), -1);
}

// Four results have an effect of their own and survive the way there and back. The rest lose
// something: a cancelled drag becomes DROPEFFECT_NONE, which reads back as S_DropNothing.
TEST(DropResultTest, ResultsAndEffectsTranslateBothWays) {
  struct SCase {
    RStatus result;
    uint32_t effect;
  } const cases[] = {{S_DropCopied, DROPEFFECT_COPY}, {S_DropMoved, DROPEFFECT_MOVE},
                     {S_DropScrolled, DROPEFFECT_SCROLL}, {S_DropNothing, DROPEFFECT_NONE}};
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.result.Bits());
    EXPECT_EQ(DropResultToEffect(c.result), c.effect);
    EXPECT_EQ(EffectToDropResult(c.effect), c.result);
  }
  EXPECT_EQ(DropResultToEffect(S_DragCancelled), DROPEFFECT_NONE);
  // When several effects are set, copying wins over moving, the one that lets a source keep its
  // data.
  EXPECT_EQ(EffectToDropResult(DROPEFFECT_MOVE | DROPEFFECT_COPY), S_DropCopied);
  // Linking has no drop result here and counts as nothing dropped.
  EXPECT_EQ(EffectToDropResult(DROPEFFECT_LINK), S_DropNothing);
}

// Offers three formats, 1 to 3, in a fixed order that the enumerator test depends on. The sizes
// passed include the terminating zero, so the blocks can be read back as strings.
class DataObjectTest : public WindowingTest {
 protected:
  void SetUp() override {
    WindowingTest::SetUp();
    m_source = std::make_unique<CClipboardDataSource>();
    ASSERT_TRUE(m_source->AddData(1, "abc", 4).Succeeded());
    ASSERT_TRUE(m_source->AddData(2, "de", 3).Succeeded());
    ASSERT_TRUE(m_source->AddData(3, "f", 2).Succeeded());
  }
  // The reference is into m_source and is good while that source exists.
  CDataObjectHelper& Data() { return *m_source->GetDataObject(); }

  std::unique_ptr<CClipboardDataSource> m_source;
};

// The medium is a mask, so a request matches when it includes the stored medium, as the one with
// all bits set does. Format and aspect must agree as well, and each mismatch gives the same
// DV_E_FORMATETC.
TEST_F(DataObjectTest, QueryGetDataMatchesFormatMediumAndAspect) {
  struct SCase {
    const char* name;
    FORMATETC format;
    HRESULT answer;
  } const cases[] = {
      {"stored", {1, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL}, S_OK},
      {"any medium", {2, nullptr, DVASPECT_CONTENT, -1, 0xFFFFFFFFu}, S_OK},
      {"a stream only", {1, nullptr, DVASPECT_CONTENT, -1, TYMED_ISTREAM}, DV_E_FORMATETC},
      {"another aspect", {1, nullptr, 4, -1, TYMED_HGLOBAL}, DV_E_FORMATETC},
      {"another format", {9, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL}, DV_E_FORMATETC},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    FORMATETC format = c.format;
    EXPECT_EQ(Data().QueryGetData(&format), c.answer);
    // A query also changes the object: it leaves the index of the matching entry behind, or a
    // negative one after a miss.
    EXPECT_EQ(Data().GetCurrentIndex() >= 0, c.answer == S_OK);
  }
}

// The first round frees the block it was given. If the object had handed out its stored block, the
// second round would read freed memory instead of "abc".
TEST_F(DataObjectTest, EveryRequesterGetsABlockOfItsOwnToRelease) {
  FORMATETC format{1, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    STGMEDIUM medium{};
    ASSERT_EQ(Data().GetData(&format, &medium), S_OK);
    EXPECT_EQ(medium.tymed, TYMED_HGLOBAL);
    // A null release object tells ReleaseStgMedium to free the memory itself, so the receiver owns
    // the block.
    EXPECT_EQ(medium.pUnkForRelease, nullptr);
    {
      // The inner scope ends the lock before the block is released.
      CGlobalLock lock(medium.hGlobal);
      EXPECT_STREQ(static_cast<const char*>(lock.Get()), "abc");
    }
    ReleaseStgMedium(&medium);
  }
  STGMEDIUM medium{};
  // The format is checked before the method declines: a known one gives E_NOTIMPL, an unknown one
  // DV_E_FORMATETC.
  EXPECT_EQ(Data().GetDataHere(&format, &medium), E_NOTIMPL);
  FORMATETC missing{9, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
  EXPECT_EQ(Data().GetData(&missing, &medium), DV_E_FORMATETC);
  EXPECT_EQ(Data().GetDataHere(&missing, &medium), DV_E_FORMATETC);
}

// A medium other than global memory is not copied for the requester. It comes with a reference to
// the data object, so the object stays alive while the medium is in use. A null picture handle is
// enough, since only the references are examined.
TEST_F(DataObjectTest, OtherMediaComeWithTheDataObjectAsTheirReleaseObject) {
  STGMEDIUM picture{};
  picture.tymed = TYMED_GDI;
  picture.handle = nullptr;
  ASSERT_TRUE(m_source->AddMedium(8, picture).Succeeded());
  FORMATETC format{8, nullptr, DVASPECT_CONTENT, -1, TYMED_GDI};
  STGMEDIUM medium{};
  // GetData adds one reference for the medium, and ReleaseStgMedium gives it back by releasing
  // pUnkForRelease. The count must then be where it started.
  ULONG before = Data().GetReferenceCount();
  ASSERT_EQ(Data().GetData(&format, &medium), S_OK);
  EXPECT_EQ(medium.pUnkForRelease, static_cast<IUnknown*>(&Data()));
  EXPECT_EQ(Data().GetReferenceCount(), before + 1);
  ReleaseStgMedium(&medium);
  EXPECT_EQ(Data().GetReferenceCount(), before);
}

TEST_F(DataObjectTest, TheEnumeratorWalksCopiesOfTheFormats) {
  IEnumFORMATETC* formats = nullptr;
  // Formats can be listed for reading, not for setting.
  EXPECT_EQ(Data().EnumFormatEtc(DATADIR_SET, &formats), E_NOTIMPL);
  ASSERT_EQ(Data().EnumFormatEtc(DATADIR_GET, &formats), S_OK);
  FORMATETC got[2]{};
  ULONG fetched = 0;
  // Three formats are read two at a time. The first call fills both places with S_OK, the second
  // finds one and answers S_FALSE, so a caller must go by the fetched count and not discard that
  // last format.
  EXPECT_EQ(formats->Next(2, got, &fetched), S_OK);
  EXPECT_EQ(fetched, 2u);
  EXPECT_EQ(got[1].cfFormat, 2);
  EXPECT_EQ(formats->Next(2, got, &fetched), S_FALSE);
  EXPECT_EQ(fetched, 1u);
  EXPECT_EQ(got[0].cfFormat, 3);
  // The count may be left out when a single format is asked for. The walk is at its end, so
  // nothing is delivered.
  EXPECT_EQ(formats->Next(1, got, nullptr), S_FALSE);
  EXPECT_EQ(formats->Reset(), S_OK);
  EXPECT_EQ(formats->Skip(2), S_OK);
  EXPECT_EQ(formats->Skip(1), S_FALSE);
  IEnumFORMATETC* copy = nullptr;
  ASSERT_EQ(formats->Clone(&copy), S_OK);
  EXPECT_EQ(copy->Next(1, got, nullptr), S_OK);
  EXPECT_EQ(got[0].cfFormat, 1);
  // A count of 0 at each last release shows that the copy and the original hold no references to
  // one another.
  EXPECT_EQ(copy->Release(), 0u);
  EXPECT_EQ(formats->Release(), 0u);
}

TEST_F(DataObjectTest, InterfacesAreAnsweredForTheObjectsOwnOnly) {
  // Starts as something other than null, so the test can see that a refused query clears the
  // pointer.
  void* object = reinterpret_cast<void*>(1);
  EXPECT_EQ(Data().QueryInterface(IID_IDropTarget, &object), E_NOINTERFACE);
  EXPECT_EQ(object, nullptr);
  ASSERT_EQ(Data().QueryInterface(IID_IDataObject, &object), S_OK);
  EXPECT_EQ(object, static_cast<IDataObject*>(&Data()));
  // A successful query adds a reference, which the caller has to release.
  static_cast<IDataObject*>(object)->Release();
  FORMATETC format{};
  EXPECT_EQ(Data().GetCanonicalFormatEtc(&format, &format), E_NOTIMPL);
  // Starts at 5 to show that a refused DAdvise still sets the connection to 0.
  DWORD connection = 5;
  EXPECT_EQ(Data().DAdvise(&format, 0, nullptr, &connection), E_NOTIMPL);
  EXPECT_EQ(connection, 0u);
  // A null pointer with a size of 3 is refused.
  EXPECT_EQ(m_source->AddData(1, nullptr, 3), Failure);
}

/// A drop target whose answers a test sets.
class CDropWindow : public Testing::CRecordingWindow {
 public:
  // Notes whether the data has format 1, the one the fixture's source offers, and keeps the state
  // for later checks. OnDragOver and OnDrop don't store theirs, so lastState describes the moment
  // of entry.
  RStatus OnDragEnter(CTransferredData& data, const SDragState& state) override {
    calls.push_back("enter");
    sawText = data.HasFormat(1);
    lastState = state;
    return answer;
  }
  RStatus OnDragOver(const SDragState&, uint32_t) override {
    calls.push_back("over");
    return answer;
  }
  // Leaving and feedback succeed whatever `answer` holds, so a test can make entering fail and
  // still watch the later calls.
  RStatus OnDragLeave() override {
    calls.push_back("leave");
    return Ok;
  }
  RStatus OnDrop(CTransferredData&, const SDragState&) override {
    calls.push_back("drop");
    return answer;
  }
  RStatus OnDropFeedback(bool show) override {
    calls.push_back(show ? "feedback on" : "feedback off");
    return Ok;
  }
  RStatus answer = S_DropMoved;
  std::vector<std::string> calls;
  bool sawText = false;
  SDragState lastState;
};

// Sets up a whole drag. The manager has to exist before the target can be registered with it, and
// the two windows stand side by side without overlapping, so a point over the target can't hit the
// source.
class DragTest : public WindowingTest {
 protected:
  void SetUp() override {
    WindowingTest::SetUp();
    ASSERT_EQ(InitDataTransfer(true), Ok);
    m_manager = GetDataTransferManager();
    m_source = &MakeWindow(10, 10, 100, 100);
    m_target = &MakeWindow<CDropWindow>(300, 10, 100, 100);
    ASSERT_EQ(m_manager->RegisterDropTarget(*m_target), Ok);
    m_drag = std::make_unique<CDragDataSource>(m_source);
    ASSERT_TRUE(m_drag->AddData(1, "dragged", 8).Succeeded());
  }
  // Taken down in reverse: the drag source goes first, then the manager, and the windows last.
  void TearDown() override {
    m_drag.reset();
    ShutdownDataTransfer();
    WindowingTest::TearDown();
  }
  /// Plays the steps as the user; `during` runs before each step, inside the drag.
  void Script(std::vector<Platform::SDragStep> steps, std::function<void()> during = nullptr) {
    // The driver outlives this call, and copies of a std::function copy what it captured. The
    // shared pointer makes them all use up the same list of steps.
    auto remaining = std::make_shared<std::vector<Platform::SDragStep>>(std::move(steps));
    Platform::SetDragDriver([remaining, during](Platform::SDragStep& step) {
      // Answering false reports that there is no more input. `during` isn't run for that last
      // call.
      if (remaining->empty()) return false;
      if (during) during();
      step = remaining->front();
      remaining->erase(remaining->begin());
      return true;
    });
  }
  // The point (350, 60) lies inside the target, which begins at (300, 10) and is 100 wide and
  // high. Passing 0 for the keys means that the mouse button has been let go.
  Platform::SDragStep Over(DWORD keys = MK_LBUTTON, bool escape = false) const {
    return Platform::SDragStep{m_target->GetHandle(), {350, 60}, keys, escape};
  }

  IDataTransferManager* m_manager = nullptr;
  Testing::CRecordingWindow* m_source = nullptr;
  CDropWindow* m_target = nullptr;
  std::unique_ptr<CDragDataSource> m_drag;
};

// The three steps become enter, over and drop: the first brings the pointer in, the second changes
// the keys while the button is held, the third releases it. In the second drag Escape turns the
// end into a leave and no drop is delivered.
TEST_F(DragTest, AMoveDropAnswersMovedAndEscapeCancelled) {
  Script({Over(), Over(MK_LBUTTON | MK_CONTROL), Over(0)});
  EXPECT_EQ(m_drag->DoDrag(DROPEFFECT_COPY | DROPEFFECT_MOVE, nullptr), S_DropMoved);
  EXPECT_EQ(m_target->calls, (std::vector<std::string>{"enter", "over", "drop"}));
  EXPECT_TRUE(m_target->sawText);
  EXPECT_EQ(m_target->lastState.modifiers, SDragState::kAlways);
  // The x of 350 is a screen coordinate; measured from the target's left edge it would be 50.
  EXPECT_EQ(m_target->lastState.x, 350);

  m_target->calls.clear();
  Script({Over(), Over(MK_LBUTTON, true)});
  EXPECT_EQ(m_drag->DoDrag(DROPEFFECT_COPY | DROPEFFECT_MOVE, nullptr), S_DragCancelled);
  EXPECT_EQ(m_target->calls, (std::vector<std::string>{"enter", "leave"}));
  EXPECT_EQ(GetCurrentDropTargetWindow(), nullptr);
}

// The target answers that it moved the data, but the source permits copying alone, so the two have
// no effect in common.
TEST_F(DragTest, AnEffectTheSourceDoesNotAllowDropsNothing) {
  Script({Over(), Over(0)});
  EXPECT_EQ(m_drag->DoDrag(DROPEFFECT_COPY, nullptr), S_DropNothing);
}

TEST_F(DragTest, WithoutInputTheDragEndsWithNothingDropped) {
  EXPECT_EQ(m_drag->DoDrag(DROPEFFECT_COPY, nullptr), S_DropNothing);
  EXPECT_TRUE(m_target->calls.empty());
}

TEST_F(DragTest, DuringADragASecondDragStartsNothingAndTheSwitchStays) {
  // Both start with the opposite of what is expected, so the checks below fail if the code inside
  // the drag never runs.
  RStatus second = Failure;
  RStatus enable = Ok;
  bool dragging = false, fromSource = false;
  Script({Over(), Over(0)}, [&] {
    dragging = m_manager->IsDragging();
    fromSource = m_manager->IsDraggingFrom(reinterpret_cast<uint64_t>(m_source->GetHandle()));
    second = m_manager->DoDragDrop(m_drag->GetDataObject(), DROPEFFECT_COPY, 7, nullptr);
    CDropSourceHelper* other = new CDropSourceHelper(nullptr);
    // The test holds its own reference, so the helper stays alive through the call whatever
    // references that call takes and gives up.
    other->AddRef();
    second = m_manager->DoDragDrop(m_drag->GetDataObject(), DROPEFFECT_COPY, 7, other);
    other->Release();
    enable = m_manager->EnableDragDrop(false);
  });
  // The outer drag still ends with its move, which shows that the attempts made during it did no
  // harm.
  EXPECT_EQ(m_drag->DoDrag(DROPEFFECT_MOVE, nullptr), S_DropMoved);
  EXPECT_TRUE(dragging);
  EXPECT_TRUE(fromSource);
  // A drag that isn't started answers plain Ok and none of the drop results, so callers must not
  // take Ok for a drop.
  EXPECT_EQ(second, Ok);
  EXPECT_EQ(enable.Bits(), 0x80000200u);
  EXPECT_TRUE(m_manager->IsDragDropEnabled());
  EXPECT_FALSE(m_manager->IsDragging());
}

TEST_F(DragTest, WhileSwitchedOffNoDragStartsAndTargetsIgnoreDrags) {
  ASSERT_EQ(m_manager->EnableDragDrop(false), Ok);
  bool asked = false;
  // Asking for input would set the flag, so a flag that stays false shows that no drag loop was
  // entered.
  Platform::SetDragDriver([&](Platform::SDragStep&) { return asked = true; });
  EXPECT_EQ(m_drag->DoDrag(DROPEFFECT_COPY, nullptr), Ok);
  EXPECT_FALSE(asked);

  // The helper is called directly, in the way OLE would call it. The effect starts as a copy each
  // time, to show that it is reset to none while the call itself still succeeds.
  auto* target = new CDropTargetHelper(m_target);
  target->AddRef();
  DWORD effect = DROPEFFECT_COPY;
  EXPECT_EQ(target->DragEnter(m_drag->GetDataObject(), MK_LBUTTON, POINTL{1, 1}, &effect), S_OK);
  EXPECT_EQ(effect, DROPEFFECT_NONE);
  effect = DROPEFFECT_COPY;
  EXPECT_EQ(target->Drop(m_drag->GetDataObject(), 0, POINTL{1, 1}, &effect), S_OK);
  EXPECT_EQ(effect, DROPEFFECT_NONE);
  EXPECT_TRUE(m_target->calls.empty());
  target->Release();
  EXPECT_EQ(m_manager->EnableDragDrop(true), Ok);
}

// The window's own status code becomes the result that OLE receives, and no effect is offered.
TEST_F(DragTest, AWindowsFailureComesBackFromTheTarget) {
  auto* target = new CDropTargetHelper(m_target);
  target->AddRef();
  m_target->answer = E_BadData;
  DWORD effect = DROPEFFECT_COPY;
  EXPECT_EQ(target->DragEnter(m_drag->GetDataObject(), MK_LBUTTON, POINTL{1, 1}, &effect), E_BadData.Code());
  EXPECT_EQ(effect, DROPEFFECT_NONE);
  // A failed entry still leaves the window as the current target. Feedback and the later DragLeave
  // therefore reach it, and it can undo whatever it began on entering.
  EXPECT_EQ(GetCurrentDropTargetWindow(), m_target->GetHandle());
  EXPECT_EQ(m_manager->SetDropFeedback(m_target->GetHandle(), true), Ok);
  EXPECT_EQ(target->DragLeave(), S_OK);
  EXPECT_EQ(m_target->calls, (std::vector<std::string>{"enter", "feedback on", "leave"}));
  target->Release();
}

// Revoking succeeds whether or not the window was registered, so callers needn't keep track. The
// drag afterwards shows that the registered target really was removed.
TEST_F(DragTest, RevokingAWindowThatWasNeverRegisteredSucceeds) {
  EXPECT_EQ(m_manager->RevokeDropTarget(*m_source), Ok);
  EXPECT_EQ(m_manager->RevokeDropTarget(*m_target), Ok);
  Script({Over(), Over(0)});
  EXPECT_EQ(m_drag->DoDrag(DROPEFFECT_MOVE, nullptr), S_DropNothing);
  EXPECT_TRUE(m_target->calls.empty());
}

TEST_F(DragTest, TheDelegateDecidesWhenTheDragEnds) {
  class CNeverEnding : public TComObject<IDropSource, IID_IDropSource> {
   public:
    // S_OK means that the drag goes on, whatever the keys and Escape say.
    HRESULT QueryContinueDrag(BOOL, DWORD) override { return S_OK; }
    HRESULT GiveFeedback(DWORD) override { return S_OK; }
  };
  auto* delegate = new CNeverEnding;
  delegate->AddRef();
  // With the button already up, the usual source would drop at once. This delegate lets the drag
  // continue, so the second step arrives as "over" and the end as "leave".
  Script({Over(0), Over(0)});
  // Without more input the drag is given up even though the delegate would go on.
  EXPECT_EQ(m_drag->DoDrag(DROPEFFECT_MOVE, delegate), S_DragCancelled);
  EXPECT_EQ(m_target->calls, (std::vector<std::string>{"enter", "over", "leave"}));
  delegate->Release();
}

// Needs the manager but no windows of its own, since the clipboard is reached through the data
// classes.
class OleClipboardTest : public WindowingTest {
 protected:
  void SetUp() override {
    WindowingTest::SetUp();
    ASSERT_EQ(InitDataTransfer(true), Ok);
  }
  void TearDown() override {
    ShutdownDataTransfer();
    WindowingTest::TearDown();
  }
};

TEST_F(OleClipboardTest, PutDataComesBackAndSurvivesAFlush) {
  {
    // The source is destroyed at the end of this scope, so what is pasted below comes from a data
    // object that the clipboard keeps alive.
    CClipboardDataSource source;
    ASSERT_TRUE(source.AddData(1, "copied", 7).Succeeded());
    ASSERT_EQ(source.PutOnClipboard(), Ok);
  }
  CClipboardDataObject pasted;
  ASSERT_TRUE(pasted.HasDataObject());
  CGlobalMem block;
  ASSERT_EQ(pasted.GetGlobalMem(1, block), Ok);
  EXPECT_STREQ(static_cast<const char*>(CGlobalLock(block).Get()), "copied");
  // Flushing replaces the live data object with rendered data. A new CClipboardDataObject then
  // reads it, to show that the text no longer needs the original object.
  ASSERT_EQ(pasted.FlushClipboard(), Ok);

  CClipboardDataObject afterFlush;
  HGLOBAL handle = nullptr;
  ASSERT_EQ(afterFlush.GetGlobal(1, handle), Ok);
  EXPECT_STREQ(static_cast<const char*>(CGlobalLock(handle).Get()), "copied");
  // GetGlobal hands out a bare handle that the caller must free, unlike GetGlobalMem above, which
  // fills a CGlobalMem.
  Platform::GlobalFree(handle);
  // The walk has to be started before NextFormat is called. The one stored format comes first, and
  // the next call answers false.
  ASSERT_EQ(afterFlush.StartFormats(), S_OK);
  FORMATETC format{};
  EXPECT_TRUE(afterFlush.NextFormat(format));
  EXPECT_EQ(format.cfFormat, 1);
  EXPECT_FALSE(afterFlush.NextFormat(format));
}

TEST_F(OleClipboardTest, DataReadWhileTheClipboardIsHeldElsewhereIsMissing) {
  std::mutex lock;
  std::condition_variable changed;
  bool held = false, release = false;
  // The clipboard is opened and closed on the same second thread. The two flags are changed under
  // the lock and tested by the waits, so a notification sent before the other side waits isn't
  // lost.
  std::thread other([&] {
    OpenClipboard(nullptr);
    {
      std::lock_guard<std::mutex> guard(lock);
      held = true;
    }
    changed.notify_all();
    std::unique_lock<std::mutex> guard(lock);
    changed.wait(guard, [&] { return release; });
    CloseClipboard();
  });
  {
    std::unique_lock<std::mutex> guard(lock);
    changed.wait(guard, [&] { return held; });
  }
  // Made while the other thread holds the clipboard, so it finds no data object, and each later
  // call reports that.
  CClipboardDataObject pasted;
  STGMEDIUM medium{};
  // These checks use EXPECT because ASSERT would leave the function before the thread is joined,
  // and destroying a running std::thread ends the program.
  EXPECT_FALSE(pasted.HasDataObject());
  EXPECT_EQ(pasted.GetMedium(1, medium).Bits(), 0x80000804u);
  EXPECT_EQ(pasted.FlushClipboard(), E_NoDataObject);
  {
    std::lock_guard<std::mutex> guard(lock);
    release = true;
  }
  changed.notify_all();
  other.join();
}

TEST(DataTransferSetUpTest, OnlyAWantedManagerIsMade) {
  // A manager left by an earlier test would make the next call succeed.
  ShutdownDataTransfer();
  EXPECT_EQ(InitDataTransfer(false), Failure);
  EXPECT_EQ(GetDataTransferManager(), nullptr);
  EXPECT_EQ(InitDataTransfer(true), Ok);
  IDataTransferManager* made = GetDataTransferManager();
  // The argument matters when there is no manager yet. With one in place, even an unwanted set-up
  // answers Ok and keeps the same object.
  EXPECT_EQ(InitDataTransfer(false), Ok);
  EXPECT_EQ(GetDataTransferManager(), made);
  EXPECT_TRUE(made->IsAvailable());
  ShutdownDataTransfer();
  EXPECT_EQ(GetDataTransferManager(), nullptr);
  EXPECT_STREQ(GetStatusText(S_DragCancelled), "S_DragCancelled");
}

}  // namespace
}  // namespace Ulvo
