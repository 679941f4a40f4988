// Tests of the browser-like element tree: what its objects answer through the interface shapes
// the tree builder uses, their markup, and their reference counting.

#include "mathml/input/HTMLElement.h"

#include <gtest/gtest.h>
#include <string>

#include "framework/text/String.h"
#include "mathml/input/ElementBehaviorSite.h"
#include "mathml/input/EntityMark.h"
#include "platform/ComWrappers.h"

namespace {

using namespace Ulvo;

// Takes a BSTR the tree handed out.
std::string Take(BSTR bstr) {
  // Attach takes over the string without copying it, so it is freed when owner goes out of scope,
  // and the caller must not touch the pointer afterwards. A BSTR read twice through here would be
  // freed twice.
  CComBSTR owner;
  owner.Attach(bstr);
  // A null BSTR becomes an empty string: its length is 0, and the fallback literal keeps the
  // u16string constructor from being handed a null pointer.
  return ToCString(std::u16string(bstr ? bstr : u"", owner.Length()).c_str()).GetText();
}

// Unlike Take, this leaves the string with the variant, whose owner still has to clear it. A
// variant that holds no string is shown by its type number, so an empty one reads "<vt 0>" and can
// be compared in the same tables as real values.
std::string VariantText(const VARIANT& v) {
  if (v.vt != VT_BSTR) return "<vt " + std::to_string(v.vt) + ">";
  return ToCString(std::u16string(v.bstrVal, SysStringLen(v.bstrVal)).c_str()).GetText();
}

// An element tree made by hand, held by the fixture.
class HTMLElementTest : public ::testing::Test {
 protected:
  // The count covers live BSTRs of the whole process, so each test compares against its own
  // starting value rather than against zero.
  void SetUp() override { m_liveBefore = Platform::GetLiveBstrCount(); }
  void TearDown() override {
    // The trees must go before the count is compared, as strings they still held would count as
    // leaks. Smart pointers local to a test body are already gone by now.
    m_roots.clear();
    EXPECT_EQ(Platform::GetLiveBstrCount(), m_liveBefore) << "a BSTR was not freed";
  }

  // Splits the name at its first colon: "m:mi" has it at 1, so the local name is "mi" from
  // position 2, and "mi" without one is its own local name. The fixture keeps a reference in
  // m_roots, which is why tests may use the plain pointer.
  MyIHTMLElement* Element(const char16_t* qualifiedName, const char16_t* uri = u"") {
    std::u16string_view q = qualifiedName;
    size_t colon = q.find(u':');
    auto* element = new MyIHTMLElement(uri, colon == q.npos ? q : q.substr(colon + 1), q);
    m_roots.emplace_back(element);
    return element;
  }
  // Returns the child so that a tree can be built in one expression. The plain pointer stays good
  // only while the parent or some other holder keeps a reference.
  static MyIHTMLElement* Child(MyIHTMLElement* parent, MyIHTMLElement* child) {
    AppendChildElement(parent, child);
    return child;
  }
  static MyIHTMLElement* Text(MyIHTMLElement* parent, std::u16string_view text) {
    // A text node made here never enters m_roots; it lives through its parent alone.
    return Child(parent, MyIHTMLElement::NewTextNode(text));
  }
  static void Attribute(MyIHTMLElement* element, const char16_t* name, std::u16string_view value) {
    AppendAttribute(element, new MyIHTMLDOMAttribute(name, value));
  }

