#pragma once
// The fixed identifiers of the second-edition control module. Hosts create
// the map control by CLSID_VstrnMap2 and installed registrations name these
// values: they were chosen once and never change. The module's type library,
// its map control with its interfaces and property pages, and its ZazOdoraz
// control share the last twelve bytes; the first word numbers them in the
// order of their first use. Where the 98-edition module has an interface
// or class of the same name, the constant's name ends in 2, so that both
// tables can be read side by side. The script controller's and the address search
// object's identifiers are the ones their hosts have always used. (The map
// control's third property page is the platform's CLSID_StockColorPage.)

#include "platform/com/guid.h"

// type library of the module, version 1.1
inline constexpr GUID LIBID_VstrnMap2Lib{0xFCB874C0, 0x4D65, 0x4CE1, {0xBB, 0xE2, 0xC5, 0xCF, 0x6A, 0x9E, 0x21, 0x2D}};
// dispatch interface _DVstrnMap
inline constexpr GUID DIID__DVstrnMap2{0xFCB874C1, 0x4D65, 0x4CE1, {0xBB, 0xE2, 0xC5, 0xCF, 0x6A, 0x9E, 0x21, 0x2D}};
// event interface _DVstrnMapEvents
inline constexpr GUID DIID__DVstrnMap2Events{0xFCB874C2, 0x4D65, 0x4CE1, {0xBB, 0xE2, 0xC5, 0xCF, 0x6A, 0x9E, 0x21, 0x2D}};
// map control coclass VstrnMap2, "VstrnMap2.1"
inline constexpr GUID CLSID_VstrnMap2{0xFCB874C3, 0x4D65, 0x4CE1, {0xBB, 0xE2, 0xC5, 0xCF, 0x6A, 0x9E, 0x21, 0x2D}};
// property page CKivMapPropPage
inline constexpr GUID CLSID_VstrnMap2PropPage{0xFCB874C4, 0x4D65, 0x4CE1, {0xBB, 0xE2, 0xC5, 0xCF, 0x6A, 0x9E, 0x21, 0x2D}};
// dispatch interface of the ZazOdoraz control
inline constexpr GUID DIID__DZazOdoraz2{0xFCB874C5, 0x4D65, 0x4CE1, {0xBB, 0xE2, 0xC5, 0xCF, 0x6A, 0x9E, 0x21, 0x2D}};
// event interface of the ZazOdoraz control
inline constexpr GUID DIID__DZazOdoraz2Events{0xFCB874C6, 0x4D65, 0x4CE1, {0xBB, 0xE2, 0xC5, 0xCF, 0x6A, 0x9E, 0x21, 0x2D}};
// ZazOdoraz control ZAviVurizuZevo, "ZAZODORAZ.ZazOdorazCtrl.1"
inline constexpr GUID CLSID_ZazOdoraz2Ctrl{0xFCB874C7, 0x4D65, 0x4CE1, {0xBB, 0xE2, 0xC5, 0xCF, 0x6A, 0x9E, 0x21, 0x2D}};
// property page ROdeZuzaruZuzaRive
inline constexpr GUID CLSID_ZazOdoraz2PropPage{0xFCB874C8, 0x4D65, 0x4CE1, {0xBB, 0xE2, 0xC5, 0xCF, 0x6A, 0x9E, 0x21, 0x2D}};
// property page CKivMapPropPageShape
inline constexpr GUID CLSID_VstrnMap2PropPageShape{0xFCB874D9, 0x4D65, 0x4CE1, {0xBB, 0xE2, 0xC5, 0xCF, 0x6A, 0x9E, 0x21, 0x2D}};

// dispatch interface _DMPSControler of the script controller
inline constexpr GUID DIID__DMPSControler{0xA13B6983, 0x95DF, 0x11D1, {0x9C, 0x22, 0x00, 0x00, 0xF8, 0x1E, 0x8E, 0xB6}};
// class MPSControler
inline constexpr GUID CLSID_MPSControler{0xA13B6985, 0x95DF, 0x11D1, {0x9C, 0x22, 0x00, 0x00, 0xF8, 0x1E, 0x8E, 0xB6}};

// dispatch interface _DKivSearch of the address search object
inline constexpr GUID DIID__DKivSearch{0xDBEFC913, 0x8E10, 0x11D1, {0xA9, 0xD9, 0x00, 0x00, 0xF4, 0xAF, 0x48, 0xB9}};
// class SearchCollect
inline constexpr GUID CLSID_SearchCollect{0xDBEFC915, 0x8E10, 0x11D1, {0xA9, 0xD9, 0x00, 0x00, 0xF4, 0xAF, 0x48, 0xB9}};
// the further interface the address search object answers with its dispatch interface
inline constexpr GUID IID_KivSearch{0x04953DC3, 0x8E17, 0x11D1, {0xA9, 0xD9, 0x00, 0x00, 0xF4, 0xAF, 0x48, 0xB9}};
