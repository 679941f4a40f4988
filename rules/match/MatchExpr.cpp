// rules/match/MatchExpr.cpp: node types, alternatives, sequences, look-ahead, optional parts and
// repetitions. Conditions, tags and named patterns are in PatternParts.cpp.

#include "rules/match/MatchExpr.h"

#include <algorithm>
#include <iterator>
#include <span>
#include <vector>

#include "rules/expr/EvalContext.h"
#include "rules/internal/DumpIndent.h"
#include "rules/program/RewriteMemo.h"
#include "rules/run/RuleRunContext.h"
#include "rules/tree/AttrTreeNode.h"
#include "rules/tree/SharedNames.h"

#include "framework/text/Stream.h"

namespace Ulvo {

namespace {

void WriteText(CStream& stream, const CWString& text) { stream.WriteWString(text.GetText(), text.GetLength()); }

void PrintNodeType(CStream& stream, const CFixedText& type) {
  CWString quoted;
  QuoteNodeName(type.GetText(), quoted);
  WriteText(stream, quoted);
}

}  // namespace

bool MatchAt(const CMatchExpr& expression, CRuleRunContext& run, CEvalContext& context, CAttrTreeNode* parent,
             int start, int& count) {
  // The step is counted before the attempt, so failed attempts count too.
  run.CountMatchStep(expression, parent, start);
  // A Match that returns without touching count thereby reports no children consumed.
  count = 0;
  return expression.Match(run, context, parent, start, count);
}

// An override that answers false must leave the list as it was: COrMatchExpr then keeps the side
// as an expression, and names added as well would be matched twice over.
bool CMatchExpr::CollectStartTypes(CNodeTypeList&) { return false; }

// The cautious answer for a kind that does not say otherwise.
bool CMatchExpr::CanMatchEmpty() const { return true; }

// ---- Name sets and what a start is bound to do ----------------------------------------------

namespace {

using CNames = std::vector<std::u16string_view>;

// The set operations below need sorted input, and sets built here also hold each name once.
CNames SortedUnique(CNames names) {
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return names;
}

CNames Joined(const CNames& a, const CNames& b) {
  CNames out;
  std::set_union(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(out));
  return out;
}

CNames Common(const CNames& a, const CNames& b) {
  CNames out;
  std::set_intersection(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(out));
  return out;
}

CNames Without(const CNames& a, const CNames& b) {
  CNames out;
  std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(out));
  return out;
}

// A side an alternative does not have: it fails, quietly.
const SStartNames kAbsentSide{CNodeNameSet::All(), CNodeNameSet::All(), CNodeNameSet::All(), CNodeNameSet::None()};

}  // namespace

CNodeNameSet CNodeNameSet::Of(CNames names) {
  CNodeNameSet set;
  set.m_names = SortedUnique(std::move(names));
  return set;
}

CNodeNameSet CNodeNameSet::AllBut(CNames names) {
  CNodeNameSet set = Of(std::move(names));
  set.m_allBut = true;
  return set;
}

// The names stay and only their meaning flips: the set of a and b becomes every name but a and b.
CNodeNameSet CNodeNameSet::Complement() const {
  CNodeNameSet set = *this;
  set.m_allBut = !m_allBut;
  return set;
}

// With one side inverted, the result is inverted and loses the exclusions that the plain side
// supplies: all but {a, b} joined with {b, c} is all but {a}. Two inverted sets exclude only what
// both exclude, so all but {a, b} with all but {b, c} is all but {b}.
CNodeNameSet CNodeNameSet::Union(const CNodeNameSet& other) const {
  CNodeNameSet set;
  set.m_allBut = m_allBut || other.m_allBut;
  if (!m_allBut && !other.m_allBut) {
    set.m_names = Joined(m_names, other.m_names);
  } else if (m_allBut && other.m_allBut) {
    set.m_names = Common(m_names, other.m_names);
  } else {
    set.m_names = m_allBut ? Without(m_names, other.m_names) : Without(other.m_names, m_names);
  }
  return set;
}

