#pragma once
// While one lives, the calling thread reaches files as a person does, who
// may not read or write every file. Run as root, whom permissions do not
// bind, it gives the folders (and all in them) to the user "nobody" and
// takes that user's file identity (setfsuid): a file of mode 000 then
// cannot be read, nor a folder of mode 0555 written. Threads started
// meanwhile inherit the identity. Run as any other user it changes nothing:
// the modes bind already.

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/fsuid.h>
#include <unistd.h>
#include <vector>

class OrdinaryFileUser {
public:
    explicit OrdinaryFileUser(const std::vector<std::filesystem::path>& folders)
    {
        if (::geteuid() != 0)
            return;
        for (const std::filesystem::path& folder : folders) {
            ::lchown(folder.c_str(), kNobody, kNobody);
            for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
                ::lchown(entry.path().c_str(), kNobody, kNobody);
        }
        ::setfsgid(kNobody);
        ::setfsuid(kNobody);
        m_bDropped = true;
        // setfsuid answers the identity before the call, also when it fails.
        EXPECT_EQ(static_cast<uid_t>(::setfsuid(static_cast<uid_t>(-1))), kNobody) << "no file identity to drop to";
    }
    ~OrdinaryFileUser()
    {
        if (!m_bDropped)
            return;
        ::setfsuid(0);
        ::setfsgid(0);
    }
    OrdinaryFileUser(const OrdinaryFileUser&) = delete;
    OrdinaryFileUser& operator=(const OrdinaryFileUser&) = delete;

private:
    static constexpr uid_t kNobody = 65534;
    bool m_bDropped = false;
};
