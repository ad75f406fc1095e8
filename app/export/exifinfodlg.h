#pragma once
// CExifInfoDlg: the modeless photo information dialog 132 "EXIF情報": the
// photo the document opened, its position in degrees, minutes and
// seconds, its direction on a compass, title, date and preview, and the
// buttons that show the whole picture, edit the EXIF data and show the
// position on the map. While it is open the photo's position is the first
// view's mark, and a double click on the map is the edit dialog's new
// position. The main frame owns one for the program's life; its window is
// made for a photo and destroyed again. Reading a photo also lives here,
// as the dialog owns the photo it shows. User-interface thread only.

#include "exifphotorecord.h"
#include "exifwindow.h"

#include "platform/win/dialog.h"

#include <memory>

class CExifEditDlg;
class CPhotoDocument;

class CExifInfoDlg : public CDialog {
public:
    enum {
        IDD = 132,
        IDC_FILE_NAME = 132,
        IDC_LATITUDE_DEGREES = 1001,
        IDC_DIRECTION_NAME = 1002,
        IDC_TITLE = 1003,
        IDC_LONGITUDE_DEGREES = 1004,
        IDC_LATITUDE_MINUTES = 1005,
        IDC_LONGITUDE_MINUTES = 1006,
        IDC_LATITUDE_SECONDS = 1007,
        IDC_LONGITUDE_SECONDS = 1008,
        IDC_DATE = 1010,
        IDC_PREVIEW = 1012,
        IDC_COMPASS = 1013,
        IDC_SHOW_PICTURE = 1016,
        IDC_EDIT_DATA = 1019,
        IDC_SHOW_POSITION = 1020,
        IDC_LATITUDE_LABEL = 1147,
        IDC_LONGITUDE_LABEL = 1148,
    };

    CExifInfoDlg();
    ~CExifInfoDlg() override;

    void SetDocument(CPhotoDocument* pDocument) { m_pDocument = pDocument; }
    CPhotoDocument* GetDocument() const { return m_pDocument; }

    // Reads the document's photo and makes the window; FALSE (no window)
    // when the photo cannot be read.
    using CDialog::Create;
    BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = nullptr) override;
    // Reads the document's photo into the open dialog; a photo that cannot
    // be read closes it (FALSE). The edit dialog stays with bKeepEditor;
    // without it, it goes without asking: the caller asked its question
    // first (QueryClosePhoto).
    BOOL OpenPhoto(BOOL bKeepEditor);
    // A position double-clicked on the map (milliseconds of arc, Tokyo
    // datum): the edit dialog's new position when one is open; the photo's
    // datum stays as it was read.
    void SetPickedPosition(LONG latitude, LONG longitude);
    BOOL DestroyWindow() override;
    // Before the photo goes (this dialog closed, another photo opened):
    // the edit dialog's question, asked and answered (a save on はい) while
    // everything stays; FALSE when its save was not made, which keeps the
    // photo, both dialogs and the edit.
    BOOL QueryClosePhoto();
    // The program's end: as QueryClosePhoto, and a save made shows here at
    // once, as a later question may keep the program with this dialog.
    BOOL QueryEnd();
    // The program's end or this dialog's closing, every question agreed
    // to: the windows go without asking again.
    void CloseForEnd();

    // For the edit dialog.
    ExifPhotoRecord GetRecord() const { return m_record; }
    // Whether the photo as read is on the world datum (its tag, or the
    // answer to the question a missing tag asks).
    BOOL IsPhotoWgs84() const { return m_bPhotoWgs84; }
    DWORD GetFileLength() const { return m_nFileLength; }
    void MovePhotoMark();
    void RefreshPhotoMark();
    void HidePhotoMark();
    void UpdateButtons();
    CExifEditDlg* GetEditDialog() const { return m_pEditDlg.get(); }
    CExifWindow& GetPictureWindow() { return m_wndPicture; }

    // Reading: the record, the GPS copy and the preview from the photo
    // library, or from the JPEG loader for a JPEG without EXIF data.
    BOOL ReadPhoto();
    BOOL ReadJpegOnly();
    // The position and direction texts from the GPS copy.
    void FormatPosition();
    void SetHemisphereLabels();
    // The photo's position on the maps' Tokyo datum.
    void ComputeMapPosition();

    ExifPhotoRecord m_record;
    std::unique_ptr<platform::photo::ExifGpsRecord> m_pGps;  // none without the library
    CString m_strPhotoPath;
    DWORD m_nFileLength = 0;
    CString m_strDatum;
    // The photo's position (milliseconds of arc, Tokyo datum).
    BOOL m_bHasPosition = FALSE;
    LONG m_nPhotoLatitude = 0;
    LONG m_nPhotoLongitude = 0;
    BOOL m_bPhotoWgs84 = FALSE;
    LONG m_nPickedLatitude = 0;
    LONG m_nPickedLongitude = 0;
    BOOL m_bMapHasArea = FALSE;

    // The texts of the controls (CP932).
    CString m_strLatitudeLabel, m_strLongitudeLabel;
    CString m_strLatitudeDegrees, m_strLatitudeMinutes, m_strLatitudeSeconds;
    CString m_strLongitudeDegrees, m_strLongitudeMinutes, m_strLongitudeSeconds;
    CString m_strDirectionName;

protected:
    bool PaintsItself() const override { return true; }
    BOOL OnInitDialog() override;
    // Always the members into the controls, whichever way it is asked.
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    void OnCancel() override;
    void OnClose() override;
    void OnDestroy() override;
    void OnPaint() override;
    void OnLButtonDblClk(UINT nFlags, CPoint point) override;
    void OnShowPicture();
    void OnEditData();
    void OnShowPosition();
    DECLARE_COMMAND_MAP()

private:
    // Where the photo's mark is shown and the map centred on it.
    void ShowPhotoPosition();
    // The document's photo read into the open dialog and shown there, the
    // map left as it is; a photo that cannot be read closes the dialog
    // (FALSE).
    BOOL ReadShownPhoto();
    // The file name and length of the document's photo; empty clears them.
    void TakePhotoFile();
    void ClearTexts();
    CRect ItemRect(int nID) const;
    void DrawPreview(CDC& dc);
    // 閉じる, Escape and the close box: as the program's end, asked first.
    void CloseAsked();

    CPhotoDocument* m_pDocument = nullptr;
    std::unique_ptr<CExifEditDlg> m_pEditDlg;
    // The edit dialog of a closed dialog, kept until the next opening: it
    // may be the one whose save closed this dialog, still running.
    std::unique_ptr<CExifEditDlg> m_pRetiredEditDlg;
    CExifWindow m_wndPicture;
};
