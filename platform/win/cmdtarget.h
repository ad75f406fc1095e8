#pragma once
// CCmdTarget: an object that takes commands (menu items, tool-bar buttons,
// control notifications) and answers update requests for them.
//
// Routing and handling are kept apart: OnCmdMsg routes (a view passes on to
// its document, a frame to its active view first and to the application
// last), and OnCommandMap looks only at the object's own command map and
// those of its base classes. A class writes its map as a table:
//
//   BEGIN_COMMAND_MAP(CMainFrame, CFrameWnd)
//       ON_COMMAND(32778, OnViewMessageBar)
//       ON_UPDATE_COMMAND_UI(32778, OnUpdateViewMessageBar)
//       ON_COMMAND_RANGE(40940, 40959, OnAreaCommand)
//   END_COMMAND_MAP()
//
// with DECLARE_COMMAND_MAP() in the class. The first matching entry wins.
// The notifications of common controls (WM_NOTIFY) travel the same way:
// ON_NOTIFY(LVN_ITEMCHANGED, 1019, OnItemChanged) calls
// void OnItemChanged(NMHDR* pNMHDR, LRESULT* pResult), whose *pResult
// (0 unless set) answers the control. A control's own map may take its
// notifications first with ON_NOTIFY_REFLECT; the parent then sees none.
// Events of hosted controls travel the same routes (CN_EVENT, with the
// event in pExtra) to the event-sink maps of platform/com/eventsinkmap.h.
// User-interface thread only.

#include "cmdui.h"
#include "winmsg.h"

#include "platform/core/object.h"

#include <cstddef>

// The codes OnCmdMsg takes besides control notifications.
enum : int { CN_COMMAND = 0, CN_UPDATE_COMMAND_UI = -1, CN_EVENT = -2 };

struct AFX_EVENT;

// Asks OnCmdMsg only whether a handler exists (it then calls nothing).
struct AFX_CMDHANDLERINFO {
    class CCmdTarget* pTarget = nullptr;
};

// pExtra of a WM_NOTIFY notification.
struct AFX_NOTIFY {
    LRESULT* pResult;
    NMHDR* pNMHDR;
};

// The OnCmdMsg code of a notification, and of one reflected to the control
// that sent it (which then has the identifier 0).
constexpr UINT WM_REFLECT_BASE = 0xBC00;
constexpr int NotifyCode(UINT code) { return static_cast<int>(MAKELONG(LOWORD(code), WM_NOTIFY)); }
constexpr int ReflectedNotifyCode(UINT code)
{
    return static_cast<int>(MAKELONG(LOWORD(code), static_cast<WORD>(WM_REFLECT_BASE + WM_NOTIFY)));
}

class CCmdTarget : public CObject {
    DECLARE_DYNAMIC(CCmdTarget)
public:
    CCmdTarget() = default;
    ~CCmdTarget() override = default;

    // pExtra is the CCmdUI of an update request. With pHandlerInfo the call
    // only reports whether a handler exists.
    virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo);

protected:
    virtual BOOL OnCommandMap(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo);
    // The object's own event-sink map and those of its base classes: TRUE
    // when an entry took the event of control nCtrlID.
    virtual BOOL OnEventSinkMap(UINT nCtrlID, AFX_EVENT* pEvent, AFX_CMDHANDLERINFO* pHandlerInfo);
};

template <class T>
struct CCommandEntry {
    enum class Kind { Command, CommandRange, Update, Notify };

    Kind kind;
    int nCode;
    UINT nFirst;
    UINT nLast;
    void (T::*pfnCommand)();
    void (T::*pfnCommandRange)(UINT);
    void (T::*pfnUpdate)(CCmdUI*);
    void (T::*pfnNotify)(NMHDR*, LRESULT*);

    static constexpr CCommandEntry Control(int code, UINT id, void (T::*fn)())
    {
        return {Kind::Command, code, id, id, fn, nullptr, nullptr, nullptr};
    }
    static constexpr CCommandEntry CommandRange(UINT first, UINT last, void (T::*fn)(UINT))
    {
        return {Kind::CommandRange, CN_COMMAND, first, last, nullptr, fn, nullptr, nullptr};
    }
    static constexpr CCommandEntry UpdateRange(UINT first, UINT last, void (T::*fn)(CCmdUI*))
    {
        return {Kind::Update, CN_UPDATE_COMMAND_UI, first, last, nullptr, nullptr, fn, nullptr};
    }
    static constexpr CCommandEntry Notify(int code, UINT id, void (T::*fn)(NMHDR*, LRESULT*))
    {
        return {Kind::Notify, code, id, id, nullptr, nullptr, nullptr, fn};
    }
};

