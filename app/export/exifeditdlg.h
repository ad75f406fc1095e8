#pragma once
// CExifEditDlg: the modeless dialog 140 "EXIFﾃﾞｰﾀ編集", a child of the photo
// information dialog, in which the user changes the photo's title, date,
// position (double-clicked on the map) and direction (double-clicked on the
// compass or typed) and saves the photo under a name of their choosing.
// The information dialog owns it and makes a new one for every photo.
// CExifSaveConfirmDlg asks whether unsaved changes are to be saved.
// User-interface thread only.

#include "exifphotorecord.h"

#include "platform/win/dialog.h"

class CExifInfoDlg;
class CPhotoDocument;

class CExifSaveConfirmDlg : public CDialog {
public:
    enum { IDD = 143 };
    explicit CExifSaveConfirmDlg(CWnd* pParent = nullptr);
};

class CExifEditDlg : public CDialog {
public:
    enum {
        IDD = 140,
        IDC_LATITUDE_DEGREES = 1001,
        IDC_LONGITUDE_DEGREES = 1004,
        IDC_LATITUDE_MINUTES = 1005,
        IDC_LONGITUDE_MINUTES = 1006,
        IDC_TITLE = 1022,
        IDC_DATE = 1023,
        IDC_DIRECTION = 1034,
        IDC_SAVE = 1035,
        IDC_LATITUDE_SECONDS = 1036,
        IDC_LONGITUDE_SECONDS = 1037,
        IDC_DIRECTION_NAME = 1038,
        IDC_COMPASS = 1039,
        IDC_CONFIRM = 1041,
        IDC_FILE_NAME = 1042,
        IDC_LATITUDE_LABEL = 1145,
        IDC_LONGITUDE_LABEL = 1146,
    };

    explicit CExifEditDlg(CExifInfoDlg* pInfoDlg);

    // Takes the information dialog's record and makes the window.
    using CDialog::Create;
    BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = nullptr) override;
    void SetDocument(CPhotoDocument* pDocument) { m_pDocument = pDocument; }
    // A position picked on the map (milliseconds of arc).
    void SetPosition(LONG latitude, LONG longitude);
    BOOL DestroyWindow() override;
    // What QueryEnd came to.
    enum EndAnswer {
        endLeave,  // nothing to ask, or いいえ: the edits may go
        endSaved,  // はい, and the edits are in the file
        endKeep,   // はい, and the save was not made: the edits must stay
    };
    // The program's end, or the photo's going, asks what the close box
    // asks, and only asks: the window stays with its texts whatever the
    // answer, for the caller to close or keep.
    EndAnswer QueryEnd();

    // The direction (degrees from north, clockwise) of a point in the
    // compass frame; false at its very centre, which has none.
    static bool DirectionFromPoint(const RECT& frame, CPoint point, float& direction);
    // Writes the fields into a copy of the photo at the target (a stored
    // path); TRUE when the file was written.
    BOOL WriteExif(const CString& target);
    // The EXIF fields to write from the dialog's texts; the GPS tags the
    // photo was read with (pRead, none for a photo without EXIF data) that
    // the person did not change stay as they were.
    platform::photo::PhotoExif FillExifFields(const platform::photo::PhotoExif* pRead) const;

    ExifPhotoRecord m_record;
    float m_fDirection = 0;
    UINT m_nDirection = 0;
    BOOL m_bCreated = FALSE;
    BOOL m_bModified = FALSE;
    BOOL m_bSaved = FALSE;
    // What the person changed of the position and the direction.
    BOOL m_bPositionPicked = FALSE;
    BOOL m_bDirectionSet = FALSE;
    CString m_strTitle, m_strDate, m_strFileName, m_strDirectionName;
    CString m_strLatitudeLabel, m_strLongitudeLabel;
    CString m_strLatitudeDegrees, m_strLatitudeMinutes, m_strLatitudeSeconds;
    CString m_strLongitudeDegrees, m_strLongitudeMinutes, m_strLongitudeSeconds;

protected:
    bool PaintsItself() const override { return true; }
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    void OnCancel() override;
    void OnClose() override;
    void OnPaint() override;
    void OnLButtonDblClk(UINT nFlags, CPoint point) override;
    void OnSave();
    void OnConfirmDirection();
    void OnChangeDirection();
    void OnChangeTitle();
    void OnChangeDate();
    DECLARE_COMMAND_MAP()

private:
    void UpdateFields();
    // The file dialog and the write of "保存"; TRUE when the file was written.
    BOOL SaveAs();
    void KeepUnchangedTags(const platform::photo::PhotoExif& read, platform::photo::PhotoExif& exif) const;
    void SetModified();
    // A typed title or date (CP932) taken when it is within its limit in
    // bytes, else refused with the message and the previous text shown.
    void TakeText(int nID, int nLimit, CString& member, const char* refusal);
    CRect CompassRect() const;

    CExifInfoDlg* m_pInfoDlg;
    CPhotoDocument* m_pDocument = nullptr;
    // Pushing the members into the controls is no edit of the user's.
    bool m_bPushing = false;
};
