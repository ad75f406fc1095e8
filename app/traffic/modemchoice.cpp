/*
 * Links a combo box to the device list of a CKivTapiLine through item data that holds each
 * device's index, so an entry's position need not equal its index.
 */
#include "modemchoice.h"

#include "kivtapiline.h"

#include "platform/text/qtext.h"
#include "platform/win/wnd.h"

#include <QtWidgets/QComboBox>

namespace {

// Until the list controls of the platform come, the combo box is Qt's own.
QComboBox* Combo(CWnd* pCombo) { return pCombo ? qobject_cast<QComboBox*>(pCombo->GetWidget()) : nullptr; }

} // namespace

int FillModemChoice(CWnd* pCombo, const CKivTapiLine& line, int nDeviceIndex)
{
    QComboBox* modems = Combo(pCombo);
    if (!modems)
        return nDeviceIndex;
    CString name;
    // Unnamed devices are skipped but still counted: the names A, empty, C give two entries with
    // data 0 and 2. The line must be initialised beforehand.
    for (int index = 0; line.GetDeviceName(index, name); ++index)
        if (!name.IsEmpty())
            modems->addItem(platform::text::ToQString(name.str()), index);
    if (modems->findData(nDeviceIndex) < 0 && modems->count() > 0)
        nDeviceIndex = modems->itemData(0).toInt();
    // With nothing listed findData gives -1, which leaves no entry selected.
    modems->setCurrentIndex(modems->findData(nDeviceIndex));
    return nDeviceIndex;
}

int ChosenModem(CWnd* pCombo, int nDeviceIndex)
{
    const QComboBox* modems = Combo(pCombo);
    return modems && modems->currentIndex() >= 0 ? modems->currentData().toInt() : nDeviceIndex;
}

void ShowDialingLocation(CWnd* pEdit, CKivTapiLine& line)
{
    const char* location = line.GetTranslateCaps(FALSE);
    if (pEdit)
        pEdit->SetWindowText(location ? location : "");
}
