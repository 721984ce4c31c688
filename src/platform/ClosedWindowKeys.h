#pragma once
// Keys the X server sends to a window of the program that has gone. A menu
// has the keyboard to itself while it is open; closed by a key, it lets go
// only once the X server has done what the program asks, and the keys typed
// meanwhile still come addressed to the menu, even after it has gone (a
// pane's menu, made for the once). Qt drops a key of a window it no longer
// knows: "qc18 abc" typed fast into a pane's menu left "18 abc" or less in
// the pane on a busy machine. Such a key comes from the window of ours that
// has the keyboard now, as it would have without the menu, and goes where
// that window's keys go.
namespace platform {

// Once, at start-up. Does nothing where the program does not run on an X
// server.
void takeKeysOfClosedWindows();

} // namespace platform
