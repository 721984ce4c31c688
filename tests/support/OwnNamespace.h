#pragma once
// A test case that needs to mount (a small disk, a read-only file) where
// its process may not, as any user but root, runs again whole in a process
// of its own, in a user and mount namespace where it may: its user is that
// namespace's root, may mount there what it likes, and nobody outside sees
// it. The run's outcome is taken for the case's. SmallDisk and
// ReadOnlyMount use it.
#include <QString>

namespace testsupport {

// This process is such a run again: it mounts or fails, and never runs
// the case once more.
bool inOwnNamespace();

// Runs the current case again as above; a failure of that run, or one to
// start it, is added to the case here, with why (what could not be done in
// this process). False when no case is running (nothing was run).
bool runCaseInOwnNamespace(const QString& why, const char* helper);

} // namespace testsupport
