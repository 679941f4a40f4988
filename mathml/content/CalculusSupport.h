// mathml/content/CalculusSupport.h: what the converters of the operators that bind a variable
// share: taking the variables and body out of a converted MathML 3 lambda, the items of a
// converted list, and removing an apply's leftovers.
#pragma once

#include <cstdint>
#include <vector>

class CMathMLNode;

/// The variables and the body of a converted bind of a lambda (the parenthesised row "(",
/// header, ".", body, ")"); false for anything else. The nodes stay where they are.
bool GetLambdaVariables(CMathMLNode* node, std::vector<CMathMLNode*>& variables, CMathMLNode*& body);
/// The items of a converted list written as a symbol ("[", a, ",", b, "]"); false for anything
/// else. The nodes stay where they are.
bool GetListItems(CMathMLNode* node, std::vector<CMathMLNode*>& items);
/// Deletes the node's children from the last back until only the first remains.
void DeleteAllButFirstChild(CMathMLNode* node);
