// The program's start on the sample atlas with the real map control, from
// InitInstance to the control's first Paint event (the first area drawn),
// against a baseline measured in the same run: a plain Qt window showing
// one image of the map window's size, from its making to its first paint.
// Both run on Qt's offscreen platform, in this one process; closing the
// program or the window is not timed.
//
// Each start runs on the same machine, after a first start that is not
// timed: it finds the profile and settings that start left, as a user's
// start does, and the files in the system's file cache.
//
// Ratio to read off: BM_StartToFirstMap / BM_ShowOneImage.

#include "app/programrun.h"
#include "app/sampleprogrammachine.h"
#include "app/shell/kivdoc.h"
#include "platform/com/cocreate.h"
#include "platform/com/comfakes.h"
#include "platform/com/iconnectionpoint.h"
#include "platform/text/cp932.h"
#include "platform/win/wndinternal.h"
#include "resources/vstrn98ocx/controldispids.h"
#include "resources/vstrn98ocx/controlguids.h"
#include "support/imagecheck.h"

#include <benchmark/benchmark.h>

#include <QtCore/QEventLoop>
#include <QtCore/QTimer>
#include <QtGui/QImage>
#include <QtGui/QPixmap>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

namespace {

// Far beyond any start; reaching it means the paint never came.
constexpr int kTimeoutMs = 30000;

// Runs the event loop until Done() or the time-out.
class CEventWait {
public:
    void Done()
    {
        m_bDone = true;
        m_loop.quit();
    }
    // Whether Done() came before the time-out.
    bool Run()
    {
        if (m_bDone)
            return true;
        QTimer timeout;
        timeout.setSingleShot(true);
        QObject::connect(&timeout, &QTimer::timeout, &m_loop, &QEventLoop::quit);
        timeout.start(kTimeoutMs);
        m_loop.exec();
        return m_bDone;
    }

private:
    QEventLoop m_loop;
    bool m_bDone = false;
};

// The map control's Paint events, heard through a sink of our own advised
// beside the view's, as a second host would listen: the control fires Paint
// after each paint of an area, once its picture is drawn.
class CMapPaints {
public:
    explicit CMapPaints(CWnd& map) : m_sink(DIID__DVstrnMapEvents)
    {
        IUnknown* control = map.GetControlUnknown();
        void* container = nullptr;
        if (!control || FAILED(control->QueryInterface(IID_IConnectionPointContainer, &container)))
            return;
        static_cast<IConnectionPointContainer*>(container)->FindConnectionPoint(DIID__DVstrnMapEvents, &m_pPoint);
        static_cast<IConnectionPointContainer*>(container)->Release();
        if (m_pPoint && FAILED(m_pPoint->Advise(static_cast<IDispatch*>(&m_sink), &m_dwCookie))) {
            m_pPoint->Release();
            m_pPoint = nullptr;
        }
    }
    ~CMapPaints()
    {
        if (!m_pPoint)
            return;
        m_pPoint->Unadvise(m_dwCookie);
        m_pPoint->Release();
    }
    CMapPaints(const CMapPaints&) = delete;
    CMapPaints& operator=(const CMapPaints&) = delete;

    bool Connected() const { return m_pPoint != nullptr; }

    // Runs the event loop until the next Paint; FALSE after the time-out.
    bool WaitForPaint()
    {
        CEventWait wait;
        m_sink.m_received.clear();
        m_sink.m_onEvent = [&] {
            if (m_sink.m_received.back().dispid == eventidPaint)
                wait.Done();
        };
        const bool painted = wait.Run();
        m_sink.m_onEvent = nullptr;
        return painted;
    }

private:
    CEventSink m_sink;
    IConnectionPoint* m_pPoint = nullptr;
    DWORD m_dwCookie = 0;
};

// One run of the program up to its first painted map. A failure leaves
// its reason in Error().
class CStartedMap {
public:
    CStartedMap()
    {
        SetMessageBoxAnswerer([this](const CMessageBoxRequest& request) {
            Fail("message box: " + platform::text::Cp932ToUtf8(request.text.GetString()));
            return IDOK;
        });
    }
    // As the user closes it; the control's module is let go as the
    // program's end lets go of it.
    ~CStartedMap()
    {
        m_paints.reset();
        m_run.Close();
        CoFreeUnusedLibraries();
    }
    CStartedMap(const CStartedMap&) = delete;
    CStartedMap& operator=(const CStartedMap&) = delete;

