// A control module built only for the tests, as the control modules are
// built: a control with properties (stock ones among them), methods,
// events, persistence and a window, a factory, and self-registration.
// TEST_MODULE ('A' or 'B') picks its identifiers.

#include "testcontrol_ids.h"

#include "platform/com/objectfactory.h"
#include "platform/com/olecontrol.h"
#include "platform/com/registration.h"
#include "platform/com/selfregistration.h"
#include "platform/com/safearray.h"
#include "platform/text/cp932.h"

namespace {

constexpr UINT IDS_TESTCTRL = 1;
constexpr DWORD kMiscStatus = 0x20191;
// 321 is 0x141, so the code sent to the host is 0x800A0141, the value the identifiers header gives
// for a refused level.
constexpr SCODE kRefused = CUSTOM_CTL_SCODE(321);
// TEST_MODULE is fixed at compile time, and both constants test it the same way, so a module's
// type library and class come from one pair. Anything but 'A' selects the B pair.
constexpr const GUID& kTypeLib = TEST_MODULE == 'A' ? kTestTypeLibA : kTestTypeLibB;
constexpr const CLSID& kClassID = TEST_MODULE == 'A' ? CLSID_TestCtrlA : CLSID_TestCtrlB;

// An object the control hands out; it keeps the module loaded while its
// holder keeps it.
class CTestItem : public CAutomationObject {
    DECLARE_DISPATCH_MAP()
public:
    explicit CTestItem(const CString& name) : m_strName(name) {}

private:
    CString GetName() const { return m_strName; }

    // Fixed at creation: an item keeps the caption the control had at that moment, even if the
    // caption changes later.
    const CString m_strName;
};

BEGIN_DISPATCH_MAP(CTestItem, IID_DTestItem)
    DISP_PROPERTY_EX_ID(CTestItem, "Name", 1, GetName, SetNotSupported, VT_BSTR)
END_DISPATCH_MAP()

class CTestCtrl : public COleControl {
    DECLARE_OLECREATE_EX(CTestCtrl)
    DECLARE_DISPATCH_MAP()
    DECLARE_EVENT_MAP()

private:
    // A loaded level goes through its setter, which may refuse it.
    void DoPropExchange(CPropExchange* pPX) override
    {
        // The low word is the minor and the high word the major version: 0x00010000 is 1.0. It
        // comes before the properties, so a load reads them in the order a save wrote them.
        ExchangeVersion(pPX, MAKELONG(0, 1));
        COleControl::DoPropExchange(pPX);
        // The exchange works on a copy, so a loaded value does not reach m_nLevel unchecked. When
        // saving, the copy simply supplies the current level.
        LONG level = m_nLevel;
        // Caption is loaded straight into the member, so loading it fires no CaptionChanged.
        PX_String(pPX, "Caption", m_strCaption, "");
        PX_Long(pPX, "Level", level, 0);
        // An unchanged level skips the setter and so causes no notification.
        if (pPX->IsLoading() && level != m_nLevel)
            SetLevel(level);
    }

    CString GetCaption() const { return m_strCaption; }
    void SetCaption(LPCTSTR caption)
    {
        // Taken before the assignment, because the event reports both texts.
        const CString old = m_strCaption;
        m_strCaption = caption;
        SetModifiedFlag();
        // Fired after the member is set, so a handler that reads Caption sees the new text. The
        // texts are not compared: setting the same caption again fires too.
        FireEvent(eventidCaptionChanged, VTS_BSTR VTS_BSTR, old, m_strCaption);
    }
    LONG GetLevel() const { return m_nLevel; }
    void SetLevel(LONG level)
    {
        // The check precedes every write: ThrowError leaves the setter, so a refused level changes
        // neither m_nLevel nor the modified flag and notifies nobody.
        if (level < 0) {
            CString message;
            message.Format(platform::text::Cp932Literal("この値 [ %d ] は使用できません。").c_str(), level);
            ThrowError(kRefused, message);
        }
        m_nLevel = level;
        SetModifiedFlag();
        BoundPropertyChanged(dispidLevel);
    }
    LONG GetVisible() const { return m_bVisible; }
    void SetVisible(LONG visible) { m_bVisible = visible; }
    double GetScale() const { return 2.5; }
    LONG GetUserMode() { return AmbientUserMode(); }
    // Each read creates a new item. FALSE adds no reference, so the caller receives the one the
    // object starts with and has to release it.
    IDispatch* GetItem() { return (new CTestItem(m_strCaption))->GetIDispatch(FALSE); }

