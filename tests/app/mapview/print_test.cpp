// Printing the sample atlas's map with the real control on a PDF printer:
// the settings sheet and its miniature, the printed page read back with
// pdftoppm against the control's own map image, the preview against the
// PDF, a machine without a printer, and a map window wider than the screen.

#include "sampleprogramtest.h"

#include "app/menuuser.h"

#include "support/dialogdriver.h"
#include "support/imagecheck.h"
#include "support/listchoice.h"
#include "support/messageboxrecorder.h"
#include "support/privatecups.h"
#include "support/sampleatlas.h"
#include "support/tempfolder.h"
#include "support/winsupport.h"

#include "app/overlays/kivprmaindlg.h"
#include "app/shell/mainframe.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/printerdefaults.h"
#include "platform/text/cp932.h"
#include "platform/win/commandids.h"
#include "platform/win/printpreview.h"
#include "platform/win/printsetupdialog.h"
#include "platform/win/winapp.h"

#include <QtCore/QProcess>
#include <QtGui/QPageLayout>
#include <QtPrintSupport/QPrinter>
#include <QtGui/QImage>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTabWidget>
#include <QtGui/QScreen>
#include <QtTest/QTest>
#include <QtWidgets/QToolBar>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

using namespace programtest;

constexpr int kDpi = 300;
constexpr short kA4 = 9;

// The first page of a PDF file as pdftoppm renders it.
QImage RenderedPage(const std::string& pdf, const std::string& stem)
{
    QProcess render;
    render.start("pdftoppm", {"-r", QString::number(kDpi), "-png", "-f", "1", "-l", "1", "-singlefile",
                              QString::fromStdString(pdf), QString::fromStdString(stem)});
    if (!render.waitForFinished(60000) || render.exitCode() != 0)
        return {};
    return QImage(QString::fromStdString(stem + ".png")).convertToFormat(QImage::Format_RGB32);
}

bool Near(QRgb a, QRgb b, int tolerance)
{
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

// Whether the 3 x 3 pixels round (x, y) share one colour, so that a
// stretched copy shows that colour whatever its rounding.
bool Uniform(const QImage& image, int x, int y)
{
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (image.pixel(x + dx, y + dy) != image.pixel(x, y))
                return false;
    return true;
}

int DarkPixels(const QImage& image, const QRect& area)
{
    int count = 0;
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            count += qGray(image.pixel(x, y)) < 64 ? 1 : 0;
    return count;
}

// A person answering the modal windows as they come up, each by its title,
// in the order given: what the program opens of itself before the window
// the test waits for. A window that is not the one expected next, or
// comes after the last, is closed, so that the test ends and tells.
class ModalAnswers {
public:
    using Answer = std::pair<QString, std::function<void(QWidget*)>>;
    explicit ModalAnswers(std::vector<Answer> answers) : m_answers(std::move(answers))
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (m_busy || !modal)
                return;
            if (m_next >= m_answers.size() || modal->windowTitle() != m_answers[m_next].first) {
                modal->close();
                return;
            }
            m_busy = true;
            m_answers[m_next++].second(modal);
            m_busy = false;
        });
        m_timer.start();
    }
    bool AllAnswered() const { return m_next == m_answers.size(); }

private:
    std::vector<Answer> m_answers;
    size_t m_next = 0;
    bool m_busy = false;
    QTimer m_timer;
};

// The print setup answered: the printers it lists noted, the printer and
// the orientation chosen, and when asked the paper by its name and the
// source by its line (the first line is the printer's own default).
ModalAnswers::Answer ChoosePrinter(const QString& name, bool landscape, QStringList* listed = nullptr,
                                   const QString& paper = {}, int sourceLine = 0)
{
    return {"プリンタの設定", [=](QWidget* setup) {
                auto* printers = wintest::Find<QComboBox>(setup, CPrintSetupDialog::IDC_PRINTER);
                ASSERT_NE(printers, nullptr);
                for (int i = 0; listed && i < printers->count(); ++i)
                    *listed << printers->itemText(i);
                wintest::ChooseLine(printers, name);
                if (!paper.isEmpty())
                    wintest::ChooseLine(wintest::Find<QComboBox>(setup, CPrintSetupDialog::IDC_PAPER), paper);
                if (sourceLine) {
                    auto* sources = wintest::Find<QComboBox>(setup, CPrintSetupDialog::IDC_SOURCE);
                    ASSERT_GT(sources->count(), sourceLine);
                    wintest::ChooseLine(sources, sources->itemText(sourceLine));
                }
                wintest::Find<QRadioButton>(setup, landscape ? CPrintSetupDialog::IDC_LANDSCAPE
                                                             : CPrintSetupDialog::IDC_PORTRAIT)
                    ->click();
                wintest::Click(setup, IDOK);
            }};
}

class PrintTest : public SampleProgramTest {
protected:
    ~PrintTest() override { UseSystemDefaultPrinter(); }

