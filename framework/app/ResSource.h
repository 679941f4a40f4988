// framework/app/ResSource.h: where string resources and resource texts come from. The
// application's own resource source is the default one.
#pragma once

namespace Ulvo {

/// A source of resources, named by a module handle.
class CResSource {
 public:
  virtual ~CResSource() = default;
  virtual bool IsValid() const = 0;
  /// The module whose resources this source serves.
  virtual void* GetModule() const = 0;
};

/// A source that is one module handle (0 until set).
class CBasicResSource : public CResSource {
 public:
  explicit CBasicResSource(void* module = nullptr) : m_module(module) {}
  bool IsValid() const override { return m_module != nullptr; }
  void* GetModule() const override { return m_module; }
  void SetModule(void* module) { m_module = module; }

 private:
  void* m_module;
};

/// The source used when a lookup names none; null until an application sets it.
CResSource* GetDefaultResSource();
void SetDefaultResSource(CResSource* source);

}  // namespace Ulvo
