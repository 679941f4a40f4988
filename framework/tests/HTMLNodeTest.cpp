// Tests of the markup tree: editing and ownership, searching, visitors with the next-node
// protocol, cloning, and the fragment operations.

#include "framework/files/HTMLNode.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/files/HTMLElementNode.h"
#include "framework/text/String.h"

namespace Ulvo {
namespace {

// GoogleTest builds a new fixture for each test, so each one starts with an empty document. The
// tests delete only the nodes they have taken out of the tree.
class HTMLNodeTest : public ::testing::Test {
 protected:
  // Parsing appends, so a second Load in one test adds to the tree and does not replace it. A
  // failed ASSERT_EQ returns from Load alone, and the calling test goes on with the tree it has.
  void Load(const char* text, int mode = kParseXML) { ASSERT_EQ(document.ParseMemory(mode, text), Ok); }
  // Looks through all levels and gives the first match in document order. The last argument is
  // false, so "target" would not match m:target.
  CHTMLElementNode* Find(const char* name) { return document.FindElement(true, name, false); }
  std::string Text() const { return document.ToText(); }
  /// The children's markup from the last to the first, by the backward links.
  static std::string Backwards(const CHTMLNode& parent) {
    std::string text;
    // Each child's markup is put in front of what was gathered, so the result reads first to last,
    // as in "1|<i />|2". Compared with the expected order, it shows a previous link that an edit
    // left wrong.
    for (const CHTMLNode* child = parent.GetLastChild(); child; child = child->GetPreviousSibling())
      text = child->ToText() + (text.empty() ? "" : "|") + text;
    return text;
  }