  // One reference for each element made by Element, in order of creation. A test that hangs such
  // an element under a parent calls pop_back right after, which drops the newest entry and leaves
  // the child to its parent; creating another element in between would drop the wrong one.
  std::vector<CComPtr<MyIHTMLElement>> m_roots;
  size_t m_liveBefore = 0;
};

TEST_F(HTMLElementTest, NamesAndMarkupOfElementsAndTextNodes) {
  MyIHTMLElement* mi = Element(u"m:mi", u"http://www.w3.org/1998/Math/MathML");
  Attribute(mi, u"mathvariant", u"bold");
  MyIHTMLElement* x = Text(mi, u"x");
  BSTR text = nullptr;

  mi->get_tagName(&text);
  EXPECT_EQ(Take(text), "mi");
  x->get_tagName(&text);
  // A text node has no name of its own and answers "!" both as tag name and as namespace.
  EXPECT_EQ(Take(text), "!");
  mi->GetNamespaceURI(&text);
  EXPECT_EQ(Take(text), "http://www.w3.org/1998/Math/MathML");
  x->GetNamespaceURI(&text);
  EXPECT_EQ(Take(text), "!");
  mi->get_outerHTML(&text);
  // Markup carries the qualified name with its prefix, where get_tagName gave the local name only.
  // The namespace passed to the constructor is not written out as an xmlns attribute.
  EXPECT_EQ(Take(text), "<m:mi mathvariant=\"bold\">x</m:mi>");
}

// The names share one string; a local name that does not end the qualified one is kept beside
// it. Either way the local name ends in a NUL, as the tag dictionary's look-up reads it.
TEST_F(HTMLElementTest, NamesAreKeptWhetherOrNotTheLocalNameEndsTheQualifiedOne) {
  // The first two pairs have a local name that ends the qualified one. The others do not, or are
  // edge cases: an empty name on either side, and "abc" beside "ab", where the local name is the
  // longer and a comparison of endings must not start before the string.
  const struct {
    const char16_t* qualified;
    const char16_t* local;
  } cases[] = {
      {u"m:mi", u"mi"}, {u"mi", u"mi"}, {u"m:mi", u"mo"}, {u"mi", u""}, {u"", u"mi"}, {u"ab", u"abc"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(ToCString(c.qualified).GetText());
    CComPtr<MyIHTMLElement> element(new MyIHTMLElement(u"", c.local, c.qualified));
    EXPECT_EQ(element->GetQualifiedName(), std::u16string_view(c.qualified));
    EXPECT_EQ(element->GetLocalName(), std::u16string_view(c.local));
    // Reads one place past the view on purpose. A string_view promises no terminator, so this
    // holds only because the element stores one behind the name.
    EXPECT_EQ(element->GetLocalName().data()[element->GetLocalName().size()], u'\0');
    EXPECT_EQ(element->GetText(), std::u16string_view());
    BSTR text = nullptr;
    element->get_tagName(&text);
    EXPECT_EQ(Take(text), ToCString(c.local).GetText());
  }
  CComPtr<MyIHTMLElement> node(MyIHTMLElement::NewTextNode(u"x"));
  EXPECT_EQ(node->GetText(), std::u16string_view(u"x"));
  EXPECT_TRUE(node->GetQualifiedName().empty());
  EXPECT_TRUE(node->GetLocalName().empty());
  // Even an empty local name must point at a readable NUL, not at null.
  EXPECT_EQ(node->GetLocalName().data()[0], u'\0');
}

TEST_F(HTMLElementTest, MarkupEscapesTextAndValuesAndWritesMarksAsReferences) {
  std::u16string marked = u"a<b & \"c\" > ";
  // Appends the mark for a named entity, which differs from the typed characters "&alpha;". The
  // first comes out as the reference &alpha;, the second as &amp;alpha;, so the two stay
  // distinguishable in the markup.
  AppendEntityMark(marked, u"alpha");
  const struct {
    const char* name;
    std::u16string text;
    const char* inner;
  } cases[] = {
      {"text, an element and text", u"a", "a<mglyph></mglyph>b"},
      {"markup characters and a mark", marked, "a&lt;b &amp; &quot;c&quot; &gt; &alpha;<mglyph></mglyph>b"},
      {"a literal reference stays text", u"&alpha;", "&amp;alpha;<mglyph></mglyph>b"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MyIHTMLElement* mi = Element(u"mi");
    Text(mi, c.text);
    Child(mi, Element(u"mglyph"));
    m_roots.pop_back();
    Text(mi, u"b");
    BSTR inner = nullptr;
    BSTR innerText = nullptr;
    mi->get_innerHTML(&inner);
    // The inner text is expected to equal the inner markup, tags and escapes included; it is not
    // the bare characters.
    mi->get_innerText(&innerText);
    EXPECT_EQ(Take(inner), c.inner);
    EXPECT_EQ(Take(innerText), c.inner);
  }

  MyIHTMLElement* annotation = Element(u"annotation-xml");
  MyIHTMLElement* foreign = Child(annotation, Element(u"svg:g"));
  // The fixture's reference is dropped here, yet foreign stays usable because annotation holds the
  // element.
  m_roots.pop_back();
  Attribute(foreign, u"xmlns:svg", u"http://www.w3.org/2000/svg");
  Attribute(foreign, u"title", marked);
  BSTR html = nullptr;
  annotation->get_innerHTML(&html);
  EXPECT_EQ(Take(html),
            "<svg:g xmlns:svg=\"http://www.w3.org/2000/svg\" title=\"a&lt;b &amp; &quot;c&quot; &gt; &alpha;\"></svg:g>");
}

TEST_F(HTMLElementTest, RawTextShowsMarksAsReferencesAndMarkedTextKeepsThem) {
  std::u16string marked = u"x";
  AppendEntityMark(marked, u"alpha");
  MyIHTMLElement* mi = Element(u"mi");
  Attribute(mi, u"alt", marked);
  MyIHTMLElement* text = Text(mi, marked);

  CComVariant value;
  // Three readers are paired below: attribute by name, text node data, and attribute node value.
  // Each has a plain form that spells the mark as a reference and a marked form that returns the
  // stored characters unchanged.
  mi->getAttribute(u"alt", 0, &value);
  EXPECT_EQ(VariantText(value), "x&alpha;");
  CComVariant markedValue;
  mi->GetMarkedAttribute(u"alt", &markedValue);
  EXPECT_EQ(std::u16string(markedValue.bstrVal), marked);

  CComPtr<IHTMLDOMTextNode> textNode;
  ASSERT_EQ(text->GetNode().QueryInterface(IID_IHTMLDOMTextNode, reinterpret_cast<void**>(&textNode)), S_OK);
  BSTR data = nullptr;
  textNode->get_data(&data);
  EXPECT_EQ(Take(data), "x&alpha;");
  CComBSTR markedData;
  textNode->GetMarkedData(&markedData);
  EXPECT_EQ(std::u16string(markedData), marked);

  CComPtr<IDispatch> item;
  CComVariant first(int32_t{0});
  ASSERT_EQ(mi->GetAttributes().item(&first, &item), S_OK);
  CComPtr<IHTMLDOMAttribute> attribute;
  ASSERT_EQ(item.QueryInterface(IID_IHTMLDOMAttribute, &attribute), S_OK);
  CComVariant nodeValue;
  attribute->get_nodeValue(&nodeValue);
  EXPECT_EQ(VariantText(nodeValue), "x&alpha;");
  CComVariant markedNodeValue;
  attribute->GetMarkedValue(&markedNodeValue);
  EXPECT_EQ(std::u16string(markedNodeValue.bstrVal), marked);
}

// A missing name is no error: the call still returns S_OK and the variant comes back empty. Case
// counts, a shorter name does not match as a prefix, and a null name finds nothing.
TEST_F(HTMLElementTest, GetAttributeTakesTheLaterOfTwoAndComparesExactly) {
  MyIHTMLElement* mi = Element(u"mi");
  Attribute(mi, u"color", u"red");
  Attribute(mi, u"color", u"blue");
  const struct {
    const char16_t* name;
    const char* value;
  } cases[] = {
      {u"color", "blue"},
      {u"Color", "<vt 0>"},
      {u"colo", "<vt 0>"},
      {nullptr, "<vt 0>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    VARIANT value;
    value.vt = VT_I4;  // made empty first
    EXPECT_EQ(mi->getAttribute(c.name, 0, &value), S_OK);
    EXPECT_EQ(VariantText(value), c.value);
    // A plain VARIANT has no destructor, so the "blue" string would otherwise remain live and fail
    // the count in TearDown.
    VariantClear(&value);
  }
}

TEST_F(HTMLElementTest, NodesAnswerTypeAttributesFirstChildAndNoSibling) {
  MyIHTMLElement* mrow = Element(u"mrow");
  Attribute(mrow, u"id", u"r");
  MyIHTMLElement* mi = Child(mrow, Element(u"mi"));
  m_roots.pop_back();
  Child(mrow, Element(u"mo"));
  m_roots.pop_back();
  MyIHTMLElement* x = Text(mi, u"x");

  CComPtr<IHTMLDOMNode> node;
  ASSERT_EQ(mrow->QueryInterface(IID_IHTMLDOMNode, reinterpret_cast<void**>(&node)), S_OK);
  LONG type = 0;
  node->get_nodeType(&type);
  // These are the DOM's node type numbers: 1 for an element, 3 for text.
  EXPECT_EQ(type, 1);
  x->GetNode().get_nodeType(&type);
  EXPECT_EQ(type, 3);

  CComPtr<IHTMLAttributeCollection> attributes;
  ASSERT_EQ(node->get_attributes(&attributes), S_OK);
  LONG length = 0;
  attributes->get_length(&length);
  EXPECT_EQ(length, 1);

  CComPtr<IHTMLDOMNode> first;
  ASSERT_EQ(node->get_firstChild(&first), S_OK);
  EXPECT_EQ(first.Get(), &mi->GetNode());
  CComPtr<IHTMLDOMNode> sibling;
  // The mrow has an mo after this mi, but the answer is success with a null pointer. A walk along
  // siblings therefore ends after the first child; the others are reached by index through
  // get_children.
  EXPECT_EQ(first->get_nextSibling(&sibling), S_OK);
  EXPECT_EQ(sibling.Get(), nullptr) << "also when the element has further children";

  // Starts out non-null so that the check below proves the failing call cleared it.
  IHTMLDOMNode* none = &x->GetNode();
  EXPECT_EQ(x->GetNode().get_firstChild(&none), E_FAIL);
  EXPECT_EQ(none, nullptr);

  CComPtr<IHTMLDOMTextNode> textPart;
  // The node part grants the text interface even for an element, so a successful query does not
  // mean there is text. The failure comes only from get_data.
  ASSERT_EQ(node->QueryInterface(IID_IHTMLDOMTextNode, reinterpret_cast<void**>(&textPart)), S_OK);
  BSTR data = nullptr;
  EXPECT_EQ(textPart->get_data(&data), E_FAIL) << "an element has no text";
}

TEST_F(HTMLElementTest, QueriesAnswerThePartsIdentitiesOnly) {
  MyIHTMLElement* mi = Element(u"mi");
  CComPtr<IHTMLDOMNode> node;
  ASSERT_EQ(mi->QueryInterface(IID_IHTMLDOMNode, reinterpret_cast<void**>(&node)), S_OK);
  CComPtr<IHTMLElement2> element2;
  ASSERT_EQ(mi->QueryInterface(IID_IHTMLElement2, reinterpret_cast<void**>(&element2)), S_OK);
  CComPtr<IHTMLElement> back;
  ASSERT_EQ(node->QueryInterface(IID_IHTMLElement, reinterpret_cast<void**>(&back)), S_OK);
  EXPECT_EQ(back.Get(), static_cast<IHTMLElement*>(mi));

  // The element itself refuses even IUnknown, and refuses the text interface that its node part
  // grants, so callers must ask the right part.
  const IID* refused[] = {&IID_IUnknown, &IID_IDispatch, &IID_IHTMLStyle, &IID_IHTMLDOMTextNode};
  for (const IID* iid : refused) {
    void* object = mi;
    EXPECT_EQ(mi->QueryInterface(*iid, &object), E_NOINTERFACE);
    EXPECT_EQ(object, nullptr);
  }
  void* same = nullptr;
  EXPECT_EQ(element2->QueryInterface(IID_IHTMLStyle, &same), S_OK) << "the element-2 part answers any identity";
  EXPECT_EQ(same, static_cast<void*>(element2.Get()));
  // The query above added a reference that the untyped pointer same cannot release, so it is given
  // back through element2, which is the same object.
  element2->Release();
}

TEST_F(HTMLElementTest, CollectionItemsTakeNonNegativeIntegerIndexesOnly) {
  MyIHTMLElement* mrow = Element(u"mrow");
  Attribute(mrow, u"a", u"1");
  Child(mrow, Element(u"mi"));
  m_roots.pop_back();
  CComPtr<IHTMLElementCollection> children;
  ASSERT_EQ(mrow->get_children(&children), S_OK);
  IHTMLAttributeCollection& attributes = mrow->GetAttributes();

  // With one child and one attribute, index 1 is just past the end of both collections. An integer
  // out of range gives E_INVALIDARG; a variant of another type gives E_FAIL, even 0.0 or the
  // string "0", as nothing is converted.
  const struct {
    const char* name;
    CComVariant index;
    HRESULT result;
  } cases[] = {
      {"the first", CComVariant(int32_t{0}), S_OK},
      {"one past the end", CComVariant(int32_t{1}), E_INVALIDARG},
      {"a negative index", CComVariant(int32_t{-1}), E_INVALIDARG},
      {"the most negative index", CComVariant(int32_t{INT32_MIN}), E_INVALIDARG},
      {"a number of another type", CComVariant(0.0), E_FAIL},
      {"a string", CComVariant(u"0"), E_FAIL},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Its own address serves as a recognisable non-null value. Failing item calls must leave the
    // output as it was, unlike QueryInterface, which sets it to null.
    IDispatch* untouched = reinterpret_cast<IDispatch*>(&untouched);
    IDispatch* item = untouched;
    EXPECT_EQ(children->item(c.index, CComVariant(), &item), c.result);
    if (SUCCEEDED(c.result)) {
      item->Release();
    } else {
      EXPECT_EQ(item, untouched);
    }
    item = untouched;
    // The attribute collection takes its index by pointer, so the constant table entry is copied
    // first.
    CComVariant index(c.index);
    EXPECT_EQ(attributes.item(&index, &item), c.result);
    if (SUCCEEDED(c.result)) {
      item->Release();
    } else {
      EXPECT_EQ(item, untouched);
    }
  }
}

TEST_F(HTMLElementTest, APartHandedOutKeepsItsElementAlive) {
  MyIHTMLElement* mi = Element(u"mi");
  Attribute(mi, u"style", u"color: green");
  CComPtr<IHTMLCurrentStyle> style;
  {
    CComPtr<IHTMLElement2> element2;
    ASSERT_EQ(mi->QueryInterface(IID_IHTMLElement2, reinterpret_cast<void**>(&element2)), S_OK);
    // The style outlives element2, which goes at the end of this block, and must therefore hold
    // the element by itself.
    ASSERT_EQ(element2->get_currentStyle(&style), S_OK);
  }
  m_roots.clear();  // the last reference but the style's
  CComVariant color;
  EXPECT_EQ(style->get_color(&color), S_OK);
  EXPECT_EQ(VariantText(color), "green");
}

TEST_F(HTMLElementTest, AChildHeldAfterItsParentDiesHasNoParent) {
  MyIHTMLElement* mrow = Element(u"mrow");
  // Made without Element, so m_roots never holds it: the parent and this pointer do.
  CComPtr<MyIHTMLElement> mi(Child(mrow, new MyIHTMLElement(u"", u"mi", u"mi")));
  EXPECT_EQ(mi->GetParent(), mrow);
  m_roots.clear();
  // The link to the parent does not own it, or mrow would have survived the clear. The dying
  // parent resets the link in its children, so a child held longer never sees a dangling pointer.
  EXPECT_EQ(mi->GetParent(), nullptr);
}

TEST_F(HTMLElementTest, TheSiteHoldsTheMathElement) {
  MyIHTMLElement* math = Element(u"math");
  CComPtr<IElementBehaviorSite> site(new FakeIElementBehaviorSite(math));
  // From here on the site has the only reference to the element.
  m_roots.clear();
  CComPtr<IHTMLElement> element;
  ASSERT_EQ(site->GetElement(&element), S_OK);
  BSTR name = nullptr;
  element->get_tagName(&name);
  EXPECT_EQ(Take(name), "math");
  EXPECT_EQ(site->RegisterNotification(0), S_OK);
}

}  // namespace
