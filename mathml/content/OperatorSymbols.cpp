// mathml/content/OperatorSymbols.cpp: the symbol an operator element becomes on its own (plus
// "+", sin "sin", tendsto an arrow by its type ...), and the squared symbols of variance and
// the Laplacian. Inside an apply the operator's converter places or drops these nodes.

#include "mathml/content/ElementConverters.h"

#include "mathml/content/ContentOperations.h"
#include "mathml/dictionaries/AttrKeywords.h"
#include "mathml/dictionaries/TagKeywords.h"
#include "mathml/tree/ScriptNodes.h"
#include "mathml/values/EnumAttrVal.h"

namespace {

// One row of the symbol table. Tags are compared by address, so a lookup needs the resolved
// keyword object and not an equal name.
struct SOperatorSymbol {
  const CTagKeyword* tag;
  /// Null: the element's own name.
  const char16_t* text;
};

// times and tendsto depend on where and how they are written; see FindOperatorSymbol.
const SOperatorSymbol kOperatorSymbols[] = {
    {&TagKw::Plus, u"+"},
    {&TagKw::Minus, u"\u2212"},
    {&TagKw::Eq, u"="},
    {&TagKw::Neq, u"\u2260"},
    {&TagKw::Lt, u"<"},
    {&TagKw::Leq, u"\u2264"},
    {&TagKw::Gt, u">"},
    {&TagKw::Geq, u"\u2265"},
    {&TagKw::Equivalent, u"\u2261"},
    {&TagKw::Approx, u"\u2248"},
    {&TagKw::Factorof, u"\u2223"},
    {&TagKw::Implies, u"\u21D2"},
    {&TagKw::In, u"\u2208"},
    {&TagKw::Notin, u"\u2209"},
    {&TagKw::Subset, u"\u2286"},
    {&TagKw::Prsubset, u"\u2282"},
    {&TagKw::Notsubset, u"\u2288"},
    {&TagKw::Notprsubset, u"\u2284"},
    {&TagKw::Setdiff, u"\u2216"},
    {&TagKw::Union, u"\u222A"},
    {&TagKw::Intersect, u"\u2229"},
    {&TagKw::Cartesianproduct, u"\u00D7"},
    {&TagKw::Vectorproduct, u"\u00D7"},
    {&TagKw::Scalarproduct, u"\u22C5"},
    {&TagKw::Outerproduct, u"\u2297"},
    {&TagKw::And, u"\u2227"},
    {&TagKw::Or, u"\u2228"},
    {&TagKw::Xor, u"\u22BB"},
    {&TagKw::Not, u"\u00AC"},
    {&TagKw::Compose, u"\u2218"},
    {&TagKw::Forall, u"\u2200"},
    {&TagKw::Exists, u"\u2203"},
    {&TagKw::Rem, u"mod"},
    {&TagKw::Determinant, u"det"},
    {&TagKw::Limit, u"lim"},
    {&TagKw::Int, u"\u222B"},
    {&TagKw::Sum, u"\u2211"},
    {&TagKw::Product, u"\u220F"},
    {&TagKw::Sdev, u"\u03C3"},
    {&TagKw::Grad, u"\u2207"},
    {&TagKw::Divergence, u"\u2207\u22C5"},
    {&TagKw::Curl, u"\u2207\u00D7"},
    {&TagKw::Real, u"\u211C"},
    {&TagKw::Imaginary, u"\u2111"},
    {&TagKw::Sin, nullptr},
    {&TagKw::Cos, nullptr},
    {&TagKw::Tan, nullptr},
    {&TagKw::Sec, nullptr},
    {&TagKw::Csc, nullptr},
    {&TagKw::Cot, nullptr},
    {&TagKw::Sinh, nullptr},
    {&TagKw::Cosh, nullptr},
    {&TagKw::Tanh, nullptr},
    {&TagKw::Sech, nullptr},
    {&TagKw::Csch, nullptr},
    {&TagKw::Coth, nullptr},
    {&TagKw::Arcsin, nullptr},
    {&TagKw::Arccos, nullptr},
    {&TagKw::Arctan, nullptr},
    {&TagKw::Arcsec, nullptr},
    {&TagKw::Arccsc, nullptr},
    {&TagKw::Arccot, nullptr},
    {&TagKw::Arcsinh, nullptr},
    {&TagKw::Arccosh, nullptr},
    {&TagKw::Arctanh, nullptr},
    {&TagKw::Arcsech, nullptr},
    {&TagKw::Arccsch, nullptr},
    {&TagKw::Arccoth, nullptr},
    {&TagKw::Ln, nullptr},
    {&TagKw::Log, nullptr},
    {&TagKw::Max, nullptr},
    {&TagKw::Min, nullptr},
    {&TagKw::Gcd, nullptr},
    {&TagKw::Lcm, nullptr},
    {&TagKw::Median, nullptr},
    {&TagKw::Mode, nullptr},
    {&TagKw::Arg, nullptr},
};

// The pointer stays null unless the lookup finds the attribute, so an absent or unset type falls
// through to the plain arrow. Above gives the falling arrow and below the rising one, the same
// choice ConvertLimit makes for its symbol form.
const char16_t* TendstoArrow(const CMathMLNode* node) {
  const Ulvo::TEnumAttrVal<Ulvo::CTendsType>* type = nullptr;
  node->LookupAttributeAs(&Ulvo::AttrKw::TypeTendsto, type);
  if (type != nullptr && type->IsSet()) {
    if (type->GetValue() == Ulvo::CTendsType::kAbove) return u"\u2198";
    if (type->GetValue() == Ulvo::CTendsType::kBelow) return u"\u2197";
  }
  return u"\u2192";
}

}  // namespace

