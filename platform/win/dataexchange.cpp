/*
 * Carries out one dialog exchange, in the direction given by m_bSaveAndValidate. Each DDX_
 * function that moves a value looks up its control through CDataExchange, which remembers it as
 * the place to point at on failure. A DDV_ call therefore belongs directly after the DDX_ call
 * whose value it checks. A failure is shown to the user and then thrown, so the remaining calls of
 * the exchange do not run, while values saved before it keep their new contents.
 */
#include "dataexchange.h"

#include "controltext.h"
#include "messagebox.h"
#include "wnd.h"

#include "platform/core/cnumbers.h"
#include "platform/text/cp932.h"

#include <QtWidgets/QAbstractSlider>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QRadioButton>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <limits>
#include <type_traits>
#include <vector>

namespace {

// Messages and formats are written in UTF-8 here and needed in CP932 by CString.
const char* Text(const char* utf8) { return platform::text::Cp932Literal(utf8).c_str(); }

// The box comes first, so that the focus Fail sets is not taken away by it. Since Fail throws,
// callers may treat what follows as the valid case.
[[noreturn]] void FailWith(CDataExchange* pDX, const CString& message)
{
    AfxMessageBox(message, MB_ICONEXCLAMATION);
    pDX->Fail();
}

CString Trimmed(CString text)
{
    text.Trim();
    return text;
}

// The whole text must be one decimal number: empty text leaves end at begin, and "12a" leaves it
// at the "a". On failure value may still have been written.
bool ParseLong(const CString& text, long long& value)
{
    const char* begin = text.GetString();
    char* end = nullptr;
    // strtoll sets errno on overflow but never clears it, so an old error would spoil a good
    // number.
    errno = 0;
    value = std::strtoll(begin, &end, 10);
    return end != begin && *end == '\0' && errno == 0;
}

// Reads a whole number of a type's range; a failure is reported.
long long ReadInteger(CDataExchange* pDX, int nIDC, long long minValue, long long maxValue)
{
    CString text;
    if (CWnd* control = pDX->PrepareEditCtrl(nIDC))
        control->GetWindowText(text);
    long long value = 0;
    // Reading as long long lets the range test see the number as typed: 40000 for a short or -1
    // for a UINT is refused instead of wrapping.
    if (!ParseLong(Trimmed(text), value) || value < minValue || value > maxValue)
        FailWith(pDX, Text("整数を入力してください。"));
    return value;
}

void WriteText(CDataExchange* pDX, int nIDC, const CString& text)
{
    if (CWnd* control = pDX->PrepareEditCtrl(nIDC))
        control->SetWindowText(text);
}

template <class T>
void ExchangeInteger(CDataExchange* pDX, int nIDC, T& value)
{
    if (pDX->m_bSaveAndValidate) {
        // A failure throws before the assignment, so the member keeps its old value. The cast
        // loses nothing, as the range is already checked.
        value = static_cast<T>(ReadInteger(pDX, nIDC, std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
        return;
    }
    CString text;
    // Widened because %lld expects a long long whatever T is.
    text.Format("%lld", static_cast<long long>(value));
    WriteText(pDX, nIDC, text);
}

// Reports a saved value outside minVal..maxVal; the format takes the two
// bounds (as long long for whole numbers).
template <class T>
void CheckRange(CDataExchange* pDX, T value, T minVal, T maxVal, const char* utf8Format)
{
    // Both bounds are allowed. A NaN fails both comparisons and is reported.
    if (!pDX->m_bSaveAndValidate || (value >= minVal && value <= maxVal))
        return;
    CString message;
    if constexpr (std::is_integral_v<T>)
        message.Format(Text(utf8Format), static_cast<long long>(minVal), static_cast<long long>(maxVal));
    else
        message.Format(Text(utf8Format), minVal, maxVal);
    FailWith(pDX, message);
}

// Null when the control is missing or of another class; the callers then leave the value alone.
template <class Control>
Control* ControlOf(CDataExchange* pDX, int nIDC)
{
    CWnd* window = pDX->PrepareCtrl(nIDC);
    return window ? qobject_cast<Control*>(window->GetWidget()) : nullptr;
}

// Lists the buttons whose positions DDX_Radio uses as values. A button group gives its own order;
// otherwise the parent's children are walked from the first button on, so first needs a parent
// then.
std::vector<QAbstractButton*> RadioGroup(QAbstractButton* first)
{
    if (QButtonGroup* group = first->group()) {
        const QList<QAbstractButton*> grouped = group->buttons();
        return std::vector<QAbstractButton*>(grouped.begin(), grouped.end());
    }
    std::vector<QAbstractButton*> buttons;
    bool started = false;
    for (QObject* sibling : first->parentWidget()->children()) {
        started = started || sibling == first;
        if (!started)
            continue;
        auto* radio = qobject_cast<QRadioButton*>(sibling);
        // Other controls in between do not end the group: after the first button, an edit, a
        // second radio button and one with its own group, the result holds two buttons.
        if (!radio)
            continue;
        // A button with its own group starts the next group.
        if (radio != first && radio->group())
            break;
        buttons.push_back(radio);
    }
    return buttons;
}

} // namespace

CDataExchange::CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate)
    : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd)
{
}

