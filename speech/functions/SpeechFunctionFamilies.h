// speech/functions/SpeechFunctionFamilies.h: what the function families share: each family
// hands its process-wide objects to the table, and the helpers every family uses.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "framework/text/String.h"
#include "rules/tree/AttrTreeNode.h"

namespace Ulvo {
class IRuleEngineFunction;
}  // namespace Ulvo

// Each appends the addresses of its family's objects (the table orders them by name).
void AppendNavigationFunctions(std::vector<Ulvo::IRuleEngineFunction*>& functions);
void AppendNumberFunctions(std::vector<Ulvo::IRuleEngineFunction*>& functions);
void AppendAnnotationFunctions(std::vector<Ulvo::IRuleEngineFunction*>& functions);
void AppendElemMathFunctions(std::vector<Ulvo::IRuleEngineFunction*>& functions);
void AppendProsodyFunctions(std::vector<Ulvo::IRuleEngineFunction*>& functions);
void AppendCharacterFunctions(std::vector<Ulvo::IRuleEngineFunction*>& functions);
void AppendTokenFunctions(std::vector<Ulvo::IRuleEngineFunction*>& functions);

/// Empties the pitch, rate and volume stacks.
void ResetProsodyStacks();

namespace SpeechFunctions {

/// Rounds half away from zero; -2147483648 for a value that is no number or falls outside
/// the signed 32-bit range (the cast would be undefined there).
int32_t RoundToInt32(double value);

/// False with the error item for a node reference that refers to no node.
bool RequireNode(const Ulvo::CAttrTreeNode* node, const char16_t* function, Ulvo::CWString& error);

/// The node's name equals `name` (null: false); inline, as walks ask it of every node.
inline bool IsNamed(const Ulvo::CAttrTreeNode* node, std::u16string_view name) {
  return node && node->GetName().View() == name;
}

/// The "unicode" number of a node, false when absent.
bool GetUnicode(const Ulvo::CAttrTreeNode* node, int32_t& code);

/// msub, msup or msubsup.
bool IsScript(const Ulvo::CAttrTreeNode* node);
/// A script that is no script: none, or a row without children.
bool IsBlank(const Ulvo::CAttrTreeNode* node);
/// The base of a script that is no part: a blank or an identifier without characters, as
/// converters write a script that stands before a part or after a closing fence.
bool IsEmptyBase(const Ulvo::CAttrTreeNode* node);

/// The one child named "char", or null.
Ulvo::CAttrTreeNode* OnlyChar(const Ulvo::CAttrTreeNode* node);
/// The character of an mo of one character, or 0.
int32_t OperatorChar(const Ulvo::CAttrTreeNode* node);

/// The characters of a token of `min` to `max` characters, or "" when it has others or one
/// outside the basic plane.
std::u16string TokenText(const Ulvo::CAttrTreeNode* node, int min, int max);

/// The simple upper-case mapping of one UTF-16 unit (the unit itself when it has none).
char16_t ToSimpleUpper(char16_t c);

/// The function or operator name with a word of its own that the text spells exactly (sin, det,
/// arccosh, and the limit operators of two words), or "".
std::u16string_view KnownFunctionName(std::u16string_view text);

}  // namespace SpeechFunctions
