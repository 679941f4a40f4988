// mathml/tree/ErrorNode.cpp: repair records and their messages (resources 24100 on, one per
// code: mathml/resources/tree.strings).

#include "mathml/tree/ErrorNode.h"

#include "mathml/dictionaries/TagKeywords.h"

#include "framework/app/ResString.h"

namespace {

// Stores repair records and turns them into message texts. AddError keeps a code and its detail,
// and FormatMessage later fetches the string for the code and puts the detail in. The string array
// is built at the first request and shared from then on.
constexpr int32_t kRepairMessageFirst = 24100;

Ulvo::CResStringArray& GetRepairMessages() {
  static Ulvo::CResStringArray table(kRepairMessageFirst, CMathMLError::kCodeCount, nullptr);
  return table;
}

}  // namespace

void CMathMLError::FormatMessage(Ulvo::CWString& text) const {
  Ulvo::CString message;
  // A record built without AddError may carry a larger code; its text comes out empty.
  if (m_code < kCodeCount) GetRepairMessages().GetString(static_cast<int32_t>(m_code), message, Ulvo::kResThirdPart);
  text = Ulvo::ToWString(message.GetText());
  text.Replace(u"[id]", m_detail.GetText());
}

CMerrorNode::CMerrorNode(int32_t origin) : CMathMLNode(&TagKw::Merror, origin) {}

CMerrorNode::CMerrorNode(CMathMLNode* child) : CMathMLNode(&TagKw::Merror, kFromConversion) {
  if (child != nullptr) InsertBefore(child, nullptr);
}

bool CMerrorNode::AddError(uint32_t code, const char16_t* detail) {
  // Codes run from 0 to 31, so 32 is refused.
  if (code >= CMathMLError::kCodeCount) return false;
  m_errors.emplace_back(code, detail);
  return true;
}
