/*
 * Prints page by page: drawing fills an in-memory image, and ending the page paints it on the
 * printer or, in preview, keeps it. The calls run StartDoc, then StartPage and EndPage for each
 * page, then EndDoc or AbortDoc; one out of turn returns 0. The base context is given the address
 * of one image object, whose contents alone are replaced.
 */
#include "printerdc.h"

#include "platform/text/qtext.h"

#include <QPrinter>

CPrinterDC::CPrinterDC(QPrinter* printer, bool bPreview) : CDC(&page), m_pPrinter(printer), m_bPreview(bPreview) {}

CPrinterDC::~CPrinterDC() { AbortDoc(); }

QSize CPrinterDC::PageSize() const
{
    return m_pPrinter->pageLayout().paintRectPixels(m_pPrinter->resolution()).size();
}

int CPrinterDC::GetDeviceCaps(int index) const
{
    switch (index) {
    case LOGPIXELSX:
    case LOGPIXELSY: return m_pPrinter->resolution();
    case HORZRES: return PageSize().width();
    case VERTRES: return PageSize().height();
    default: return CDC::GetDeviceCaps(index);
    }
}

int CPrinterDC::StartDoc(const char* docName)
{
    if (!m_pPrinter || IsPrinting())
        return 0;
    m_pPrinter->setDocName(platform::text::ToQString(docName ? docName : ""));
    m_nPages = 0;
    if (m_bPreview) {
        m_previewPages.clear();
        m_bPreviewDoc = true;
        return 1;
    }
    return m_painter.begin(m_pPrinter) ? 1 : 0;
}

int CPrinterDC::StartPage()
{
    if (!IsPrinting() || m_bPageOpen)
        return 0;
    // QPainter::begin already opened the printer's first page, so a new one is asked for only from
    // the second on.
    if (m_nPages > 0 && !m_bPreview && !m_pPrinter->newPage())
        return 0;
    // A page image of 2 GiB or more is refused before it is asked for: at
    // such a paper and resolution the allocation fails, or takes the
    // machine's memory before it does.
    const QSize size = PageSize();
    // Four bytes a pixel, in 64 bits because an int would overflow: 23170 by 23170 pixels make
    // 2147395600 bytes and pass, 23171 by 23171 are refused.
    if (static_cast<long long>(size.width()) * size.height() * 4 >= kLargestPageBytes)
        return 0;
    QImage blank(size, QImage::Format_RGB32);
    if (blank.isNull())
        return 0;
    blank.fill(Qt::white);
    page = std::move(blank);
    m_bPageOpen = true;
    return 1;
}

int CPrinterDC::EndPage()
{
    if (!m_bPageOpen)
        return 0;
    if (m_bPreview)
        m_previewPages.push_back(std::move(page));
    else
        m_painter.drawImage(0, 0, page);
    page = QImage(1, 1, QImage::Format_RGB32);
    m_bPageOpen = false;
    ++m_nPages;
    return 1;
}

int CPrinterDC::EndDoc()
{
    if (!IsPrinting())
        return 0;
    if (m_bPageOpen)
        EndPage();
    if (m_bPreview) {
        m_bPreviewDoc = false;
        return 1;
    }
    return m_painter.end() ? 1 : 0;
}

int CPrinterDC::AbortDoc()
{
    if (!IsPrinting())
        return 0;
    m_bPageOpen = false;
    page = QImage(1, 1, QImage::Format_RGB32);
    if (m_bPreview) {
        m_bPreviewDoc = false;
        return 1;
    }
    // With no page ended the whole job is dropped; otherwise ending the painter lets the earlier
    // pages through.
    if (m_nPages == 0)
        m_pPrinter->abort();
    m_painter.end();
    return 1;
}