  CHTMLDocumentNode document;
};

TEST_F(HTMLNodeTest, InsertingADocumentDissolvesIt) {
  Load("<r><x/></r>");
  auto* fragment = new CHTMLDocumentNode();
  ASSERT_EQ(fragment->ParseMemory(kParseXML, "<a/>b<c/>"), Ok);
  // The second argument is the node to insert before. The fragment's three nodes land in front of
  // x one by one, the call returns null for a document, and the fragment pointer is not used
  // again.
  EXPECT_EQ(Find("r")->InsertChild(fragment, Find("x")), nullptr);
  EXPECT_EQ(Text(), "<r><a />b<c /><x /></r>");
  EXPECT_EQ(Find("r")->GetChildCount(), 4);
  EXPECT_TRUE(Find("r")->GetChild(1)->IsText());
  // This index counts elements only: a is 0, c is 1 and x is 2, while the text b takes a place
  // only in GetChild. With four children the last valid GetChild index is 3, so 4 gives null.
  EXPECT_EQ(Find("r")->GetElementChild(2), Find("x"));
  EXPECT_EQ(Find("r")->GetChild(4), nullptr);
  EXPECT_EQ(Find("a")->GetNextElementSibling(), Find("c"));
}

TEST_F(HTMLNodeTest, NodesMoveBetweenParentsAndBelongToTheCallerWhenTakenOut) {
  Load("<r><a>1</a><b>2</b></r>");
  CHTMLElementNode* r = Find("r");
  // Inserting a node that already has a parent moves it, here to the front of the same parent,
  // with no removal first.
  r->InsertChild(Find("b"), Find("a"));
  EXPECT_EQ(Text(), "<r><b>2</b><a>1</a></r>");
  EXPECT_EQ(Backwards(*r), "<b>2</b>|<a>1</a>");
  EXPECT_EQ(r->GetParent(), &document);
  // The removed node comes back without parent or sibling links and now belongs to the test.
  // Removing it again gives null, since it is no longer a child of r.
  CHTMLNode* a = r->RemoveChild(Find("a"));
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->GetParent(), nullptr);
  EXPECT_EQ(a->GetPreviousSibling(), nullptr);
  EXPECT_EQ(r->RemoveChild(a), nullptr);
  EXPECT_EQ(Text(), "<r><b>2</b></r>");
  EXPECT_EQ(Backwards(*r), "<b>2</b>");
  EXPECT_EQ(Find("b")->GetPreviousSibling(), nullptr);
  // The tree takes a back and hands out b, which the test must delete. After Detach below, a is
  // the caller's again, so the last delete is needed too.
  CHTMLNode* old = r->ReplaceChild(a, Find("b"));
  EXPECT_EQ(Text(), "<r><a>1</a></r>");
  delete old;
  Find("a")->Detach();
  EXPECT_EQ(Text(), "<r></r>");
  delete a;
}

TEST_F(HTMLNodeTest, ReplaceUnwrapAndWrap) {
  Load("<p>x<math><mi>a</mi></math>y</p>");
  auto* img = CHTMLElementNode::Create(CHTMLElementNode::kEmpty, "img");
  // The value is given with its own quotes, which are written as they stand. GetAttribute hands
  // values out without them.
  img->SetAttribute("src", "\"i1.png\"");
  Find("math")->ReplaceWith(img);
  EXPECT_EQ(Text(), "<p>x<img src=\"i1.png\" />y</p>");
  // The paragraph from the first Load is still there, so the expected texts from here on begin
  // with it.
  Load("<s><b>1<i/>2</b></s>");
  // Unwrap puts the children of b in its place and returns the first of them, the text 1.
  CHTMLNode* first = Find("b")->Unwrap();
  ASSERT_TRUE(first && first->IsText());
  EXPECT_EQ(Text(), "<p>x<img src=\"i1.png\" />y</p><s>1<i />2</s>");
  EXPECT_EQ(Backwards(*Find("s")), "1|<i />|2");
  EXPECT_EQ(Backwards(document), "<p>x<img src=\"i1.png\" />y</p>|<s>1<i />2</s>");
  // The new element becomes the only child of s and takes over its former children in order.
  Find("s")->WrapChildren(CHTMLElementNode::Create(CHTMLElementNode::kClosed, "em"));
  EXPECT_EQ(Text(), "<p>x<img src=\"i1.png\" />y</p><s><em>1<i />2</em></s>");
  EXPECT_EQ(Backwards(*Find("em")), "1|<i />|2");
  std::unique_ptr<CHTMLElementNode> lonelyNode(CHTMLElementNode::Create(CHTMLElementNode::kClosed, "lonely"));
  CHTMLElementNode& lonely = *lonelyNode;
  // With neither parent nor children there is nothing to move up, and the element still belongs to
  // lonelyNode.
  EXPECT_EQ(lonely.Unwrap(), nullptr);
}

TEST_F(HTMLNodeTest, FindElementSearchesDepthFirstAndByLocalName) {
  Load("<r><a><m:target id='1'/></a><target id='2'/></r>");
  CHTMLElementNode* r = Find("r");
  CString id;
  // The first argument asks for all levels, the last for a match without regard to case or prefix.
  // So m:target inside a is met before the target that follows a.
  ASSERT_NE(r->FindElement(true, "TARGET", true), nullptr);
  r->FindElement(true, "TARGET", true)->GetAttribute("id", id);
  EXPECT_EQ(id, "1");
  // Without the deep search only the children of r count, which leaves the one with id 2.
  r->FindElement(false, "target", true)->GetAttribute("id", id);
  EXPECT_EQ(id, "2");
  EXPECT_EQ(r->FindElement(true, "target", false), r->FindElement(false, "target", false));
  EXPECT_EQ(r->FindElement(false, "m:target", false), nullptr);
  // The search starts behind the whole subtree of a, so the m:target inside it is passed over. A
  // null name accepts the next element whatever it is called.
  EXPECT_EQ(Find("a")->FindNextElement("TARGET"), r->FindElement(false, "target", false));
  EXPECT_EQ(Find("a")->FindNextElement(nullptr), r->FindElement(false, "target", false));
  EXPECT_EQ(Find("a")->FindNextElement("none"), nullptr);
}

// Replaces every math element by an img element, as the document program does.
class CMathReplacer : public CHTMLNode::CVisitor {
 public:
  // Returning true lets the walk enter the element's children. Returning false skips them, and
  // next then says where to go on, so mi is not visited.
  bool VisitElement(CHTMLElementNode& element, CHTMLNode*& next) override {
    visited += std::string(element.GetNameView()) + " ";
    if (!element.NameMatches("math", true)) return true;
    auto* img = CHTMLElementNode::Create(CHTMLElementNode::kEmpty, "img");
    // The name was recorded first, because the element leaves the tree here. Its own sibling link
    // can no longer lead the walk, so next is taken from img, which now stands in its place.
    element.ReplaceWith(img);
    next = img->GetNextSibling();
    return false;
  }
  void VisitText(CHTMLTextNode& text, CHTMLNode*&) override { visited += "'" + std::string(text.GetView()) + "' "; }
  std::string visited;
};

TEST_F(HTMLNodeTest, AVisitorThatReplacesTheVisitedElementGoesOnBehindTheNewOne) {
  Load("<body><m:math><mi>a</mi></m:math>t<MATH/><p><math/></p></body>");
  CMathReplacer replacer;
  EXPECT_EQ(document.Accept(replacer), nullptr);
  EXPECT_EQ(replacer.visited, "body m:math 't' MATH p math ");
  EXPECT_EQ(Text(), "<body><img />t<img /><p><img /></p></body>");

  Load("<x>u<p/></x>");
  CMathReplacer filtered;
  // The second argument filters by name in any case: neither x nor the text u is reported.
  Find("x")->Accept(filtered, "P");
  EXPECT_EQ(filtered.visited, "p ");
}

TEST_F(HTMLNodeTest, DeepClonesCopyTheSubtreeAndShallowClonesOnlyTheNode) {
  Load("<a x='1'><b>t</b><c/></a>");
  CHTMLNode* deep = Find("a")->DeepClone(true);
  CHTMLNode* shallow = Find("a")->DeepClone(false);
  // Clones take kind, name and marker form, not the attribute text.
  EXPECT_EQ(deep->ToText(), "<a><b>t</b><c /></a>");
  // The shallow copy keeps the closed form and so still writes both tags. Clones stand outside the
  // tree and are deleted by the test.
  EXPECT_EQ(shallow->ToText(), "<a></a>");
  CHTMLNode* documentCopy = document.DeepClone(true);
  EXPECT_TRUE(documentCopy->IsDocument());
  EXPECT_EQ(documentCopy->ToText(), "<a><b>t</b><c /></a>");
  delete deep;
  delete shallow;
  delete documentCopy;
}

TEST_F(HTMLNodeTest, FragmentsAreParsedIntoPlace) {
  Load("<r><a/><b/></r>");
  CHTMLElementNode* r = Find("r");
  EXPECT_EQ(r->InsertParsedAfter(kParseXML, "<x/>", Find("a")), Ok);
  // A null reference node means the front for the After form and the end for the Before form.
  EXPECT_EQ(r->InsertParsedAfter(kParseXML, "<first/>", nullptr), Ok);
  EXPECT_EQ(r->InsertParsedBefore(kParseXML, "<y/>", Find("b")), Ok);
  EXPECT_EQ(r->InsertParsedBefore(kParseXML, "<last/>", nullptr), Ok);
  EXPECT_EQ(Text(), "<r><first /><a /><x /><y /><b /><last /></r>");
  // A fragment that fails to parse leaves r as it was, without even the part read before the
  // error.
  EXPECT_EQ(r->InsertParsedBefore(kParseXML, "<bad></oops>", nullptr), E_HTMLUnexpectedEndTag);
  EXPECT_EQ(Text(), "<r><first /><a /><x /><y /><b /><last /></r>");

  CHTMLNode* removed = nullptr;
  // One child gives way to three nodes, and x is handed out through removed for the caller to
  // delete.
  EXPECT_EQ(r->ReplaceChildWithParsed(kParseXML, "1<z/>2", Find("x"), removed), Ok);
  ASSERT_NE(removed, nullptr);
  delete removed;
  EXPECT_EQ(Find("y")->ReplaceWithParsed(kParseXML, "<w/>"), Ok);
  EXPECT_EQ(Text(), "<r><first /><a />1<z />2<w /><b /><last /></r>");
}

TEST_F(HTMLNodeTest, WrapInParsedPutsTheChildrenWhereThePlaceholderWas) {
  Load("<p><span>one<b>two</b></span></p>");
  // Without the placeholder nothing changes: the next call still finds span with its children.
  EXPECT_EQ(Find("span")->WrapInParsed(kParseXML, "<div class='w'><h/><slot/></div>", "missing", false),
            E_NotFound);
  // The children of span take the place of x:slot, matched here by local name in any case, and
  // span itself gives way to the div.
  EXPECT_EQ(Find("span")->WrapInParsed(kParseXML, "<div class='w'><h/><x:slot/></div>", "SLOT", true), Ok);
  EXPECT_EQ(Text(), "<p><div class='w'><h />one<b>two</b></div></p>");
}

}  // namespace
}  // namespace Ulvo