// The answer and the text have to be read separately: true with a null text means an operator
// shown by its own name, as for sin, while false means no operator at all. The text is cleared
// first, so it is null in the false case too.
bool FindOperatorSymbol(const CMathMLNode* node, const CTagKeyword* tag, const char16_t*& text) {
  text = nullptr;
  if (tag == &TagKw::Times) {
    const CMathMLNode* parent = node->GetParent();
    // Directly under an apply the product is written by juxtaposition with an invisible times, so
    // a times b reads "ab"; anywhere else the sign has to be visible and is ×. Only the immediate
    // parent is looked at.
    text = parent != nullptr && parent->GetEffectiveTag(true) == &TagKw::Apply ? u"\u2062" : u"\u00D7";
    return true;
  }
  if (tag == &TagKw::Tendsto) {
    text = TendstoArrow(node);
    return true;
  }
  // Scans the table from the start. Each tag occurs once in it, so the order of the rows does not
  // affect the result.
  for (const SOperatorSymbol& entry : kOperatorSymbols) {
    if (entry.tag == tag) {
      text = entry.text;
      return true;
    }
  }
  return false;
}

// Content inside the operator element takes precedence over the symbol: its children move, in
// order, into a new row and the text is ignored. An empty element becomes a single operator token.
CMathMLNode* ConvertOperatorSymbol(CMathMLNode* node, const char16_t* text) {
  if (node->GetFirstChild() != nullptr) {
    CMathMLNode* row = NewRow();
    MoveChildren(node, row, 0, -1);
    return row;
  }
  // A null text is the table's mark for operators shown by name, so a sin element yields "sin".
  return NewMo(text != nullptr ? text : node->GetTagName());
}

// Kept apart from the symbol table because these two need an exponent: variance becomes σ² and the
// Laplacian ∇². Null sends the caller on to other conversions.
const char16_t* FindSquaredSymbol(const CTagKeyword* tag) {
  if (tag == &TagKw::Variance) return u"\u03C3";
  if (tag == &TagKw::Laplacian) return u"\u2207";
  return nullptr;
}

// The result depends on the text alone, which must come from FindSquaredSymbol and not be null.
// Children of the element are not carried over.
CMathMLNode* ConvertSquaredSymbol(CMathMLNode* node, const char16_t* text) {
  (void)node;
  return new CMsupNode({NewMo(text), NewMn(u"2")});
}
