#pragma once
// CExifWindow: the top-level window that shows a photo's whole picture at
// its real size, centred on light grey when it is smaller than the window
// and scrolled (scroll bars, their keys, the mouse wheel) when it is
// larger. The photo information dialog owns one and opens it on the photo
// it shows (photo mode); the geographic dictionary makes one for a picture
// file of its own and is told when it closes (picture mode). The window
// reads the picture itself. User-interface thread only.

#include "platform/photo/photolibrary.h"
#include "platform/win/wnd.h"

class CExifInfoDlg;
class CPhotoDocument;

// The owner of a picture-mode window, told when the window has closed (from
// inside the window's close handler: the window object must outlive it).
class CPictureWindowOwner {
public:
    virtual void OnBirdViewClosed() = 0;

protected:
    ~CPictureWindowOwner() = default;
};

class CExifWindow : public CWnd {
    DECLARE_DYNCREATE(CExifWindow)
public:
    CExifWindow();
    // Picture mode: the picture file at path, for pOwner.
    CExifWindow(const CString& path, CPictureWindowOwner* pOwner);
    ~CExifWindow() override;

    // The class name to create the window with.
    CString GetWndClassName() const { return m_strClassName; }

    // Photo mode: the parent is the information dialog: its document, photo
    // and picture size; FALSE (no window, "画像ファイルエラー" told) when
    // the picture cannot be read. Picture mode: a picture that cannot be
    // read leaves the window grey.
    BOOL Create(const char* lpszClassName, const char* lpszWindowName, DWORD dwStyle, const RECT& rect,
                CWnd* pParentWnd, UINT nID, CCreateContext* pContext = nullptr) override;
    void SetDocument(CPhotoDocument* pDocument) { m_pDocument = pDocument; }
    BOOL IsCreated() const { return m_bCreated; }

    // Reads the photo's picture into the window's DIB: 0, or the library's
    // status (1002 memory, 1003 a picture nothing reads).
    int LoadPicture();

    // The scroll step of one axis: three times the picture's share of the
    // client, at least 1, and 1 for a client without size.
    static int ScrollStep(int pictureSize, int clientSize);
    // Where the picture's corner goes in the client for the scroll positions.
    CPoint PictureOrigin() const;

    int m_nPictureWidth = 0;
    int m_nPictureHeight = 0;
    int m_nScrollX = 0;
    int m_nScrollY = 0;
    int m_nClientWidth = 0;
    int m_nClientHeight = 0;

protected:
    void OnPaint() override;
    void OnSize(UINT nType, int cx, int cy) override;
    void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) override;
    void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) override;
    BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt) override;
    void OnMouseMove(UINT nFlags, CPoint point) override;
    void OnSetFocus(CWnd* pOldWnd) override;
    void OnClose() override;

private:
    BOOL CreatePictureWindow(const char* lpszClassName, const char* lpszWindowName, const RECT& rect,
                             CWnd* pParentWnd, UINT nID, CCreateContext* pContext);
    // The window grown so that its client area, the scroll bars it shows
    // aside, has the size of the creation rectangle.
    void FitWindowToClient(const RECT& rect);
    void UpdateScrollBars(int clientWidth, int clientHeight);
    // One axis of a scroll message: the new position.
    int Scrolled(UINT nSBCode, UINT nPos, int position, int pictureSize, int clientSize) const;

    CString m_strClassName;
    BOOL m_bCreated = FALSE;
    CExifInfoDlg* m_pInfoDlg = nullptr;
    CPictureWindowOwner* m_pPictureOwner = nullptr;
    CPhotoDocument* m_pDocument = nullptr;
    CString m_strPath;
    DWORD m_nFileLength = 0;
    platform::photo::PhotoDib m_dib;  // header and bits
    bool m_bUpdatingBars = false;     // showing a bar resizes the client
};
