/*
 * Answers shoreline, river and level questions for one region by running GMT's programs in a
 * shell. ShorePieces and Rivers build a "gmt coast" command from Options, run it through Gmt in
 * the work folder and pass the captured text to ReadSegments. LevelAt runs "gmt select" instead,
 * once for each mask until one drops the point. A command that fails, or a line that is not a
 * position, throws std::runtime_error.
 */
#include "gmtshoredata.h"

#include "platform/core/cnumbers.h"

#include <cstdio>
#include <sstream>
#include <stdexcept>
#include <sys/wait.h>

namespace {

std::string Format(const char* format, double value)
{
    char text[64];
    platform::numbers::Snprintf(text, sizeof text, format, value);
    return text;
}

// GMT's multiple-segment text: a line beginning with '>' starts a segment,
// the others hold longitude and latitude.
template <typename Segment>
std::vector<Segment> ReadSegments(const std::string& text, Segment (*start)(const std::string& header),
                                  CGeoLine& (*points)(Segment&))
{
    std::vector<Segment> segments;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty())
            continue;
        if (line[0] == '>') {
            segments.push_back(start(line));
            continue;
        }
        CGeoPoint point;
        // A position before the first header has no segment to join, so it is refused like an
        // unreadable line.
        if (segments.empty() ||
            platform::numbers::Sscanf(line.c_str(), "%lf %lf", &point.longitude, &point.latitude) != 2)
            throw std::runtime_error("GMT wrote a line that is not a position: " + line);
        points(segments.back()).push_back(point);
    }
    return segments;
}

} // namespace

std::string RunCommand(const std::string& command)
{
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        throw std::runtime_error("cannot run: " + command);
    std::string output;
    char buffer[65536];
    size_t count;
    while ((count = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        output.append(buffer, count);
    // pclose waits for the command and returns its wait status. Output is handed on only after a
    // normal exit with code 0, so text cut short by a failing command is not taken as complete.
    const int status = ::pclose(pipe);
    if (status == -1 || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error("failed: " + command);
    return output;
}

CGmtShoreData::CGmtShoreData(const CGeoRegion& region, char resolution, double minimumArea, std::string workFolder)
    : m_region(region), m_resolution(resolution), m_minimumArea(minimumArea), m_workFolder(std::move(workFolder))
{
}

std::string CGmtShoreData::Gmt(const std::string& arguments) const
{
    return RunCommand("cd '" + m_workFolder + "' && " + arguments);
}

std::string CGmtShoreData::Options() const
{
    // The order is west/east/south/north. A region from 139.5 to 140 and 35 to 36 gives "
    // -R139.500000/140.000000/35.000000/36.000000"; the leading space lets the options follow a
    // program's name directly.
    return " -R" + Format("%.6f", m_region.west) + "/" + Format("%.6f", m_region.east) + "/" +
           Format("%.6f", m_region.south) + "/" + Format("%.6f", m_region.north) + " -D" + m_resolution + " -A" +
           Format("%g", m_minimumArea);
}

std::vector<CShoreLine> CGmtShoreData::ShorePieces() const
{
    const std::string text = Gmt("gmt coast" + Options() + " -M -W");
    return ReadSegments<CShoreLine>(
        text,
        [](const std::string& header) {
            // "> Shore Bin # 19579, Level 1"
            CShoreLine line;
            const size_t at = header.find("Level ");
            if (at == std::string::npos)
                throw std::runtime_error("GMT wrote a shoreline without its level: " + header);
            // "Level " has six characters, so the number starts at + 6.
            line.level = std::stoi(header.substr(at + 6));
            return line;
        },
        [](CShoreLine& line) -> CGeoLine& { return line.points; });
}

std::vector<CGeoLine> CGmtShoreData::Rivers(const std::vector<std::string>& classes) const
{
    std::string command = "gmt coast" + Options() + " -M";
    // Each class becomes its own option: "r" and "1" give " -Ir -I1".
    for (const std::string& riverClass : classes)
        command += " -I" + riverClass;
    return ReadSegments<CGeoLine>(
        Gmt(command), [](const std::string&) { return CGeoLine(); },
        [](CGeoLine& line) -> CGeoLine& { return line; });
}

int CGmtShoreData::LevelAt(const CGeoPoint& point) const
{
    // Keeps the point when it lies at or below each level in turn (the
    // masks name sea, land, lake, island, pond).
    static const char* const kMasks[] = {"s/k/k/k/k", "s/s/k/k/k", "s/s/s/k/k", "s/s/s/s/k"};
    int level = 0;
    for (const char* mask : kMasks) {
        const std::string kept =
            Gmt("echo " + Format("%.9f", point.longitude) + " " + Format("%.9f", point.latitude) +
                       " | gmt select -D" + m_resolution + " -A" + Format("%g", m_minimumArea) + " -N" + mask);
        // Blank output means that the mask dropped the point, so deeper masks need no run. A point
        // in a lake passes the first two masks and is dropped by the third, which gives level 2.
        if (kept.find_first_not_of(" \t\r\n") == std::string::npos)
            break;
        ++level;
    }
    return level;
}