    void StartOnTokyo()
    {
        ASSERT_TRUE(Start(m_run));
        ASSERT_TRUE(Map().MoveTo(Msec(kTokyoStation.latitude), Msec(kTokyoStation.longitude), lmNoChange, 150000));
        Map().UpdateWindow();
        m_view = dynamic_cast<CKivView*>(m_frame->GetActiveView());
        ASSERT_NE(m_view, nullptr);
    }
    // The control's own picture of a rectangle of its window.
    QImage MapImage(const CRect& source) const
    {
        QImage image(source.Width(), source.Height(), QImage::Format_RGB32);
        CDC dc(&image);
        Map().GetMapImage(static_cast<LONG>(dc.GetSafeHdc()), 0, 0, source.Width(), source.Height(), source.left,
                          source.top);
        return image;
    }
    // The control's picture of the source, caption aside, in the page's
    // map area: sampled where the picture is of one colour round a pixel.
    void ExpectMapPrinted(const QImage& page, const CRect& source, const CRect& area) const
    {
        const QImage map = MapImage(source);
        int samples = 0, matches = 0;
        for (int y = 2; y < map.height() - 40; y += 5)
            for (int x = 2; x < map.width() - 2; x += 5) {
                if (!Uniform(map, x, y))
                    continue;
                const QPoint at(area.left + static_cast<int>((x + 0.5) * area.Width() / source.Width()),
                                area.top + static_cast<int>((y + 0.5) * area.Height() / source.Height()));
                ++samples;
                matches += Near(page.pixel(at), map.pixel(x, y), 24) ? 1 : 0;
            }
        ASSERT_GT(samples, 500);
        EXPECT_GT(matches, samples * 95 / 100) << SavedAs(page, "print-page");
    }
    static QImage Miniature(QWidget* sheet)
    {
        QWidget* preview = sheet->findChild<QWidget*>("1100");
        return preview ? preview->grab().toImage() : QImage();
    }
    static void Edit(QWidget* sheet, int nID, const char* text)
    {
        auto* edit = wintest::Find<QLineEdit>(sheet, nID);
        ASSERT_NE(edit, nullptr) << nID;
        edit->setText(text);
    }
    // The settings sheet opened from the File menu's print item, the steps
    // run inside it.
    // The windows the program opens before the sheet are answered first.
    void WithSheet(std::vector<std::function<void(QWidget*)>> steps, std::vector<ModalAnswers::Answer> first = {})
    {
        if (first.empty()) {
            wintest::WhileModal(std::move(steps));
            m_view->SendMessage(WM_COMMAND, 32792);
            QCoreApplication::sendPostedEvents();
            return;
        }
        first.emplace_back("印刷設定", [steps = std::move(steps)](QWidget* sheet) {
            for (const auto& step : steps)
                step(sheet);
        });
        ModalAnswers answers(std::move(first));
        m_view->SendMessage(WM_COMMAND, 32792);
        QCoreApplication::sendPostedEvents();
        EXPECT_TRUE(answers.AllAnswered());
    }
    // The tool bar's button of the command clicked.
    void ClickToolBarButton(UINT nID)
    {
        auto* bar = qobject_cast<QToolBar*>(m_frame->m_wndIconBar.GetWidget());
        ASSERT_NE(bar, nullptr);
        const int index = m_frame->m_wndIconBar.CommandToIndex(nID);
        ASSERT_GE(index, 0);
        QWidget* button = bar->widgetForAction(bar->actions().value(index));
        ASSERT_TRUE(button && button->isVisible()) << "the button shows";
        QTest::mouseClick(button, Qt::LeftButton);
        QCoreApplication::sendPostedEvents();
    }
    // The pages the printer's completed jobs brought, the last one rendered.
    QImage LastPrintedPage(PrivateCups& cups, int jobs, const char* printer)
    {
        const std::vector<std::string> documents = cups.Jobs(jobs, printer);
        if (documents.size() != static_cast<size_t>(jobs))
            return {};
        m_folder.Write("job.pdf", documents.back());
        return RenderedPage(m_folder / "job.pdf", m_folder / "job");
    }

    // The sample's places the map window shows, as its pixels.
    std::vector<std::pair<const char*, POINT>> PlacesShown() const
    {
        CRect client;
        Map().GetClientRect(&client);
        std::vector<std::pair<const char*, POINT>> shown;
        for (const SamplePlace& place : {kTokyoStation, kPalaceGardens, kMiddleOfTokyoBay, kYokohamaStation}) {
            POINT at{0, 0};
            if (Map().GetLogPoint(Msec(place.latitude), Msec(place.longitude), &at.x, &at.y) &&
                client.PtInRect(at))
                shown.emplace_back(place.name, at);
        }
        return shown;
    }
    // Previews the map from the sheet (after the steps run in it), prints
    // the previewed page with the preview's own print button, and checks
    // the page that reaches the print server against the preview: each
    // named place and the map window's whole picture where they were shown.
    void ExpectPrintedAsPreviewed(PrivateCups& cups, std::function<void(QWidget*)> steps,
                                  std::vector<ModalAnswers::Answer> beforeTheSheet = {})
    {
        WithSheet({steps, [&](QWidget* sheet) { wintest::Click(sheet, ID_FILE_PRINT_PREVIEW); }},
                  std::move(beforeTheSheet));
        CPrintPreviewDlg* preview = m_view->GetPrintPreview();
        ASSERT_NE(preview, nullptr) << "the preview shows";
        ASSERT_EQ(preview->GetPages().size(), 1u);
        const QImage shown = preview->GetPages().front();
        const CPrintJob& job = m_frame->m_printJob;
        const CRect source = job.GetSource();
        const CRect area = job.GetMapArea();

        for (const QPushButton* button : preview->GetWidget()->findChildren<QPushButton*>())
            EXPECT_FALSE(button->text().isEmpty()) << "every button of the preview says what it does";
        ASSERT_NE(wintest::Find<QPushButton>(preview->GetWidget(), AFX_ID_PREVIEW_PRINT), nullptr);
        wintest::Click(preview->GetWidget(), AFX_ID_PREVIEW_PRINT);
        // The settings come back after the preview.
        wintest::WhileModal({[](QWidget* sheet) { sheet->close(); }});
        QCoreApplication::sendPostedEvents();
        EXPECT_EQ(m_view->GetPrintPreview(), nullptr) << "printing ends the preview";

        const std::vector<std::string> jobs = cups.Jobs(1);
        ASSERT_EQ(jobs.size(), 1u) << "the previewed page reaches the print server";
        m_folder.Write("job.pdf", jobs[0]);
        const QImage page = RenderedPage(m_folder / "job.pdf", m_folder / "job");
        ASSERT_FALSE(page.isNull());
        // The preview is the printable area; the printed page is the paper.
        QPrinter* printer = AfxGetApp()->GetPrinter();
        ASSERT_NE(printer, nullptr);
        const QPoint corner = printer->pageLayout().paintRectPixels(printer->resolution()).topLeft();
        const auto onPage = [&](POINT pixel) {
            return QPoint(area.left + static_cast<int>((pixel.x + 0.5) * area.Width() / source.Width()),
                          area.top + static_cast<int>((pixel.y + 0.5) * area.Height() / source.Height()));
        };
        const std::vector<std::pair<const char*, POINT>> places = PlacesShown();
        ASSERT_GE(places.size(), 2u) << "the map shows the sample's places";
        for (const auto& [name, pixel] : places) {
            const QPoint at = onPage(pixel);
            EXPECT_TRUE(Near(MeanAround(page, at + corner), MeanAround(shown, at), 32))
                << name << " is printed where the preview shows it";
        }
        CRect printed = area;
        printed.OffsetRect(corner.x(), corner.y());
        ExpectMapPrinted(page, source, printed);
        ExpectMapPrinted(shown, source, area);
    }
    // The mean colour of the 7 x 7 pixels round a point.
    static QRgb MeanAround(const QImage& image, QPoint at)
    {
        int red = 0, green = 0, blue = 0, count = 0;
        for (int dy = -3; dy <= 3; ++dy)
            for (int dx = -3; dx <= 3; ++dx) {
                const QPoint point = at + QPoint(dx, dy);
                if (!image.rect().contains(point))
                    continue;
                const QRgb pixel = image.pixel(point);
                red += qRed(pixel);
                green += qGreen(pixel);
                blue += qBlue(pixel);
                ++count;
            }
        return count ? qRgb(red / count, green / count, blue / count) : qRgb(0, 0, 0);
    }

