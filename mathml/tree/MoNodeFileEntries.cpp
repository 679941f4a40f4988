// mathml/tree/MoNodeFileEntries.cpp: what the renderer's operator dictionary file tells an mo.
// An entry gives only the properties its line named; the rest fall through to the record.

#include "mathml/tree/MoNode.h"

#include "mathml/dictionaries/AttrKeywords.h"
#include "mathml/dictionaries/OpDictFileTable.h"
#include "mathml/tree/MathNode.h"

namespace {

using Ulvo::CAttrKeyword;
using Ulvo::CAttrValue;
namespace AttrKw = Ulvo::AttrKw;

bool IsSpacing(const CAttrKeyword* keyword) { return keyword == &AttrKw::LspaceMo || keyword == &AttrKw::Rspace; }

// The entry's lspace or rspace, when its line gave one.
bool GetSpacing(const COpDictFileEntry& entry, const CAttrKeyword* keyword, const CAttrValue*& value) {
  // A keyword other than LspaceMo is read as rspace here, so callers test IsSpacing first.
  const bool left = keyword == &AttrKw::LspaceMo;
  if (!(left ? entry.HasLSpace() : entry.HasRSpace())) return false;
  value = left ? &entry.lspace : &entry.rspace;
  return true;
}

}  // namespace

// A field of 1 answers true and 0 false; at -1 `value` stays as it was.
bool CMoNode::GetTriState(int16_t field, const CAttrValue*& value) {
  // -1: the line did not name the property.
  if (field == -1) return false;
  value = GetSharedBool(field == 1);
  return true;
}

// The root is sought on each call and not kept, so a node moved into another tree reads that
// tree's entries.
const COpDictFileTable* CMoNode::FindFileEntries() const {
  const CMathMLNode* top = this;
  while (top->GetParent() != nullptr) top = top->GetParent();
  return top->GetFileEntries();
}

bool CMoNode::GetFileValue(const COpDictFileTable& table, const CAttrKeyword* keyword, bool forEither,
                           const CAttrValue*& value) const {
  if (keyword == nullptr) return false;
  const EOpForm form = GetForm();
  // The key takes the text as written, not the operator text: an mo of "!=" finds a line for "!=",
  // not one for the single character it stands for.
  const COpDictFileEntry* entry = table.Find(CMathMLOpDictionary::MakeKey(form, GetText().View()));
  if (entry == nullptr) {
    // Only the spacing has a default of its form.
    if (!IsSpacing(keyword)) return false;
    entry = table.Find(CMathMLOpDictionary::MakeKey(form, u"default"));
    return entry != nullptr && GetSpacing(*entry, keyword, value);
  }

  // An entry found for the text ends the search: if its line gave rspace alone, lspace is left
  // unanswered and not taken from the form's default entry.
  if (IsSpacing(keyword)) return GetSpacing(*entry, keyword, value);
  if (keyword == &AttrKw::Fence) {
    if (!entry->IsFenceGiven()) return false;
    value = GetSharedBool(entry->GetFence());
    return true;
  }
  if (keyword == &AttrKw::Stretchy) return GetTriState(entry->stretchy, value);
  if (keyword == &AttrKw::Symmetric) return GetTriState(entry->symmetric, value);
  if (keyword == &AttrKw::Largeop) return GetTriState(entry->largeop, value);
  if (keyword == &AttrKw::Accent) return GetTriState(entry->accent, value);
  if (keyword == &AttrKw::Movablelimits || keyword == &AttrKw::Moveablelimits) {
    return GetTriState(entry->movablelimits, value);
  }
  // With `forEither` set, the file answers the spacing and flags above but none of the qxi:
  // properties below.
  if (forEither) return false;
  if (keyword == &AttrKw::QxiLinebreakop) return GetTriState(entry->linebreakop, value);
  if (keyword == &AttrKw::QxiStretchby) {
    // Zero means not given here, where the flags use -1.
    if (entry->stretchby.GetValue() == 0) return false;
    value = &entry->stretchby;
    return true;
  }
  if (keyword == &AttrKw::QxiStretchsizing) {
    if (entry->stretchsizing.GetValue() == 0) return false;
    value = &entry->stretchsizing;
    return true;
  }
  // Zero is a given ratio, -1 an absent one. The entry holds a plain number, so the answer is the
  // node's own value, which the next such call sets anew.
  if (keyword == &AttrKw::QxiScaleratiopct && entry->scaleratiopct > -1) {
    value = MakeScaleRatio(entry->scaleratiopct);
    return true;
  }
  return false;
}

