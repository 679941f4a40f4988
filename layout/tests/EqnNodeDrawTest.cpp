// Tests of the two drawing passes and of mouse hit testing over a layout tree.

#include "layout/base/EqnNode.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "layout/base/MainEqnNode.h"
#include "layout/base/RenderAttrKeys.h"
#include "layout/tests/RecordingCanvas.h"
#include "graphics/images/Color.h"

namespace {

using Ulvo::CRect;
using Ulvo::Testing::CRecordingCanvas;
namespace RA = RenderAttr;

/// Draws its name as a text-free mark: a fill of its box in a colour of its own.
class CMarkNode : public CEqnNode {
 public:
  CMarkNode(const CRect& box, uint32_t colour) : m_colour(colour) { SetBox(box); }
  void Draw(Ulvo::CCanvas& canvas, uint32_t) override { canvas.FillRect(GetBox(), Ulvo::CRGBColor(m_colour)); }

 private:
  uint32_t m_colour;
};

struct SDrawTree {
  CMainEqnNode root{nullptr, false};
  CMarkNode* parent = new CMarkNode({0, 0, 20, 10}, 0x0000AA);
  CMarkNode* child = new CMarkNode({2, 2, 8, 8}, 0x00AA00);
  SDrawTree() {
    root.SetBox({0, 0, 20, 10});
    root.AppendChild(parent);
    parent->AppendChild(child);
  }
};

const CRect kClip{0, 0, 100, 100};

TEST(DrawPassTest, ChildrenDrawBeforeTheirParents) {
  SDrawTree tree;
  CRecordingCanvas canvas;
  tree.root.DrawSubtree(canvas, kClip, 0);
  EXPECT_EQ(canvas.Joined(), "FillRect(2,2,8,8)#00aa00\nFillRect(0,0,20,10)#aa0000\n");
}

TEST(DrawPassTest, DrawFalseHidesTheSubtreeButItsOwnBackgroundIsFilled) {
  SDrawTree tree;
  tree.parent->SetBool(RA::Draw, false);
  tree.parent->SetBool(RA::BkgndFill, true);
  tree.parent->SetColor(RA::BkgndFillColor, 0x0000FF);
  tree.child->SetBool(RA::BkgndFrame, true);
  CRecordingCanvas canvas;
  tree.root.DrawBackgrounds(canvas, kClip);
  tree.root.DrawSubtree(canvas, kClip, 0);
  // The box grown by one pixel, cut at the clip; nothing of the child, which Draw hides.
  EXPECT_EQ(canvas.Joined(), "FillRect(0,0,21,11)#ff0000\n");
}

TEST(DrawPassTest, BackgroundsFillThenVisitChildrenThenFrame) {
  SDrawTree tree;
  tree.parent->SetBool(RA::BkgndFill, true);
  tree.parent->SetBool(RA::BkgndFrame, true);
  tree.parent->SetColor(RA::BkgndFrameColor, 0x00FF00);
  tree.parent->SetLength(RA::BkgndFrameThick, 2, Ulvo::CDistanceUnit::kPx);
  tree.child->SetBool(RA::BkgndFill, true);
  tree.child->SetColor(RA::BkgndFillColor, 0x123456);
  CRecordingCanvas canvas;
  tree.root.DrawBackgrounds(canvas, {5, 0, 100, 100});
  EXPECT_EQ(canvas.Joined(),
            "FillRect(5,0,21,11)#ffffff\n"   // the parent, in the default colour, cut at the clip
            "FillRect(5,1,9,9)#563412\n"     // the child
            "FrameRect(-1,-1,21,11)#00ff00 2\n");
}

TEST(DrawPassTest, NodesOffTheClipAreSkippedUnlessAlwaysDrawn) {
  struct Case {
    CRect clip;
    bool alwaysDraw;
    size_t drawn;
  } cases[] = {
      {{30, 30, 40, 40}, false, 0},
      {{30, 30, 40, 40}, true, 1},    // the parent only: its child is off the clip
      {{20, 0, 40, 40}, false, 0},    // touching the right edge is not meeting
      {{19, 9, 40, 40}, false, 1},
      {{0, 0, 3, 3}, false, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.clip.left << "," << c.clip.top << (c.alwaysDraw ? " always" : ""));
    SDrawTree tree;
    tree.parent->SetAlwaysDraw(c.alwaysDraw);
    CRecordingCanvas canvas;
    tree.parent->DrawSubtree(canvas, c.clip, 0);
    EXPECT_EQ(canvas.calls.size(), c.drawn);
  }
  // The background pass looks at the grown box.
  SDrawTree tree;
  tree.parent->SetBool(RA::BkgndFill, true);
  CRecordingCanvas canvas;
  tree.parent->DrawBackgrounds(canvas, {20, 0, 40, 40});
  EXPECT_EQ(canvas.Joined(), "FillRect(20,0,21,11)#ffffff\n");
}

/// Writes down the events it receives.
class CRecordingTarget : public CSdEventTarget {
 public:
  explicit CRecordingTarget(std::vector<std::string>& log, const char* name) : m_log(log), m_name(name) {}
  void HandleEvent(CSdEvent& event, IEqnLibMouseHost*, uint32_t keys) override {
    const auto& mouse = dynamic_cast<const CMouseSdEvent&>(event);
    m_log.push_back(m_name + (event.kind == CSdEvent::kButtonDown ? " down" : " up") +
                    (mouse.inside ? " inside" : " outside") + " " + std::to_string(keys));
  }

 private:
  std::vector<std::string>& m_log;
  std::string m_name;
};

TEST(HitTestTest, ButtonsReachTheChildrenFirstAndTheOwnerAsTheBoxDecides) {
  std::vector<std::string> log;
  CRecordingTarget parentTarget(log, "parent"), childTarget(log, "child");
  CEqnNode parent;
  parent.SetBox({0, 0, 10, 10});
  auto* child = new CEqnNode;
  child->SetBox({20, 20, 30, 30});
  parent.AppendChild(child);
  parent.SetOwner(nullptr, &parentTarget);
  child->SetOwner(nullptr, &childTarget);
  struct Case {
    int32_t kind, x, y;
    std::vector<std::string> log;
  } cases[] = {
      {CSdEvent::kButtonDown, 25, 25, {"child down inside 7"}},
      {CSdEvent::kButtonUp, 25, 25, {"child up inside 7", "parent up outside 7"}},
      {CSdEvent::kButtonDown, 0, 9, {"parent down inside 7"}},
      {CSdEvent::kButtonDown, 10, 5, {}},  // right edges are outside
      {CSdEvent::kButtonUp, 10, 5, {"child up outside 7", "parent up outside 7"}},
      {2, 25, 25, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.kind << " at " << c.x << "," << c.y);
    log.clear();
    CMouseSdEvent event(c.kind, {c.x, c.y});
    parent.HandleEvent(event, nullptr, 7);
    EXPECT_EQ(log, c.log);
  }
  // Events other than mouse events, and nodes without an owner, pass nothing on.
  log.clear();
  CSdEvent plain(CSdEvent::kButtonDown);
  parent.HandleEvent(plain, nullptr, 0);
  parent.SetOwner(nullptr, nullptr);
  CMouseSdEvent down(CSdEvent::kButtonDown, {5, 5});
  parent.HandleEvent(down, nullptr, 0);
  EXPECT_TRUE(log.empty());
}

}  // namespace