// The mirror of Union: the result is inverted only when both sides are. All but {a, b} met with
// {b, c} leaves {c}, while two inverted sets exclude the names of both.
CNodeNameSet CNodeNameSet::Intersect(const CNodeNameSet& other) const {
  CNodeNameSet set;
  set.m_allBut = m_allBut && other.m_allBut;
  if (!m_allBut && !other.m_allBut) {
    set.m_names = Common(m_names, other.m_names);
  } else if (m_allBut && other.m_allBut) {
    set.m_names = Joined(m_names, other.m_names);
  } else {
    set.m_names = m_allBut ? Without(other.m_names, m_names) : Without(m_names, other.m_names);
  }
  return set;
}

// ---- Node-type lists ----------------------------------------------------------------------------

void CNodeTypeList::Add(std::u16string_view name) {
  TPointerArray::Add(new CFixedText(name));
  // m_shared may now be out of date as well; the cleared flag makes the next lookup call Sort,
  // which rebuilds it.
  m_sorted = false;
}

void CNodeTypeList::Sort() {
  // Up to this many names are looked for by address.
  constexpr int32_t kLongestScan = 16;
  CFixedText** items = Items();
  std::sort(items, items + GetCount(), [](const CFixedText* a, const CFixedText* b) { return a->View() < b->View(); });
  m_sorted = true;
  m_shared.clear();
  // With more than kLongestScan names the loop body never runs, m_shared stays empty and lookups
  // fall back to the binary search.
  for (int32_t i = 0; i < GetCount() && GetCount() <= kLongestScan; ++i) {
    const CWString* shared = FindSharedName(items[i]->View());
    // One name without a shared copy empties the whole address list, since a search by address
    // alone would miss the nodes of that name.
    if (!shared) {
      m_shared.clear();
      return;
    }
    m_shared.push_back(shared);
  }
}

bool CNodeTypeList::ContainsNodeName(const CWString& name) {
  if (!m_sorted) Sort();
  // Empty means that the list is too long, or has no names, or has one without a shared copy; the
  // text search covers all three.
  if (m_shared.empty()) return Contains(name.View());
  // A node of a name that has a shared copy bears that very copy.
  for (const CWString* shared : m_shared) {
    if (shared == &name) return true;
  }
  return false;
}

bool CNodeTypeList::Contains(std::u16string_view name) {
  if (!m_sorted) Sort();
  CFixedText** items = Items();
  CFixedText** end = items + GetCount();
  CFixedText** found = std::lower_bound(items, end, name, [](const CFixedText* a, std::u16string_view b) { return a->View() < b; });
  // lower_bound gives the first name not less than the one sought, which may be a greater one, so
  // equality is tested too. Repeated names do no harm, as the first of them is found.
  return found != end && (*found)->View() == name;
}

// ---- Node types ----------------------------------------------------------------------------------

CNodeTypeMatchExpr::CNodeTypeMatchExpr(const char16_t* name)
    : m_type(name), m_sharedType(FindSharedName(m_type.GetText())), m_any(m_type == u"any") {}

bool CNodeTypeMatchExpr::CollectStartTypes(CNodeTypeList& list) {
  // "any" stands for no particular name, so a name list cannot hold it and the alternative keeps
  // it as an expression.
  if (m_any) return false;
  list.Add(m_type.View());
  return true;
}

bool CNodeTypeMatchExpr::Match(CRuleRunContext&, CEvalContext&, CAttrTreeNode* parent, int start, int& count) const {
  CAttrTreeNode* child = parent ? parent->GetChild(start) : nullptr;
  // With a shared copy the address alone decides; the text is compared only when the type has
  // none. A null child fails even "any".
  count = child && (m_any || (m_sharedType ? &child->GetName() == m_sharedType : child->GetName() == m_type)) ? 1 : 0;
  return count == 1;
}