template <class T, std::size_t N>
BOOL DispatchCommandMap(T* target, const CCommandEntry<T> (&entries)[N], UINT nID, int nCode, void* pExtra,
                        AFX_CMDHANDLERINFO* pHandlerInfo)
{
    using Kind = typename CCommandEntry<T>::Kind;
    for (const CCommandEntry<T>& entry : entries) {
        if (entry.nCode != nCode || nID < entry.nFirst || nID > entry.nLast)
            continue;
        if (pHandlerInfo) {
            pHandlerInfo->pTarget = target;
            return TRUE;
        }
        switch (entry.kind) {
        case Kind::Command:
            (target->*entry.pfnCommand)();
            return TRUE;
        case Kind::CommandRange:
            (target->*entry.pfnCommandRange)(nID);
            return TRUE;
        case Kind::Update: {
            auto* cmdUI = static_cast<CCmdUI*>(pExtra);
            cmdUI->m_bContinueRouting = FALSE;
            (target->*entry.pfnUpdate)(cmdUI);
            return !cmdUI->m_bContinueRouting;
        }
        case Kind::Notify: {
            const auto* notify = static_cast<AFX_NOTIFY*>(pExtra);
            (target->*entry.pfnNotify)(notify->pNMHDR, notify->pResult);
            return TRUE;
        }
        }
    }
    return FALSE;
}

#define DECLARE_COMMAND_MAP()                                                                      \
protected:                                                                                         \
    BOOL OnCommandMap(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

#define BEGIN_COMMAND_MAP(theClass, baseClass)                                                     \
    BOOL theClass::OnCommandMap(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) \
    {                                                                                              \
        using ThisClass = theClass;                                                                \
        using TheBaseClass = baseClass;                                                            \
        static const CCommandEntry<theClass> kEntries[] = {

#define END_COMMAND_MAP()                                                                          \
        };                                                                                         \
        return DispatchCommandMap(this, kEntries, nID, nCode, pExtra, pHandlerInfo) ||             \
               TheBaseClass::OnCommandMap(nID, nCode, pExtra, pHandlerInfo);                       \
    }

#define ON_CONTROL(code, id, memberFxn) CCommandEntry<ThisClass>::Control(code, id, &ThisClass::memberFxn),
#define ON_COMMAND(id, memberFxn) ON_CONTROL(CN_COMMAND, id, memberFxn)
#define ON_COMMAND_RANGE(idFirst, idLast, memberFxn)                                               \
    CCommandEntry<ThisClass>::CommandRange(idFirst, idLast, &ThisClass::memberFxn),
#define ON_UPDATE_COMMAND_UI_RANGE(idFirst, idLast, memberFxn)                                     \
    CCommandEntry<ThisClass>::UpdateRange(idFirst, idLast, &ThisClass::memberFxn),
#define ON_UPDATE_COMMAND_UI(id, memberFxn) ON_UPDATE_COMMAND_UI_RANGE(id, id, memberFxn)
#define ON_BN_CLICKED(id, memberFxn) ON_CONTROL(BN_CLICKED, id, memberFxn)
#define ON_EN_CHANGE(id, memberFxn) ON_CONTROL(EN_CHANGE, id, memberFxn)
#define ON_EN_SETFOCUS(id, memberFxn) ON_CONTROL(EN_SETFOCUS, id, memberFxn)
#define ON_EN_KILLFOCUS(id, memberFxn) ON_CONTROL(EN_KILLFOCUS, id, memberFxn)
#define ON_CBN_SELCHANGE(id, memberFxn) ON_CONTROL(CBN_SELCHANGE, id, memberFxn)
#define ON_CBN_EDITCHANGE(id, memberFxn) ON_CONTROL(CBN_EDITCHANGE, id, memberFxn)
#define ON_CBN_CLOSEUP(id, memberFxn) ON_CONTROL(CBN_CLOSEUP, id, memberFxn)
#define ON_LBN_SELCHANGE(id, memberFxn) ON_CONTROL(LBN_SELCHANGE, id, memberFxn)
#define ON_LBN_DBLCLK(id, memberFxn) ON_CONTROL(LBN_DBLCLK, id, memberFxn)
#define ON_CLBN_CHKCHANGE(id, memberFxn) ON_CONTROL(CLBN_CHKCHANGE, id, memberFxn)
#define ON_NOTIFY(wNotifyCode, id, memberFxn)                                                      \
    CCommandEntry<ThisClass>::Notify(NotifyCode(wNotifyCode), id, &ThisClass::memberFxn),
#define ON_NOTIFY_REFLECT(wNotifyCode, memberFxn)                                                  \
    CCommandEntry<ThisClass>::Notify(ReflectedNotifyCode(wNotifyCode), 0, &ThisClass::memberFxn),
