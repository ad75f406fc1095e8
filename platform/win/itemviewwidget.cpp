/*
 * Wraps Qt's handling of mouse, key and focus events so that subclasses can tell the user's
 * changes from the program's. A mouse event over the viewport goes first to the control's window,
 * then to Qt inside a counted input section, and last, for clicks, to the subclass as a
 * notification. Label editing bypasses Qt's editors: an editor is created, the parent is asked,
 * and the end is reported once. Two counters, one for input and one for syncing, carry the state
 * between these paths.
 */
#include "itemviewwidget.h"

#include "platform/gdi/imagelist.h"
#include "platform/text/qtext.h"

#include <QtGui/QMouseEvent>
#include <QtWidgets/QHeaderView>

#include <string>

CItemViewWidget::CItemViewWidget(CWnd* pWnd, DWORD dwStyle, bool bEditLabels, QWidget* pParent)
    : CWndWidget<QTreeWidget>(pWnd, false, pParent), m_dwStyle(dwStyle)
{
    SetDeclaredStyle(this, dwStyle);
    setEditTriggers(bEditLabels ? SelectedClicked | EditKeyPressed : NoEditTriggers);
}

CImageList* CItemViewWidget::SetImageList(CImageList* pImageList)
{
    CImageList* previous = std::exchange(m_pImageList, pImageList);
    // Without a list the icon size stays as it was; the icons are still refreshed.
    if (pImageList) {
        const CSize size = pImageList->GetIconSize();
        setIconSize(QSize(size.cx, size.cy));
    }
    RefreshIcons();
    return previous;
}

QPixmap CItemViewWidget::Picture(CImageList* pImageList, int nImage)
{
    if (!pImageList)
        return {};
    const HICON icon = pImageList->ExtractIcon(nImage);
    const QImage* image = platform::gdi::GetIconImage(icon);
    // The pixmap is made before DestroyIcon, since the image is reached through the icon.
    QPixmap result = image ? QPixmap::fromImage(*image) : QPixmap();
    DestroyIcon(icon);
    return result;
}

QIcon CItemViewWidget::Icon(int nImage, int nSelectedImage) const
{
    QIcon icon;
    const QPixmap normal = Picture(m_pImageList, nImage);
    if (normal.isNull())
        return icon;
    icon.addPixmap(normal, QIcon::Normal);
    const QPixmap selected = nSelectedImage >= 0 ? Picture(m_pImageList, nSelectedImage) : QPixmap();
    icon.addPixmap(selected.isNull() ? normal : selected, QIcon::Selected);
    return icon;
}

CEdit* CItemViewWidget::GetEditControl() const
{
    if (m_pEditor)
        return m_pEditor->GetEdit();
    // While the end is being told, EndLabelEdit has already emptied m_pEditor, so the edit is
    // found through m_pEnding.
    return m_pEnding ? m_pEnding->GetEdit() : nullptr;
}

QPoint CItemViewWidget::ToViewport(POINT client) const { return viewport()->mapFrom(this, QPoint(client.x, client.y)); }

CRect CItemViewWidget::ToClient(const QRect& viewportRect) const
{
    const QPoint topLeft = viewport()->mapTo(this, viewportRect.topLeft());
    // Built from a size, because QRect's right and bottom are one less than the exclusive edges
    // CRect holds.
    return CRect(CPoint(topLeft.x(), topLeft.y()), CSize(viewportRect.width(), viewportRect.height()));
}

void CItemViewWidget::SetLabel(QTreeWidgetItem* item, int column, const char* text)
{
    const QByteArray bytes(text ? text : "");
    // The original bytes are kept beside the displayed text, so Label gives them back without a
    // conversion from Unicode.
    item->setData(column, kLabelRole, bytes);
    item->setText(column, platform::text::ToQString(bytes.toStdString()));
}

CString CItemViewWidget::Label(const QTreeWidgetItem* item, int column)
{
    return CString(item->data(column, kLabelRole).toByteArray().toStdString());
}

void CItemViewWidget::EndEdit()
{
    if (m_pEditor)
        EndLabelEdit(false);
}

CEdit* CItemViewWidget::BeginLabelEdit(const QRect& viewportRect, const CString& text,
                                       const std::function<LRESULT(char*, int)>& askParent)
{
    CloseEditor();
    // The editor is there while the parent is asked, so that it can limit it.
    m_pEditor = std::make_unique<CLabelEditor>(viewport(), viewportRect, text,
                                               [this](bool bCancelled) { EndLabelEdit(bCancelled); });
    std::string buffer = text.str();
    // The length passed counts the closing zero: "abc" gives 4. The buffer has room for no more
    // than the label's present length.
    if (askParent(buffer.data(), static_cast<int>(buffer.size()) + 1)) {
        CloseEditor();
        return nullptr;
    }
    // The parent's code ran in between and may have ended the edit, which leaves no editor to
    // show.
    if (!m_pEditor)
        return nullptr;
    m_pEditor->Show();
    return m_pEditor->GetEdit();
}

