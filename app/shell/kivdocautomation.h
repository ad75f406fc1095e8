#pragma once
// CKivDocDispatch: the automation interface of the program's document, by
// which other programs read the layers, move the map, show texts on it and
// hear of presses on it. The document owns it; the template server serves
// it to other programs (over D-Bus), and it answers only while its
// document lives. Positions cross it as the texts of positiontext.h.
// User-interface thread only.

#include "platform/com/automationobject.h"

class CKivDoc;

// The document's class, dispatch interface and event interface.
inline constexpr CLSID CLSID_VstrnMapDocument{
    0x8DFA716B, 0xA349, 0x4A59, {0x80, 0x0F, 0x8D, 0xE8, 0xA3, 0xE3, 0x7D, 0xA3}};
inline constexpr IID DIID_IKivDoc{0x2B90808E, 0xE3DA, 0x4C26, {0xAC, 0x3D, 0x22, 0x75, 0x51, 0x0E, 0xB8, 0x90}};
inline constexpr IID DIID_IKivDocEvents{
    0x6582311D, 0xDEEB, 0x4B05, {0x96, 0x0C, 0xB9, 0x75, 0xBA, 0x88, 0x71, 0x40}};

class CKivDocDispatch final : public CAutomationObject {
    DECLARE_DISPATCH_MAP()
    DECLARE_EVENT_MAP()
public:
    // One reference, the document's.
    explicit CKivDocDispatch(CKivDoc* pDoc);
    // The document is going: later calls are refused.
    void Detach() { m_pDoc = nullptr; }
    // Tells the clients of the event window's message: the window and the
    // message that SetEventWindow gave.
    void FireEventMessage(LONG hwnd, SHORT nMsg);

    SHORT GetNumLayer();
    LONG GetEnableAddedText();
    void SetEnableAddedText(LONG bEnable);
    LONG GetEnableMark();
    void SetEnableMark(LONG bEnable);
    CString GetMarkLatitude();
    CString GetMarkLongitude();
    LONG GethwndMain();
    LONG GethwndMap();
    IDispatch* GetMap();
    void ShowWindow();
    CString LayerName(SHORT n);
    LONG ChangeLayer(LPCTSTR name);
    LONG MoveTo(LPCTSTR latitude, LPCTSTR longitude);
    LONG DispText(LPCTSTR latitude, LPCTSTR longitude, LPCTSTR text);
    LONG DispTextEx(LPCTSTR latitude, LPCTSTR longitude, LPCTSTR text, SHORT position, LONG pullout,
                    LPCTSTR textLatitude, LPCTSTR textLongitude);
    LONG AddTextEx(LPCTSTR latitude, LPCTSTR longitude, LPCTSTR text, SHORT position, LONG pullout,
                   LPCTSTR textLatitude, LPCTSTR textLongitude);
    LONG DeleteText(LONG id);
    LONG SetEventWindow(LONG hwnd, SHORT nMsg);

protected:
    BOOL GetClassID(CLSID* clsid) const override;

private:
    ~CKivDocDispatch() override = default;
    // The document, or the refusal of a call after it went.
    CKivDoc& Doc() const;
    // Whether the map shows an area.
    BOOL HasArea() const;

    CKivDoc* m_pDoc;
};

// What ShowWindow does: the document made new, the settings read again,
// the view brought up to date and its frames shown. A hand-over that
// reaches a program still hidden shows it so too.
void ShowDocumentWindow(CKivDoc& doc);
