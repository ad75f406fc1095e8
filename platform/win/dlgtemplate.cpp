/*
 * Turns tables of control descriptions into Qt widgets in grid layouts. BuildDlgTemplate fills a
 * whole container through AddItems, which calls MakeControl for each row; a group box calls
 * AddItems again for its own rows. One CBuild travels through that recursion and gathers the tab
 * order, the labels with mnemonics and the open radio group. FinishBuild uses it only after the
 * whole table has succeeded, because tab order and buddies need controls that come later.
 * CreateDlgItem takes the same path for a single control without a layout.
 */
#include "dlgtemplate.h"

#include "combobox.h"
#include "listbox.h"

#include "controlnotify.h"
#include "controltext.h"
#include "wndinternal.h"

#include <QtGui/QFontMetrics>
#include <QtGui/QPixmap>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>

#include <utility>
#include <vector>

// The cell alignments are Qt's own values.
static_assert(unsigned{CDlgItem::Left} == Qt::AlignLeft && unsigned{CDlgItem::Right} == Qt::AlignRight &&
              unsigned{CDlgItem::HCenter} == Qt::AlignHCenter && unsigned{CDlgItem::Top} == Qt::AlignTop &&
              unsigned{CDlgItem::Bottom} == Qt::AlignBottom && unsigned{CDlgItem::VCenter} == Qt::AlignVCenter);