    TempFolder m_folder;
    ProgramRun m_run;
    CKivView* m_view = nullptr;
};

TEST_F(PrintTest, TheSheetPrintsTheMapAtItsScaleAndMarginsWithTitleCaptionAndScaleBar)
{
    const std::string pdf = m_folder / "map.pdf";
    UsePdfPrinter(QString::fromStdString(pdf), kA4, DMORIENT_PORTRAIT, kDpi);
    StartOnTokyo();

    WithSheet({[&](QWidget* sheet) {
        EXPECT_EQ(sheet->windowTitle(), "印刷設定");
        const QImage first = Miniature(sheet);
        ASSERT_FALSE(first.isNull());
        sheet->findChild<QTabWidget*>()->setCurrentIndex(0);
        Edit(sheet, 272, "50");
        const QImage smaller = Miniature(sheet);
        EXPECT_NE(first, smaller) << "a change of scale shows in the miniature";
        sheet->findChild<QTabWidget*>()->setCurrentIndex(1);
        Edit(sheet, 267, "30");
        EXPECT_NE(smaller, Miniature(sheet)) << "so does a change of margin";
        wintest::Click(sheet, 57607);
    }});
    ASSERT_TRUE(std::filesystem::exists(pdf)) << "printed";
    EXPECT_TRUE(m_frame->IsWindowEnabled()) << "the main window is enabled again after printing";
    const CPrintJob& job = m_frame->m_printJob;
    EXPECT_EQ(job.m_nScale, 50);
    EXPECT_EQ(job.m_rcMargins.left, 30);
    EXPECT_EQ(job.GetBandCount(), 0) << "the bands are released";

    const QImage page = RenderedPage(pdf, m_folder / "page");
    ASSERT_FALSE(page.isNull());
    const CRect source = job.GetSource();
    const CRect area = job.GetMapArea();
    // 30 mm and 10 mm in; a screen pixel at 50 % is 0.5 x 25.4 / R mm.
    EXPECT_NEAR(area.left, 30 * kDpi / 25.4, 1);
    EXPECT_NEAR(area.top, 10 * kDpi / 25.4, 1);
    const double scale = 0.5 * kDpi / (10.0 * 10.0);
    EXPECT_NEAR(area.Width(), source.Width() * scale, 2);
    EXPECT_NEAR(area.Height(), source.Height() * scale, 2);

    ExpectMapPrinted(page, source, area);
    EXPECT_GT(qGray(page.pixel(area.left - 5, area.CenterPoint().y)), 240) << "white margin";

    EXPECT_GT(DarkPixels(page, QRect(area.left, area.top - 100, area.Width() / 2, 100)), 100) << "the title";
    EXPECT_GT(DarkPixels(page, QRect(area.right - area.Width() / 3, area.bottom, area.Width() / 3, 100)), 100)
        << "the scale bar";
    EXPECT_EQ(DarkPixels(page, QRect(area.left, area.bottom + 2, area.Width() / 2, 100)), 0)
        << "nothing below the map's left half";
}

// The title is typed on its page and 印刷 pressed at once, the page never
// left: the page is printed under that title.
TEST_F(PrintTest, ATitleTypedJustBeforePrintingIsPrinted)
{
    const std::string pdf = m_folder / "titled.pdf";
    UsePdfPrinter(QString::fromStdString(pdf), kA4, DMORIENT_PORTRAIT, kDpi);
    StartOnTokyo();
    WithSheet({[&](QWidget* sheet) {
        sheet->findChild<QTabWidget*>()->setCurrentIndex(2);
        Edit(sheet, 265, "皇居と東京駅");
        wintest::Click(sheet, 57607);
    }});
    ASSERT_TRUE(std::filesystem::exists(pdf)) << "printed";
    EXPECT_EQ(platform::text::Cp932ToUtf8(m_frame->m_printJob.m_strTitle.view()), "皇居と東京駅");
}

