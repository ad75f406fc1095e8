// The geographic dictionary's command (32845), which the information item
// "地理情報事典" also sends.

#include "kivdoc.h"

#include "platform/win/cmdui.h"

void CKivDoc::OnGeoDictionary() { m_pDictionaryHost->OpenDictionary(); }

void CKivDoc::OnUpdateGeoDictionary(CCmdUI* pCmdUI) { pCmdUI->Enable(m_pDictionaryHost->CanOpenDictionary()); }
