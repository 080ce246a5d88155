#pragma once

struct xcb_connection_t;

// Qt's connection to the X server; null where Qt has none (offscreen).
xcb_connection_t* xcbConnection();

// A new connection of the program's own to the server Qt talks to (the
// same root window, vendor and release); null when that fails or the
// server is another. The caller disconnects it.
xcb_connection_t* connectToQtServer();