TEST_F(PrintTest, ThePreviewShowsThePageThePrinterPrints)
{
    const std::string pdf = m_folder / "map.pdf";
    UsePdfPrinter(QString::fromStdString(pdf), kA4, DMORIENT_PORTRAIT, kDpi);
    StartOnTokyo();
    WithSheet({[&](QWidget* sheet) { wintest::Click(sheet, 57609); }});
    CPrintPreviewDlg* preview = m_view->GetPrintPreview();
    ASSERT_NE(preview, nullptr) << "the preview shows";
    ASSERT_EQ(preview->GetPages().size(), 1u);
    const QImage shown = preview->GetPages().front();
    preview->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_CLOSE);
    EXPECT_EQ(m_view->GetPrintPreview(), nullptr);
    bool reopened = false;
    wintest::WhileModal({[&](QWidget* sheet) {
        reopened = sheet->windowTitle() == "印刷設定";
        sheet->close();
    }});
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(reopened) << "the settings the preview came from come back";

    m_view->SendMessage(WM_COMMAND, 57607);
    const QImage page = RenderedPage(pdf, m_folder / "page");
    ASSERT_FALSE(page.isNull());
    // pdftoppm rounds the page's size in pixels its own way.
    EXPECT_LE(std::abs(page.width() - shown.width()), 1);
    EXPECT_LE(std::abs(page.height() - shown.height()), 1);
    const QRect common = page.rect().intersected(shown.rect());
    int differing = 0, dark = 0;
    for (int y = 0; y < common.height(); y += 3)
        for (int x = 0; x < common.width(); x += 3) {
            differing += Near(page.pixel(x, y), shown.pixel(x, y), 24) ? 0 : 1;
            dark += qGray(shown.pixel(x, y)) < 128 ? 1 : 0;
        }
    EXPECT_GT(dark, 1000) << "the preview shows the map";
    EXPECT_LT(differing, common.width() * common.height() / 9 / 100) << SavedAs(shown, "preview-page");
}

TEST_F(PrintTest, WithoutADefaultPrinterTheSheetSaysSoAndNothingPrints)
{
    UseNoPrinter();
    StartOnTokyo();
    wintest::MessageBoxRecorder boxes;
    std::string message;
    WithSheet({[&](QWidget* sheet) {
        ASSERT_NE(m_frame->m_dlgPrintMessage.GetSafeHwnd(), HWND(0));
        message = platform::text::Cp932ToUtf8(m_frame->m_dlgPrintMessage.m_strMessage.view());
        wintest::Click(sheet, 57607);
    }});
    EXPECT_EQ(message, "通常使うプリンタが指定されていません。\nデスクトップのプリンタの設定か、CUPS (http://localhost:631/) で通常使うプリンタを指定してください。");
    EXPECT_EQ(m_frame->m_printJob.GetBandCount(), 0) << "nothing left allocated";
    m_view->SendMessage(WM_COMMAND, 57609);
    EXPECT_EQ(m_view->GetPrintPreview(), nullptr) << "no preview either";
    // The print and the preview asked for each say why nothing comes.
    ASSERT_EQ(boxes.Texts().size(), 2u);
    for (const std::string& text : boxes.Texts())
        EXPECT_EQ(text.rfind("プリンタがインストールされていません。", 0), 0u) << text;
}

// The print setup ends any selection on the map, but the map-server bar's
// button stays the script's: a script that asks for no area has none
// after the setup as before it.
TEST_F(PrintTest, ThePrintSetupGivesTheMapServerBarNoButton)
{
    UseNoPrinter();
    StartOnTokyo();
    m_folder.Write("tour.mps", "zazodoraz script;\r\npoint pos=\"35.681,139.767\" str=\"A\";\r\n"
                               "message str=\"Hello\";\r\n");
    ASSERT_NE(AfxGetApp()->OpenDocumentFile((m_folder / "tour.mps").c_str()), nullptr);
    CMessageDialogBar& bar = m_frame->m_wndMessageBar;
    ASSERT_TRUE(wintest::PumpUntil([&] { return bar.IsWindowVisible() != FALSE; })) << "the script's bar never showed";
    const CWnd* button = bar.GetDlgItem(CMessageDialogBar::IDC_MODE);
    ASSERT_NE(button, nullptr);
    ASSERT_FALSE(button->IsWindowVisible());
    WithSheet({[](QWidget* sheet) { sheet->close(); }});
    EXPECT_FALSE(button->IsWindowVisible()) << "a button that does nothing";
}

TEST_F(PrintTest, AtlasSizeHoldsTheScaleAndTheCloseBoxKeepsTheEdits)
{
    UsePdfPrinter(QString::fromStdString(m_folder / "map.pdf"), kA4, DMORIENT_PORTRAIT, kDpi);
    StartOnTokyo();
    WithSheet({[&](QWidget* sheet) {
        auto* atlasSize = wintest::Find<QRadioButton>(sheet, 274);
        ASSERT_TRUE(atlasSize->isEnabled()) << "the block under the centre is an atlas page";
        atlasSize->click();
        Edit(sheet, 272, "150");
        sheet->findChild<QTabWidget*>()->setCurrentIndex(1);
        Edit(sheet, 269, "12");
        sheet->close();
    }});
    const CPrintJob& job = m_frame->m_printJob;
    EXPECT_EQ(job.m_nSizeMode, 0);
    EXPECT_EQ(job.m_nScale, 100) << "150 % of an atlas page goes back to 100 %";
    EXPECT_EQ(job.m_rcMargins.bottom, 12);
    EXPECT_FALSE(std::filesystem::exists(m_folder / "map.pdf")) << "closing prints nothing";
}

