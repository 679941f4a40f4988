// layout/base/LayoutDump.cpp: the text picture of a layout tree.

#include "layout/base/LayoutDump.h"

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <typeinfo>
#include <vector>

#include "layout/base/EqnNode.h"
#include "graphics/fonts/SystemFont.h"
#include "framework/text/String.h"

namespace {

// Renders a layout tree as indented text. DumpLayoutTree starts DumpSubtree at depth 0, which
// writes a node's line and then recurses along the first-child and next-sibling links, so a parent
// comes before its children and siblings keep their order. DumpLayoutNode builds each line from
// the class name, the geometry fields and the node's own attribute entries, which go through
// DumpRenderAttr to ValueText. The nodes are only read, so a dump can be taken at any point and
// shows whatever the last layout left in them.
std::string ClassName(const CEqnNode& node) {
  const char* mangled = typeid(node).name();
  int status = 0;
  // __cxa_demangle allocates its result with malloc, hence the std::free deleter; a nonzero status
  // falls back to the mangled name.
  std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
  return status == 0 && name ? std::string(name.get()) : std::string(mangled);
}

std::string Format(const char* format, double value) {
  // %g keeps six significant digits, so 0.1234567 prints as 0.123457 and lengths that differ only
  // beyond that look equal.
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

std::string LengthText(const CRenderAttrData& value) {
  // Indexed by ERenderAttrKeyword, so the order must follow that enum: 0 none, 1 auto, 2 fit, 3 to
  // 9 the named spaces.
  static const char* const keywords[] = {
      "none",           "auto",            "fit",
      "veryverythinmathspace", "verythinmathspace", "thinmathspace", "mediummathspace",
      "thickmathspace", "verythickmathspace", "veryverythickmathspace",
  };
  // The unit decides how the bits are read: with one they are a double, without one a keyword
  // index.
  if (const Ulvo::CDistanceUnit* unit = value.GetUnit()) return Format("%g", value.GetNumber()) + unit->GetDisplayName();
  const int32_t k = value.GetKeyword();
  return k >= 0 && k < 10 ? keywords[k] : "keyword " + std::to_string(k);
}

// A value carries no type tag, so the key's kind alone selects the reader; a new kind needs a case
// here or it prints as "?".
std::string ValueText(const CRenderAttrKey& key, const CRenderAttrData& value) {
  switch (key.GetKind()) {
    case ERenderAttrKind::kBool: return value.GetBool() ? "true" : "false";
    case ERenderAttrKind::kInt: return std::to_string(value.GetInt());
    case ERenderAttrKind::kColor: {
      const uint32_t c = value.GetColor();
      char text[16];
      // A COLORREF has red in its low byte, so that byte goes first: 0x000000FF prints as #ff0000.
      std::snprintf(text, sizeof text, "#%02x%02x%02x", c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
      return text;
    }
    case ERenderAttrKind::kChar: {
      char text[16];
      std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(value.GetChar()));
      return text;
    }
    case ERenderAttrKind::kDouble: return Format("%g", value.GetDouble());
    case ERenderAttrKind::kFont: {
      const Ulvo::CSystemFont* font = value.GetFont();
      return font ? std::string(font->GetFaceName().c_str()) : "none";
    }
    case ERenderAttrKind::kString: {
      const auto* text = value.GetPointerAs<Ulvo::CWString>();
      // Unquoted, so a null pointer differs from a string that reads "none".
      if (text == nullptr) return "none";
      Ulvo::CString narrow;
      narrow.AssignWide(text->c_str());
      return "\"" + std::string(narrow.c_str()) + "\"";
    }
    case ERenderAttrKind::kIntList: {
      const auto* list = value.GetPointerAs<std::vector<int32_t>>();
      if (list == nullptr) return "none";
      std::string text = "[";
      for (size_t i = 0; i < list->size(); ++i) text += (i ? " " : "") + std::to_string((*list)[i]);
      return text + "]";
    }
    case ERenderAttrKind::kLength: return LengthText(value);
  }
  return "?";
}

void DumpSubtree(const CEqnNode& node, int depth, std::string& out) {
  out.append(static_cast<size_t>(depth) * 2, ' ');
  out += DumpLayoutNode(node);
  out += '\n';
  for (const CEqnNode* child = node.GetFirstChild(); child != nullptr; child = child->GetNext()) {
    DumpSubtree(*child, depth + 1, out);
  }
}

}  // namespace

std::string DumpRenderAttr(const CRenderAttrValue& entry) {
  return std::string(entry.key->GetName()) + "=" + ValueText(*entry.key, entry.value);
}

std::string DumpLayoutNode(const CEqnNode& node) {
  char geometry[160];
  // Seven 32-bit numbers of at most 11 characters and 26 fixed ones make 103, which fits the
  // buffer.
  std::snprintf(geometry, sizeof geometry, " [%d %d %d %d] origin (%d %d) advance %d", node.left, node.top,
                node.right, node.bottom, node.originX, node.originY, node.advance);
  std::string line = ClassName(node) + geometry;
  if (node.GetCount() != 0) {
    line += " {";
    for (size_t i = 0; i < node.GetCount(); ++i) line += (i ? ", " : "") + DumpRenderAttr(node.GetAt(i));
    line += "}";
  }
  return line;
}

std::string DumpLayoutTree(const CEqnNode& root) {
  std::string out;
  DumpSubtree(root, 0, out);
  return out;
}
