// speech/functions/ProsodyFunctions.cpp: the prosody functions with their value stacks
// (pitch_change, pitch_change_sapi5, rate_change, rate_change_sapi5, volume_change),
// sapi5_pause and compute_bookmark.

#include <cmath>
#include <deque>
#include <vector>

#include "speech/functions/SpeechFunctionFamilies.h"

#include "framework/text/StringUtils.h"
#include "rules/functions/RuleEngineFunction.h"
#include "rules/values/RuleValue.h"

namespace SpeechFunctions {

namespace {

// Computes pitch, rate and volume values for nested changes, scales pauses by the rate, and packs
// bookmark numbers. The change functions share one Compute: it picks a stack through
// GetValueStack, pushes what ConvertValue makes of the current top, or pops, and answers the new
// top. The plain and sapi5 variants of pitch work on the same stack, as do those of rate, so a
// push by one is seen by the other. Sets and restores have to pair up, and ResetProsodyStacks
// empties the stacks so that the next call starts from its own base.
constexpr uint32_t kProsodyKinds[] = {CRuleValue::kNumber, CRuleValue::kNumber, CRuleValue::kBoolean};
constexpr uint32_t kTwoNumbers[] = {CRuleValue::kNumber, CRuleValue::kNumber};
// In the order Compute indexes them: flags, serial, group name, count.
constexpr uint32_t kBookmarkKinds[] = {CRuleValue::kNumber, CRuleValue::kNumber, CRuleValue::kString,
                                       CRuleValue::kNumber};

// The stacks and functions are made when first asked for, on the thread that compiles the
// rules, not before main.
std::deque<double>& PitchStack() {
  static std::deque<double> stack;
  return stack;
}
std::deque<double>& RateStack() {
  static std::deque<double> stack;
  return stack;
}
std::deque<double>& VolumeStack() {
  static std::deque<double> stack;
  return stack;
}

}  // namespace

/// Sets (pushes) or restores (pops) a value of its stack and answers the top as text.
class CFunction_SetTTS_Value : public Ulvo::CSimpleRuleEngineFunction {
 public:
  // With base 50, a set of 120 seeds the stack with 50, pushes 60 and answers "60"; a nested set
  // of 50 then answers "30". Two restores answer "60" and "50".
  bool Compute(int, CRuleValue* values, CRuleValue& result, CWString& error) override {
    const double base = values[0].GetInteger();
    const double percent = values[1].GetInteger();
    const bool set = values[2].GetInteger() != 0;
    std::deque<double>& stack = GetValueStack();
    // The base counts only while the stack is empty. It stays at the bottom after balanced calls,
    // so later calls ignore their own base until the stack is emptied.
    if (stack.empty()) stack.push_back(base);
    if (set) {
      stack.push_back(ConvertValue(percent));
    } else {
      stack.pop_back();
      // A restore with no set before it pops the base itself, which is how the imbalance shows.
      // The stack is left empty, so the next call seeds it again.
      if (stack.empty()) {
        error.AppendListItemFormat(u"%S stack is empty -- unbalanced set/get?", GetName());
        return false;
      }
    }
    CWString text;
    // Only the answer is rounded; the stack keeps the fraction, so nested percentages don't build
    // up rounding errors.
    text.Format(u"%d", static_cast<int>(RoundToInt32(stack.back())));
    result.SetString(text);
    return true;
  }
  /// The value a set pushes for the percentage, from the current top.
  virtual double ConvertValue(double percent) { return percent * GetValueStack().back() / 100.0; }
  // Public because ResetProsodyStacks clears the stacks through it.
  virtual std::deque<double>& GetValueStack() = 0;

 protected:
  explicit CFunction_SetTTS_Value(const char16_t* name) : CSimpleRuleEngineFunction(name, 3, kProsodyKinds) {}
};

class CFunction_pitch_change : public CFunction_SetTTS_Value {
 public:
  CFunction_pitch_change() : CFunction_pitch_change(u"pitch_change") {}
  std::deque<double>& GetValueStack() override { return PitchStack(); }

 protected:
  // Lets the sapi5 variant register under its own name while it inherits the stack.
  explicit CFunction_pitch_change(const char16_t* name) : CFunction_SetTTS_Value(name) {}
};

class CFunction_pitch_change_sapi5 : public CFunction_pitch_change {
 public:
  CFunction_pitch_change_sapi5() : CFunction_pitch_change(u"pitch_change_sapi5") {}
  // Steps add where percentages multiply, so the change is a logarithm added to the top: 200
  // percent adds 24, 50 percent takes away 24, and 100 percent changes nothing. The percentage
  // must be above 0 for a finite result.
  double ConvertValue(double percent) override {
    return 24.0 * std::log(percent / 100.0) / std::log(2.0) + GetValueStack().back();
  }
};

class CFunction_rate_change : public CFunction_SetTTS_Value {
 public:
  CFunction_rate_change() : CFunction_rate_change(u"rate_change") {}
  std::deque<double>& GetValueStack() override { return RateStack(); }