// At the atlas's size the sheet fits the page to the atlas's map once; a
// scale the person then typed stays through the preview: the sheet shown
// again after it does not fit the page anew.
TEST_F(PrintTest, AnAtlasScaleTypedBeforeThePreviewComesBackWithTheSheet)
{
    UsePdfPrinter(QString::fromStdString(m_folder / "map.pdf"), kA4, DMORIENT_PORTRAIT, kDpi);
    StartOnTokyo();
    QString fitted;
    WithSheet({[&](QWidget* sheet) {
        wintest::Find<QRadioButton>(sheet, 274)->click();
        fitted = wintest::Find<QLineEdit>(sheet, 272)->text();
        Edit(sheet, 272, "110");
        wintest::Click(sheet, 57609);
    }});
    EXPECT_NE(fitted, "110");
    CPrintPreviewDlg* preview = m_view->GetPrintPreview();
    ASSERT_NE(preview, nullptr) << "the preview shows";
    preview->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_CLOSE);
    QString shown;
    wintest::WhileModal({[&](QWidget* sheet) {
        shown = wintest::Find<QLineEdit>(sheet, 272)->text();
        sheet->close();
    }});
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(shown, "110") << "fitted at first to " << fitted.toStdString();
    EXPECT_EQ(m_frame->m_printJob.m_nScale, 110);
}

// A band selected on the map, printed and previewed at the atlas's size
// with the sheet's "矩形で指定した範囲を印刷" chosen, as the sheet shows it:
// the page is the band, not the atlas page under the map's centre.
TEST_F(PrintTest, ABandPrintedAtTheAtlasSizeIsTheBand)
{
    const std::string pdf = m_folder / "map.pdf";
    UsePdfPrinter(QString::fromStdString(pdf), kA4, DMORIENT_PORTRAIT, kDpi);
    StartOnTokyo();
    const CRect band(100, 80, 300, 240);
    for (const UINT command : {ID_FILE_PRINT_PREVIEW, ID_FILE_PRINT}) {
        SCOPED_TRACE(command == ID_FILE_PRINT ? "printed" : "previewed");
        ASSERT_TRUE(ChooseMenuRow(m_frame, 32791));
        Drag(QPoint(band.left, band.top), QPoint(band.right, band.bottom));
        WithSheet({[&](QWidget* sheet) {
            auto* atlasSize = wintest::Find<QRadioButton>(sheet, CKivPrModeDlg::IDC_ATLAS_SIZE);
            auto* selection = wintest::Find<QRadioButton>(sheet, CKivPrAreaDlg::IDC_SELECTION);
            ASSERT_TRUE(atlasSize && selection);
            ASSERT_TRUE(selection->isEnabled()) << "the band is offered";
            selection->click();
            ASSERT_TRUE(atlasSize->isEnabled());
            atlasSize->click();
            ASSERT_TRUE(selection->isChecked());
            wintest::Click(sheet, static_cast<int>(command));
        }});
        const CPrintJob& job = m_frame->m_printJob;
        QImage page;
        CRect area;
        if (command == ID_FILE_PRINT_PREVIEW) {
            CPrintPreviewDlg* preview = m_view->GetPrintPreview();
            ASSERT_NE(preview, nullptr) << "the preview shows";
            ASSERT_EQ(preview->GetPages().size(), 1u);
            page = preview->GetPages().front();
            area = job.GetMapArea();
            EXPECT_LE(std::abs(job.GetSource().Width() - band.Width()), 1) << "the band, not the page";
            EXPECT_LE(std::abs(job.GetSource().Height() - band.Height()), 1);
            preview->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_CLOSE);
            // The settings come back after the preview, the band still chosen.
            bool bandChosen = false;
            wintest::WhileModal({[&](QWidget* sheet) {
                const auto* selection = wintest::Find<QRadioButton>(sheet, CKivPrAreaDlg::IDC_SELECTION);
                bandChosen = selection && selection->isChecked();
                sheet->close();
            }});
            QCoreApplication::sendPostedEvents();
            EXPECT_TRUE(bandChosen);
        } else {
            ASSERT_TRUE(std::filesystem::exists(pdf)) << "printed";
            EXPECT_LE(std::abs(job.GetSource().Width() - band.Width()), 1) << "the band, not the page";
            EXPECT_LE(std::abs(job.GetSource().Height() - band.Height()), 1);
            area = job.GetMapArea();
            page = RenderedPage(pdf, m_folder / "page");
        }
        ASSERT_FALSE(page.isNull());
        ExpectMapPrinted(page, job.GetSource(), area);
    }
}

TEST_F(PrintTest, AScaleThatStretchesTooFarIsRefusedUntilTheSheetCloses)
{
    UsePdfPrinter(QString::fromStdString(m_folder / "map.pdf"), kA4, DMORIENT_PORTRAIT, kDpi);
    StartOnTokyo();
    std::string message;
    WithSheet({[&](QWidget* sheet) {
        Edit(sheet, 272, "300");
        wintest::Click(sheet, 57607);
        ASSERT_TRUE(sheet->isVisible()) << "the sheet stays";
        message = platform::text::Cp932ToUtf8(m_frame->m_dlgPrintMessage.m_strMessage.view());
        m_frame->m_dlgPrintMessage.DestroyWindow();
        sheet->close();
    }});
    EXPECT_EQ(message, "この倍率では正しく印刷されません。\n倍率を小さくしてください。");
    EXPECT_EQ(m_frame->m_printJob.m_nScale, 100) << "closing forces the scale back";
    EXPECT_FALSE(std::filesystem::exists(m_folder / "map.pdf"));
}

