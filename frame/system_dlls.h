#pragma once
// The program's calls into the system DLLs that the web browser control
// loads as well: OLE and its automation types, the shell, and the URL
// download service. They are bound late (late_bound.h), so that these DLLs
// stay out of the import table and the start can load them on a thread of
// its own while it creates the main dialog (ui/start_preloader.h). And the
// common controls, which are not one of the system's known DLLs: from the
// import table, a comctl32.dll beside the program would be loaded in their
// place before the program's first line runs.

#include <windows.h>
#include <commctrl.h>
#include <ole2.h>
#include <olectl.h>
#include <shellapi.h>
#include <urlmon.h>

#include "late_bound.h"

namespace late {

// The DLLs of the functions below but the common controls, which the main
// thread needs first.
inline constexpr const char* kDlls[] = {"ole32.dll", "oleaut32.dll", "shell32.dll", "urlmon.dll"};

// What a call returns when its function cannot be bound.
inline constexpr HRESULT kUnbound = HRESULT_FROM_WIN32(ERROR_PROC_NOT_FOUND);

inline const CLateBound<decltype(::CLSIDFromString)> CLSIDFromString{"ole32.dll", "CLSIDFromString",
                                                                      kUnbound};
inline const CLateBound<decltype(::CoCreateInstance)> CoCreateInstance{"ole32.dll",
                                                                        "CoCreateInstance", kUnbound};
inline const CLateBound<decltype(::CoInitializeEx)> CoInitializeEx{"ole32.dll", "CoInitializeEx",
                                                                    kUnbound};
inline const CLateBound<decltype(::CoUninitialize)> CoUninitialize{"ole32.dll", "CoUninitialize"};
inline const CLateBound<decltype(::CreateStreamOnHGlobal)> CreateStreamOnHGlobal{
    "ole32.dll", "CreateStreamOnHGlobal", kUnbound};
inline const CLateBound<decltype(::OleInitialize)> OleInitialize{"ole32.dll", "OleInitialize",
                                                                  kUnbound};
inline const CLateBound<decltype(::OleUninitialize)> OleUninitialize{"ole32.dll", "OleUninitialize"};

inline const CLateBound<decltype(::OleLoadPicture)> OleLoadPicture{"oleaut32.dll", "OleLoadPicture",
                                                                    kUnbound};
inline const CLateBound<decltype(::SysAllocStringLen)> SysAllocStringLen{
    "oleaut32.dll", "SysAllocStringLen", nullptr};
inline const CLateBound<decltype(::SysFreeString)> SysFreeString{"oleaut32.dll", "SysFreeString"};
inline const CLateBound<decltype(::VariantInit)> VariantInit{"oleaut32.dll", "VariantInit"};

inline const CLateBound<decltype(::ShellExecuteA)> ShellExecuteA{"shell32.dll", "ShellExecuteA",
                                                                  nullptr};

inline const CLateBound<decltype(::URLDownloadToFileA)> URLDownloadToFileA{
    "urlmon.dll", "URLDownloadToFileA", kUnbound};

inline const CLateBound<decltype(::InitCommonControlsEx)> InitCommonControlsEx{
    "comctl32.dll", "InitCommonControlsEx", FALSE};

}  // namespace late