namespace {

// The widest a static text runs on one line, in dialog units, before it
// wraps as the old controls did within their boxes.
constexpr SIZE kWrapWidth = {320, 0};

QString Utf8(const char* text) { return QString::fromUtf8(text ? text : ""); }

// Splits a text into list items, so "a\nb" gives two. The empty case is handled apart because
// split would return one empty item, which would show as a blank row.
QStringList Lines(const char* text)
{
    const QString all = Utf8(text);
    return all.isEmpty() ? QStringList() : all.split(QLatin1Char('\n'));
}

// What building one table keeps across its group boxes.
struct CBuild {
    CWnd* pDlgWnd;
    // Owns the radio button groups, so they live as long as the container.
    QWidget* root;
    std::vector<QWidget*> tabOrder;                    // the controls the Tab key visits, in table order
    std::vector<std::pair<QLabel*, size_t>> mnemonics;  // a label and where in tabOrder its control is
    QButtonGroup* radios = nullptr;                    // the radio group being declared
};

// Declared ahead because MakeControl and AddItems call each other for group boxes.
bool AddItems(std::span<const CDlgItem> items, QWidget* container, CBuild& build);

QWidget* MakeEdit(const CDlgItem& item, QWidget* parent)
{
    if (item.style & ES_MULTILINE) {
        auto* text = new QPlainTextEdit(Utf8(item.text), parent);
        text->setReadOnly(item.style & ES_READONLY);
        // Without this a multiline edit would take the Tab key as text and hold the focus.
        text->setTabChangesFocus(true);
        return text;
    }
    auto* edit = new QLineEdit(Utf8(item.text), parent);
    edit->setReadOnly(item.style & ES_READONLY);
    if (item.style & ES_PASSWORD)
        edit->setEchoMode(QLineEdit::Password);
    if (item.style & ES_NUMBER)
        SetControlDigitsOnly(edit);
    return edit;
}

QWidget* MakePicture(const CDlgItem& item, QWidget* parent)
{
    auto* picture = new QLabel(parent);
    switch (item.style & SS_TYPEMASK) {
    case SS_BLACKFRAME:
        picture->setFrameStyle(QFrame::Box | QFrame::Plain);
        break;
    case SS_ETCHEDFRAME:
        picture->setFrameStyle(QFrame::Box | QFrame::Sunken);
        break;
    default:
        break;
    }
    // Comes after the switch because it replaces whatever frame the type bits chose.
    if (item.style & SS_SUNKEN)
        picture->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    if (item.text && *item.text)
        picture->setPixmap(QPixmap(Utf8(item.text)));
    return picture;
}

QWidget* MakeList(const CDlgItem& item, QWidget* parent)
{
    auto* list = static_cast<QListWidget*>(CListBox::NewWidget(parent, item.style));
    list->addItems(Lines(item.text));
    return list;
}

QWidget* MakeCombo(const CDlgItem& item, QWidget* parent)
{
    auto* combo = static_cast<QComboBox*>(CComboBox::NewWidget(parent, item.style));
    combo->addItems(Lines(item.text));
    // A new combo box has nothing chosen until its dialog chooses.
    combo->setCurrentIndex(-1);
    return combo;
}

// Makes one control with its name, least size, style and place in the tab order; the caller sets
// its position. After a null return FinishBuild must not run: a group box that failed has deleted
// its children, yet tabOrder may still point to them.
QWidget* MakeControl(const CDlgItem& item, QWidget* parent, CBuild& build)
{
    // WS_GROUP on a control of whatever kind closes the open radio group; the next radio button
    // then starts a new one.
    if (item.style & WS_GROUP)
        build.radios = nullptr;
    QWidget* control = nullptr;
    switch (item.kind) {
    case CDlgItem::Static: {
        auto* label = new QLabel(Utf8(item.text), parent);
        const DWORD type = item.style & SS_TYPEMASK;
        label->setAlignment((type == SS_CENTER ? Qt::AlignHCenter : type == SS_RIGHT ? Qt::AlignRight : Qt::AlignLeft) |
                            Qt::AlignVCenter);
        // Remembers the index the next focusable control will get. A label that opens the table
        // stores 0, and the edit after it is pushed at index 0 and becomes its buddy.
        if (label->text().contains(QLatin1Char('&')))
            build.mnemonics.emplace_back(label, build.tabOrder.size());
        // The old static text broke its lines at the width of its box: a
        // long message kept on one line would stretch its dialog across the
        // screen.
        const int wrapWidth = DialogUnitsToPixels(label, kWrapWidth).width();
        // Lines are measured one by one, since a text with breaks is only as wide as its longest
        // line. One line that is too wide turns wrapping on for the whole label.
        for (const QString& line : label->text().split(QLatin1Char('\n')))
            if (label->fontMetrics().horizontalAdvance(line) > wrapWidth)
                label->setWordWrap(true);
        control = label;
        break;
    }
    case CDlgItem::Edit:
        control = MakeEdit(item, parent);
        break;
    case CDlgItem::PushButton:
    case CDlgItem::DefPushButton: {
        auto* button = new QPushButton(Utf8(item.text), parent);
        button->setDefault(item.kind == CDlgItem::DefPushButton);
        control = button;
        break;
    }
    case CDlgItem::CheckBox: {
        auto* box = new QCheckBox(Utf8(item.text), parent);
        const DWORD type = item.style & BS_TYPEMASK;
        box->setTristate(type == BS_3STATE || type == BS_AUTO3STATE);
        control = box;
        break;
    }
    case CDlgItem::RadioButton: {
        auto* radio = new QRadioButton(Utf8(item.text), parent);
        if (!build.radios)
            build.radios = new QButtonGroup(build.root);
        build.radios->addButton(radio);
        control = radio;
        break;
    }
    case CDlgItem::GroupBox: {
        auto* box = new QGroupBox(Utf8(item.text), parent);
        // The nested call clears build.radios on entry and on exit, so a radio button after the
        // box never joins a group from inside it or before it.
        if (!AddItems(item.items, box, build)) {
            delete box;
            return nullptr;
        }
        control = box;
        break;
    }
    case CDlgItem::ComboBox:
        control = MakeCombo(item, parent);
        break;
    case CDlgItem::ListBox:
        control = MakeList(item, parent);
        break;
    case CDlgItem::Picture:
        control = MakePicture(item, parent);
        break;
    case CDlgItem::Custom:
        // A Custom row without a factory fails the build just as a factory that returns null does.
        control = item.factory ? item.factory(build.pDlgWnd, parent) : nullptr;
        if (!control)
            return nullptr;
        break;
    }
    if (item.nID != IDC_STATIC)
        control->setObjectName(QString::number(item.nID));
    // Measured in the control's own font. A dimension left at 0 converts to 0 pixels, and
    // expandedTo then keeps the minimum the control already had, so a row can fix its height
    // alone.
    if (item.size.cx > 0 || item.size.cy > 0)
        control->setMinimumSize(DialogUnitsToPixels(control, item.size).expandedTo(control->minimumSize()));
    SetDeclaredStyle(control, item.style);
    if (item.style & WS_DISABLED)
        control->setEnabled(false);
    // A label or picture that does not ask for the mouse leaves its clicks
    // to the dialog under it.
    if ((item.kind == CDlgItem::Static || item.kind == CDlgItem::Picture) && !(item.style & SS_NOTIFY))
        control->setAttribute(Qt::WA_TransparentForMouseEvents);
    // A group box is left out because its controls were pushed during the recursion, which puts
    // them where the box stands in the table.
    if (item.kind != CDlgItem::GroupBox && (control->focusPolicy() & Qt::TabFocus))
        build.tabOrder.push_back(control);
    return control;
}

bool AddItems(std::span<const CDlgItem> items, QWidget* container, CBuild& build)
{
    // The constructor installs the grid on the container, which is why the container must have no
    // layout yet. On failure the controls made so far stay its children and go when the caller
    // deletes it.
    auto* grid = new QGridLayout(container);
    // A group box's radio buttons are a group of their own.
    build.radios = nullptr;
    for (const CDlgItem& item : items) {
        QWidget* control = MakeControl(item, container, build);
        if (!control)
            return false;
        grid->addWidget(control, item.row, item.column, item.rowSpan, item.columnSpan,
                        Qt::Alignment::fromInt(static_cast<int>(item.align)));
    }
    build.radios = nullptr;
    return true;
}

// The Tab key follows the table, and a label's "&x" focuses the control
// declared after it.
void FinishBuild(const CBuild& build)
{
    // Links neighbours pairwise, so three controls need two calls; with none or one the loop does
    // nothing.
    for (size_t i = 1; i < build.tabOrder.size(); ++i)
        QWidget::setTabOrder(build.tabOrder[i - 1], build.tabOrder[i]);
    // A label with no focusable control after it has an index past the end and gets no buddy.
    for (const auto& [label, next] : build.mnemonics)
        if (next < build.tabOrder.size())
            label->setBuddy(build.tabOrder[next]);
}

} // namespace