TEST_F(PrintTest, ThePrinterSetupOfTheSheetReadsThePaperAgain)
{
    UsePdfPrinter(QString::fromStdString(m_folder / "map.pdf"), kA4, DMORIENT_PORTRAIT, kDpi);
    StartOnTokyo();
    QImage portrait, landscape;
    WithSheet({[&](QWidget* sheet) {
        portrait = Miniature(sheet);
        // The user turns the paper in the printer setup.
        wintest::WhileModal({[](QWidget* setup) {
            AfxGetApp()->GetPrinter()->setPageOrientation(QPageLayout::Landscape);
            setup->close();
        }});
        wintest::Click(sheet, 57606);
        ASSERT_TRUE(sheet->isVisible());
        landscape = Miniature(sheet);
        sheet->close();
    }});
    EXPECT_EQ(m_frame->m_printJob.m_nOrientation, DMORIENT_LANDSCAPE);
    EXPECT_EQ(m_frame->m_printJob.m_nPaperWidth, 297);
    EXPECT_EQ(m_frame->m_printJob.m_nPaperHeight, 210);
    EXPECT_NE(portrait, landscape) << "the miniature shows the turned paper";
}

TEST_F(PrintTest, AMapWindowWiderThanTheScreenPrintsInMoreThanFourBands)
{
    const std::string pdf = m_folder / "wide.pdf";
    UsePdfPrinter(QString::fromStdString(pdf), kA4, DMORIENT_LANDSCAPE, 100);
    StartOnTokyo();
    const QSize screen = QGuiApplication::primaryScreen()->size();
    m_frame->MoveWindow(0, 0, screen.width() * 2, screen.height());
    QCoreApplication::sendPostedEvents();
    Map().UpdateWindow();
    CRect client;
    Map().GetClientRect(&client);
    ASSERT_GT(client.Width(), screen.width());

    m_view->SendMessage(WM_COMMAND, 57607);
    const CPrintJob& job = m_frame->m_printJob;
    EXPECT_GT(job.GetColumns(), 4);
    EXPECT_GT(job.GetColumns() * job.GetRows(), 16);
    EXPECT_EQ(job.GetSource(), client);
    EXPECT_GT(job.m_dGroundWidth, 0) << "measured for a print without the sheet";
    EXPECT_TRUE(std::filesystem::exists(pdf));
}

// The framework's own print command prints the map through the same loop,
// without the settings sheet.
TEST_F(PrintTest, TheDirectPrintCommandPrintsTheMap)
{
    const std::string pdf = m_folder / "direct.pdf";
    UsePdfPrinter(QString::fromStdString(pdf), kA4, DMORIENT_PORTRAIT, kDpi);
    StartOnTokyo();
    m_view->SendMessage(WM_COMMAND, 57608);
    ASSERT_TRUE(std::filesystem::exists(pdf)) << "printed";
    const QImage page = RenderedPage(pdf, m_folder / "direct");
    ASSERT_FALSE(page.isNull());
    ExpectMapPrinted(page, m_frame->m_printJob.GetSource(), m_frame->m_printJob.GetMapArea());
}

// The user's printer is the print server's default printer, looked up at
// each print: one set up after the program started takes the next print,
// on the paper it has by default and at its own resolution, and the page
// that arrives at the server is the map.
TEST_F(PrintTest, ThePrintServersDefaultPrinterIsLookedUpAtEachPrint)
{
    PrivateCups cups;
    UseSystemDefaultPrinter();
    StartOnTokyo();
    bool told = false;
    WithSheet({[&](QWidget* sheet) {
        told = m_frame->m_dlgPrintMessage.GetSafeHwnd() != 0;
        m_frame->m_dlgPrintMessage.DestroyWindow();
        sheet->close();
    }});
    EXPECT_TRUE(told) << "no printer yet";

    ASSERT_TRUE(cups.Start());
    WithSheet({[&](QWidget* sheet) { wintest::Click(sheet, 57607); }});
    const CPrintJob& job = m_frame->m_printJob;
    EXPECT_EQ(job.m_nPaperWidth, 297) << "A3, the printer's paper";
    EXPECT_EQ(job.m_nPaperHeight, 420);
    const std::vector<std::string> jobs = cups.Jobs(1);
    ASSERT_EQ(jobs.size(), 1u);
    m_folder.Write("job.pdf", jobs[0]);
    const QImage page = RenderedPage(m_folder / "job.pdf", m_folder / "job");
    ASSERT_FALSE(page.isNull());
    EXPECT_NEAR(page.width(), 297 * kDpi / 25.4, 2) << "an A3 page at the printer's 300 dpi";
    // The job draws from the printable area's corner; the page is the paper.
    QPrinter* printer = AfxGetApp()->GetPrinter();
    ASSERT_NE(printer, nullptr);
    EXPECT_EQ(printer->resolution(), kDpi);
    const QPoint corner = printer->pageLayout().paintRectPixels(printer->resolution()).topLeft();
    CRect area = job.GetMapArea();
    area.OffsetRect(corner.x(), corner.y());
    ExpectMapPrinted(page, job.GetSource(), area);
}

// With the print server's default printer, the page printed from the
// preview is the page the preview showed.
TEST_F(PrintTest, TheDefaultPrinterPrintsThePlacesThePreviewShows)
{
    PrivateCups cups;
    ASSERT_TRUE(cups.Start());
    UseSystemDefaultPrinter();
    StartOnTokyo();
    ExpectPrintedAsPreviewed(cups, [](QWidget*) {});
}

// A print server with printers but none of them the default: Ctrl+P's
// sheet is led by the printer setup, which lists the printers, so that one
// is chosen; the sheet lays out its paper and prints what the preview shows.
TEST_F(PrintTest, WithoutADefaultAPrinterIsChosenInTheSetupAndPrintsThePreview)
{
    PrivateCups cups(false);
    ASSERT_TRUE(cups.Start());
    UseSystemDefaultPrinter();
    StartOnTokyo();
    QStringList listed;
    ExpectPrintedAsPreviewed(
        cups,
        [&](QWidget*) {
            EXPECT_FALSE(m_frame->m_dlgPrintMessage.GetSafeHwnd()) << "the chosen printer's paper is laid out";
        },
        {ChoosePrinter("atlas", false, &listed)});
    EXPECT_EQ(listed, QStringList{"atlas"});
    const CPrintJob& job = m_frame->m_printJob;
    EXPECT_EQ(job.m_nPaperWidth, 297) << "A3, the chosen printer's paper";
    EXPECT_EQ(job.m_nPaperHeight, 420);
}

