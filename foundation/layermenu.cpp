/*
 * Keeps a popup's layer items in step with the open book. RefreshLayerMenu finds the place by the
 * first command and BuildLayerMenu replaces the items there; UpdateLayerMenu then sets their
 * state. These and LayerOfMenuIndex count layers from the book's tail, so an index means the same
 * layer in each as long as the book's list is unchanged since the build.
 */
#include "layermenu.h"

#include "kivbook.h"
#include "kivlayer.h"
#include "kivmenuobject.h"

#include "platform/win/menu.h"

void RefreshLayerMenu(CMenu* popup, UINT firstId, const CKivBook* book)
{
    if (!popup)
        return;
    for (int position = 0; position < popup->GetMenuItemCount(); ++position) {
        if (popup->GetMenuItemID(position) == firstId) {
            BuildLayerMenu(*popup, static_cast<UINT>(position), firstId, book);
            return;
        }
    }
}

int BuildLayerMenu(CMenu& popup, UINT position, UINT firstId, const CKivBook* book)
{
    // Each deletion moves the next item up to the same position, so only the expected command
    // advances.
    for (UINT id = firstId; popup.GetMenuItemID(static_cast<int>(position)) == id; ++id)
        popup.DeleteMenu(position, MF_BYPOSITION);
    if (!book) {
        // The placeholder carries firstId, by which the next refresh finds the place again.
        popup.InsertMenu(position, MF_BYPOSITION, firstId, "dummy");
        return 0;
    }
    int count = 0;
    for (POSITION pos = book->m_layers.GetTailPosition(); pos; ++count) {
        const CKivLayer* layer = book->m_layers.GetPrev(pos);
        CString text;
        text.Format("&%d %s", count + 1, layer->m_strName.GetString());
        popup.InsertMenu(position + static_cast<UINT>(count), MF_BYPOSITION, firstId + static_cast<UINT>(count), text);
    }
    return count;
}

void UpdateLayerMenu(CMenu& popup, UINT firstId, const CKivBook& book, const CKivLayer* current,
                     const std::function<bool(const CKivLayer&)>& holds)
{
    UINT index = 0;
    for (POSITION pos = book.m_layers.GetTailPosition(); pos; ++index) {
        const CKivLayer* const layer = book.m_layers.GetPrev(pos);
        const bool enabled = holds(*layer) && index < kKivLayerCommands;
        popup.EnableMenuItem(firstId + index, MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
        popup.CheckMenuItem(firstId + index, MF_BYCOMMAND | (layer == current ? MF_CHECKED : MF_UNCHECKED));
    }
}

CKivLayer* LayerOfMenuIndex(const CKivBook& book, int index)
{
    // With 5 layers, index 0 gives list position 4, the tail, and index 5 gives -1, which is
    // refused.
    const int position = book.m_layers.GetCount() - index - 1;
    if (index < 0 || position < 0)
        return nullptr;
    const POSITION pos = book.m_layers.FindIndex(position);
    return pos ? book.m_layers.GetAt(pos) : nullptr;
}
