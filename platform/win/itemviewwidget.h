#pragma once
// What the list and tree controls share over Qt's tree widget: their
// mouse input told to their window as messages, the user's changes told
// apart from the program's, label editing, the image list's icons, and
// client coordinates (the widget's own, a list's header included, as the
// platform's controls had them; items sit in the viewport below it).
// Private to the platform library; user-interface thread only.

#include "labeleditor.h"
#include "wndwidget.h"

#include <QtWidgets/QTreeWidget>

#include <functional>
#include <memory>

class CImageList;

// What an item keeps beside what Qt shows.
enum : int {
    kLabelRole = Qt::UserRole + 1,  // a column's text as CP932 bytes (QByteArray)
    kDataRole,                      // the item data (qulonglong)
    kStateRole,                     // the item's state bits (uint)
    kImageRole,                     // its image in the image list (int, -1 for none)
    kSelectedImageRole,             // its image while selected (int, trees)
    kHandleRole,                    // its handle (qulonglong, trees)
};

class CItemViewWidget : public CWndWidget<QTreeWidget> {
public:
    CItemViewWidget(CWnd* pWnd, DWORD dwStyle, bool bEditLabels, QWidget* pParent);
    // A subclass lets its window go first, while it is still whole.
    ~CItemViewWidget() override { WidgetGone(); }

    DWORD Style() const { return m_dwStyle; }

    CImageList* GetImageList() const { return m_pImageList; }
    // The list's images from now on (it stays the caller's); the one before.
    CImageList* SetImageList(CImageList* pImageList);
    // The icon of an image, with another while selected (-1: the same);
    // a null icon without an image list or image.
    QIcon Icon(int nImage, int nSelectedImage = -1) const;
    // An image of a list; null for no list or no such image.
    static QPixmap Picture(CImageList* pImageList, int nImage);

    // The label editor's edit while a label is being edited (also while
    // the end of the edit is being told), else NULL.
    CEdit* GetEditControl() const;

    QPoint ToViewport(POINT client) const;
    CRect ToClient(const QRect& viewportRect) const;

    static void SetLabel(QTreeWidgetItem* item, int column, const char* text);
    static CString Label(const QTreeWidgetItem* item, int column);

protected:
    // While Qt handles the user's mouse or key event; InputDone runs after.
    bool InInput() const { return m_nInput > 0; }
    virtual void InputDone() {}
    // Handles the user's event (in another view of the items) as input.
    void HandleInput(const std::function<void()>& handle);
    // The window hears of the mouse over a viewport in its own coordinates.
    void TellWindowOfMouse(QWidget* pViewport, QEvent* event);
    // Qt's selection and current item from the control's record.
    virtual void ShowRecord() = 0;
    // NM_CLICK, NM_DBLCLK or NM_RCLICK at a point of the viewport.
    virtual void NotifyClick(UINT code, const QPoint& point) = 0;
    // The items show the image list's icons again.
    virtual void RefreshIcons() = 0;
    // The user asked to edit the item's label (a click on the selected
    // item, F2).
    virtual void EditLabelOf(QTreeWidgetItem* item) = 0;

    // Ends the edit in progress as Enter does, telling the parent.
    void EndEdit();
    // Lays an editor of the text over the viewport rectangle and asks the
    // parent with the text in a buffer (refused when askParent answers
    // TRUE); the shown editor's edit, or NULL when the parent refused or
    // the edit ended while it was asked.
    CEdit* BeginLabelEdit(const QRect& viewportRect, const CString& text,
                          const std::function<LRESULT(char* pszText, int cchTextMax)>& askParent);
    // Drops the editor without a word (its item goes).
    void CloseEditor();
    // The end of an edit: the subclass tells its parent (text NULL when
    // the edit was cancelled) and applies the answer.
    virtual void NotifyEndLabelEdit(const CString* text) = 0;

    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;

    int m_nSync = 0;  // while Qt is made to show the record: its signals are no user's

private:
    void EndLabelEdit(bool bCancelled);
    template <class Handle>
    void Input(Handle handle);

    const DWORD m_dwStyle;
    int m_nInput = 0;
    CImageList* m_pImageList = nullptr;
    std::unique_ptr<CLabelEditor> m_pEditor;
    CLabelEditor* m_pEnding = nullptr;  // the editor whose end is being told
};