// With printers but no default, the tool bar's print button leads to the
// printer setup, as the old platform's print dialog did, and prints on
// the printer and the orientation chosen there; a restart keeps them, and
// Ctrl+P's sheet prints with them.
TEST_F(PrintTest, WithoutADefaultThePrintButtonLeadsToThePrinterSetupWhoseChoiceOutlivesARestart)
{
    PrivateCups cups(false, {"second"});
    ASSERT_TRUE(cups.Start());
    UseSystemDefaultPrinter();
    StartOnTokyo();
    QStringList listed;
    {
        ModalAnswers answers({ChoosePrinter("second", true, &listed)});
        ClickToolBarButton(ID_FILE_PRINT);
        EXPECT_TRUE(answers.AllAnswered()) << "the print button opens the printer setup";
    }
    EXPECT_EQ(listed, (QStringList{"atlas", "second"}));
    const QImage first = LastPrintedPage(cups, 1, "second");
    ASSERT_FALSE(first.isNull()) << "the page reaches the chosen printer";
    // pdftoppm rounds the page's size in pixels its own way.
    EXPECT_NEAR(first.width(), 420 * kDpi / 25.4, 3) << "A3 landscape";
    EXPECT_NEAR(first.height(), 297 * kDpi / 25.4, 3);

    m_run.Close();
    ProgramRun again;
    ASSERT_TRUE(Start(again));
    m_view = dynamic_cast<CKivView*>(m_frame->GetActiveView());
    ASSERT_NE(m_view, nullptr);
    bool toldNoPrinter = true;
    {
        ModalAnswers answers({{"印刷設定", [&](QWidget* sheet) {
                                   toldNoPrinter = m_frame->m_dlgPrintMessage.GetSafeHwnd() != 0;
                                   wintest::Click(sheet, ID_FILE_PRINT);
                               }}});
        PressKey(m_frame, Qt::Key_P, Qt::ControlModifier);
        EXPECT_TRUE(answers.AllAnswered()) << "Ctrl+P opens the sheet, with no printer setup first";
    }
    EXPECT_FALSE(toldNoPrinter);
    EXPECT_EQ(m_frame->m_printJob.m_nOrientation, DMORIENT_LANDSCAPE);
    EXPECT_EQ(m_frame->m_printJob.m_nPaperWidth, 420);
    const QImage second = LastPrintedPage(cups, 2, "second");
    ASSERT_FALSE(second.isNull()) << "the restarted program prints on the printer chosen before";
    EXPECT_EQ(second.size(), first.size()) << "in landscape";
    again.Close();
}

// The paper and the tray chosen in the printer setup outlive a restart as
// the printer does: A4 landscape from the lower tray on a printer whose
// own paper is A3 is what Ctrl+P prints after the restart, the map where
// the job placed it on that page, and the sheet has nothing to tell.
TEST_F(PrintTest, ThePaperAndTrayChosenInThePrinterSetupOutliveARestart)
{
    PrivateCups cups(false);
    ASSERT_TRUE(cups.Start());
    UseSystemDefaultPrinter();
    StartOnTokyo();
    WithSheet({[](QWidget* sheet) { wintest::Click(sheet, ID_FILE_PRINT); }},
              {ChoosePrinter("atlas", true, nullptr, "A4", 2)});
    const QImage first = LastPrintedPage(cups, 1, "atlas");
    ASSERT_FALSE(first.isNull()) << "printed before the restart";

    m_run.Close();
    ProgramRun again;
    ASSERT_TRUE(Start(again));
    m_view = dynamic_cast<CKivView*>(m_frame->GetActiveView());
    ASSERT_NE(m_view, nullptr);
    bool told = true;
    {
        ModalAnswers answers({{"印刷設定", [&](QWidget* sheet) {
                                   told = m_frame->m_dlgPrintMessage.GetSafeHwnd() != 0;
                                   wintest::Click(sheet, ID_FILE_PRINT);
                               }}});
        PressKey(m_frame, Qt::Key_P, Qt::ControlModifier);
        EXPECT_TRUE(answers.AllAnswered());
    }
    EXPECT_FALSE(told) << platform::text::Cp932ToUtf8(m_frame->m_dlgPrintMessage.m_strMessage.view());
    const CPrintJob& job = m_frame->m_printJob;
    EXPECT_EQ(job.m_nPaperWidth, 297) << "A4 landscape laid out";
    EXPECT_EQ(job.m_nPaperHeight, 210);
    const QImage page = LastPrintedPage(cups, 2, "atlas");
    ASSERT_FALSE(page.isNull());
    // pdftoppm rounds the page's size in pixels its own way.
    EXPECT_NEAR(page.width(), 297 * kDpi / 25.4, 3) << "an A4 landscape page";
    EXPECT_NEAR(page.height(), 210 * kDpi / 25.4, 3);
    EXPECT_EQ(page.size(), first.size()) << "the paper of the first start";
    QPrinter* printer = AfxGetApp()->GetPrinter();
    ASSERT_NE(printer, nullptr);
    const QPoint corner = printer->pageLayout().paintRectPixels(printer->resolution()).topLeft();
    CRect area = job.GetMapArea();
    area.OffsetRect(corner.x(), corner.y());
    ExpectMapPrinted(page, job.GetSource(), area);
    EXPECT_GT(area.Width(), page.width() / 2) << "the map fills the page as on A4, not a corner of A3";
    EXPECT_EQ(cups.JobAttribute(2, "media-source"), (std::vector<std::string>{"bottom", "bottom"}))
        << "both pages from the lower tray";
    again.Close();
}

