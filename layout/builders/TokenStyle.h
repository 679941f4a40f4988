// layout/builders/TokenStyle.h: the own attributes of a token that its builders turn into size,
// colours, character style and font, shared by the character and operator builders.
#pragma once

#include "layout/builders/RenderTreeBuilder.h"

/// The own values a token's attribute step remembers (null when absent); colour and background
/// only when the element has no mathcolor or mathbackground of its own.
struct STokenStyleValues {
  const Ulvo::CAttrValue* fontweight = nullptr;
  const Ulvo::CAttrValue* fontstyle = nullptr;
  const Ulvo::CAttrValue* mathvariant = nullptr;
  const Ulvo::CAttrValue* mathsize = nullptr;
  const Ulvo::CAttrValue* fontsize = nullptr;
  const Ulvo::CAttrValue* color = nullptr;
  const Ulvo::CAttrValue* background = nullptr;
  const Ulvo::CAttrValue* fontfamily = nullptr;
};

/// Offers every own attribute to the builder's ApplyAttribute and remembers the others.
STokenStyleValues CollectTokenStyle(const CRenderTreeBuilder& builder, CEqnNode& eqn, const CMathMLNode& node);
/// TextColor, the background and CharStyle from the remembered values; answers the style set
/// (CharStyleCode::kNone when none was).
int32_t ApplyTokenColorsAndStyle(const CRenderTreeBuilder& builder, CEqnNode& eqn, const CMathMLNode& node,
                                 const STokenStyleValues& values);
