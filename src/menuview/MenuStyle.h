#pragma once

class QStyle;

// The style of every QMenu that a MenuView fills: the application's style,
// except for the palettes it hands on when drawing menu parts.
//
// Styles such as Fusion keep the pictures of small parts (the arrow of a
// submenu entry, the frame behind a checked item's icon) in QPixmapCache
// under a key made from QPalette::cacheKey(). That key is new for every
// palette that is copied and then changed or resolved, even when the colours
// come out the same: each new submenu and each paint of a highlighted
// submenu entry yields a key that was never seen before, so every opening of
// a submenu added pictures that were never found again, until the cache's
// limit. This style remembers one palette for each set of colours it has
// seen and draws with that one instead of an equal copy, so the keys repeat
// and the pictures are found again.
QStyle* MenuStyle();