SStartNames CNodeTypeMatchExpr::DescribeStart() const {
  // "any" takes whatever child is there and consumes it, hence the empty consumesNothing.
  if (m_any) return {CNodeNameSet::None(), CNodeNameSet::None(), CNodeNameSet::All(), CNodeNameSet::All()};
  const std::u16string_view name = m_type.View();
  // Names that are bound to fail belong in consumesNothing as well, since that set restricts only
  // what a success may consume. The type's own name is left out because its match consumes one
  // child.
  return {CNodeNameSet::AllBut({name}), CNodeNameSet::AllBut({name}), CNodeNameSet::All(), CNodeNameSet::Of({name})};
}

void CNodeTypeMatchExpr::Print(CStream& stream) const { PrintNodeType(stream, m_type); }

void CNodeTypeMatchExpr::Dump(CStream& log) const {
  log.WriteWString(u"CNodeTypeMatchExpr {\n");
  {
    CDumpIndent indent(log);
    log.PrintfW(u"mMatchType = '%S'\n", m_type.GetText());
  }
  log.WriteWString(u"}\n");
}

// ---- Alternatives ----------------------------------------------------------------------------

COrMatchExpr::COrMatchExpr(CMatchExpr* left, CMatchExpr* right) {
  CMatchExpr* sides[2] = {left, right};
  TOwnedChild<CMatchExpr>* holders[2] = {&m_left, &m_right};
  for (int i = 0; i < 2; ++i) {
    // Owning the side from here on frees it at the end of the pass unless it is moved into its
    // holder. Trying order survives absorption: Match puts the names after a kept left side and
    // before a kept right one.
    TOwnedChild<CMatchExpr> side(sides[i]);
    if (!side) continue;
    if (side->CollectStartTypes(m_types)) continue;  // absorbed: deleted with `side`
    // Only kept sides add depth. For a | b | c the inner alternative hands over its names and is
    // deleted, so the outer one still has depth 1.
    TakeDepth(side->GetDepth());
    *holders[i] = std::move(side);
  }
}

bool COrMatchExpr::CollectStartTypes(CNodeTypeList& list) {
  // Refuses before adding anything. With a side left over, the names alone would not stand for the
  // whole alternative.
  if (m_left || m_right) return false;
  for (int32_t i = 0; i < m_types.GetCount(); ++i) list.Add(m_types.Get(i)->View());
  return true;
}

bool COrMatchExpr::LooksOnlyAtSiblings() const {
  // An absent side does not count against the answer, and the absorbed names look at nothing but
  // the child's name.
  return (!m_left || m_left->LooksOnlyAtSiblings()) && (!m_right || m_right->LooksOnlyAtSiblings());
}

bool COrMatchExpr::CanMatchEmpty() const {
  // Only the kept sides matter, because an absorbed name consumes exactly one child.
  return (m_left && m_left->CanMatchEmpty()) || (m_right && m_right->CanMatchEmpty());
}

bool COrMatchExpr::Match(CRuleRunContext& run, CEvalContext& context, CAttrTreeNode* parent, int start,
                         int& count) const {
  // The first success ends the search, even if a later alternative would consume more children.
  if (m_left && MatchAt(*m_left, run, context, parent, start, count)) return true;
  if (!m_types.IsEmpty()) {
    CAttrTreeNode* child = parent ? parent->GetChild(start) : nullptr;
    if (child && m_types.ContainsNodeName(child->GetName())) {
      count = 1;
      return true;
    }
  }
  if (m_right && MatchAt(*m_right, run, context, parent, start, count)) return true;
  // A side that failed may have written to count.
  count = 0;
  return false;
}

SStartNames COrMatchExpr::DescribeStart() const {
  // For an absent side, kAbsentSide fails on every name and succeeds on none, so it drops out of
  // the intersections and unions below.
  const SStartNames left = m_left ? m_left->DescribeStart() : kAbsentSide;
  const SStartNames right = m_right ? m_right->DescribeStart() : kAbsentSide;
  std::vector<std::u16string_view> names;
  for (int32_t i = 0; i < m_types.GetCount(); ++i) names.push_back(m_types.Get(i)->View());
  const CNodeNameSet types = CNodeNameSet::Of(std::move(names));
  // On these names the list fails quietly and the right side gets its turn. For a | (! b) the
  // result is: fails on {b}, succeeds on all but {b}, and consumes nothing on all but {a}, because
  // a itself is consumed by the list.
  const CNodeNameSet untyped = types.Complement();
  // The left side first, then the names, then the right side.
  return {left.fails.Intersect(untyped).Intersect(right.fails),
          left.consumesNothing.Intersect(untyped).Intersect(right.consumesNothing),
          left.quiet.Intersect(types.Union(right.quiet)),
          left.succeeds.Union(left.fails.Intersect(types.Union(right.succeeds)))};
}

