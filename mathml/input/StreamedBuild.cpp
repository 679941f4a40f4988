// mathml/input/StreamedBuild.cpp: the build steps driven by the parse.

#include "mathml/input/StreamedBuild.h"

#include <exception>

#include "mathml/dictionaries/TagKeywords.h"
#include "mathml/input/ElementBehaviorSite.h"
#include "mathml/tree/MathNode.h"
#include "mathml/tree/RowNodes.h"

// Builds a MathML tree while the parse reports elements: containers are pushed on a stack as they
// begin and popped as they end, and finished children are built under the innermost one. When the
// outermost container closes, the finished root is kept until it is taken. With a bound, nodes and
// faults are counted along the way; once the count refuses, the tree is given up and later
// elements are built in a scratch row only to be counted. An exception in a step drops everything,
// and later container and child calls do nothing. The environment is held by reference and must
// outlive the build.
CStreamedMathBuild::CStreamedMathBuild(IMathTreeEquation& equation, const Ulvo::CAttributeCollection& environment,
                                       std::shared_ptr<const COpDictFileTable> fileEntries, const SBuildBound* bound)
    : m_builder(equation), m_environment(environment), m_fileEntries(std::move(fileEntries)) {
  if (bound != nullptr) m_count = std::make_unique<CBuildBoundCount>(*bound);
}

CStreamedMathBuild::~CStreamedMathBuild() = default;

std::unique_ptr<CMainMathMLNode> CStreamedMathBuild::TakeRoot() { return std::move(m_root); }

// Clearing the stopped state makes Refused and MustReadAgain answer false, so a failure is not
// taken for a refusal. The open containers hold bare node pointers and are forgotten before the
// builder finishes without a tree.
void CStreamedMathBuild::Fail() {
  m_failed = true;
  m_stopped = false;
  m_open.clear();
  m_root.reset();
  m_scratch.reset();
  (void)m_builder.FinishBuild(nullptr);
}

// `last` is the parent's last child from before the build step, so the walk meets just the
// siblings that step added, be it none or several. The callers make sure that a count exists.
void CStreamedMathBuild::CountAdded(const CMathMLNode& parent, const CMathMLNode* last) {
  for (const CMathMLNode* added = last != nullptr ? last->GetNext() : parent.GetFirstChild(); added != nullptr;
       added = added->GetNext())
    m_count->Add(*added);
}

void CStreamedMathBuild::StopIfRefused(bool atEnd) {
  if (m_stopped) return;
  // Measuring a token builds a tree of its own, which is none of this one's nodes.
  const uint32_t made = TTreeNode<CMathMLNode>::GetConstructedCount();
  const bool refuses = m_count->Refuses(atEnd);
  // If the counter stood at 120 before the check and at 127 after it, 7 nodes are left out of the
  // build's number.
  m_builder.LeaveOutNodes(TTreeNode<CMathMLNode>::GetConstructedCount() - made);
  if (!refuses) return;
  // Nothing of the tree is wanted any more: what follows is only read and counted.
  m_scratch = std::make_unique<CMrowNode>(CMathMLNode::kFromRepair);
  // Taken before the stack is cleared, since from here on the depth alone follows the containers
  // still open.
  m_depth = m_open.size();
  m_open.clear();
  (void)m_builder.FinishBuild(nullptr);
  m_stopped = true;
}

// No exception may cross the parser: a failure ends the build, and the tree is never given.
bool CStreamedMathBuild::BeginMath(Ulvo::IHTMLElement* math) {
  try {
    // Set before anything can throw, so Took still claims this element after a failed build.
    m_math = math;
    m_site = new Ulvo::FakeIElementBehaviorSite(math);
    CMathTreeBuilder::SOpenContainer target;
    target.node = m_builder.BeginBuild(math, m_site, m_environment, m_fileEntries);
    m_open.push_back(target);
    if (m_count) {
      // The target may lie below other nodes; those above it are counted apart from the
      // containers, as no end event closes them.
      for (const CMathMLNode* above = target.node->GetParent(); above != nullptr; above = above->GetParent())
        m_count->CountRoot(*above);
      m_count->Open(*target.node);
    }
    return true;
  } catch (const std::exception&) {
    Fail();
    return false;
  }
}

bool CStreamedMathBuild::BeginContainer(Ulvo::IHTMLElement* element) {
  if (m_failed || (m_open.empty() && !m_stopped)) return false;
  try {
    CMathMLNode* parent = m_stopped ? m_scratch.get() : m_open.back().node;
    CMathTreeBuilder::SOpenContainer open;
    // Compared after the call: a higher number means that opening this element met a repair, which
    // is noted as a fault.
    const uint64_t repairs = m_builder.GetRepairsMet();
    if (!m_builder.OpenContainer(parent, element, open)) return false;
    if (m_count) {
      if (open.attributeErrors || open.nested || m_builder.GetRepairsMet() != repairs) m_count->NoteFault();
      m_count->Open(*open.node);
    }
    if (m_stopped) {
      // Its repairs come at its end, which is no longer built: only a row's are known to be none.
      if (open.tag != &TagKw::Mrow && open.tag != &TagKw::Mstyle) m_count->NoteFault();
      // The node goes at once, and its children will be built straight into the scratch row, which
      // therefore stays empty between events.
      delete m_scratch->RemoveChild(open.node);
      ++m_depth;
    } else {
      m_open.push_back(open);
    }
    return true;
  } catch (const std::exception&) {
    Fail();
    return false;
  }
}

void CStreamedMathBuild::AddChild(Ulvo::IHTMLElement* child) {
  if (m_failed || (m_open.empty() && !m_stopped)) return;
  try {
    CMathMLNode* parent = m_stopped ? m_scratch.get() : m_open.back().node;
    const CMathMLNode* last = parent->GetLastChild();
    const uint64_t repairs = m_builder.GetRepairsMet();
    const bool clean = m_builder.BuildElement(parent, child, false);
    if (!m_count) return;
    if (!clean || m_builder.GetRepairsMet() != repairs) m_count->NoteFault();
    CountAdded(*parent, last);
    if (m_stopped) {
      while (CMathMLNode* built = m_scratch->GetFirstChild()) delete m_scratch->RemoveChild(built);
    } else {
      StopIfRefused();
    }
  } catch (const std::exception&) {
    Fail();
  }
}

void CStreamedMathBuild::EndContainer() {
  if (m_failed) return;
  if (m_stopped) {
    if (m_depth > 0) --m_depth;
    m_count->Close();
    return;
  }
  if (m_open.empty()) return;
  try {
    // A copy, because the entry is popped before its node is used.
    const CMathTreeBuilder::SOpenContainer open = m_open.back();
    m_open.pop_back();
    if (m_count) m_count->Close();
    if (m_open.empty()) {
      // Read whole, it may still be refused without a layout.
      if (m_count) StopIfRefused(true);
      if (!m_stopped) m_root = m_builder.FinishBuild(open.node);
    } else {
      const uint64_t repairs = m_builder.GetRepairsMet();
      // CloseContainer stands first so that it runs without a bound too; testing the count ahead
      // of it would leave the container unclosed.
      if ((!m_builder.CloseContainer(open) || m_builder.GetRepairsMet() != repairs) && m_count) m_count->NoteFault();
    }
  } catch (const std::exception&) {
    Fail();
  }
}
