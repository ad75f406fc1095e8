/*
 * Shows properties of other objects in a window and writes the user's edits back through
 * IDispatch. SetObjects supplies the objects, Activate builds the window and fills it, and Apply
 * writes. Both directions run through the page's DoDataExchange: the DDP_ functions reach
 * ExchangeProperty, which on filling reads a property and records it in m_bindings, and on
 * applying only marks that record. WriteChanges then sends the marked values that differ from the
 * recorded ones. So SetObjects has to come before Activate, and a property the fill did not record
 * is not written.
 */
#include "olepropertypage.h"

#include "dispatchdriver.h"

#include "platform/win/controlnotify.h"
#include "platform/win/dataexchange.h"
#include "platform/win/messagebox.h"
#include "platform/win/propertysheet.h"

#include <string>

IMPLEMENT_DYNAMIC(COlePropertyPage, CDialog)

namespace {

// A property's dispatch identifier by its name; DISPID_UNKNOWN when the
// object has no such member.
DISPID DispatchIdOf(IDispatch* object, const CString& name)
{
    // GetIDsOfNames takes a writable UTF-16 pointer, hence the copy. Each char is widened on its
    // own, with no code-page conversion, so property names are to be plain ASCII.
    std::u16string text(name.GetString(), name.GetString() + name.GetLength());
    LPOLESTR names[] = {text.data()};
    DISPID id = DISPID_UNKNOWN;
    if (FAILED(object->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id)))
        return DISPID_UNKNOWN;
    return id;
}

// Values of different types, or of a type not listed here, count as different, so WriteChanges
// then writes rather than skips.
bool SameValue(const VARIANT& a, const VARIANT& b)
{
    if (a.vt != b.vt)
        return false;
    switch (a.vt) {
    case VT_BOOL: return a.boolVal == b.boolVal;
    case VT_I2: return a.iVal == b.iVal;
    case VT_I4: return a.lVal == b.lVal;
    case VT_BSTR: return platform::com::CStringFromBstr(a.bstrVal) == platform::com::CStringFromBstr(b.bstrVal);
    default: return false;
    }
}

} // namespace

COlePropertyPage::COlePropertyPage(UINT nIDTemplate, UINT nIDCaption, COleModuleState& module)
    : CDialog(nIDTemplate), CAutomationObject(module), m_pageModule(module), m_nIDCaption(nIDCaption)
{
}

// Defined here because destroying m_objects needs the complete COleDispatchDriver, which the
// header only declares.
COlePropertyPage::~COlePropertyPage() = default;

HRESULT COlePropertyPage::QueryInterface(REFIID iid, void** object)
{
    if (object && iid == IID_IPropertyPage) {
        *object = static_cast<IPropertyPage*>(this);
        AddRef();
        return S_OK;
    }
    return CAutomationObject::QueryInterface(iid, object);
}

// CAutomationObject and IPropertyPage both bring these methods in; forwarding keeps one count
// whichever interface the host holds.
ULONG COlePropertyPage::AddRef() { return CAutomationObject::AddRef(); }

ULONG COlePropertyPage::Release() { return CAutomationObject::Release(); }

const CDispatchMap* COlePropertyPage::GetDispatchMap() const
{
    static constexpr CDispatchMap kNoMembers{IID_NULL, nullptr, 0};
    return &kNoMembers;
}

void COlePropertyPage::OnFinalRelease()
{
    if (m_hWnd)
        DestroyWindow();
    // The base call stays last, as the object may be gone once it returns.
    m_objects.clear();
    CAutomationObject::OnFinalRelease();
}

QWidget* COlePropertyPage::CreateWidget(const CREATESTRUCT& cs, QWidget* pParent)
{
    return CWnd::CreateWidget(cs, pParent);
}

HRESULT COlePropertyPage::SetObjects(ULONG count, IUnknown** objects)
{
    if (count && !objects)
        return E_POINTER;
    // The controls and m_bindings are not refilled here; only the next Activate reads the new
    // objects.
    m_objects.clear();
    for (ULONG i = 0; i < count; ++i) {
        void* dispatch = nullptr;
        // An object without IDispatch is skipped, so m_objects can be shorter than count, or
        // empty.
        if (objects[i] && SUCCEEDED(objects[i]->QueryInterface(IID_IDispatch, &dispatch)))
            m_objects.push_back(std::make_unique<COleDispatchDriver>(static_cast<IDispatch*>(dispatch)));
    }
    return S_OK;
}