// The names print in the order the list holds them at the moment. The first lookup sorts it, so
// the printed text can change once the pattern has been matched.
void COrMatchExpr::Print(CStream& stream) const {
  stream.WriteWChar(u'(');
  bool first = true;
  auto separate = [&] {
    if (!first) stream.WriteWString(u" | ");
    first = false;
  };
  if (m_left) {
    separate();
    m_left->Print(stream);
  }
  for (int32_t i = 0; i < m_types.GetCount(); ++i) {
    separate();
    PrintNodeType(stream, *m_types.Get(i));
  }
  if (m_right) {
    separate();
    m_right->Print(stream);
  }
  stream.WriteWChar(u')');
}

void COrMatchExpr::Dump(CStream& log) const {
  log.WriteWString(u"COrMatchExpr {\n");
  {
    CDumpIndent indent(log);
    if (m_left) {
      m_left->Dump(log);
    } else {
      // The 0 marks the missing side, so the left part, the names and the right part keep their
      // places in the dump.
      log.WriteWString(u"0\n");
    }
    log.WriteWString(u"CNodeTypeList {\n");
    {
      CDumpIndent names(log);
      for (int32_t i = 0; i < m_types.GetCount(); ++i) log.PrintfW(u"\"%S\"\n", m_types.Get(i)->GetText());
    }
    log.WriteWString(u"}\n");
    if (m_right) {
      m_right->Dump(log);
    } else {
      log.WriteWString(u"0\n");
    }
  }
  log.WriteWString(u"}\n");
}

// ---- One and two sub-expressions ---------------------------------------------------------------

COneSubExprMatchExpr::COneSubExprMatchExpr(CMatchExpr* sub) : m_sub(sub) { TakeDepth(sub ? sub->GetDepth() : 0); }

// Right for a kind that needs one match of its sub-expression, such as sub+; the kinds that
// succeed without one override it.
bool COneSubExprMatchExpr::CanMatchEmpty() const { return m_sub->CanMatchEmpty(); }

// Shared by the derived kinds, with ClassName supplying the heading.
void COneSubExprMatchExpr::Dump(CStream& log) const {
  log.PrintfW(u"%S {\n", ClassName());
  {
    CDumpIndent indent(log);
    m_sub->Dump(log);
  }
  log.WriteWString(u"}\n");
}

CTwoSubExprMatchExpr::CTwoSubExprMatchExpr(CMatchExpr* first, CMatchExpr* second) : m_first(first), m_second(second) {
  // TakeDepth keeps the larger value: parts of depth 3 and 5 give 4 and then 6.
  TakeDepth(first ? first->GetDepth() : 0);
  TakeDepth(second ? second->GetDepth() : 0);
}

void CTwoSubExprMatchExpr::Dump(CStream& log) const {
  log.PrintfW(u"%S {\n", ClassName());
  {
    CDumpIndent indent(log);
    m_first->Dump(log);
    m_second->Dump(log);
  }
  log.WriteWString(u"}\n");
}

// ---- Sequences -------------------------------------------------------------------------------

bool CAndMatchExpr::CanMatchEmpty() const { return m_first->CanMatchEmpty() && m_second->CanMatchEmpty(); }

bool CAndMatchExpr::Match(CRuleRunContext& run, CEvalContext& context, CAttrTreeNode* parent, int start,
                          int& count) const {
  int first = 0;
  int second = 0;
  // The second part starts where the first stopped. From child 2, a first part that consumes 3
  // puts the second at child 5, and if that consumes 1 the count is 4. When the second part fails,
  // the first is not tried again with fewer children.
  if (!MatchAt(*m_first, run, context, parent, start, first) ||
      !MatchAt(*m_second, run, context, parent, start + first, second)) {
    count = 0;
    return false;
  }
  count = first + second;
  return true;
}

