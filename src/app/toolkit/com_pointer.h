#pragma once
// A move-only owner of one COM interface pointer: released when it goes.

#include <objbase.h>

#include <memory>

namespace vi {

struct ComReleaser {
  void operator()(IUnknown* object) const { object->Release(); }
};

template <typename Interface>
using ComPointer = std::unique_ptr<Interface, ComReleaser>;

// Asks `object` for another of its interfaces; null when it has none.
template <typename Interface>
ComPointer<Interface> QueryInterfaceOf(IUnknown* object) {
  Interface* result = nullptr;
  if (FAILED(object->QueryInterface(__uuidof(Interface), reinterpret_cast<void**>(&result)))) {
    return nullptr;
  }
  return ComPointer<Interface>(result);
}

}  // namespace vi
