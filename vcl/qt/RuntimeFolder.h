// The folder for the program's sockets and other files of one session, which Qt looks for in
// XDG_RUNTIME_DIR. A session that does not set it (su, sudo, some ssh and cron set-ups) would have
// Qt warn of it at every start; the program then gives it the folder Qt itself falls back to.
#pragma once

#include <string>

namespace vcl::qt {

// When XDG_RUNTIME_DIR is unset or empty: sets it to base/runtime-USER, made if missing, as long as
// that is a folder of this user's that no one else can enter. Otherwise leaves it unset, and Qt
// then says what is wrong with it.
void ProvideRuntimeFolder(const std::string& base = "/tmp");

}  // namespace vcl::qt
