// mathml/tree/ErrorNode.h: the node of an merror and the records of the errors it reports. The
// tree builder and content conversion add a record for every fault they repair; the writer puts
// the messages into a comment and layout posts them to the renderer. A repair that leaves no
// merror keeps its record on the tree's root (CMainMathMLNode::AddRepair).
#pragma once

#include <cstdint>
#include <vector>

#include "mathml/tree/MathMLNode.h"

/// One repaired error: a code of the repair message table and the text that replaces "[id]"
/// in its message.
class CMathMLError {
 public:
  enum ECode : uint32_t {
    kNestedMath = 0,
    kUnknownTag = 1,
    kTooFewChildren = 2,
    kTooManyChildren = 3,
    kTooFewElementsAfter = 4,
    kTooManyElementsAfter = 5,
    kBadMultiscripts = 6,
    kConditionChild = 7,
    kLambdaChild = 8,
    kMatrixChild = 9,
    kPiecewiseChild = 10,
    kPieceChildren = 11,
    kOtherwiseChildren = 12,
    kSecondOtherwise = 13,
    kLimitQualifiers = 14,
    kMomentChildren = 15,
    kRelnOperator = 16,
    kIntegralWithoutBoundVariable = 17,
    kIntegralWithoutIntegrand = 18,
    kUnknownEntity = 19,
    kConditionWithoutBoundVariable = 20,
    kBvarContent = 21,
    kUnknownAttribute = 22,
    kIllegalAttributeValue = 23,
    kMissingValue = 24,
    kUnknownNumberType = 25,
    kPresentationForContent = 26,
    kInvisibleOperatorDropped = 27,
    kElementsInToken = 28,
    kMarkupAsText = 29,
    kMarkupKeptAsText = 30,
    kTextLeftOut = 31,
    kCodeCount = 32,
  };

  CMathMLError(uint32_t code, const char16_t* detail) : m_code(code), m_detail(detail != nullptr ? detail : u"") {}

  uint32_t GetCode() const { return m_code; }
  const Ulvo::CWString& GetDetail() const { return m_detail; }
  /// The code's message with every "[id]" replaced by the detail.
  void FormatMessage(Ulvo::CWString& text) const;

 private:
  uint32_t m_code;
  Ulvo::CWString m_detail;
};

class CMerrorNode final : public CMathMLNode {
 public:
  explicit CMerrorNode(int32_t origin);
  /// Origin 1, with the child appended.
  explicit CMerrorNode(CMathMLNode* child);
  /// Keeps the records. Clone stays the base's: a plain node without them.
  CMerrorNode(const CMerrorNode& other) = default;

  /// Appends a record; false, recording nothing, for a code outside the message table.
  bool AddError(uint32_t code, const char16_t* detail);
  /// In the order they were added.
  const std::vector<CMathMLError>& GetErrors() const { return m_errors; }

 private:
  std::vector<CMathMLError> m_errors;
};
