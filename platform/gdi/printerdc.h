#pragma once
// A device context on a printer: each page is drawn into an image of the
// printable area at the printer's resolution and handed to the printer
// when the page ends, so that everything a screen context draws prints the
// same. Coordinates start at the printable area's top-left corner, as on
// the old platform's printers. The printer is the user's default CUPS
// printer, or a PDF file where tests choose the paper and resolution. A
// preview context prints nothing: it keeps its pages as images, drawn as
// the printer would print them.
// The owner keeps the printer alive while the context prints; the
// user-interface thread only.

#include "dc.h"

#include <QImage>
#include <QPainter>

#include <vector>

class QPrinter;

// Holds the page image ahead of the context that draws on it.
struct CPrinterPage {
    QImage page{1, 1, QImage::Format_RGB32};
};

class CPrinterDC : private CPrinterPage, public CDC {
public:
    explicit CPrinterDC(QPrinter* printer, bool bPreview = false);
    ~CPrinterDC() override;

    // LOGPIXELSX and LOGPIXELSY are the printer's resolution, HORZRES and
    // VERTRES the printable area in its pixels; the rest as any context.
    int GetDeviceCaps(int index) const override;

    // A page's image must stay below this size in bytes.
    static constexpr long long kLargestPageBytes = 1LL << 31;

    // Each returns a positive value, or 0 (SP_ERROR) when the printer
    // refuses, the page's image cannot be made, or the call comes out of
    // order.
    int StartDoc(const char* docName);
    int StartPage();
    int EndPage();
    int EndDoc();
    // Ends the document without its unfinished page.
    int AbortDoc();

    // The pages a preview context ended, in order.
    const std::vector<QImage>& GetPreviewPages() const { return m_previewPages; }

private:
    QSize PageSize() const;

    bool IsPrinting() const { return m_bPreview ? m_bPreviewDoc : m_painter.isActive(); }

    QPrinter* m_pPrinter;
    const bool m_bPreview;
    bool m_bPreviewDoc = false;
    std::vector<QImage> m_previewPages;
    QPainter m_painter;
    bool m_bPageOpen = false;
    int m_nPages = 0;
};