    // InitInstance, then the event loop as Run starts it. A message box
    // fails the start.
    bool Start()
    {
        if (!m_run.Start())
            return Fail("InitInstance failed");
        if (!m_error.empty())
            return false;
        m_run.m_app.RestartIdle();
        CMainFrame* frame = m_run.Frame();
        m_pDoc = frame ? dynamic_cast<CKivDoc*>(frame->GetActiveDocument()) : nullptr;
        if (!m_pDoc || !m_pDoc->m_map.GetSafeHwnd())
            return Fail("the document made no map control");
        m_paints.emplace(m_pDoc->m_map);
        return m_paints->Connected() || Fail("no Paint event to listen to");
    }
    bool WaitForMap() { return (m_paints->WaitForPaint() || Fail("no paint of the map")) && m_error.empty(); }

    CWnd& Map() const { return m_pDoc->m_map; }
    const std::string& Error() const { return m_error; }

private:
    bool Fail(const std::string& error)
    {
        if (m_error.empty())
            m_error = error;
        return false;
    }

    ProgramRun m_run;
    CKivDoc* m_pDoc = nullptr;
    std::optional<CMapPaints> m_paints;
    std::string m_error;
};

bool OneColour(const QImage& image)
{
    return CountOf(image, image.pixel(0, 0)) == image.width() * image.height();
}

// The map as the first start painted it; the baseline shows it.
QImage& MapPicture()
{
    static QImage picture;
    return picture;
}

// A start and close that is not timed: it checks that the map is drawn
// only in the event loop and then shows more than one colour, that closing
// leaves no window, and keeps the picture.
bool FirstStart()
{
    std::string error;
    {
        CStartedMap program;
        if (!program.Start()) {
            error = program.Error();
        } else {
            const QImage* image = program.Map().GetBackingImage();
            if (image && !image->isNull() && !OneColour(*image))
                error = "the map was drawn before the event loop ran";
            else if (!program.WaitForMap())
                error = program.Error();
        }
        if (error.empty()) {
            MapPicture() = program.Map().GetBackingImage()->copy();
            if (OneColour(MapPicture()))
                error = "the painted map is one colour";
        }
    }
    if (error.empty() && WindowTable().GetCount() != 0)
        error = "windows left after closing the program";
    if (!error.empty())
        std::cerr << "The first start failed: " << error << '\n';
    return error.empty();
}

void BM_StartToFirstMap(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto program = std::make_unique<CStartedMap>();
        state.ResumeTiming();
        const bool painted = program->Start() && program->WaitForMap();
        state.PauseTiming();
        if (!painted) {
            state.SkipWithError(program->Error().c_str());
            break;
        }
        program.reset();
        state.ResumeTiming();
    }
    state.counters["width"] = MapPicture().width();
    state.counters["height"] = MapPicture().height();
}

// A top-level window showing one picture; it tells when it has painted.
class CPictureWindow : public QLabel {
public:
    CPictureWindow(const QImage& picture, std::function<void()> painted) : m_painted(std::move(painted))
    {
        setPixmap(QPixmap::fromImage(picture));
        // Not the size a top-level label takes by itself, which is at most
        // two thirds of the screen's.
        resize(picture.size());
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QLabel::paintEvent(event);
        m_painted();
    }

private:
    std::function<void()> m_painted;
};

void BM_ShowOneImage(benchmark::State& state)
{
    for (auto _ : state) {
        CEventWait wait;
        auto window = std::make_unique<CPictureWindow>(MapPicture(), [&] { wait.Done(); });
        window->show();
        const bool painted = wait.Run();
        state.PauseTiming();
        if (!painted) {
            state.SkipWithError("the window did not paint");
            break;
        }
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}

BENCHMARK(BM_ShowOneImage)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_StartToFirstMap)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// Qt's handler of log messages, which gets all but the notices below.
QtMessageHandler g_qtMessageHandler = nullptr;

// The offscreen platform tells of every window feature it lacks, at each
// start.
void DropOffscreenNotices(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (!message.startsWith(QLatin1String("This plugin does not support")))
        g_qtMessageHandler(type, context, message);
}

} // namespace

// Windows need a Qt application, and no display is wanted: the offscreen
// platform, as the widget tests use.
int main(int argc, char** argv)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    benchmark::Initialize(&argc, argv);
    bool ran = false;
    {
        // Made first, so that Qt finds the user's runtime folder set.
        const SampleProgramMachine machine;
        QApplication application(argc, argv);
        g_qtMessageHandler = qInstallMessageHandler(DropOffscreenNotices);
        if (!::testing::UnitTest::GetInstance()->Failed() && FirstStart()) {
            benchmark::RunSpecifiedBenchmarks();
            ran = true;
        }
    }
    benchmark::Shutdown();
    // The machine's checks, the atlas folder left as it was among them.
    return ran && !::testing::UnitTest::GetInstance()->Failed() ? EXIT_SUCCESS : EXIT_FAILURE;
}