HRESULT COlePropertyPage::Activate(HWND parent, const RECT* rect, BOOL)
{
    if (m_hWnd)
        return S_OK;
    if (!rect || !CWnd::FromHandle(parent))
        return E_INVALIDARG;
    // CreateEx wants a size, not corners: a rectangle 10, 20, 110, 70 becomes position 10, 20 with
    // width 100 and height 50.
    const CRect position(*rect);
    if (!CreateEx(0, nullptr, nullptr, WS_CHILD | WS_VISIBLE, position.left, position.top, position.Width(),
                  position.Height(), parent, 0))
        return E_FAIL;
    if (!BuildTemplate(m_nIDTemplate, GetWidget())) {
        // Without this the half-built window would make the next Activate return S_OK at its first
        // check.
        DestroyWindow();
        return E_FAIL;
    }
    ConnectControlNotifications(GetWidget(), GetSafeHwnd());
    m_bindings.clear();
    // While this is false OnCommand ignores the notifications that the controls send as
    // WM_INITDIALOG fills them.
    m_bFilled = false;
    SendMessage(WM_INITDIALOG);
    // Filling the controls is no change of the user's.
    m_bDirty = FALSE;
    m_bFilled = true;
    return S_OK;
}

HRESULT COlePropertyPage::Deactivate()
{
    if (m_hWnd)
        DestroyWindow();
    return S_OK;
}

HRESULT COlePropertyPage::GetPageInfo(PROPPAGEINFO* info)
{
    if (!info)
        return E_POINTER;
    CString title;
    title.LoadString(m_pageModule.GetModuleState(), m_nIDCaption);
    info->pszTitle = platform::com::BstrFromCString(title.view());
    // The size stays 0 by 0 until Activate has made the window; the property frame asks for the
    // title before that.
    info->size = SIZE{0, 0};
    if (m_hWnd) {
        CRect client;
        GetClientRect(&client);
        info->size = SIZE{client.Width(), client.Height()};
    }
    return S_OK;
}

HRESULT COlePropertyPage::IsPageDirty() { return m_bDirty ? S_OK : S_FALSE; }

BOOL COlePropertyPage::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // Only the controls' notifications come with the control's handle. The
    // frame that holds the page hears of its first change, as a page's site
    // did, and enables its Apply.
    if (lParam && m_bFilled) {
        // Read before the flag is set, so that only the first change sends PSM_CHANGED. Apply
        // clears the flag, and the next change is told again.
        const bool first = !m_bDirty;
        m_bDirty = TRUE;
        if (CWnd* frame = GetParent(); frame && first)
            frame->SendMessage(PSM_CHANGED, GetSafeHwnd());
    }
    return CDialog::OnCommand(wParam, lParam);
}

HRESULT COlePropertyPage::Apply()
{
    if (!m_hWnd)
        return S_OK;
    // Marks from an earlier Apply must not survive, or a property this pass does not exchange
    // would be written too.
    for (Binding& binding : m_bindings)
        binding.noted = false;
    if (!UpdateData(TRUE))
        return E_FAIL;
    const HRESULT hr = WriteChanges();
    // After a failure the page stays dirty, so the host can apply again.
    if (SUCCEEDED(hr))
        m_bDirty = FALSE;
    return hr;
}

// The pointer holds only until m_bindings next grows or is cleared.
COlePropertyPage::Binding* COlePropertyPage::Find(const CString& name)
{
    for (Binding& binding : m_bindings)
        if (binding.name == name)
            return &binding;
    return nullptr;
}

COleVariant COlePropertyPage::ValueOf(const Binding& binding) const
{
    switch (binding.kind) {
    case MemberKind::Text: return COleVariant(*static_cast<const CString*>(binding.member));
    case MemberKind::Short: return COleVariant(*static_cast<const short*>(binding.member), VT_I2);
    case MemberKind::Int: break;
    }
    const int value = *static_cast<const int*>(binding.member);
    switch (binding.vt) {
    // Any non-zero int goes out as VARIANT_TRUE, so a checked box's 1 is stored as -1.
    case VT_BOOL: return COleVariant(static_cast<SHORT>(value ? VARIANT_TRUE : VARIANT_FALSE), VT_BOOL);
    case VT_I2: return COleVariant(static_cast<SHORT>(value), VT_I2);
    default: return COleVariant(static_cast<LONG>(value), VT_I4);
    }
}

// A value an object refuses stops the writing: the user is told, the page
// keeps what it shows, and the properties after it stay as they were.
HRESULT COlePropertyPage::WriteChanges()
{
    for (Binding& binding : m_bindings) {
        if (!binding.noted)
            continue;
        const COleVariant value = ValueOf(binding);
        if (SameValue(value, binding.shown))
            continue;
        try {
            for (const auto& object : m_objects) {
                // Looked up per object, since objects of different classes may number the same
                // property differently. One that lacks it is passed over.
                const DISPID id = DispatchIdOf(object->m_lpDispatch, binding.name);
                if (id != DISPID_UNKNOWN)
                    object->SetProperty(id, VT_VARIANT, static_cast<const VARIANT&>(value));
            }
        } catch (const COleDispatchException& error) {
            AfxMessageBox(error.m_strDescription, MB_OK | MB_ICONEXCLAMATION);
            // A zero code would pass for success and make Apply clear the dirty flag, so E_FAIL
            // replaces it.
            return error.m_scError ? error.m_scError : E_FAIL;
        } catch (const COleException& error) {
            return error.m_sc;
        }
        // Reached only when no object refused. After a refusal the old value stays, and the next
        // Apply offers the property to every object again.
        binding.shown = value;
    }
    return S_OK;
}