// What [Print Setup] of VSTRN98.INI holds at the start is what Ctrl+P's
// sheet lays out and prints: a file from before the paper and tray were
// kept prints on the printer's own paper in the kept orientation; a kept
// printer the print server no longer has gives way to the default printer,
// and a kept paper or tray the printer no longer offers to the printer's
// own, and the sheet says so.
TEST_F(PrintTest, WhatOfTheKeptPrintSetupIsNoLongerOfferedGivesWayToTheDefaultAndTheSheetSaysSo)
{
    struct Case {
        const char* what;
        const char* kept;
        int paperWidth, paperHeight;
        std::vector<std::string> told;  // pieces of the sheet's notice; none: no notice
        const char* source;             // the job's tray; empty: the printer's own
    };
    const Case cases[] = {
        {"an older file", "Printer=atlas\r\nOrientation=2\r\n", 420, 297, {}, ""},
        {"a paper no longer offered", "Printer=atlas\r\nOrientation=1\r\nPaperSize=B5\r\nPaperSource=bottom\r\n",
         297, 420, {"用紙「B5」", "「atlas」", "用紙「A3」"}, "bottom"},
        {"a tray no longer offered", "Printer=atlas\r\nOrientation=1\r\nPaperSize=A4\r\nPaperSource=tray-9\r\n",
         210, 297, {"給紙方法「tray-9」", "「atlas」"}, ""},
        {"a printer no longer there", "Printer=gone\r\nOrientation=1\r\nPaperSize=A4\r\n", 210, 297,
         {"プリンタ「gone」"}, ""},
    };
    PrivateCups cups;
    ASSERT_TRUE(cups.Start());
    UseSystemDefaultPrinter();
    const std::filesystem::path ini = std::string(std::getenv("XDG_CONFIG_HOME")) + "/kiv/VSTRN98.INI";
    std::filesystem::create_directories(ini.parent_path());
    int printed = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::ofstream(ini) << "[Print Setup]\r\n" << c.kept;
        ProgramRun run;
        ASSERT_TRUE(Start(run));
        m_view = dynamic_cast<CKivView*>(m_frame->GetActiveView());
        ASSERT_NE(m_view, nullptr);
        std::string caption, notice;
        {
            ModalAnswers answers({{"印刷設定", [&](QWidget* sheet) {
                                       CInsertMediaDlg& message = m_frame->m_dlgPrintMessage;
                                       if (message.GetSafeHwnd()) {
                                           caption = platform::text::Cp932ToUtf8(message.m_strCaption.view());
                                           notice = platform::text::Cp932ToUtf8(message.m_strMessage.view());
                                           message.DestroyWindow();
                                       }
                                       wintest::Click(sheet, ID_FILE_PRINT);
                                   }}});
            PressKey(m_frame, Qt::Key_P, Qt::ControlModifier);
            EXPECT_TRUE(answers.AllAnswered()) << "Ctrl+P opens the sheet, with no printer setup first";
        }
        EXPECT_EQ(notice.empty(), c.told.empty()) << notice;
        if (!c.told.empty()) {
            EXPECT_EQ(caption, "印刷設定") << "a notice, not a failure";
        }
        for (const std::string& piece : c.told)
            EXPECT_NE(notice.find(piece), std::string::npos) << piece << " in " << notice;
        EXPECT_EQ(m_frame->m_printJob.m_nPaperWidth, c.paperWidth);
        EXPECT_EQ(m_frame->m_printJob.m_nPaperHeight, c.paperHeight);
        const QImage page = LastPrintedPage(cups, ++printed, "atlas");
        ASSERT_FALSE(page.isNull());
        EXPECT_NEAR(page.width(), c.paperWidth * kDpi / 25.4, 3) << "the paper laid out is the paper printed";
        EXPECT_NEAR(page.height(), c.paperHeight * kDpi / 25.4, 3);
        EXPECT_EQ(cups.JobAttribute(printed, "media-source").back(), c.source);
        run.Close();
    }
}

// A machine without a printer has none to choose: the setup says so.
TEST_F(PrintTest, TheSetupOfAMachineWithoutPrintersSaysThereAreNone)
{
    UseNoPrinter();
    StartOnTokyo();
    wintest::MessageBoxRecorder boxes;
    WithSheet({[&](QWidget* sheet) {
        m_frame->m_dlgPrintMessage.DestroyWindow();
        wintest::Click(sheet, ID_FILE_PRINT_SETUP);
        sheet->close();
    }});
    ASSERT_EQ(boxes.Texts().size(), 1u);
    EXPECT_EQ(boxes.Texts().front().rfind("プリンタがインストールされていません。", 0), 0u) << boxes.Texts().front();
}

// A page whose image cannot be made at the printer's paper and resolution
// (A4 at 2,400 dpi: more than 2 GiB) ends the print with the job's
// message, and nothing is printed.
TEST_F(PrintTest, APageThatCannotBeStartedIsToldAsAFailedPrint)
{
    const std::string pdf = m_folder / "huge.pdf";
    UsePdfPrinter(QString::fromStdString(pdf), kA4, DMORIENT_PORTRAIT, 2400);
    StartOnTokyo();
    m_view->SendMessage(WM_COMMAND, 57608);
    ASSERT_NE(m_frame->m_dlgPrintMessage.GetSafeHwnd(), HWND(0));
    EXPECT_EQ(platform::text::Cp932ToUtf8(m_frame->m_dlgPrintMessage.m_strCaption.view()), "印刷エラー");
    EXPECT_EQ(platform::text::Cp932ToUtf8(m_frame->m_dlgPrintMessage.m_strMessage.view()), "プリントに失敗しました。");
    EXPECT_EQ(m_frame->m_printJob.GetBandCount(), 0) << "the bands are released";
    EXPECT_TRUE(m_frame->IsWindowEnabled());
    m_frame->m_dlgPrintMessage.DestroyWindow();
}

} // namespace
