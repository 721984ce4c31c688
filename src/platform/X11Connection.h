#pragma once
// The X server connection Qt's own X11 support uses, for what Qt does not ask.
struct xcb_connection_t;

namespace platform {

// Null where the programs do not run on an X server.
xcb_connection_t* x11Connection();

} // namespace platform