// Where the first part is bound to fail, the sequence fails with it and the second is never tried,
// so first.fails enters the first three sets whole. For [a] & b the sequence fails on all but {a,
// b} and succeeds on {b}. Nothing is promised for a, because b is then tested against the next
// child.
SStartNames CAndMatchExpr::DescribeStart() const {
  const SStartNames first = m_first->DescribeStart();
  const SStartNames second = m_second->DescribeStart();
  // The second part starts at the same child only where the first consumes nothing.
  return {first.fails.Union(first.consumesNothing.Intersect(second.fails)),
          first.fails.Union(first.consumesNothing.Intersect(second.consumesNothing)),
          first.fails.Union(first.consumesNothing.Intersect(second.quiet)),
          first.succeeds.Intersect(first.consumesNothing).Intersect(second.succeeds)};
}

void CAndMatchExpr::Print(CStream& stream) const {
  stream.WriteWChar(u'(');
  m_first->Print(stream);
  stream.WriteWString(u" & ");
  m_second->Print(stream);
  stream.WriteWChar(u')');
}

// ---- Look-ahead and optional parts -----------------------------------------------------------

bool CNotMatchExpr::Match(CRuleRunContext& run, CEvalContext& context, CAttrTreeNode* parent, int start,
                          int& count) const {
  // The children the sub-expression consumed are dropped: this only looks ahead, and the next part
  // starts at the same child.
  int ignored = 0;
  bool matched = MatchAt(*m_sub, run, context, parent, start, ignored);
  count = 0;
  return !matched;
}

SStartNames CNotMatchExpr::DescribeStart() const {
  const SStartNames sub = m_sub->DescribeStart();
  // Success and failure change places. No outcome consumes a child, so being quiet is enough for
  // consumesNothing.
  return {sub.succeeds, sub.quiet, sub.quiet, sub.fails};
}

void CNotMatchExpr::Print(CStream& stream) const {
  stream.WriteWString(u"(! ");
  m_sub->Print(stream);
  stream.WriteWChar(u')');
}

bool COptionalMatchExpr::Match(CRuleRunContext& run, CEvalContext& context, CAttrTreeNode* parent, int start,
                               int& count) const {
  // A failed sub-expression may leave a number behind, and the caller will use count because this
  // answers true.
  if (!MatchAt(*m_sub, run, context, parent, start, count)) count = 0;
  return true;
}

SStartNames COptionalMatchExpr::DescribeStart() const {
  const SStartNames sub = m_sub->DescribeStart();
  // It succeeds on every name, but succeeds also promises quietness, so only the names on which
  // the sub-expression is quiet are listed.
  return {CNodeNameSet::None(), sub.consumesNothing, sub.quiet, sub.quiet};
}

void COptionalMatchExpr::Print(CStream& stream) const {
  stream.WriteWChar(u'[');
  m_sub->Print(stream);
  stream.WriteWChar(u']');
}

// ---- Repetitions -------------------------------------------------------------------------------

