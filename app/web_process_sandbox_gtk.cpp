#include <glib.h>

#include "web_process_sandbox.h"

bool webProcessSandboxCanStart() {
    // The engine sandboxes its web processes with bubblewrap, giving them their own pid, network, IPC
    // and host-name namespaces; a trial run with the same namespaces tells whether that will work.
    const gchar* trial[] = {
        "bwrap",         "--ro-bind",         "/",  "/",    "--unshare-pid", "--unshare-net", "--unshare-ipc",
        "--unshare-uts", "--die-with-parent", "--", "true", nullptr};
    gint waitStatus = 0;
    const gboolean spawned =
        g_spawn_sync(nullptr, const_cast<gchar**>(trial), nullptr,
                     static_cast<GSpawnFlags>(G_SPAWN_SEARCH_PATH | G_SPAWN_STDOUT_TO_DEV_NULL |
                                              G_SPAWN_STDERR_TO_DEV_NULL),
                     nullptr, nullptr, nullptr, nullptr, &waitStatus, nullptr);
    return spawned && g_spawn_check_wait_status(waitStatus, nullptr);
}