void CItemViewWidget::CloseEditor()
{
    const CDispatchGuard guard;
    m_pEditor.reset();
}

void CItemViewWidget::EndLabelEdit(bool bCancelled)
{
    // The editor's own key or focus event may be what ends it.
    const CDispatchGuard guard;
    // Taking the editor out first makes a nested call, such as one from a focus loss, find nothing
    // and return, so the end is told once. The guard is declared earlier and so outlives the
    // editor.
    const std::unique_ptr<CLabelEditor> editor = std::move(m_pEditor);
    if (!editor)
        return;
    const CString text = editor->GetText();
    editor->Hide();
    m_pEnding = editor.get();
    NotifyEndLabelEdit(bCancelled ? nullptr : &text);
    m_pEnding = nullptr;
}

template <class Handle>
void CItemViewWidget::Input(Handle handle)
{
    // A count rather than a flag, because handling one event can lead into another: at a depth of
    // 2 the inner one leaves 1, and InputDone waits for the outer one to reach 0.
    ++m_nInput;
    handle();
    --m_nInput;
    if (m_nInput == 0)
        InputDone();
}

void CItemViewWidget::HandleInput(const std::function<void()>& handle) { Input(handle); }

void CItemViewWidget::mousePressEvent(QMouseEvent* event)
{
    Input([&] { QTreeWidget::mousePressEvent(event); });
}

void CItemViewWidget::mouseMoveEvent(QMouseEvent* event)
{
    Input([&] { QTreeWidget::mouseMoveEvent(event); });
}

void CItemViewWidget::mouseReleaseEvent(QMouseEvent* event)
{
    Input([&] { QTreeWidget::mouseReleaseEvent(event); });
    // Told after Input has returned, so at the outermost level InputDone has already run when the
    // subclass hears of the click.
    if (event->button() == Qt::LeftButton)
        NotifyClick(NM_CLICK, event->position().toPoint());
    else if (event->button() == Qt::RightButton)
        NotifyClick(NM_RCLICK, event->position().toPoint());
}

void CItemViewWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    Input([&] { QTreeWidget::mouseDoubleClickEvent(event); });
    if (event->button() == Qt::LeftButton)
        NotifyClick(NM_DBLCLK, event->position().toPoint());
}

void CItemViewWidget::keyPressEvent(QKeyEvent* event)
{
    Input([&] { QTreeWidget::keyPressEvent(event); });
}

void CItemViewWidget::focusInEvent(QFocusEvent* event)
{
    // Qt makes the first item current when the view gains the focus
    // without one; the platform's controls changed nothing.
    ++m_nSync;
    QTreeWidget::focusInEvent(event);
    --m_nSync;
    // Puts back the selection and current item from the control's record, undoing what Qt chose.
    ShowRecord();
}

void CItemViewWidget::TellWindowOfMouse(QWidget* pViewport, QEvent* event)
{
    if (!m_pWnd)
        return;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // A copy carries the position in the control's coordinates: under a header 20 high, y = 5
        // in the viewport becomes 25. Qt still gets the original event.
        QMouseEvent client(mouse->type(), QPointF(pViewport->mapTo(this, mouse->position().toPoint())),
                           mouse->globalPosition(), mouse->button(), mouse->buttons(), mouse->modifiers());
        TranslateEvent(this, &client);
        break;
    }
    case QEvent::ContextMenu:
    case QEvent::Wheel:
        TranslateEvent(this, event);
        break;
    default:
        break;
    }
}

bool CItemViewWidget::viewportEvent(QEvent* event)
{
    const CDispatchGuard guard;
    // The window hears of the event before Qt acts on it. Its answer is not used, so Qt handles
    // the event in either case.
    TellWindowOfMouse(viewport(), event);
    return QTreeWidget::viewportEvent(event);
}

bool CItemViewWidget::edit(const QModelIndex& index, EditTrigger trigger, QEvent*)
{
    // Labels are edited by the platform's own editor, never Qt's.
    if (index.isValid() && (trigger & editTriggers()) && (trigger == SelectedClicked || trigger == EditKeyPressed))
        EditLabelOf(itemFromIndex(index));
    // Tells Qt that it has no editor open, even when EditLabelOf has just started one.
    return false;
}