namespace {

// Repeats from `position` while the sub-expression matches and consumes; returns the end.
// Under a rewrite memo, a sub-expression that looks only at siblings (and an attempt that has
// set no tag) resumes after the iterations that ended as before.
int Repeat(const CMatchExpr& sub, CRuleRunContext& run, CEvalContext& context, CAttrTreeNode* parent, int position) {
  CRewriteMemo* memo = run.GetRewriteMemo();
  const CAttrTreeNode* tags = context.GetTagNode();
  auto untagged = [tags] { return !tags || tags->GetAttributeCount() == 0; };
  // The plain loop serves whenever earlier iterations cannot stand in for new ones: no memo, a
  // memo for another parent, tags already set, or a sub-expression whose outcome depends on more
  // than the siblings.
  if (!memo || memo->GetParent() != parent || !untagged() || !sub.LooksOnlyAtSiblings()) {
    int step = 0;
    while (MatchAt(sub, run, context, parent, position, step) && step > 0) position += step;
    return position;
  }
  int looked = 0;
  const int resumed = memo->ResumeRepetition(&sub, position, looked);
  // The skipped iterations looked at children that are not visited this time, so the furthest of
  // them is reported to the run in their place.
  if (resumed != position) run.NoteFurthestChild(looked);
  std::vector<int>& ends = memo->GetIterationEnds();
  std::vector<int>& reaches = memo->GetIterationReaches();
  // The memo's two vectors work as stacks shared by nested repetitions. A repetition inside sub
  // pushes its entries above this base and cuts them off before it returns, so the entries from
  // base on belong to this loop.
  const size_t base = ends.size();
  int at = resumed;
  int step = 0;
  while (MatchAt(sub, run, context, parent, at, step) && step > 0) {
    at += step;
    // Both vectors grow together, one entry for each iteration. Starting at child 4 with
    // iterations that consume 2 and 1 children, the ends are 6 and 7, each paired with the
    // furthest child the run has noted by then.
    ends.push_back(at);
    reaches.push_back(run.GetFurthestChild());
  }
  // Asked again because the iterations may have set a tag themselves; such a repetition is not
  // recorded for reuse.
  if (untagged()) {
    // The spans hold only the iterations matched now, from resumed on, while position tells where
    // the whole repetition began.
    memo->NoteRepetition(&sub, position, resumed, std::span<const int>(ends).subspan(base),
                         std::span<const int>(reaches).subspan(base));
  }
  // Must follow the note, since the spans passed to it point into these vectors.
  ends.resize(base);
  reaches.resize(base);
  return at;
}

}  // namespace

bool CZeroOrMoreMatchExpr::Match(CRuleRunContext& run, CEvalContext& context, CAttrTreeNode* parent, int start,
                                 int& count) const {
  // Repeat returns an end position, not a length: from start 3 to end 7 gives 4, and no iteration
  // at all gives 0.
  count = Repeat(*m_sub, run, context, parent, start) - start;
  return true;
}

SStartNames CZeroOrMoreMatchExpr::DescribeStart() const {
  // Quiet only where the first iteration consumes nothing: a second would start elsewhere.
  const SStartNames sub = m_sub->DescribeStart();
  // On these names the first iteration fails or consumes nothing, and either way the loop stops
  // there with success.
  return {CNodeNameSet::None(), sub.consumesNothing, sub.consumesNothing, sub.consumesNothing};
}

void CZeroOrMoreMatchExpr::Print(CStream& stream) const {
  m_sub->Print(stream);
  stream.WriteWChar(u'*');
}

bool COneOrMoreMatchExpr::Match(CRuleRunContext& run, CEvalContext& context, CAttrTreeNode* parent, int start,
                                int& count) const {
  int first = 0;
  // This first iteration decides between success and failure; the later ones only add to count.
  if (!MatchAt(*m_sub, run, context, parent, start, first)) {
    count = 0;
    return false;
  }
  // An empty first match ends the repetition at once with a count of 0. Otherwise, from start 2
  // with 1 child consumed, Repeat goes on at child 3, and if it ends at 6 the count is 4.
  count = (first > 0 ? Repeat(*m_sub, run, context, parent, start + first) : start) - start;
  return true;
}

SStartNames COneOrMoreMatchExpr::DescribeStart() const {
  const SStartNames sub = m_sub->DescribeStart();
  // A first iteration that consumes a child leads to a look at the next one, which is no longer
  // quiet. So for a plain name a+ the succeeds set is empty, although a child named a is sure to
  // match.
  return {sub.fails, sub.consumesNothing, sub.consumesNothing, sub.succeeds.Intersect(sub.consumesNothing)};
}

void COneOrMoreMatchExpr::Print(CStream& stream) const {
  m_sub->Print(stream);
  stream.WriteWChar(u'+');
}

}  // namespace Ulvo
