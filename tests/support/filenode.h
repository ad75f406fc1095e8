#pragma once
// What stands where a file is to be written, for the tests of saves that
// must replace only a regular file: a node of a kind made at a path and
// kept while it lives, the stands a save meets (the node, or a link to it),
// and what stands at a path, told in a word.

#include "boundsocket.h"
#include "namedpipe.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include <sys/stat.h>

// What stands at the path, a link not followed: "file:<bytes>", "pipe",
// "socket", "device", "folder", "-> <target>" or "none".
inline std::string KindAt(const std::filesystem::path& path)
{
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0)
        return "none";
    if (S_ISLNK(info.st_mode))
        return "-> " + std::filesystem::read_symlink(path).string();
    if (S_ISFIFO(info.st_mode))
        return "pipe";
    if (S_ISSOCK(info.st_mode))
        return "socket";
    if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode))
        return "device";
    if (S_ISDIR(info.st_mode))
        return "folder";
    std::ifstream in(path, std::ios::binary);
    return "file:" + std::string{std::istreambuf_iterator<char>(in), {}};
}

// A node of the kind KindAt names ("file", holding "old"; "pipe",
// "socket", "folder"; "none" makes nothing) at the path while it lives.
class FileNode {
public:
    FileNode(const std::filesystem::path& path, const std::string& kind)
    {
        if (kind == "file")
            m_bMade = static_cast<bool>(std::ofstream(path, std::ios::binary) << "old");
        else if (kind == "folder")
            m_bMade = std::filesystem::create_directory(path);
        else if (kind == "pipe")
            m_bMade = (m_pipe = std::make_unique<NamedPipe>(path))->Made();
        else if (kind == "socket")
            m_bMade = (m_socket = std::make_unique<BoundSocket>(path))->Bound();
    }
    bool Made() const { return m_bMade; }
    // Whether something waited on the pipe until the tests' bound.
    bool WaitedOn() const { return m_pipe && m_pipe->HadToFree(); }

private:
    bool m_bMade = true;
    std::unique_ptr<NamedPipe> m_pipe;
    std::unique_ptr<BoundSocket> m_socket;
};

// What a test puts where a file is to be saved: a node of a kind there, or
// a link named as the file to the node beside it, named "node".
struct FileStand {
    const char* what;
    const char* kind;  // of the node, as FileNode makes it
    bool linked;
};

// The stands a save refuses, then a link to a regular file, which it saves
// through: last, so that a dialog a test saves from may end with it.
inline constexpr FileStand kSaveStands[] = {
    {"a pipe", "pipe", false},
    {"a socket", "socket", false},
    {"a link to a pipe", "pipe", true},
    {"a link to a socket", "socket", true},
    {"a link to a regular file", "file", true},
};

// A stand made where the file goes, while it lives.
class MadeStand {
public:
    MadeStand(const std::filesystem::path& file, const FileStand& stand)
        : m_nodePath(stand.linked ? file.parent_path() / "node" : file), m_node(m_nodePath, stand.kind)
    {
        std::error_code error;
        if (stand.linked)
            std::filesystem::create_symlink("node", file, error);
        m_bMade = m_node.Made() && !error;
    }
    bool Made() const { return m_bMade; }
    const std::filesystem::path& NodePath() const { return m_nodePath; }
    bool WaitedOn() const { return m_node.WaitedOn(); }

private:
    std::filesystem::path m_nodePath;
    FileNode m_node;
    bool m_bMade = false;
};
