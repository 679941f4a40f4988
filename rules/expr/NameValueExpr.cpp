// rules/expr/NameValueExpr.cpp: identifiers, members and indexes: name look-up in the
// evaluation context, assignment targets, attribute inheritance and the range tests.

#include "rules/expr/ValueExpr.h"

#include "rules/expr/EvalContext.h"
#include "rules/expr/RangeTests.h"
#include "rules/internal/DumpIndent.h"
#include "rules/program/RuleProgram.h"
#include "rules/run/RuleRunContext.h"
#include "rules/tree/AttrTreeNode.h"
#include "rules/tree/RuleEngineTree.h"
#include "rules/tree/SharedNames.h"
#include "rules/values/ErrorWording.h"

#include "framework/text/ErrorMessage.h"
#include "framework/text/Stream.h"

namespace Ulvo {

namespace {

const char16_t* kNoThis = u"'this' not allowed in this context";

// The attribute `name` of the node's extension record for `uri`.
bool ExtensionAttribute(CAttrTreeNode* node, const CFixedText& uri, const CFixedText& name, CRuleValue& result) {
  int32_t range = -1;
  CAttrTreeNode* record = FindNodeExtData(node, uri, range);
  return record && record->GetAttributeValue(name.GetText(), result);
}

// Null when the context has no run. Lookup and FindReadRecord then find no global name, while
// GetAssignedNode and RangeArguments throw.
CRuleProgram* ProgramOf(const CEvalContext& context) {
  return context.GetRun() ? context.GetRun()->GetProgram() : nullptr;
}

// The nodes a plain or namespaced name is looked up on, in order.
void NameNodes(const CEvalContext& context, CAttrTreeNode* (&nodes)[3]) {
  // Slots may be null, so callers test each node before reading it. The order decides which value
  // wins when several nodes hold the name: an attribute of "this" hides one of the tag holder, and
  // that hides one of the match node.
  nodes[0] = context.GetThisNode();
  nodes[1] = context.GetTagNode();
  // With an explicit match list the match node is left out of the name search; its attributes are
  // then reached through "match" itself.
  nodes[2] = context.GetMatchList() ? nullptr : context.GetMatchNode();
}

}  // namespace

bool IsInRange(const CAttrTreeNode* node, const char16_t* uri, const char16_t* attribute) {
  int32_t range = -1;
  CAttrTreeNode* record = FindNodeExtData(const_cast<CAttrTreeNode*>(node), uri, range);
  // A null `attribute` asks just for a record of the namespace; otherwise the record must also
  // hold that attribute. The const_cast above is there because FindNodeExtData takes a non-const
  // node.
  return record && (!attribute || record->FindAttribute(attribute));
}

// Take siblings A, B, C where B and C share a record and A has none. With `previous`, B is a
// boundary because A is out of range, and C is not. Without it, C is a boundary because no sibling
// follows.
bool IsRangeBoundary(CAttrTreeNode* node, const char16_t* uri, const char16_t* attribute, bool previous) {
  if (!node || !IsInRange(node, uri, attribute)) return false;
  CAttrTreeNode* sibling = node->GetSibling(previous ? -1 : 1);
  if (!sibling || !IsInRange(sibling, uri, attribute)) return true;
  int32_t range = -1;
  // Both nodes are in range here, yet two ranges may lie side by side. Records are compared by
  // address, so two records with equal attributes still count as two ranges.
  return FindNodeExtData(node, uri, range) != FindNodeExtData(sibling, uri, range);
}

// ---- Identifiers -------------------------------------------------------------------------------

CIdRefValueExpr::CIdRefValueExpr(int scope, const char16_t* name)
    : m_scope(scope), m_name(name ? name : u""), m_sharedName(FindSharedName(m_name.GetText())),
      m_this(scope == kPlain && m_name == u"this"), m_match(scope == kPlain && m_name == u"match") {
  // Set for ordinary attribute names. FindRecord and Exists rely on it to know that a search for
  // the stored record answers the same question as Lookup. A global name such as ::this does not
  // count as "this", because the tests above require plain scope.
  m_attributeName = scope == kPlain && !m_this && !m_match;
}

CIdRefValueExpr::CIdRefValueExpr(const char16_t* prefix, const char16_t* uri, const char16_t* name)
    : m_scope(kPlain), m_prefix(prefix ? prefix : u""), m_uri(uri ? uri : u""), m_name(name ? name : u""),
      m_sharedName(FindSharedName(m_name.GetText())) {}

// Searches by kind of name: extension records for p::a, globals and then manifest for ::a, the
// node itself for "this" and "match", and the attributes of the name nodes for the rest. With
// `mustExist` false a name that is not found gives false, but a missing "this" or "match" node
// throws in either case.
bool CIdRefValueExpr::Lookup(CEvalContext& context, CRuleValue& result, bool mustExist) const {
  CAttrTreeNode* nodes[3];
  NameNodes(context, nodes);
  if (IsNamespaced()) {
    for (CAttrTreeNode* node : nodes) {
      if (node && ExtensionAttribute(node, m_uri, m_name, result)) return true;
    }
  } else if (m_scope == kGlobal) {
    CRuleProgram* program = ProgramOf(context);
    // During a manifest-only run global names are not found at all, not even on the manifest node.
    // FindReadRecord repeats this condition and the two must stay alike.
    if (program && !context.GetRun()->IsManifestOnly()) {
      // Globals come before the manifest, so a global hides a manifest attribute of the same name.
      if (program->GetGlobalsNode() && program->GetGlobalsNode()->GetAttributeValue(m_name.GetText(), m_sharedName, result)) {
        return true;
      }
      if (program->GetManifestNode() &&
          program->GetManifestNode()->GetAttributeValue(m_name.GetText(), m_sharedName, result)) {
        return true;
      }
    }
  } else if (m_this) {
    if (!context.GetThisNode()) throw CErrorMessage(u"%S", kNoThis);
    result.SetNode(context.GetThisNode());
    return true;
  } else if (m_match) {
    if (!context.GetMatchNode()) throw CErrorMessage(u"'match' not allowed in this context");
    result.SetNode(context.GetMatchNode());
    return true;
  } else {
    for (CAttrTreeNode* node : nodes) {
      if (node && node->GetAttributeValue(m_name.GetText(), m_sharedName, result)) return true;
    }
  }
  if (!mustExist) return false;
  // Tested before the message is built. The thrown value is an enumerator and no CErrorMessage, so
  // the handlers that add a function name to an error do not catch it and it reaches the place
  // that set the flag.
  if (context.IsSilent()) throw CEvalContext::kSilentAbort;
  CErrorMessage error = IsNamespaced()
                            ? CErrorMessage(u"identifier \"%S::%S\" not found in this context", m_prefix.GetText(),
                                            m_name.GetText())
                            : CErrorMessage(u"identifier \"%S\" not found in this context", m_name.GetText());
  AddOperationItem(error);
  throw error;
}

// Returns the stored record itself, so that tests can read its text in place. Null means either
// that no node holds the name or that this is no ordinary attribute name; callers then take the
// general path. A change to the nodes searched here must be made in Lookup too, or exists(a) and
// the value of a would disagree.
const CAttrTreeAttribute* CIdRefValueExpr::FindRecord(const CEvalContext& context) const {
  if (!m_attributeName) return nullptr;
  // The nodes Lookup reads, in its order.
  CAttrTreeNode* nodes[3];
  NameNodes(context, nodes);
  for (CAttrTreeNode* node : nodes) {
    if (const CAttrTreeAttribute* record = node ? RecordOn(*node) : nullptr) return record;
  }
  return nullptr;
}

const CAttrTreeAttribute* CIdRefValueExpr::RecordOn(const CAttrTreeNode& node) const {
  // A name that was already shared when the expression was built is searched through its shared
  // copy, others by their text.
  return m_sharedName ? node.FindSharedAttribute(*m_sharedName) : node.FindAttribute(m_name.GetText());
}

// Extends FindRecord to global names. "this" and "match" have no record and give null.
const CAttrTreeAttribute* CIdRefValueExpr::FindReadRecord(const CEvalContext& context) const {
  if (m_attributeName) return FindRecord(context);
  if (m_scope != kGlobal) return nullptr;
  // The nodes Lookup reads a global name on, in its order.
  CRuleProgram* program = ProgramOf(context);
  if (!program || context.GetRun()->IsManifestOnly()) return nullptr;
  for (const CAttrTreeNode* node : {program->GetGlobalsNode(), program->GetManifestNode()}) {
    if (const CAttrTreeAttribute* record = node ? RecordOn(*node) : nullptr) return record;
  }
  return nullptr;
}

bool CIdRefValueExpr::EvaluateBoolean(CEvalContext& context) const {
  // A stored boolean or number is its own answer; anything else converts as a value.
  if (const CAttrTreeAttribute* record = FindReadRecord(context)) {
    int32_t number = 0;
    const uint32_t kind = record->InferKind(number);
    // InferKind has left the value in `number`, so a stored 0 is false and a stored 5 is true
    // without a CRuleValue being built.
    if (kind == CRuleValue::kBoolean || kind == CRuleValue::kNumber) return number != 0;
  }
  // A name without a record also arrives here, so that Lookup reports it or aborts silently.
  return CValueExpr::EvaluateBoolean(context);
}

// False for "this" and "match", whose value is a node, for global names, and for p::a, which reads
// an extension record.
bool CIdRefValueExpr::ReadsOnlyOwnNode() const { return m_attributeName && !IsNamespaced(); }

void CIdRefValueExpr::Evaluate(CEvalContext& context, CRuleValue& result) const { Lookup(context, result, true); }

// Unlike EvaluateNode this does not throw: a missing node gives null, and the caller falls back to
// full evaluation, which reports it.
CAttrTreeNode* CIdRefValueExpr::PeekNode(const CEvalContext& context) const {
  return m_match ? context.GetMatchNode() : m_this ? context.GetThisNode() : nullptr;
}

CAttrTreeNode* CIdRefValueExpr::EvaluateNode(CEvalContext& context) const {
  // "match" and "this" are nodes already; Lookup throws when they are missing.
  if (m_match && context.GetMatchNode()) return context.GetMatchNode();
  if (m_this && context.GetThisNode()) return context.GetThisNode();
  // For other names the stored value is converted to a node reference.
  return CValueExpr::EvaluateNode(context);
}

bool CIdRefValueExpr::Exists(CEvalContext& context) const {
  // Finding the record is enough; its value need not be read.
  if (m_attributeName && !IsNamespaced()) return FindRecord(context) != nullptr;
  CRuleValue ignored;
  // With `mustExist` false an absent global or namespaced name gives false, without an error and
  // without the silent abort.
  return Lookup(context, ignored, false);
}

// Describes the target without writing to it. For a, the target is a reference to attribute a of
// the "this" node, which need not exist yet; for "this" it is the node itself, and the assignment
// then stores under the empty name.
void CIdRefValueExpr::Assign(CEvalContext& context, CRuleValue& target) const {
  bool named = false;
  CAttrTreeNode* node = GetAssignedNode(context, named);
  if (named) {
    target.SetAttributeReference(node, m_name.GetText());
  } else {
    target.SetNode(node);
  }
}

// Returns the node an assignment writes to. `named` tells whether the value goes under this
// expression's name or, for "this", under the empty name. Throws rather than returning null, so
// callers use the node untested.
CAttrTreeNode* CIdRefValueExpr::GetAssignedNode(CEvalContext& context, bool& named) const {
  named = true;
  if (m_scope == kGlobal) {
    CRuleProgram* program = ProgramOf(context);
    // The manifest run has no globals to write to.
    if (!program || context.GetRun()->IsManifestOnly() || !program->GetGlobalsNode()) throw CErrorMessage(u"%S", kNoThis);
    // A write to ::a goes to the globals node even when a was read from the manifest. Later reads
    // find the new value, since Lookup asks the globals first.
    return program->GetGlobalsNode();
  }
  if (!IsNamespaced() && m_match) throw CErrorMessage(u"'match' not a valid lvalue");
  // Attributes are looked up on up to three nodes but assigned on "this" alone, so an assignment
  // to a name found on the tag holder leaves the tag holder as it was.
  if (!context.GetThisNode()) throw CErrorMessage(u"%S", kNoThis);
  // A namespace part does not count here: p::a assigns the plain attribute a.
  named = IsNamespaced() || !m_this;
  return context.GetThisNode();
}

// The length of `text` is not passed on, so the characters must be followed by a zero character.
void CIdRefValueExpr::StoreText(CAttrTreeNode* node, std::u16string_view text) const {
  // A string value is stored up to its first zero character, as the text itself is.
  if (m_sharedName) {
    node->FindOrAddSharedAttribute(*m_sharedName)->SetText(text.data());
  } else {
    node->SetStringAttribute(m_name.GetText(), text.data());
  }
}

void CIdRefValueExpr::Store(CAttrTreeNode* node, const CRuleValue& value) const {
  // Every record of a shared name holds that copy (SharedNames.h).
  if (m_sharedName) {
    node->FindOrAddSharedAttribute(*m_sharedName)->SetValue(value);
  } else {
    node->SetAttributeValue(m_name.GetText(), value);
  }
}

// Walks from the node up to the root and takes the first value found: if the parent has a = 1 and
// the grandparent a = 2, the result is 1. The context is not used, hence a global name has no
// meaning here and is an error.
bool CIdRefValueExpr::LookupInherited(CEvalContext&, CAttrTreeNode* node, CRuleValue& result) const {
  if (m_scope == kGlobal) {
    CErrorMessage error(u"global reference \"::%S\" not valid in this context", m_name.GetText());
    AddOperationItem(error);
    throw error;
  }
  for (CAttrTreeNode* n = node; n; n = n->GetParent()) {
    if (IsNamespaced() ? ExtensionAttribute(n, m_uri, m_name, result)
                       : n->GetAttributeValue(m_name.GetText(), m_sharedName, result)) {
      return true;
    }
  }
  // Plain names end with the walk. The test for a null node must come before GetRoot is called on
  // it.
  if (!IsNamespaced() || !node) return false;
  // As a last resort p::a is read from the tree's node for that namespace, where the attribute
  // stands under its plain name.
  CAttrTreeNode* shared = CRuleEngineTree::FindNamespaceNode(node->GetRoot(), m_uri.GetText());
  return shared && shared->GetAttributeValue(m_name.GetText(), result);
}

bool CIdRefValueExpr::IsInRange(CEvalContext&, CAttrTreeNode* node) const {
  // p::a asks for a record of p's namespace that holds a. A plain name is itself passed as the
  // namespace, with no attribute required.
  return Ulvo::IsInRange(node, IsNamespaced() ? m_uri : m_name, IsNamespaced() ? m_name.GetText() : nullptr);
}

bool CIdRefValueExpr::IsRangeBoundary(CEvalContext&, CAttrTreeNode* node, bool previous) const {
  return Ulvo::IsRangeBoundary(node, IsNamespaced() ? m_uri : m_name, IsNamespaced() ? m_name.GetText() : nullptr,
                               previous);
}

void CIdRefValueExpr::Print(CStream& stream) const {
  if (m_scope == kGlobal) stream.WriteWString(u"::");
  if (IsNamespaced()) {
    stream.WriteWString(m_prefix.GetText(), m_prefix.GetLength());
    stream.WriteWString(u"::");
  }
  stream.WriteWString(m_name.GetText(), m_name.GetLength());
}

void CIdRefValueExpr::Dump(CStream& log) const {
  log.WriteWString(u"CIdRefValueExpr: ");
  Print(log);
  log.WriteWChar(u'\n');
}

// ---- Members -----------------------------------------------------------------------------------

CMemberOfValueExpr::CMemberOfValueExpr(CValueExpr* object, const char16_t* name)
    : m_object(object), m_name(name ? name : u""), m_sharedName(FindSharedName(m_name.GetText())) {
  TakeDepth(object);
}

CMemberOfValueExpr::CMemberOfValueExpr(CValueExpr* object, const char16_t* prefix, const char16_t* uri,
                                       const char16_t* name)
    : m_object(object), m_prefix(prefix ? prefix : u""), m_uri(uri ? uri : u""), m_name(name ? name : u""),
      m_sharedName(FindSharedName(m_name.GetText())) {
  TakeDepth(object);
}

// Sets `node` even when the attribute is absent, because Evaluate names the node in its error. It
// stays null when the object yields no node.
bool CMemberOfValueExpr::Lookup(CEvalContext& context, CRuleValue& result, CAttrTreeNode*& node) const {
  node = m_object->EvaluateNode(context);
  if (!node) return false;
  return IsNamespaced() ? ExtensionAttribute(node, m_uri, m_name, result)
                        : node->GetAttributeValue(m_name.GetText(), m_sharedName, result);
}

void CMemberOfValueExpr::Evaluate(CEvalContext& context, CRuleValue& result) const {
  CAttrTreeNode* node = nullptr;
  if (Lookup(context, result, node)) return;
  // -1 and an empty name stand for an object that gave no node.
  int serial = node ? static_cast<int>(node->GetSerial()) : -1;
  const char16_t* nodeName = node ? node->GetName().GetText() : u"";
  // The silent flag is not consulted for a missing attribute: a.b with a present and b absent is
  // an error even in a silent context. An unknown a still aborts silently, inside the evaluation
  // of the object.
  CErrorMessage error = IsNamespaced()
                            ? CErrorMessage(u"node #%d (%S) does not have a '%S::%S' attribute (%S=%S)", serial, nodeName,
                                            m_prefix.GetText(), m_name.GetText(), m_prefix.GetText(), m_uri.GetText())
                            : CErrorMessage(u"node #%d (%S) does not have a '%S' attribute", serial, nodeName,
                                            m_name.GetText());
  AddOperationItem(error);
  throw error;
}

bool CMemberOfValueExpr::Exists(CEvalContext& context) const {
  CRuleValue ignored;
  CAttrTreeNode* node = nullptr;
  // An absent attribute gives false, but the object is evaluated in full: exists(x.a) throws when
  // x itself is unknown.
  return Lookup(context, ignored, node);
}

void CMemberOfValueExpr::Assign(CEvalContext& context, CRuleValue& target) const {
  CAttrTreeNode* node = m_object->EvaluateNode(context);
  if (!node) ThrowInOperation(u"illegal expression for assignment");
  // Just the object is evaluated, so the attribute may be new. As with identifiers, a namespace
  // part is dropped: node.p::a assigns the plain attribute a.
  target.SetAttributeReference(node, m_name.GetText());
}

// Turns the member into arguments for the range tests: node.p::a gives the namespace of p and the
// attribute a, node.p gives the namespace declared for p and a null attribute. The pointers refer
// to text owned by this expression or the program and are not copies.
void CMemberOfValueExpr::RangeArguments(CEvalContext& context, const char16_t*& uri, const char16_t*& attribute) const {
  if (IsNamespaced()) {
    uri = m_uri.GetText();
    attribute = m_name.GetText();
    return;
  }
  // node.p names the namespace of the prefix p.
  CRuleProgram* program = ProgramOf(context);
  const CWString* declared = program ? program->FindNamespace(m_name.GetText()) : nullptr;
  if (!declared) {
    CErrorMessage error(u"namespace prefix '%S' not defined", m_name.GetText());
    AddOperationItem(error);
    throw error;
  }
  uri = declared->GetText();
  attribute = nullptr;
}

bool CMemberOfValueExpr::IsInRange(CEvalContext& context) const {
  // The object is evaluated before the prefix is resolved, so an error in the object is the one
  // reported when both are bad.
  CAttrTreeNode* node = m_object->EvaluateNode(context);
  const char16_t* uri = nullptr;
  const char16_t* attribute = nullptr;
  RangeArguments(context, uri, attribute);
  return Ulvo::IsInRange(node, uri, attribute);
}

bool CMemberOfValueExpr::IsRangeBoundary(CEvalContext& context, bool previous) const {
  CAttrTreeNode* node = m_object->EvaluateNode(context);
  const char16_t* uri = nullptr;
  const char16_t* attribute = nullptr;
  RangeArguments(context, uri, attribute);
  return Ulvo::IsRangeBoundary(node, uri, attribute, previous);
}

void CMemberOfValueExpr::Print(CStream& stream) const {
  m_object->Print(stream);
  stream.WriteWChar(u'.');
  if (IsNamespaced()) {
    stream.WriteWString(m_prefix.GetText(), m_prefix.GetLength());
    stream.WriteWString(u"::");
  }
  stream.WriteWString(m_name.GetText(), m_name.GetLength());
}

void CMemberOfValueExpr::Dump(CStream& log) const {
  log.WriteWString(u"CMemberOfValueExpr {\n");
  {
    // The inner block ends the indent before the closing brace is written.
    CDumpIndent indent(log);
    m_object->Dump(log);
    log.PrintfW(u"'%S'\n", m_name.GetText());
  }
  log.WriteWString(u"}\n");
}

// ---- Indexes -----------------------------------------------------------------------------------

CArrayIndexValueExpr::CArrayIndexValueExpr(CValueExpr* object, CValueExpr* index) : m_object(object), m_index(index) {
  TakeDepth(object);
  TakeDepth(index);
}

const CValueExpr* CArrayIndexValueExpr::Operand(int index) const {
  // Operand 0 is null for match[i], where the object is implied, although operand 1 exists. A walk
  // over the operands must not stop at the first null.
  return index == 0 ? m_object.Get() : index == 1 ? m_index.Get() : nullptr;
}

void CArrayIndexValueExpr::Evaluate(CEvalContext& context, CRuleValue& result) const {
  // The index is evaluated before the object, so its effects and errors come first.
  int32_t index = m_index->EvaluateNumber(context);
  // No object means match[i]. GetMatchElement then handles negative indexes and the choice between
  // list and children.
  if (!m_object) {
    if (!context.GetMatchNode() && !context.GetMatchList()) throw CErrorMessage(u"match is not defined in this context");
    CAttrTreeNode* element = context.GetMatchElement(index);
    if (!element) throw CErrorMessage(u"match index %d out-of-range", static_cast<int>(index));
    result.SetNode(element);
    return;
  }
  CAttrTreeNode* node = m_object->EvaluateNode(context);
  // A negative index counts from the end: with 4 children -1 gives 3, while -5 gives -1 and is
  // refused below. The sum is taken in 64 bits so that the lowest 32-bit index cannot overflow.
  int64_t position = index < 0 && node ? int64_t{index} + node->GetChildCount() : int64_t{index};
  CAttrTreeNode* child = node && position >= 0 && position < node->GetChildCount() ? node->GetChild(static_cast<int>(position))
                                                                                  : nullptr;
  if (!child) {
    // The message shows the index as the rule gave it, before the count was added. A null node
    // also ends here.
    CErrorMessage error(u"array index %d out-of-range", static_cast<int>(index));
    FormatNodeDescription(error, u"on", node);
    throw error;
  }
  result.SetNode(child);
}

void CArrayIndexValueExpr::Print(CStream& stream) const {
  if (m_object) {
    m_object->Print(stream);
  } else {
    stream.WriteWString(u"match");
  }
  stream.WriteWChar(u'[');
  m_index->Print(stream);
  stream.WriteWChar(u']');
}

void CArrayIndexValueExpr::Dump(CStream& log) const {
  log.WriteWString(u"CArrayIndexValueExpr {\n");
  {
    CDumpIndent indent(log);
    if (m_object) {
      m_object->Dump(log);
    } else {
      log.WriteWString(u"match\n");
    }
    m_index->Dump(log);
  }
  log.WriteWString(u"}\n");
}

}  // namespace Ulvo
