#pragma once

// Whether the engine's web processes can be started inside their sandbox on this machine. The sandbox
// needs process namespaces, which containers and some kernels refuse; without them every page would
// fail to load, so the engine then runs its web processes unsandboxed.
bool webProcessSandboxCanStart();
