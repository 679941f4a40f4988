// mathml/input/StreamedBuild.cpp: the build steps driven by the parse.

#include "mathml/input/StreamedBuild.h"

#include <exception>

#include "mathml/input/ElementBehaviorSite.h"
#include "mathml/tree/MathNode.h"

CStreamedMathBuild::CStreamedMathBuild(IMathTreeEquation& equation, const Ulvo::CAttributeCollection& environment,
                                       std::shared_ptr<const COpDictFileTable> fileEntries)
    : m_builder(equation), m_environment(environment), m_fileEntries(std::move(fileEntries)) {}

CStreamedMathBuild::~CStreamedMathBuild() = default;

std::unique_ptr<CMainMathMLNode> CStreamedMathBuild::TakeRoot() { return std::move(m_root); }

void CStreamedMathBuild::Fail() {
  m_failed = true;
  m_open.clear();
  m_root.reset();
  (void)m_builder.FinishBuild(nullptr);
}

// No exception may cross the parser: a failure ends the build, and the tree is never given.
bool CStreamedMathBuild::BeginMath(Ulvo::IHTMLElement* math) {
  try {
    m_math = math;
    m_site = new Ulvo::FakeIElementBehaviorSite(math);
    CMathTreeBuilder::SOpenContainer target;
    target.node = m_builder.BeginBuild(math, m_site, m_environment, m_fileEntries);
    m_open.push_back(target);
    return true;
  } catch (const std::exception&) {
    Fail();
    return false;
  }
}

bool CStreamedMathBuild::BeginContainer(Ulvo::IHTMLElement* element) {
  if (m_failed || m_open.empty()) return false;
  try {
    CMathTreeBuilder::SOpenContainer open;
    if (!m_builder.OpenContainer(m_open.back().node, element, open)) return false;
    m_open.push_back(open);
    return true;
  } catch (const std::exception&) {
    Fail();
    return false;
  }
}

void CStreamedMathBuild::AddChild(Ulvo::IHTMLElement* child) {
  if (m_failed || m_open.empty()) return;
  try {
    (void)m_builder.BuildElement(m_open.back().node, child, false);
  } catch (const std::exception&) {
    Fail();
  }
}

void CStreamedMathBuild::EndContainer() {
  if (m_failed || m_open.empty()) return;
  try {
    const CMathTreeBuilder::SOpenContainer open = m_open.back();
    m_open.pop_back();
    if (m_open.empty()) {
      m_root = m_builder.FinishBuild(open.node);
    } else {
      (void)m_builder.CloseContainer(open);
    }
  } catch (const std::exception&) {
    Fail();
  }
}
