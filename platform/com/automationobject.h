#pragma once
// CAutomationObject: a reference-counted object that other code and other
// modules call through IDispatch, answered from the class's dispatch map;
// when the class has an event map it also fires events to the sinks its
// hosts advise (IConnectionPointContainer) and tells them its event
// interface (IProvideClassInfo2, for classes with a factory).
//
//   class CMyCtrl : public CAutomationObject {
//       DECLARE_DISPATCH_MAP()
//       DECLARE_EVENT_MAP()
//       LONG GetLevel() const;  void SetLevel(LONG level);
//       BOOL Move(LONG x, LONG y, LONG* moved);
//   };
//   BEGIN_DISPATCH_MAP(CMyCtrl, IID_DMyCtrl)
//       DISP_PROPERTY_EX_ID(CMyCtrl, "Level", 1, GetLevel, SetLevel, VT_I4)
//       DISP_FUNCTION_ID(CMyCtrl, "Move", 2, Move, VT_BOOL, VTS_I4 VTS_I4 VTS_PI4)
//   END_DISPATCH_MAP()
//   BEGIN_EVENT_MAP(CMyCtrl, IID_DMyCtrlEvents)
//       EVENT_CUSTOM_ID("Moved", 1, VTS_I4 VTS_I4)
//   END_EVENT_MAP()
//
// An object starts with one reference, held by whoever created it, and
// deletes itself when the last is released. While it lives its module stays
// loaded. Objects are apartment-threaded: calls and events on the thread of
// the user interface; only the reference count is safe from any thread.

#include "connectionpoint.h"
#include "dispargs.h"
#include "dispatchmap.h"
#include "olemodule.h"

#include <atomic>
#include <iterator>
#include <memory>

class CAutomationObject : public IDispatch, public IConnectionPointContainer, public IProvideClassInfo2 {
public:
    HRESULT QueryInterface(REFIID iid, void** object) override;
    ULONG AddRef() override;
    ULONG Release() override;

    HRESULT GetTypeInfoCount(UINT* count) override;
    HRESULT GetTypeInfo(UINT index, LCID lcid, ITypeInfo** info) override;
    HRESULT GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID lcid, DISPID* ids) override;
    HRESULT Invoke(DISPID dispid, REFIID iid, LCID lcid, WORD flags, DISPPARAMS* params, VARIANT* result,
                   EXCEPINFO* exceptionInfo, UINT* argumentError) override;

    HRESULT FindConnectionPoint(REFIID iid, IConnectionPoint** point) override;

    HRESULT GetClassInfo(ITypeInfo** info) override;
    HRESULT GetGUID(DWORD kind, GUID* guid) override;

    // The object's IDispatch, with a reference added when asked.
    IDispatch* GetIDispatch(BOOL addRef);

protected:
    explicit CAutomationObject(COleModuleState& module = AfxGetOleModuleState());
    virtual ~CAutomationObject();
    CAutomationObject(const CAutomationObject&) = delete;
    CAutomationObject& operator=(const CAutomationObject&) = delete;

    virtual const CDispatchMap* GetDispatchMap() const = 0;
    // Null for a class that fires no events.
    virtual const CDispatchMap* GetEventMap() const;
    // FALSE for a class without a factory.
    virtual BOOL GetClassID(CLSID* clsid) const;
    // Runs when the last reference goes; deletes the object.
    virtual void OnFinalRelease();

    // Calls every advised sink with the event and its arguments, given as
    // C++ values with their VTS codes. The arguments are the ones given
    // here, whatever the event map lists.
    template <class... Args>
    void FireEvent(DISPID dispid, const char* paramInfo, const Args&... args)
    {
        CDispArgs arguments(paramInfo);
        arguments.AddAll(args...);
        FireEventV(dispid, arguments.Params());
    }
    void FireEventV(DISPID dispid, DISPPARAMS* params);

    // The setter to name in the entry of a read-only property: refuses with
    // CTL_E_SETNOTSUPPORTED.
    void SetNotSupported();
    // Refuses the current call with an automation error and its text.
    [[noreturn]] static void ThrowError(SCODE sc, LPCTSTR description = nullptr, UINT helpID = 0);

private:
    CConnectionPoint* EventPoint();

    std::atomic<ULONG> m_nRefs{1};
    COleModuleState& m_module;
    std::unique_ptr<CConnectionPoint> m_pEventPoint;
};

#define DECLARE_DISPATCH_MAP()                                                                     \
protected:                                                                                         \
    const CDispatchMap* GetDispatchMap() const override;

#define DECLARE_EVENT_MAP()                                                                        \
protected:                                                                                         \
    const CDispatchMap* GetEventMap() const override;

#define BEGIN_DISPATCH_MAP(theClass, iid)                                                          \
    const CDispatchMap* theClass::GetDispatchMap() const                                           \
    {                                                                                              \
        using ThisClass [[maybe_unused]] = theClass;                                               \
        static constexpr GUID kMapIid = iid;                                                       \
        static constexpr CDispatchEntry kEntries[] = {

#define BEGIN_EVENT_MAP(theClass, iid)                                                             \
    const CDispatchMap* theClass::GetEventMap() const                                              \
    {                                                                                              \
        static constexpr GUID kMapIid = iid;                                                       \
        static constexpr CDispatchEntry kEntries[] = {

#define END_DISPATCH_MAP()                                                                         \
        };                                                                                         \
        static constexpr CDispatchMap kMap{kMapIid, kEntries, static_cast<UINT>(std::size(kEntries))}; \
        return &kMap;                                                                              \
    }

#define END_EVENT_MAP() END_DISPATCH_MAP()

#define DISP_FUNCTION_ID(theClass, name, dispid, pfnMember, vtRetVal, vtsParams)                  \
    DispatchMethod<CAutomationObject, theClass, &theClass::pfnMember>(name, dispid, vtRetVal, vtsParams),

#define DISP_PROPERTY_EX_ID(theClass, name, dispid, pfnGet, pfnSet, vtPropType)                   \
    DispatchProperty<CAutomationObject, theClass, &theClass::pfnGet, &theClass::pfnSet>(name, dispid, vtPropType),

#define DISP_PROPERTY_PARAM_ID(theClass, name, dispid, pfnGet, pfnSet, vtPropType, vtsParams)   \
    DispatchParamProperty<CAutomationObject, theClass, &theClass::pfnGet, &theClass::pfnSet>(name, dispid,     \
                                                                                               vtPropType, vtsParams),

#define EVENT_CUSTOM_ID(name, dispid, vtsParams) DispatchEvent(name, dispid, vtsParams),