QSize DialogUnitsToPixels(const QWidget* pWidget, SIZE units)
{
    // The old base units: the average width of the Latin letters and the
    // font's height.
    const QFontMetrics metrics = pWidget->fontMetrics();
    const QString letters = QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");
    // Averages the 52 letters, rounded to the nearest pixel: a width of 364 gives 364 / 26 = 14,
    // then (14 + 1) / 2 = 7. At that base 320 units across are 320 * 7 / 4 = 560 pixels.
    const int baseX = (metrics.horizontalAdvance(letters) / 26 + 1) / 2;
    const int baseY = metrics.height();
    return QSize(static_cast<int>(units.cx) * baseX / 4, static_cast<int>(units.cy) * baseY / 8);
}

BOOL BuildDlgTemplate(const CDlgTemplate& dlgTemplate, CWnd* pDlgWnd, QWidget* pContainer)
{
    pContainer->setWindowTitle(Utf8(dlgTemplate.caption));
    CBuild build{pDlgWnd, pContainer, {}, {}, nullptr};
    if (!AddItems(dlgTemplate.items, pContainer, build))
        return FALSE;
    FinishBuild(build);
    // Taken as pixels, unlike a row's size. With {240, 0} the width is at least 240 and the height
    // is what the layout asks for; the hint is meaningful only now that the grid is filled.
    const QSize least(dlgTemplate.minSize.cx, dlgTemplate.minSize.cy);
    if (!least.isNull())
        pContainer->setMinimumSize(pContainer->minimumSizeHint().expandedTo(least));
    return TRUE;
}

CWnd* CreateDlgItem(const CDlgItem& item, CWnd* pParentWnd, const RECT& rect)
{
    QWidget* parent = pParentWnd ? pParentWnd->GetWidget() : nullptr;
    if (!parent)
        return nullptr;
    // A fresh CBuild means a radio button added here starts its own group, and a lone label finds
    // no buddy. The row's cell and alignment are not used, as rect places the control.
    CBuild build{pParentWnd, parent, {}, {}, nullptr};
    QWidget* control = MakeControl(item, parent, build);
    if (!control)
        return nullptr;
    FinishBuild(build);
    control->setGeometry(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
    // Qt keeps a child hidden when it is added to a window already on screen, until it is shown
    // explicitly.
    control->show();
    ConnectControlNotification(control, pParentWnd->GetSafeHwnd());
    ConnectControlNotifications(control, pParentWnd->GetSafeHwnd());
    return CWnd::FromWidget(control);
}
