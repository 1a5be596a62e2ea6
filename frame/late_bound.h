#pragma once
#include <windows.h>

#include <atomic>
#include <string>

#include "system_directory.h"

// A DLL of the system, loaded from the system directory only. A bare name
// is also looked for beside the program and in the current directory, where
// a program started from a download folder may meet a planted DLL of that
// name.
inline HMODULE LoadSystemLibrary(const char* dll) {
  const std::string path = SystemFilePath(dll);
  return path.empty() ? nullptr : LoadLibraryA(path.c_str());
}

// A function of a system DLL that the program binds at its first call
// instead of through its import table. Every DLL of the import table is
// loaded before the program's first line runs; one bound late is loaded
// when it is first needed, or ahead of that on another thread. When the DLL
// or the function cannot be found, a call does nothing and returns the
// failure given.
//
//   inline const CLateBound<decltype(::CoUninitialize)> CoUninitialize{"ole32.dll", "CoUninitialize"};
template <typename Signature>
class CLateBound;

// What every late-bound function shares: finding its address once.
class CLateBinding {
 public:
  constexpr CLateBinding(const char* dll, const char* name) : m_dll(dll), m_name(name) {}

 protected:
  // The function's address, as a function pointer of the given type;
  // nullptr when it cannot be bound.
  template <typename Function>
  Function Address() const {
    FARPROC address = m_address.load(std::memory_order_acquire);
    if (!address) {
      const HMODULE module = LoadSystemLibrary(m_dll);
      address = module ? GetProcAddress(module, m_name) : nullptr;
      m_address.store(address, std::memory_order_release);
    }
    // Through the function type that converts to every other one.
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(address));
  }

 private:
  const char* m_dll;
  const char* m_name;
  mutable std::atomic<FARPROC> m_address{nullptr};
};

template <typename Result, typename... Arguments>
class CLateBound<Result WINAPI(Arguments...)> : public CLateBinding {
 public:
  constexpr CLateBound(const char* dll, const char* name, Result failure)
      : CLateBinding(dll, name), m_failure(failure) {}

  Result operator()(Arguments... arguments) const {
    const auto function = Address<Result(WINAPI*)(Arguments...)>();
    return function ? function(arguments...) : m_failure;
  }

 private:
  Result m_failure;
};

template <typename... Arguments>
class CLateBound<void WINAPI(Arguments...)> : public CLateBinding {
 public:
  using CLateBinding::CLateBinding;

  void operator()(Arguments... arguments) const {
    if (const auto function = Address<void(WINAPI*)(Arguments...)>()) function(arguments...);
  }
};