CWnd* CDataExchange::PrepareCtrl(int nIDC)
{
    // Recorded even when null, so a later failure does not focus an earlier control.
    m_pLastControl = m_pDlgWnd->GetDlgItem(nIDC);
    m_bEditLastControl = false;
    return m_pLastControl;
}

CWnd* CDataExchange::PrepareEditCtrl(int nIDC)
{
    CWnd* control = PrepareCtrl(nIDC);
    // Must follow PrepareCtrl, which clears the flag.
    m_bEditLastControl = true;
    return control;
}

void CDataExchange::Fail()
{
    // Focus moves only when saving, but the exception is thrown in either direction. It ends the
    // exchange and is caught in CDialog::UpdateData.
    if (m_pLastControl && m_bSaveAndValidate) {
        m_pLastControl->SetFocus();
        QWidget* control = m_pLastControl->GetWidget();
        if (auto* edit = qobject_cast<QLineEdit*>(control); edit && m_bEditLastControl)
            edit->selectAll();
        else if (auto* text = qobject_cast<QPlainTextEdit*>(control); text && m_bEditLastControl)
            text->selectAll();
    }
    throw CUserException();
}

void DDX_Text(CDataExchange* pDX, int nIDC, CString& value)
{
    if (!pDX->m_bSaveAndValidate) {
        WriteText(pDX, nIDC, value);
        return;
    }
    // Taken as it stands, without the trimming that numbers get.
    if (CWnd* control = pDX->PrepareEditCtrl(nIDC))
        control->GetWindowText(value);
}

void DDX_Text(CDataExchange* pDX, int nIDC, int& value) { ExchangeInteger(pDX, nIDC, value); }
void DDX_Text(CDataExchange* pDX, int nIDC, UINT& value) { ExchangeInteger(pDX, nIDC, value); }
void DDX_Text(CDataExchange* pDX, int nIDC, short& value) { ExchangeInteger(pDX, nIDC, value); }

void DDX_Text(CDataExchange* pDX, int nIDC, double& value)
{
    if (!pDX->m_bSaveAndValidate) {
        CString text;
        // Fifteen digits hide binary rounding: 0.1 + 0.2 shows as 0.3. Saving then reads back the
        // shown number, which may differ from the original in its last bits.
        text.Format("%.15g", value);
        WriteText(pDX, nIDC, text);
        return;
    }
    CString text;
    if (CWnd* control = pDX->PrepareEditCtrl(nIDC))
        control->GetWindowText(text);
    text.Trim();
    const char* begin = text.GetString();
    char* end = nullptr;
    errno = 0;
    const double read = platform::numbers::Strtod(begin, &end);
    if (end == begin || *end != '\0' || errno == ERANGE)
        FailWith(pDX, Text("数値を入力してください。"));
    // Assigned only after the checks, so refused text leaves the member unchanged.
    value = read;
}

void DDX_Check(CDataExchange* pDX, int nIDC, int& value)
{
    CWnd* control = pDX->PrepareCtrl(nIDC);
    if (!control)
        return;
    if (pDX->m_bSaveAndValidate)
        value = GetControlCheck(control->GetWidget());
    else
        SetControlCheck(control->GetWidget(), value);
}

