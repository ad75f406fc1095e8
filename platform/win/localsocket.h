#pragma once
// Local stream sockets in the user's runtime folder ($XDG_RUNTIME_DIR), as
// the served windows (remotewindow.h) and the DDE services (platform/dde)
// use them: non-blocking descriptors, every wait bounded, at paths of any
// length (a socket's address holds about a hundred bytes).

#include <cstddef>
#include <string>

namespace platform::win {

// The display session the process belongs to, as the environment names it
// (a Wayland display, else the X display without its screen number);
// empty where neither is set.
std::string DisplaySessionName();

// The socket a name is served on (UTF-8): the name in the user's runtime
// folder, followed by "@" and the display session when there is one.
std::string LocalSocketPath(const std::string& name);

// A connection to the socket at the path; -1 with errno set when nothing
// listens there (ENOENT when there is no socket, ECONNREFUSED when it was
// left by a server that is gone). A local socket connects at once or not
// at all: a missing or stale socket refuses, a full queue answers EAGAIN,
// and none of them waits.
int ConnectLocalSocket(const std::string& path);
// Whether a server listens at the path, one too busy to take a
// connection now too.
bool IsLocalSocketServed(const std::string& path);

// Binds the socket to the path; false with errno set when it cannot.
bool BindLocalSocket(int fd, const std::string& path);

// A socket listening at the path, taking the name over from whatever holds
// it now, a live server or the socket of a process that died, so that the
// newest server has the name. The socket listens under a hidden name of
// its own first and then takes the path, so that the name never stands for
// a socket that still refuses a client. -1 when it cannot be made; *pInode
// tells the socket's file apart from one a later server puts there.
int ListenOnLocalSocket(const std::string& path, unsigned long long* pInode);
// Closes a listening socket and removes its name, unless another server
// has taken the name over since.
void CloseLocalSocket(int fd, const std::string& path, unsigned long long inode);
// Removes the name, unless another socket than the inode's holds it now.
void RemoveLocalSocketName(const std::string& name, unsigned long long inode);
// Gives the listening socket at the path a second name, taking that name
// over from whatever holds it now; false when it cannot.
bool NameLocalSocket(const std::string& path, const std::string& name);

// Several servers of one kind each listen in a folder of their own kind
// (made for this user only when missing), under a name of their own:
// *pPath is the socket's path, the rest as ListenOnLocalSocket.
int ListenInLocalSocketFolder(const std::string& folder, std::string* pPath, unsigned long long* pInode);
// A connection to any server listening in the folder, tried in the order
// of their names; -1 when none does. The sockets of servers that are gone
// (a process that died leaves its socket) are removed on the way.
int ConnectAnyLocalSocketIn(const std::string& folder);

// Waits for the descriptor to be ready within the time; false on a
// time-out or an error.
bool WaitForSocket(int fd, short events, int timeoutMs);
// Writes all the bytes, waiting at most timeoutMs for room each time the
// socket is full; false on an error or when the other side is gone.
bool WriteAll(int fd, const void* data, size_t size, int timeoutMs);
// Reads all the bytes, waiting at most timeoutMs each time none are there.
bool ReadAll(int fd, void* data, size_t size, int timeoutMs);

} // namespace platform::win