 protected:
  explicit CFunction_rate_change(const char16_t* name) : CFunction_SetTTS_Value(name) {}
};

class CFunction_rate_change_sapi5 : public CFunction_rate_change {
 public:
  CFunction_rate_change_sapi5() : CFunction_rate_change(u"rate_change_sapi5") {}
  // The same additive scheme on a base of 3: 300 percent adds 10 to the top and 100 percent adds
  // 0. The percentage must be above 0 here too.
  double ConvertValue(double percent) override {
    return 10.0 * std::log(percent / 100.0) / std::log(3.0) + GetValueStack().back();
  }
};

class CFunction_volume_change : public CFunction_SetTTS_Value {
 public:
  CFunction_volume_change() : CFunction_SetTTS_Value(u"volume_change") {}
  std::deque<double>& GetValueStack() override { return VolumeStack(); }
};

class CFunction_sapi5_pause : public Ulvo::CSimpleRuleEngineFunction {
 public:
  CFunction_sapi5_pause() : CSimpleRuleEngineFunction(u"sapi5_pause", 2, kTwoNumbers) {}
  // Uses the scale of rate_change_sapi5, where 10 steps triple the rate, so a pause shrinks as
  // speech quickens: a length of 300 gives 100 at rate 10, 300 at rate 0 and 900 at rate -10.
  bool Compute(int, CRuleValue* values, CRuleValue& result, CWString&) override {
    const double length = values[0].GetInteger();
    const double rate = values[1].GetInteger();
    result.SetNumber(RoundToInt32(length / std::pow(3.0, rate / 10.0)));
    return true;
  }
};

class CFunction_compute_bookmark : public Ulvo::CSimpleRuleEngineFunction {
 public:
  CFunction_compute_bookmark() : CSimpleRuleEngineFunction(u"compute_bookmark", 4, kBookmarkKinds) {}
  bool Compute(int, CRuleValue* values, CRuleValue& result, CWString&) override {
    const uint32_t flags = static_cast<uint32_t>(values[0].GetInteger());
    const uint32_t serial = static_cast<uint32_t>(values[1].GetInteger());
    const uint32_t count = static_cast<uint32_t>(values[3].GetInteger());
    const CWString group = values[2].GetText();
    // "0" remains the answer for an unknown group and for a group with none of its flags set.
    CWString text(u"0");
    if (EqualsAscii(group, u"All")) {
      // All four top bits set, with flags, serial and count ignored; as a signed number this is
      // -268435456.
      text.Format(u"%d", static_cast<int>(static_cast<int32_t>(0xF0000000u)));
    } else if (const int g = GroupNumber(group); g >= 0) {
      // Each byte of the flags holds one bit per group, at the group's number. The four bits are
      // gathered in reverse byte order: the top byte's becomes bit 0 of m and the lowest byte's
      // bit 3. The result holds m in bits 28 to 31, the serial in bits 8 to 19 and the count in
      // bits 0 to 7. Flags 0x01000000 for "Word" with serial 5 and count 2 give 0x10000502,
      // answered as "268436738".
      const uint32_t m = ((flags >> (24 + g)) & 1) | (((flags >> (16 + g)) & 1) << 1) |
                         (((flags >> (8 + g)) & 1) << 2) | (((flags >> g) & 1) << 3);
      // Serial and count are kept to their fields, so neither spills into the group bits.
      if (m) text.Format(u"%d", static_cast<int>(static_cast<int32_t>(((m << 20 | (serial & 0xFFF)) << 8) | (count & 0xFF))));
    }
    result.SetString(text);
    return true;
  }

 private:
  static bool EqualsAscii(const CWString& a, const char16_t* b) {
    return Ulvo::StrICmpAscii(Ulvo::ToCString(a).GetText(), Ulvo::ToCString(b).GetText()) == 0;
  }
  static int GroupNumber(const CWString& group) {
    // A name's index is its bit position within each byte of the flags, so the order must match
    // whatever sets those flags.
    const char16_t* names[] = {u"Word", u"Fraction", u"Script", u"Limit", u"Radical", u"Table", u"Expression"};
    for (int g = 0; g < 7; ++g) {
      if (EqualsAscii(group, names[g])) return g;
    }
    return -1;
  }
};

namespace {

struct SProsodyFunctions {
  CFunction_pitch_change pitchChange;
  CFunction_pitch_change_sapi5 pitchChangeSapi5;
  CFunction_rate_change rateChange;
  CFunction_rate_change_sapi5 rateChangeSapi5;
  CFunction_volume_change volumeChange;
  CFunction_sapi5_pause sapi5Pause;
  CFunction_compute_bookmark computeBookmark;
};

// One set of objects serves registration and reset, and as a static it outlives the registration
// call, so the pointers handed out there stay valid.
SProsodyFunctions& ProsodyFunctions() {
  static SProsodyFunctions functions;
  return functions;
}

}  // namespace

void RegisterProsodyFunctions(std::vector<Ulvo::IRuleEngineFunction*>& functions) {
  SProsodyFunctions& f = ProsodyFunctions();
  functions.insert(functions.end(), {&f.pitchChange, &f.pitchChangeSapi5, &f.rateChange, &f.rateChangeSapi5,
                                     &f.volumeChange, &f.sapi5Pause, &f.computeBookmark});
}

void ResetProsodyStacks() {
  // Each function's stack, in the order the program resets them.
  SProsodyFunctions& f = ProsodyFunctions();
  for (CFunction_SetTTS_Value* function : std::initializer_list<CFunction_SetTTS_Value*>{
           &f.rateChange, &f.rateChangeSapi5, &f.pitchChange, &f.pitchChangeSapi5, &f.volumeChange}) {
    // Clearing a stack shared by two functions a second time has no effect.
    function->GetValueStack().clear();
  }
}

}  // namespace SpeechFunctions