void DDX_Radio(CDataExchange* pDX, int nIDC, int& value)
{
    auto* first = ControlOf<QAbstractButton>(pDX, nIDC);
    if (!first)
        return;
    const std::vector<QAbstractButton*> buttons = RadioGroup(first);
    if (pDX->m_bSaveAndValidate) {
        // Stays -1 if no button is checked.
        value = -1;
        for (size_t i = 0; i < buttons.size(); ++i)
            if (buttons[i]->isChecked())
                value = static_cast<int>(i);
        return;
    }
    // Each button is set on its own, so -1 or an index past the end clears them all. This relies
    // on SetControlCheck being able to clear a button in an exclusive group.
    for (size_t i = 0; i < buttons.size(); ++i)
        SetControlCheck(buttons[i], static_cast<int>(i) == value ? BST_CHECKED : BST_UNCHECKED);
}

void DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index)
{
    auto* combo = ControlOf<QComboBox>(pDX, nIDC);
    if (!combo)
        return;
    if (pDX->m_bSaveAndValidate)
        index = combo->currentIndex();
    else
        combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : -1);
}

void DDX_CBString(CDataExchange* pDX, int nIDC, CString& value)
{
    auto* combo = ControlOf<QComboBox>(pDX, nIDC);
    if (!combo)
        return;
    if (pDX->m_bSaveAndValidate) {
        value = GetControlText(combo);
        return;
    }
    // The first item that begins with the text, as a combo box selects; an
    // editable box without one shows the text itself.
    const QString text = QString::fromStdString(platform::text::Cp932ToUtf8(value.view()));
    // Qt ignores case here: "ab" selects "Abc" if that comes first. Without a match, a box that is
    // not editable keeps its selection.
    const int found = combo->findText(text, Qt::MatchStartsWith);
    if (found >= 0)
        combo->setCurrentIndex(found);
    else if (combo->isEditable())
        combo->setEditText(text);
}

void DDX_LBIndex(CDataExchange* pDX, int nIDC, int& index)
{
    auto* list = ControlOf<QListWidget>(pDX, nIDC);
    if (!list)
        return;
    const bool single = list->selectionMode() == QAbstractItemView::SingleSelection;
    if (pDX->m_bSaveAndValidate) {
        const QListWidgetItem* current = list->currentItem();
        // In a single-selection list a row can be current without being selected, which counts as
        // no choice.
        index = current && (!single || current->isSelected()) ? list->currentRow() : -1;
        return;
    }
    // Filling the list is no choice of the user's: it tells nobody.
    const QSignalBlocker quiet(list);
    if (single)
        list->clearSelection();
    // With several rows selectable, NoUpdate moves the focus row and leaves the selected rows as
    // they are.
    list->setCurrentRow(index >= 0 && index < list->count() ? index : -1,
                        single ? QItemSelectionModel::ClearAndSelect : QItemSelectionModel::NoUpdate);
}

void DDX_Slider(CDataExchange* pDX, int nIDC, int& value)
{
    auto* slider = ControlOf<QAbstractSlider>(pDX, nIDC);
    if (!slider)
        return;
    if (pDX->m_bSaveAndValidate)
        value = slider->value();
    else
        slider->setValue(value);
}

void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl)
{
    // DoDataExchange runs on every UpdateData, so the control is attached only while rControl has
    // no window. The last prepared control stays what it was.
    if (rControl.GetSafeHwnd() == 0)
        rControl.SubclassDlgItem(static_cast<UINT>(nIDC), pDX->m_pDlgWnd);
}

void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal)
{
    CheckRange(pDX, value, minVal, maxVal, "%lld から %lld までの整数を入力してください。");
}

void DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minVal, UINT maxVal)
{
    CheckRange(pDX, value, minVal, maxVal, "%lld から %lld までの整数を入力してください。");
}

void DDV_MinMaxDouble(CDataExchange* pDX, double const& value, double minVal, double maxVal)
{
    CheckRange(pDX, value, minVal, maxVal, "%g から %g までの数値を入力してください。");
}

void DDV_MaxChars(CDataExchange* pDX, CString const& value, int nChars)
{
    // Filling the controls sets the typing limit. Saving checks the length as well, because text
    // set by code is not held to that limit.
    if (!pDX->m_bSaveAndValidate) {
        if (CWnd* control = pDX->GetLastControl())
            LimitControlText(control->GetWidget(), nChars);
        return;
    }
    if (value.GetLength() <= nChars)
        return;
    CString message;
    message.Format(Text("%d 文字以内で入力してください。"), nChars);
    FailWith(pDX, message);
}
