#pragma once
// The in-place editor of a list's or tree's item label: an edit laid over
// the label that ends once, with Enter or by losing the focus (the text is
// kept) or with Escape (cancelled). A CEdit stands for it while it lives,
// so that the parent's handlers can limit and read it. Private to the
// platform library; user-interface thread only.

#include "edit.h"

#include <QtCore/QPointer>

#include <functional>

class QRect;
class QWidget;
class CLabelLineEdit;

class CLabelEditor {
public:
    // onEnd(bCancelled) runs once, when the user ends the edit.
    CLabelEditor(QWidget* pViewport, const QRect& rect, const CString& text, std::function<void(bool)> onEnd);
    ~CLabelEditor();
    CLabelEditor(const CLabelEditor&) = delete;
    CLabelEditor& operator=(const CLabelEditor&) = delete;

    CEdit* GetEdit() { return &m_edit; }
    CString GetText() const;
    // Shown with its text selected and the focus, once the begin
    // notification let the edit start.
    void Show();
    void Hide();

private:
    QPointer<CLabelLineEdit> m_pLine;
    CEdit m_edit;
};