    LONG GetPoint(LONG* x, LONG* y)
    {
        *x = m_nLevel;
        *y = -m_nLevel;
        return m_nLevel != 0;
    }
    // Takes an array of longs directly or by reference. Any other type leaves array null and gives
    // 0, with average untouched.
    LONG Sum(const VARIANT& values, SHORT count, double* average)
    {
        SAFEARRAY* array = nullptr;
        if (values.vt == (VT_ARRAY | VT_I4))
            array = values.parray;
        else if (values.vt == (VT_BYREF | VT_ARRAY | VT_I4))
            array = *values.pparray;
        LONG lower = 0;
        LONG upper = -1;
        // Bounds are inclusive: 2 to 4 holds 4 - 2 + 1 = 3 elements, so a count of 4 is turned
        // down.
        if (!array || count < 1 || FAILED(SafeArrayGetLBound(array, 1, &lower)) ||
            FAILED(SafeArrayGetUBound(array, 1, &upper)) || count > upper - lower + 1)
            return 0;
        // The data pointer addresses the first element whatever the lower bound is, so the loop
        // counts from 0. The access locks the array until SafeArrayUnaccessData.
        void* data = nullptr;
        if (FAILED(SafeArrayAccessData(array, &data)))
            return 0;
        // Wider than LONG so that the average survives a large total: twice 2147483647 still
        // averages 2147483647.
        long long sum = 0;
        for (SHORT i = 0; i < count; ++i)
            sum += static_cast<const LONG*>(data)[i];
        SafeArrayUnaccessData(array);
        *average = static_cast<double>(sum) / count;
        return static_cast<LONG>(sum);
    }
    LONG AddText(LONG position, LPCTSTR text, const VARIANT& icon)
    {
        // -1 marks an icon of an unexpected type, while one left out counts as 0. With position 10
        // and "abc", a left-out icon gives 13, a long 5 gives 18 and a text icon gives 12.
        LONG iconValue = -1;
        if (icon.vt == VT_ERROR && icon.scode == DISP_E_PARAMNOTFOUND)
            iconValue = 0;
        else if (icon.vt == VT_I2)
            iconValue = icon.iVal;
        else if (icon.vt == VT_I4)
            iconValue = icon.lVal;
        return position + static_cast<LONG>(CString(text).GetLength()) + iconValue;
    }
    void Move(LONG x, LONG y) { FireEvent(eventidMoved, VTS_I4 VTS_I4 VTS_BOOL, x, y, TRUE); }

    CString m_strCaption;
    LONG m_nLevel = 0;
    // Not part of DoPropExchange, so it is not saved and a new control starts with FALSE.
    BOOL m_bVisible = FALSE;
};

// The types listed for a method have to agree with its signature, since the call is built from
// them at run time. SetNotSupported as the setter makes a property read-only.
BEGIN_DISPATCH_MAP(CTestCtrl, IID_DTestCtrl)
    DISP_PROPERTY_EX_ID(CTestCtrl, "Caption", dispidCaption, GetCaption, SetCaption, VT_BSTR)
    DISP_PROPERTY_EX_ID(CTestCtrl, "Level", dispidLevel, GetLevel, SetLevel, VT_I4)
    DISP_PROPERTY_EX_ID(CTestCtrl, "Visible", dispidVisible, GetVisible, SetVisible, VT_BOOL)
    DISP_PROPERTY_EX_ID(CTestCtrl, "Scale", dispidScale, GetScale, SetNotSupported, VT_R8)
    DISP_PROPERTY_EX_ID(CTestCtrl, "Item", dispidItem, GetItem, SetNotSupported, VT_DISPATCH)
    DISP_FUNCTION_ID(CTestCtrl, "GetPoint", dispidGetPoint, GetPoint, VT_BOOL, VTS_PI4 VTS_PI4)
    DISP_FUNCTION_ID(CTestCtrl, "Sum", dispidSum, Sum, VT_I4, VTS_VARIANT VTS_I2 VTS_PR8)
    DISP_FUNCTION_ID(CTestCtrl, "AddText", dispidAddText, AddText, VT_I4, VTS_I4 VTS_BSTR VTS_VARIANT)
    DISP_PROPERTY_EX_ID(CTestCtrl, "UserMode", dispidUserMode, GetUserMode, SetNotSupported, VT_BOOL)
    DISP_FUNCTION_ID(CTestCtrl, "Move", dispidMove, Move, VT_EMPTY, VTS_I4 VTS_I4)
    DISP_STOCKPROP_ENABLED()
    DISP_STOCKPROP_HWND()
END_DISPATCH_MAP()

BEGIN_EVENT_MAP(CTestCtrl, IID_DTestCtrlEvents)
    EVENT_CUSTOM_ID("CaptionChanged", eventidCaptionChanged, VTS_BSTR VTS_BSTR)
    EVENT_CUSTOM_ID("Moved", eventidMoved, VTS_I4 VTS_I4)
    EVENT_STOCK_MOUSEDOWN()
    EVENT_STOCK_MOUSEUP()
END_EVENT_MAP()

} // namespace

IMPLEMENT_OLECREATE_EX(CTestCtrl, kTestProgID, kClassID)

BOOL CTestCtrl::CTestCtrlFactory::UpdateRegistry(BOOL bRegister)
{
    if (bRegister)
        return AfxOleRegisterControlClass(m_clsid, m_strProgID, IDS_TESTCTRL, 1, afxRegApartmentThreading,
                                          kMiscStatus, kTypeLib, 1, 0);
    return AfxOleUnregisterClass(m_clsid, m_strProgID);
}

STDAPI DllRegisterServer() { return AfxRegisterServer(kTypeLib, "KIV test control module", 1, 0); }

STDAPI DllUnregisterServer() { return AfxUnregisterServer(kTypeLib, 1, 0); }
