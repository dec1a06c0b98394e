#include "vcl/qt/RuntimeFolder.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace vcl::qt {

void ProvideRuntimeFolder(const std::string& base)
{
    const char* set = std::getenv("XDG_RUNTIME_DIR");
    if (set && *set)
        return;
    const uid_t user = ::geteuid();
    const passwd* account = ::getpwuid(user);
    const std::string folder = base + "/runtime-" + (account ? account->pw_name : std::to_string(user));
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return;
    // Not a link to elsewhere, and no one else's to read or to put files in.
    struct stat status{};
    if (::lstat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode) || status.st_uid != user ||
        (status.st_mode & 077) != 0)
        return;
    ::setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
}

}  // namespace vcl::qt