BOOL COlePropertyPage::ExchangeProperty(CDataExchange* pDX, LPCTSTR name, VARTYPE vt, MemberKind kind, void* member)
{
    if (pDX->m_bSaveAndValidate) {
        Binding* binding = Find(name);
        // The fill found no such property or could not read it, so there is nothing to write back.
        if (!binding)
            return FALSE;
        // DDP_ runs before DDX_, so the member still holds its old value here. Only its address is
        // kept; ValueOf reads it after UpdateData has finished.
        binding->member = member;
        binding->noted = true;
        return TRUE;
    }
    if (m_objects.empty())
        return FALSE;
    const COleDispatchDriver& first = *m_objects.front();
    const DISPID id = DispatchIdOf(first.m_lpDispatch, name);
    if (id == DISPID_UNKNOWN)
        return FALSE;
    COleVariant shown;
    try {
        VARIANT value;
        VariantInit(&value);
        first.GetProperty(id, VT_VARIANT, &value);
        shown = value;
        // The assignment above made a deep copy, so the fetched value is freed separately.
        VariantClear(&value);
    } catch (const COleException&) {
        return FALSE;
    } catch (const COleDispatchException&) {
        return FALSE;
    }
    // Conversion makes the union field read below the valid one and lets SameValue compare like
    // with like: a VT_I2 of 5 bound to an int edit is kept as a VT_I4 of 5.
    if (FAILED(VariantChangeType(&shown, &shown, 0, vt)))
        return FALSE;
    switch (kind) {
    case MemberKind::Text: *static_cast<CString*>(member) = platform::com::CStringFromBstr(shown.bstrVal); break;
    case MemberKind::Short: *static_cast<short*>(member) = shown.iVal; break;
    case MemberKind::Int:
        *static_cast<int*>(member) = vt == VT_BOOL ? (shown.boolVal ? TRUE : FALSE) : vt == VT_I2 ? shown.iVal : shown.lVal;
        break;
    }
    // A repeated fill refreshes the record instead of adding a second one under the same name.
    if (Binding* binding = Find(name))
        binding->shown = shown;
    else
        m_bindings.push_back({name, vt, kind, member, shown, false});
    return TRUE;
}

namespace {

void Exchange(CDataExchange* pDX, LPCTSTR name, VARTYPE vt, COlePropertyPage::MemberKind kind, void* member)
{
    // In any other kind of dialog this does nothing. The result is dropped because a missing
    // property is no error: the DDX_ call that follows uses the member as it stands.
    if (auto* page = dynamic_cast<COlePropertyPage*>(pDX->m_pDlgWnd))
        page->ExchangeProperty(pDX, name, vt, kind, member);
}

} // namespace

void DDP_Check(CDataExchange* pDX, int, int& member, LPCTSTR propName)
{
    Exchange(pDX, propName, VT_BOOL, COlePropertyPage::MemberKind::Int, &member);
}

void DDP_CheckState(CDataExchange* pDX, int, int& member, LPCTSTR propName)
{
    // VT_I2 carries the indeterminate state 2 through, where VT_BOOL would turn it into 1.
    Exchange(pDX, propName, VT_I2, COlePropertyPage::MemberKind::Int, &member);
}

void DDP_CBIndex(CDataExchange* pDX, int, int& member, LPCTSTR propName)
{
    Exchange(pDX, propName, VT_I2, COlePropertyPage::MemberKind::Int, &member);
}

void DDP_Text(CDataExchange* pDX, int, CString& member, LPCTSTR propName)
{
    Exchange(pDX, propName, VT_BSTR, COlePropertyPage::MemberKind::Text, &member);
}

void DDP_Text(CDataExchange* pDX, int, int& member, LPCTSTR propName)
{
    Exchange(pDX, propName, VT_I4, COlePropertyPage::MemberKind::Int, &member);
}

void DDP_Text(CDataExchange* pDX, int, short& member, LPCTSTR propName)
{
    // Short has its own kind because storing through an int pointer would write past a two-byte
    // member.
    Exchange(pDX, propName, VT_I2, COlePropertyPage::MemberKind::Short, &member);
}
