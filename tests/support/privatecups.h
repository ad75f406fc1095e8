#pragma once
// A CUPS scheduler of the test's own (Debian's cups-daemon, /usr/sbin/cupsd)
// on a socket in a folder of the test, with one printer, "atlas", as its
// default or, as asked, with no default printer, and any more printers
// asked for, none of them the default: paper A3 (A4 offered too), 300 dpi
// and the upper of two trays by their PPD. The scheduler keeps what each
// job brought in its spool folder, where the test reads what arrived. While
// the object lives, this thread's CUPS client (Qt's printers among its
// users) talks to this scheduler only, also before it is started: a test
// may print before there is a printer.

#include "support/tempfolder.h"
#include "support/winsupport.h"

#include <QtCore/QProcess>
#include <QtCore/QStringList>

#include <cups/cups.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <vector>

class PrivateCups {
public:
    explicit PrivateCups(bool atlasIsDefault = true, const std::vector<std::string>& morePrinters = {})
    {
        const std::string printer = atlasIsDefault ? "DefaultPrinter" : "Printer";
        const std::string root = m_folder.Path().string();
        m_folder.Write("cupsd.conf", "Listen " + Socket() +
                                         "\nLogLevel warn\nWebInterface No\nBrowsing No\nPreserveJobFiles Yes\n"
                                         "DefaultAuthType None\n<Location />\n  Order allow,deny\n  Allow all\n"
                                         "</Location>\n");
        m_folder.Write("cups-files.conf", "ServerRoot " + root + "\nRequestRoot " + root + "/spool\nCacheDir " +
                                              root + "/cache\nStateDir " + root + "/state\nTempDir " + root +
                                              "/spool\nErrorLog " + root + "/error_log\nAccessLog " + root +
                                              "/access_log\nPageLog " + root + "/page_log\nPrintcap " + root +
                                              "/printcap\nFileDevice Yes\n");
        std::string printers = "<" + printer + " atlas>\n" + PrinterLines() + "</" + printer + ">\n";
        m_folder.Write("ppd/atlas.ppd", AtlasPpd());
        for (const std::string& name : morePrinters) {
            printers += "<Printer " + name + ">\n" + PrinterLines() + "</Printer>\n";
            m_folder.Write("ppd/" + name + ".ppd", AtlasPpd());
        }
        m_folder.Write("printers.conf", printers);
        for (const char* folder : {"spool", "cache", "state"})
            std::filesystem::create_directories(m_folder.Path() / folder);
        cupsSetServer(Socket().c_str());
    }
    ~PrivateCups()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.terminate();
            if (!m_process.waitForFinished(5000)) {
                m_process.kill();
                m_process.waitForFinished(5000);
            }
        }
        cupsSetServer(nullptr);
    }
    PrivateCups(const PrivateCups&) = delete;
    PrivateCups& operator=(const PrivateCups&) = delete;

    // Starts the scheduler and waits until it answers on its socket. CI
    // installs cups-daemon: a scheduler that does not come up is a failure
    // of the test, with what the scheduler said.
    ::testing::AssertionResult Start()
    {
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.start("/usr/sbin/cupsd", {"-f", "-c", QString::fromStdString(m_folder / "cupsd.conf"), "-s",
                                            QString::fromStdString(m_folder / "cups-files.conf")});
        if (!m_process.waitForStarted(wintest::kWaitBoundMs))
            return ::testing::AssertionFailure() << "cupsd does not start (is cups-daemon installed?): "
                                                 << m_process.errorString().toStdString();
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(wintest::kWaitBoundMs);
        while (!Answers()) {
            if (m_process.state() == QProcess::NotRunning || std::chrono::steady_clock::now() > end)
                return ::testing::AssertionFailure() << "cupsd does not answer on " << Socket() << ": "
                                                     << m_process.readAll().toStdString() << m_folder.Read("error_log");
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return ::testing::AssertionSuccess();
    }

    // What the completed jobs of the printer brought, in order, once there
    // are count of them (what there is when they never come).
    std::vector<std::string> Jobs(int count, const char* printer = "atlas") const
    {
        std::vector<std::string> documents;
        for (const int id : CompletedJobs(count, printer)) {
            char name[32];
            std::snprintf(name, sizeof name, "spool/d%05d-001", id);
            documents.push_back(m_folder.Read(name));
        }
        return documents;
    }

    // An attribute the completed jobs of the printer were sent with (the
    // first value as text; empty for a job without it), in order, as Jobs.
    std::vector<std::string> JobAttribute(int count, const char* attribute, const char* printer = "atlas") const
    {
        std::vector<std::string> values;
        for (const int id : CompletedJobs(count, printer)) {
            ipp_t* request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
            const std::string uri = "ipp://localhost/jobs/" + std::to_string(id);
            ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri.c_str());
            ipp_t* response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/jobs/");
            ipp_attribute_t* value = response ? ippFindAttribute(response, attribute, IPP_TAG_ZERO) : nullptr;
            const char* text = value ? ippGetString(value, 0, nullptr) : nullptr;
            values.emplace_back(text ? text : "");
            ippDelete(response);
        }
        return values;
    }

