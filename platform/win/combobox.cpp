/*
 * Puts the platform's combo box calls on top of a QComboBox. Each call fetches the Qt widget anew
 * through Combo, checks the index itself and leaves the stored text and item data to the line
 * functions of controllines.h, which work on the box's model. Calls that change the lines or the
 * selection block the box's signals meanwhile. The parent is told through connections that Create
 * makes when there is a parent.
 */
#include "combobox.h"

#include "controllines.h"
#include "controlnotify.h"
#include "edit.h"
#include "wndwidget.h"

#include <QtCore/QSignalBlocker>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>

IMPLEMENT_DYNAMIC(CComboBox, CWnd)

namespace {

QComboBox* MakeCombo(CWnd* pWnd, DWORD dwStyle, QWidget* pParent)
{
    auto* combo = new CWndWidget<QComboBox>(pWnd, false, pParent);
    // AddString later reads CBS_SORT back through GetStyle, so the declared style has to stay with
    // the widget.
    SetDeclaredStyle(combo, dwStyle);
    // CBS_DROPDOWNLIST (3) has the bits of both CBS_SIMPLE (1) and CBS_DROPDOWN (2), so both bits
    // must be set to drop the edit: 2 & 3 is 2, which is not 3, and the box is editable.
    combo->setEditable((dwStyle & CBS_DROPDOWNLIST) != CBS_DROPDOWNLIST);
    // The program puts lines where it wants them; typing adds none.
    combo->setInsertPolicy(QComboBox::NoInsert);
    return combo;
}

} // namespace

BOOL CComboBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    if (!CWnd::Create(nullptr, nullptr, dwStyle, rect, pParentWnd, nID))
        return FALSE;
    if (pParentWnd)
        ConnectControlNotification(GetWidget(), pParentWnd->GetSafeHwnd());
    return TRUE;
}

// No window object is bound to the box here, whereas CreateWidget binds it to this one.
QWidget* CComboBox::NewWidget(QWidget* pParent, DWORD dwStyle) { return MakeCombo(nullptr, dwStyle, pParent); }

QWidget* CComboBox::CreateWidget(const CREATESTRUCT& cs, QWidget* pParent)
{
    return MakeCombo(this, cs.style, pParent);
}

// Null without a widget or when the widget is no combo box; the callers turn that into CB_ERR,
// FALSE or no action.
QComboBox* CComboBox::Combo() const { return qobject_cast<QComboBox*>(GetWidget()); }

int CComboBox::GetCount() const
{
    const QComboBox* combo = Combo();
    return combo ? combo->count() : CB_ERR;
}

int CComboBox::AddString(LPCTSTR lpszString)
{
    const QComboBox* combo = Combo();
    if (!combo)
        return CB_ERR;
    return InsertString(GetStyle() & CBS_SORT ? SortedLine(combo->model(), lpszString) : combo->count(), lpszString);
}

int CComboBox::InsertString(int nIndex, LPCTSTR lpszString)
{
    QComboBox* combo = Combo();
    if (!combo || nIndex < -1 || nIndex > combo->count())
        return CB_ERR;
    // Whatever Qt selects while the line goes in is undone below, so no listener of the box may
    // hear of it.
    const QSignalBlocker quiet(combo);
    // Qt selects the first line put into an empty box; the platform did not.
    const bool noneSelected = combo->currentIndex() == -1;
    // Selecting a line overwrites the edit and deselecting empties it, so text the user has typed
    // must be saved before the insertion and put back afterwards.
    const QString edited = combo->currentText();
    const int line = InsertLine(combo->model(), nIndex == -1 ? combo->count() : nIndex, lpszString);
    if (noneSelected && combo->currentIndex() != -1) {
        combo->setCurrentIndex(-1);
        if (combo->isEditable())
            combo->setEditText(edited);
    }
    return line;
}

int CComboBox::DeleteString(UINT nIndex)
{
    QComboBox* combo = Combo();
    // The index is unsigned: a caller's -1 arrives as the largest UINT and fails this test.
    // Deleting the last remaining line answers 0, which is distinct from CB_ERR.
    if (!combo || nIndex >= static_cast<UINT>(combo->count()))
        return CB_ERR;
    const QSignalBlocker quiet(combo);
    combo->removeItem(static_cast<int>(nIndex));
    return combo->count();
}

void CComboBox::ResetContent()
{
    if (QComboBox* combo = Combo()) {
        const QSignalBlocker quiet(combo);
        combo->clear();
    }
}

int CComboBox::GetLBText(int nIndex, CString& rString) const
{
    const QComboBox* combo = Combo();
    if (!combo || nIndex < 0 || nIndex >= combo->count())
        return CB_ERR;
    rString = LineText(combo->model(), nIndex);
    return rString.GetLength();
}

int CComboBox::GetLBTextLen(int nIndex) const
{
    CString text;
    return GetLBText(nIndex, text);
}

DWORD_PTR CComboBox::GetItemData(int nIndex) const
{
    const QComboBox* combo = Combo();
    if (!combo || nIndex < 0 || nIndex >= combo->count())
        return static_cast<DWORD_PTR>(CB_ERR);
    return LineData(combo->model(), nIndex);
}

int CComboBox::SetItemData(int nIndex, DWORD_PTR dwItemData)
{
    QComboBox* combo = Combo();
    if (!combo || nIndex < 0 || nIndex >= combo->count())
        return CB_ERR;
    SetLineData(combo->model(), nIndex, dwItemData);
    return CB_OKAY;
}

int CComboBox::FindStringExact(int nIndexStart, LPCTSTR lpszFind) const
{
    const QComboBox* combo = Combo();
    return combo ? FindLineExact(combo->model(), nIndexStart, lpszFind) : CB_ERR;
}

int CComboBox::GetCurSel() const
{
    const QComboBox* combo = Combo();
    return combo && combo->currentIndex() >= 0 ? combo->currentIndex() : CB_ERR;
}

int CComboBox::SetCurSel(int nSelect)
{
    QComboBox* combo = Combo();
    if (!combo || nSelect < -1 || nSelect >= combo->count())
        return CB_ERR;
    const QSignalBlocker quiet(combo);
    combo->setCurrentIndex(nSelect);
    if (nSelect == -1) {
        if (combo->isEditable())
            combo->clearEditText();
        return CB_ERR;
    }
    return nSelect;
}

BOOL CComboBox::LimitText(int nMaxChars)
{
    QComboBox* combo = Combo();
    if (!combo || !combo->lineEdit())
        return FALSE;
    LimitEditText(combo->lineEdit(), nMaxChars);
    return TRUE;
}
