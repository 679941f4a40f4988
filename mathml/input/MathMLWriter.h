// mathml/input/MathMLWriter.h: the MathML writer, which turns a MathML tree back into MathML
// text on a framework stream (CMathMLNode::COutputVisitor with its options record), and the
// counter of repaired errors in a subtree (CMathMLNode::CErrorVisitor). The renderer writes an
// equation's MathML through it; the mphantom builder asks the counter.
#pragma once

#include <cstdint>
#include <vector>

#include "mathml/tree/MathMLNode.h"

namespace Ulvo {
class CStream;
}  // namespace Ulvo

/// What the writer makes of the tree; the caller fills it and the writer copies it.
struct MMLOutputOptions {
  /// Character references for characters outside the plain set.
  enum EEntityStyle : uint32_t { kUnchanged = 0, kDecimal = 1, kHexadecimal = 2, kNamed = 3 };
  /// 2: markup made from content markup is written instead of the content markup.
  enum EContentMode : uint32_t { kContentAsRead = 0, kContentOnly = 1, kPresentationOnly = 2 };

  /// Not read by the writer.
  uint32_t unused = 0;
  uint32_t entityStyle = kUnchanged;
  uint32_t contentMode = kContentAsRead;
  /// Nonzero: no line breaks and no indentation, but in repair comments.
  uint32_t compact = 0;
  /// Nonzero: the math start tag declares the MathML namespace.
  uint32_t namespaceDeclaration = 0;
  /// Nonzero: every tag name gets the prefix.
  uint32_t usePrefix = 0;
  /// Not owned; null means "m".
  const char16_t* prefix = nullptr;
  /// Read by the renderer, which then writes an XML declaration first.
  uint32_t xmlDeclaration = 0;
};

/// The renderer's name for the record.
using CMathMLOutputOptions = MMLOutputOptions;

/// Writes a subtree when it is accepted on its top node; the renderer accepts it on the math
/// node. The stream's indentation level and width set where lines start. Exceptions from the
/// stream pass through.
class CMathMLNode::COutputVisitor : public TTreeNode<CMathMLNode>::CVisitor, public MMLOutputOptions {
 public:
  /// The stream must outlive the visitor.
  COutputVisitor(Ulvo::CStream& stream, const MMLOutputOptions& options);

  bool VisitEnter(CMathMLNode* node) override;
  bool VisitLeave(CMathMLNode* node) override;

  /// A write to the stream failed during the walk.
  bool HasWriteFailed() const { return m_writeFailed; }

 private:
  enum EForm { kNothing, kFollowLink, kRepairComment, kElement };

  EForm GetForm(const CMathMLNode* node) const;
  bool Enter(CMathMLNode* node);
  void Follow(CMathMLNode* node);
  void WriteRepairComment(const CMathMLNode* node);
  void WriteStartTag(CMathMLNode* node);
  void WriteEndTag(const CMathMLNode* node);
  void WriteTagName(const CTagKeyword* tag);
  /// Escapes for the entity style; `verbatim` writes markup characters as they are.
  void WriteEscaped(const Ulvo::CWString& text, bool inAttribute, bool verbatim, int separator);
  void WriteCharacter(uint32_t code, char16_t stored, bool inAttribute);
  void Write(const char16_t* text);
  void Write(const char16_t* text, int n);
  void Write(char16_t c);
  void Write(const char* text);
  void LineBreak();
  /// Hands the buffered text to the stream; due before the stream's indentation changes and
  /// when the walk leaves its top node.
  void Flush();

  // Text goes to the stream in runs: a stream's call per character costs far more than the
  // character.
  static constexpr int kBufferSize = 512;

  Ulvo::CStream& m_stream;
  char16_t m_buffer[kBufferSize];
  int m_buffered = 0;
  // Nodes entered and not yet left: the walk ends when it comes back to none.
  int m_depth = 0;
  // One attribute value's text at a time, its room kept from one to the next.
  Ulvo::CWString m_value;
  // The nodes whose content link is being written, so that a link back cannot loop.
  std::vector<const CMathMLNode*> m_following;
  // Content left unconverted in the tree, written as read even when presentation is asked for.
  const CMathMLNode* m_unconverted = nullptr;
  bool m_writeFailed = false;
};

/// Counts the repaired merror nodes (origin 2) of a subtree.
class CMathMLNode::CErrorVisitor : public TTreeNode<CMathMLNode>::CVisitor {
 public:
  bool VisitEnter(CMathMLNode* node) override;

  uint32_t GetCount() const { return m_count; }
  /// At least one.
  bool IsFound() const { return m_count > 0; }

 private:
  uint32_t m_count = 0;
};

/// Writes the math node and everything below it; false when a write failed.
bool WriteMathML(CMathMLNode& math, Ulvo::CStream& stream, const MMLOutputOptions& options);