private:
    std::string Socket() const { return m_folder / "cups.sock"; }

    // The ids of the printer's completed jobs, in order, once there are
    // count of them (what there is when they never come).
    std::vector<int> CompletedJobs(int count, const char* printer) const
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(wintest::kWaitBoundMs);
        for (;;) {
            cups_job_t* jobs = nullptr;
            const int done = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, printer, 0, CUPS_WHICHJOBS_COMPLETED);
            std::vector<int> ids;
            for (int i = 0; i < done; ++i)
                ids.push_back(jobs[i].id);
            cupsFreeJobs(done, jobs);
            if (done >= count || std::chrono::steady_clock::now() > end) {
                std::sort(ids.begin(), ids.end());
                return ids;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }

    bool Answers() const
    {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const std::string path = Socket();
        path.copy(address.sun_path, sizeof address.sun_path - 1);
        const bool answered = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
        ::close(fd);
        return answered;
    }

    static std::string PrinterLines()
    {
        return "DeviceURI file:///dev/null\nState Idle\nAccepting Yes\nShared No\n";
    }

    // A printer that takes PDF as it is, on A3 or A4, at 300 dpi, from its
    // upper or lower tray (the print server's "top" and "bottom").
    static std::string AtlasPpd()
    {
        return "*PPD-Adobe: \"4.3\"\n*FormatVersion: \"4.3\"\n*FileVersion: \"1.0\"\n*LanguageVersion: English\n"
               "*LanguageEncoding: ISOLatin1\n*PCFileName: \"ATLAS.PPD\"\n*Manufacturer: \"Test\"\n"
               "*Product: \"(Atlas)\"\n*ModelName: \"Atlas\"\n*ShortNickName: \"Atlas\"\n*NickName: \"Atlas\"\n"
               "*PSVersion: \"(3010.000) 0\"\n*LanguageLevel: \"3\"\n*ColorDevice: True\n"
               "*DefaultColorSpace: RGB\n*FileSystem: False\n*Throughput: \"1\"\n*LandscapeOrientation: Plus90\n"
               "*TTRasterizer: Type42\n*cupsFilter2: \"application/pdf application/pdf 0 -\"\n"
               "*OpenUI *PageSize/Media Size: PickOne\n*OrderDependency: 10 AnySetup *PageSize\n"
               "*DefaultPageSize: A3\n*PageSize A3/A3: \"<</PageSize[842 1191]>>setpagedevice\"\n"
               "*PageSize A4/A4: \"<</PageSize[595 842]>>setpagedevice\"\n*CloseUI: *PageSize\n"
               "*OpenUI *PageRegion: PickOne\n*OrderDependency: 10 AnySetup *PageRegion\n"
               "*DefaultPageRegion: A3\n*PageRegion A3/A3: \"<</PageSize[842 1191]>>setpagedevice\"\n"
               "*PageRegion A4/A4: \"<</PageSize[595 842]>>setpagedevice\"\n*CloseUI: *PageRegion\n"
               "*DefaultImageableArea: A3\n*ImageableArea A3/A3: \"0 0 842 1191\"\n"
               "*ImageableArea A4/A4: \"0 0 595 842\"\n*DefaultPaperDimension: A3\n"
               "*PaperDimension A3/A3: \"842 1191\"\n*PaperDimension A4/A4: \"595 842\"\n"
               "*OpenUI *InputSlot/Media Source: PickOne\n*OrderDependency: 20 AnySetup *InputSlot\n"
               "*DefaultInputSlot: Upper\n*InputSlot Upper/Upper Tray: \"<</MediaPosition 0>>setpagedevice\"\n"
               "*InputSlot Lower/Lower Tray: \"<</MediaPosition 1>>setpagedevice\"\n*CloseUI: *InputSlot\n"
               "*OpenUI *Resolution/Resolution: PickOne\n*DefaultResolution: 300dpi\n"
               "*Resolution 300dpi/300 DPI: \"\"\n*CloseUI: *Resolution\n";
    }

    TempFolder m_folder;
    QProcess m_process;
};
