#pragma once
// Whether the desktop's panel shows status notifier items: asked of the
// session bus once, at start, before the toolkit is set up, so that the tray
// icon is made the right way first and never twice.

// True when a status notifier watcher runs on the session bus and a host has
// registered with it (a panel that shows the items). False without a session
// bus, without a watcher, and when the watcher does not answer within
// TimeoutMs.
bool StatusNotifierHostRunning(int TimeoutMs);
