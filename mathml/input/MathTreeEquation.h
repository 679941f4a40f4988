// mathml/input/MathTreeEquation.h: what the tree builder needs of the equation object it builds
// for: the content flags it ors in while making nodes, the node count of the last build, and
// the host that may resolve entity names the tables do not know. The renderer's equation
// object implements it; tools and tests use the plain record.
#pragma once

#include <cstdint>
#include <string>

#include "platform/Com.h"

/// A program's resolver of entity names.
class IMathMLEntityHost {
 public:
  /// `name` is ASCII. S_OK with `found` set: `text` (UTF-8) stands for the entity.
  virtual HRESULT ResolveEntity(const char* name, bool& found, std::string& text) = 0;

 protected:
  ~IMathMLEntityHost() = default;
};

class IMathTreeEquation {
 public:
  /// Bits of the content-flag word.
  enum EContentFlag : uint32_t {
    kLinks = 0x1,
    kContentMarkup = 0x2,
    kRightToLeft = 0x4,
    kElementaryMath = 0x8,
    kAction = 0x10,
    kMoLineBreak = 0x20,
  };

  virtual void AddContentFlags(uint32_t flags) = 0;
  /// The MathML nodes the last build made.
  virtual void SetNodeCount(uint32_t count) = 0;
  /// Null without a host; not owned.
  virtual IMathMLEntityHost* GetEntityHost() const = 0;

 protected:
  ~IMathTreeEquation() = default;
};

/// The three fields and nothing else.
class CMathTreeEquationRecord final : public IMathTreeEquation {
 public:
  void AddContentFlags(uint32_t flags) override { contentFlags |= flags; }
  void SetNodeCount(uint32_t count) override { nodeCount = count; }
  IMathMLEntityHost* GetEntityHost() const override { return host; }

  uint32_t contentFlags = 0;
  uint32_t nodeCount = 0;
  IMathMLEntityHost* host = nullptr;
};
